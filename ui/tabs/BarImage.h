#pragma once
// A bitmap resource of the main window's bars on the window's background:
// the colour of its pixel (0, 0) becomes the window's.

#include "platform/base/ResId.h"
#include "platform/util/ui/TransparentBitmap.h"

#include <cstdint>

inline Bitmap BarImage(uint32_t axId, const Window& rxWindow)
{
    return TransparentBitmap(ResId(axId), rxWindow, Point(0, 0), Point(0, 0));
}
