#pragma once
// A bitmap composed in memory: a base image with overlays drawn over it,
// each leaving out its own key colour.

#include "platform/base/Bitmap.h"
#include "platform/base/BitmapPixels.h"
#include "platform/base/Color.h"
#include "platform/base/Geometry.h"

class TORVELBitmap : public Bitmap
{
public:
    TORVELBitmap() = default;
    explicit TORVELBitmap(const Bitmap& rxBase);

    // Draws the overlay with its top left at rxPos; pixels of the colour of
    // the overlay's pixel at rxKeyPoint are left out.
    void AddTransparentOverlay(const Bitmap& rxOverlay, const Point& rxKeyPoint, const Point& rxPos);
    // Replaces the colour of pixel (0, 0) by rxBackground.
    void SetTransparent(const Color& rxBackground);
    Size GetSizePixel() const { return amPixels.GetSizePixel(); }

private:
    void Publish();
    BitmapPixels amPixels;
};
