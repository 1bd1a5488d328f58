/*
 * Shows the two patterns of a search filter in edit fields and writes them back after OK. Run is
 * the way in: it builds the dialog from the filter, executes it and copies the fields only when
 * the user confirmed, so a cancelled dialog leaves the filter as it was.
 */
#include "platform/objui/ObjectFilterDialog.h"

#include "platform/objui/ObjectFilter.h"
#include "platform/util/TextSegment.h"
#include "platform/util/ui/WindowPlacer.h"

ObjectFilterDialog::ObjectFilterDialog(Window* pxParent, const ObjectFilter& rxFilter)
    : ModalDialog(pxParent), amNameLabel(this), amName(this), amInfoLabel(this), amInfo(this), amButtons(this)
{
    const TextSegment alTexts("ObjectFilter");
    SetText(alTexts[0]);
    // The last field ends at 82 + 22 = 104 pixels, which leaves 16 pixels of air above the button
    // bar in the 120 reserved for the controls.
    SetOutputSizePixel(Size(400, 120 + TOBottomBitmapButtonBar::BAR_HEIGHT));
    amNameLabel.SetPosSizePixel(Point(10, 10), Size(380, 16));
    amNameLabel.SetText(alTexts[1]);
    amName.SetPosSizePixel(Point(10, 30), Size(380, 22));
    amName.SetText(rxFilter.GetName());
    amInfoLabel.SetPosSizePixel(Point(10, 62), Size(380, 16));
    amInfoLabel.SetText(alTexts[2]);
    amInfo.SetPosSizePixel(Point(10, 82), Size(380, 22));
    amInfo.SetText(rxFilter.GetInfo());
    // The casts give the braced list one common element type; without them the mixed FixedText and
    // Edit pointers would not compile.
    for (Window* plControl : {static_cast<Window*>(&amNameLabel), static_cast<Window*>(&amName),
                              static_cast<Window*>(&amInfoLabel), static_cast<Window*>(&amInfo)})
        plControl->Show();
    amButtons.AddButton(BOTTOMBUTTON_OK, BOTTOMBUTTON_STANDARD);
    amButtons.AddButton(BOTTOMBUTTON_CANCEL, BOTTOMBUTTON_STANDARD);
    // The bar is placed once the dialog has its final size and both buttons are in it; the
    // centring that follows also needs that size.
    amButtons.PlaceBottom();
    WindowPlacer(pxParent, *this, WINDOWPLACER_CENTER);
    amName.GrabFocus();
}

ObjectFilterDialog::~ObjectFilterDialog() = default;

bool ObjectFilterDialog::Run(Window* pxParent, ObjectFilter& rxFilter)
{
    ObjectFilterDialog alDialog(pxParent, rxFilter);
    // A result of 0 means the dialog was not confirmed. Both setters are skipped then, which keeps
    // the promise ObjectFilter::Edit makes about an unchanged filter.
    if (alDialog.Execute() == 0)
        return false;
    rxFilter.SetName(alDialog.amName.GetText());
    rxFilter.SetInfo(alDialog.amInfo.GetText());
    return true;
}
