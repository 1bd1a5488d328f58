/*
 * Computes the finished pixels in Replace before the Bitmap base is constructed, so the object
 * holds no state of its own. The resource constructor loads its bitmap and takes the same path.
 */
#include "platform/util/ui/TransparentBitmap.h"

#include "platform/gui/BitmapTable.h"
#include "platform/gui/Window.h"

#include <boost/make_shared.hpp>

TransparentBitmap::TransparentBitmap(const Bitmap& rxBitmap, const Window& rxWindow, const Point& rxKeyPoint,
                                     const Point&)
    : Bitmap(Replace(rxBitmap, rxKeyPoint, rxWindow.GetBackgroundBrush().GetColor()))
{
}

TransparentBitmap::TransparentBitmap(const ResId& rxId, const Window& rxWindow, const Point& rxKeyPoint,
                                     const Point& rxWindowPoint)
    : TransparentBitmap(Bitmap(rxId), rxWindow, rxKeyPoint, rxWindowPoint)
{
}

Bitmap TransparentBitmap::Replace(const Bitmap& rxBitmap, const Point& rxKeyPoint, const Color& rxBackground)
{
    BitmapPixels alPixels = BitmapTable::GetPixels(rxBitmap);
    // No width gives an empty bitmap; a key point outside the pixels gives the bitmap back
    // unchanged, as there is no key colour to replace.
    if (alPixels.GetSizePixel().Width() == 0 || !alPixels.IsInside(rxKeyPoint.X(), rxKeyPoint.Y()))
        return alPixels.GetSizePixel().Width() == 0 ? Bitmap() : rxBitmap;
    // Taken by value before the loop, which overwrites the key pixel too.
    const uint32_t alKey = BitmapPixels::Pack(alPixels.GetPixel(rxKeyPoint.X(), rxKeyPoint.Y()));
    const uint32_t alBackground = BitmapPixels::Pack(rxBackground);
    for (uint32_t& rlPixel : alPixels.Rgb())
        if (rlPixel == alKey)
            rlPixel = alBackground;
    return Bitmap(boost::make_shared<const BitmapPixels>(std::move(alPixels)));
}
