#pragma once
// One drawing operation as a device hands it to its back end: the points as
// the caller gave them, the same points in device pixels after the map mode
// and the clip to the 16-bit coordinate range, and the state it is drawn in.
// The painting back ends draw from it; the recording device keeps it.

#include "platform/base/Bitmap.h"
#include "platform/base/Geometry.h"
#include "platform/base/String.h"
#include "platform/gui/Brush.h"
#include "platform/gui/Font.h"
#include "platform/gui/MapMode.h"
#include "platform/gui/Pen.h"
#include "platform/gui/Region.h"

#include <vector>

enum DrawKind
{
    DRAW_LINE,      // two points
    DRAW_RECT,      // top left and bottom right, both inside
    DRAW_ELLIPSE,   // the bounding rectangle; in device pixels a polygon once clipped
    DRAW_POLYGON,   // the corners
    DRAW_POINT,     // one point in the pen colour
    DRAW_PIXEL,     // one point in amColor
    DRAW_TEXT,      // the top left of the text
    DRAW_BITMAP,    // the top left; the sizes say how large
    DRAW_ERASE      // the whole output area in the background brush
};

// What a device draws with; the clip region is also kept in pixels.
struct DeviceState
{
    Pen amPen;
    Brush amFillBrush;
    Brush amBackgroundBrush;
    Font amFont;
    MapMode amMapMode;
    Region amClipRegion;
    bool amClipped = false;
    Rectangle amClipPixel;
};

struct DrawCall
{
    DrawKind amKind = DRAW_LINE;
    std::vector<Point> amLogical;
    // Empty when nothing of the shape lies inside the coordinate range.
    std::vector<Point> amDevice;
    Size amLogicalSize;
    Size amDeviceSize;
    String amText;
    Color amColor;
    Bitmap amBitmap;
    long amRoundX = 0;
    long amRoundY = 0;

    DeviceState amState;
    // Pen and font resolved to device pixels.
    long amPenWidthPixel = 0;
    Size amFontSizePixel;

    bool IsVisible() const { return !amDevice.empty(); }
};
