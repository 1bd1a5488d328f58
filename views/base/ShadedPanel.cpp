/*
 * Paints a filled rectangle and, on request, a grey bevel over it and a frame around a white one.
 * The frame is drawn first, then the panel and at last the bevel, so that later parts cover
 * earlier ones. The line helper changes the pen without restoring it; DrawShadedPanel keeps the
 * caller's pen and brush and puts them back at the end.
 */
#include "views/base/ShadedPanel.h"

#include "platform/gui/OutputDevice.h"

namespace
{
Color Grey(uint16_t axLevel)
{
    return Color(axLevel, axLevel, axLevel);
}

void Line(OutputDevice* pxDevice, uint16_t axGrey, long axX1, long axY1, long axX2, long axY2)
{
    pxDevice->ChangePen(Pen(Grey(axGrey)));
    pxDevice->DrawLine(Point(axX1, axY1), Point(axX2, axY2));
}

void Dot(OutputDevice* pxDevice, uint16_t axGrey, long axX, long axY)
{
    pxDevice->DrawPixel(Point(axX, axY), Grey(axGrey));
}

// The bevel's greys, darkest first.
constexpr uint16_t G1 = 0x4D4D, G2 = 0x5757, G3 = 0x5C5C, G4 = 0x6C6C, G5 = 0x8080, G6 = 0x8A8A, G7 = 0x9B9B,
                   G8 = 0xA9A9;

void DrawBevel(OutputDevice* d, long L, long T, long R, long B)
{
    // The order counts: the black line at the left edge covers the start of the top lines, and the
    // dots come last to shade the pixels where lines meet at the corners.
    Line(d, G3, L, T, R, T);
    Line(d, G6, L, T + 1, R, T + 1);
    Line(d, G8, L, T + 2, R, T + 2);
    Line(d, G8, L, B, R, B);
    Line(d, G8, R, T + 1, R, B - 1);
    Line(d, G8, L + 3, T + 1, L + 3, B - 1);
    Line(d, G6, L + 2, T + 1, L + 2, B - 1);
    Line(d, G3, L + 1, T + 1, L + 1, B - 1);
    Line(d, 0, L, T, L, B);
    Dot(d, G1, L + 1, T + 1);
    Dot(d, G2, L + 1, T + 2);
    Dot(d, G2, R, T);
    Dot(d, G4, L + 2, T + 1);
    Dot(d, G5, L + 2, T + 2);
    Dot(d, G5, L + 3, T + 1);
    Dot(d, G5, R, T + 1);
    Dot(d, G7, L + 3, T + 2);
    Dot(d, G7, R, T + 2);
    Dot(d, G7, R, B);
}
} // namespace

void DrawShadedPanel(OutputDevice* pxDevice, const Rectangle& rxRect, const Color& rxColour, bool axFrame,
                     bool axBevel)
{
    const long L = rxRect.Left(), T = rxRect.Top(), R = rxRect.Right(), B = rxRect.Bottom();
    Brush alOldBrush = pxDevice->ChangeFillInBrush(Brush(rxColour, BRUSH_SOLID));
    // Drawn before the pen changes, so it takes the caller's pen. It is one unit larger on each
    // side and stays visible around the panel.
    if (axFrame && rxColour == Color(COL_WHITE))
        pxDevice->DrawRect(Rectangle(L - 1, T - 1, R + 1, B + 1));
    Pen alOldPen = pxDevice->ChangePen(Pen(Color(COL_BLACK)));
    // Without a bevel the outline has the fill's own colour and does not show.
    pxDevice->ChangePen(Pen(axBevel ? Grey(G8) : rxColour));
    pxDevice->DrawRect(rxRect);
    if (axBevel)
        DrawBevel(pxDevice, L, T, R, B);
    pxDevice->ChangePen(alOldPen);
    pxDevice->ChangeFillInBrush(alOldBrush);
}
