/*
 * Shows a bitmap in a QLabel and keeps the bitmap as given for GetBitmap. When built from a
 * resource, the control loads the bitmap its entry names, if there is one.
 */
#include "platform/gui/FixedBitmap.h"

#include "platform/gui/BitmapQt.h"
#include "platform/gui/ControlQt.h"
#include "platform/gui/Resource.h"

#include <QLabel>

#include <cstdlib>

namespace
{
WindowImpl* NewFixedBitmap(Window* pxParent, WinBits)
{
    guiqt::EnsureQtApplication();
    auto* plLabel = new QLabel;
    plLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return guiqt::NewControlImpl(pxParent, plLabel);
}

Bitmap BitmapOfEntry(const std::string& rxName)
{
    char* plEnd = nullptr;
    unsigned long alId = std::strtoul(rxName.c_str(), &plEnd, 10);
    // A name made wholly of a number is a resource id: "1200" is an id, while "12a.bmp" stops the
    // parse at "a" and is passed on as a name. The empty test is needed because an empty string
    // also ends at '\0'.
    if (!rxName.empty() && *plEnd == '\0')
        return Bitmap(ResId(uint32_t(alId)));
    return Bitmap(rxName);
}
} // namespace

FixedBitmap::FixedBitmap(Window* pxParent, WinBits axStyle) : Control(pxParent, axStyle, &NewFixedBitmap) {}

FixedBitmap::FixedBitmap(Window* pxParent, const ResId& rxId) : Control(pxParent, rxId, "FixedBitmap", &NewFixedBitmap)
{
    if (GetResourceEntry() && !GetResourceEntry()->amBitmap.empty())
        SetBitmap(BitmapOfEntry(GetResourceEntry()->amBitmap));
}

FixedBitmap::~FixedBitmap() = default;

void FixedBitmap::SetBitmap(const Bitmap& rxBitmap, bool axTransparent)
{
    amBitmap = rxBitmap;
    if (auto* plLabel = guiqt::WidgetOf<QLabel>(this))
        plLabel->setPixmap(guiqt::PixmapOf(rxBitmap, axTransparent));
}
