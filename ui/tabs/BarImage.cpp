/*
 * Serves bar images from a cache that lives as long as the program, keyed by resource id and
 * packed background colour.
 */
#include "ui/tabs/BarImage.h"

#include "platform/base/BitmapPixels.h"
#include "platform/base/ResId.h"
#include "platform/gui/Brush.h"
#include "platform/gui/Window.h"
#include "platform/util/ui/TransparentBitmap.h"

#include <map>
#include <utility>

Bitmap BarImage(uint32_t axId, const Window& rxWindow)
{
    // The resources are part of the program and their pixels never change.
    static std::map<std::pair<uint32_t, uint32_t>, Bitmap> agImages;
    const std::pair<uint32_t, uint32_t> alKey(axId, BitmapPixels::Pack(rxWindow.GetBackgroundBrush().GetColor()));
    const auto plFound = agImages.find(alKey);
    if (plFound != agImages.end())
        return plFound->second;
    // The first request for a key builds the image; a changed background makes a new key and
    // leaves the older entry in place.
    return agImages.emplace(alKey, TransparentBitmap(ResId(axId), rxWindow, Point(0, 0), Point(0, 0))).first->second;
}
