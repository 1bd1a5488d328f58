#pragma once
// Bitmaps made to sit on a window's background: the key colour (the colour
// of one pixel of the bitmap) is replaced by the window's background colour.

#include "platform/base/Bitmap.h"
#include "platform/base/Color.h"
#include "platform/base/Geometry.h"

class Window;

class TransparentBitmap : public Bitmap
{
public:
    // The colour of the bitmap's pixel at rxKeyPoint becomes the background
    // of rxWindow (its background brush), which is the same at rxWindowPoint
    // as everywhere else. A bitmap that is not there stays empty.
    TransparentBitmap(const Bitmap& rxBitmap, const Window& rxWindow, const Point& rxKeyPoint,
                      const Point& rxWindowPoint);
    TransparentBitmap(const ResId& rxId, const Window& rxWindow, const Point& rxKeyPoint, const Point& rxWindowPoint);

    // The pixels of rxBitmap with the key colour replaced.
    static Bitmap Replace(const Bitmap& rxBitmap, const Point& rxKeyPoint, const Color& rxBackground);
};
