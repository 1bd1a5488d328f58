/*
 * Keeps an editable copy of the pixels in amPixels; the constructor and both editing methods end
 * in Publish, which hands the result to the Bitmap base.
 */
#include "platform/util/ui/TORVELBitmap.h"

#include "platform/gui/BitmapTable.h"

#include <boost/make_shared.hpp>

TORVELBitmap::TORVELBitmap(const Bitmap& rxBase) : amPixels(BitmapTable::GetPixels(rxBase)) { Publish(); }

void TORVELBitmap::AddTransparentOverlay(const Bitmap& rxOverlay, const Point& rxKeyPoint, const Point& rxPos)
{
    const BitmapPixels alOverlay = BitmapTable::GetPixels(rxOverlay);
    // The key colour comes from the overlay itself, so a key point outside it draws nothing.
    if (!alOverlay.IsInside(rxKeyPoint.X(), rxKeyPoint.Y()))
        return;
    const Color alKey = alOverlay.GetPixel(rxKeyPoint.X(), rxKeyPoint.Y());
    const Size alSize = alOverlay.GetSizePixel();
    for (long alY = 0; alY < alSize.Height(); ++alY)
        for (long alX = 0; alX < alSize.Width(); ++alX)
        {
            Color alColor = alOverlay.GetPixel(alX, alY);
            if (!(alColor == alKey))
                amPixels.SetPixel(rxPos.X() + alX, rxPos.Y() + alY, alColor);
        }
    Publish();
}

void TORVELBitmap::SetTransparent(const Color& rxBackground)
{
    // Without a pixel (0, 0) there is no key colour, and front() below would read an empty buffer.
    if (!amPixels.IsInside(0, 0))
        return;
    const uint32_t alKey = amPixels.Rgb().front();
    const uint32_t alBackground = BitmapPixels::Pack(rxBackground);
    for (uint32_t& rlPixel : amPixels.Rgb())
        if (rlPixel == alKey)
            rlPixel = alBackground;
    Publish();
}

void TORVELBitmap::Publish()
{
    // The cast assigns the base part alone. It gets its own copy of the pixels, so later edits of
    // amPixels need another Publish to show.
    static_cast<Bitmap&>(*this) =
        amPixels.IsInside(0, 0) ? Bitmap(boost::make_shared<const BitmapPixels>(amPixels)) : Bitmap();
}
