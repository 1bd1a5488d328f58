#pragma once
// A bitmap resource of the main window's bars on the window's background:
// the colour of its pixel (0, 0) becomes the window's.

#include "platform/base/Bitmap.h"

#include <cstdint>

class Window;

// Each resource is read and keyed once per background colour; the bars ask
// for the same few images on every refresh.
Bitmap BarImage(uint32_t axId, const Window& rxWindow);
