/*
 * Draws a sample point as an X around a stored centre, either as two crossing lines or as a filled
 * outline. The style, 0 unless set, decides between them in Draw, though each shape can also be
 * drawn directly. Both take size and colours from the members at the moment of drawing and hand
 * the device its former pen back.
 */
#include "views/base/PlotMarker.h"

#include "platform/gui/OutputDevice.h"
#include "platform/gui/Polygon.h"

PlotMarker::PlotMarker(OutputDevice* pxDevice) : pmDevice(pxDevice)
{
}

PlotMarker::PlotMarker(OutputDevice* pxDevice, const Point& rxPosition, int axHalfSize, const Color& rxLineColour)
    : PlotMarker(pxDevice, rxPosition, axHalfSize, rxLineColour, Color(COL_LIGHTRED))
{
}

PlotMarker::PlotMarker(OutputDevice* pxDevice, const Point& rxPosition, int axHalfSize, const Color& rxLineColour,
                       const Color& rxFillColour)
    : amPosition(rxPosition), amHalfSize(axHalfSize), pmDevice(pxDevice), amLineColour(rxLineColour),
      amFillColour(rxFillColour)
{
}

void PlotMarker::DrawCross()
{
    const long x = amPosition.X();
    const long y = amPosition.Y();
    const long r = amHalfSize;
    // Built anew at each draw, so a line colour set after construction counts from the next draw
    // on.
    amPen = Pen(amLineColour, 1, PEN_SOLID);
    Pen alOldPen = pmDevice->ChangePen(amPen);
    pmDevice->DrawLine(Point(x - r, y - r), Point(x + r, y + r));
    pmDevice->DrawLine(Point(x + r, y - r), Point(x - r, y + r));
    pmDevice->ChangePen(alOldPen);
}

// With half size 4 around 0,0 the outline starts (-4,-4), (-2,-4), (0,-2), (2,-4), (4,-4). The
// notches stay 2 units from the centre at any size; at half size 2 they reach the edge and the
// shape is a filled square.
void PlotMarker::DrawBoldCross()
{
    const long x = amPosition.X();
    const long y = amPosition.Y();
    const long r = amHalfSize;
    // An X whose arms are 2 units wide.
    Polygon alCross = {
        Point(x - r, y - r),     Point(x - r + 2, y - r), Point(x, y - 2),         Point(x + r - 2, y - r),
        Point(x + r, y - r),     Point(x + r, y - r + 2), Point(x + 2, y),         Point(x + r, y + r - 2),
        Point(x + r, y + r),     Point(x + r - 2, y + r), Point(x, y + 2),         Point(x - r + 2, y + r),
        Point(x - r, y + r),     Point(x - r, y + r - 2), Point(x - 2, y),         Point(x - r, y - r + 2),
    };
    amPen = Pen(amLineColour, 1, PEN_SOLID);
    Pen alOldPen = pmDevice->ChangePen(amPen);
    Brush alOldBrush = pmDevice->ChangeFillInBrush(Brush(amFillColour, BRUSH_SOLID));
    pmDevice->DrawPolygon(alCross);
    pmDevice->ChangeFillInBrush(alOldBrush);
    pmDevice->ChangePen(alOldPen);
}

void PlotMarker::Draw()
{
    if (amStyle == 1)
        DrawBoldCross();
    else
        DrawCross();
}
