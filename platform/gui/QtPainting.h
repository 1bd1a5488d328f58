#pragma once
// Inside platform/gui only: draws the calls of an OutputDevice with a
// QPainter and measures texts in the bundled font. Every Qt-backed device
// (virtual device, printer, window) draws through these.

#include "platform/base/Geometry.h"
#include "platform/base/String.h"

class QPainter;
class QPaintDevice;
struct DrawCall;

namespace QtPainting
{
void Render(QPainter& rxPainter, const DrawCall& rxCall);
// Device pixels, rounded; the height is the font's line height.
Size MeasureText(const String& rxText, const DrawCall& rxState, const QPaintDevice* pxDevice);
} // namespace QtPainting
