/*
 * Builds two bitmap buttons that differ only in the resource numbers and balloon text index their
 * constructors pass to Equip, which does the whole setup.
 */
#include "views/base/ZoomButtons.h"

#include "platform/base/ResId.h"
#include "platform/util/TextSegment.h"
#include "platform/util/ui/TransparentBitmap.h"

namespace
{
const Size cgButtonSize(26, 25);

struct ZoomImages
{
    uint32_t amNormal;
    uint32_t amActivated;
    uint32_t amPressed;
    uint32_t amDisabled;
    // Index into the "AllgDisplayStr" text segment, not a resource number like the fields above.
    int amBalloonText;
};

// The top-left pixel of each image is its key colour.
void Equip(TOBitmapButton& rxButton, const ZoomImages& rxImages)
{
    auto alLoad = [&rxButton](uint32_t axId) { return TransparentBitmap(ResId(axId), rxButton, Point(0, 0), Point(0, 0)); };
    rxButton.ChangeBitmap(alLoad(rxImages.amNormal), BITMAPBUTTON_NORMAL);
    rxButton.ChangeActivatedBitmap(alLoad(rxImages.amActivated));
    rxButton.ChangePressedBitmap(alLoad(rxImages.amPressed));
    rxButton.ChangeBitmap(alLoad(rxImages.amDisabled), BITMAPBUTTON_DISABLED);
    rxButton.ToTop();
    rxButton.SetBalloonText(TextSegment(String("AllgDisplayStr"))[rxImages.amBalloonText]);
}
} // namespace

UpZoomButton::UpZoomButton(Window* pxParent) : TOBitmapButton(pxParent, cgButtonSize)
{
    // The values follow the field order of ZoomImages, so the pressed image (1342) stands before
    // the disabled one (1242); swapping them into ascending order would exchange the two looks.
    Equip(*this, {1042, 1142, 1342, 1242, 6});
}

UpZoomButton::~UpZoomButton() = default;

DownZoomButton::DownZoomButton(Window* pxParent) : TOBitmapButton(pxParent, cgButtonSize)
{
    Equip(*this, {1041, 1141, 1341, 1241, 7});
}

DownZoomButton::~DownZoomButton() = default;
