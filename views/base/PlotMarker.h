#pragma once
// A sample point of a plot: a thin cross, or a filled bold cross, around its
// centre on an output device.

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/gui/Pen.h"

class OutputDevice;

class PlotMarker
{
public:
    explicit PlotMarker(OutputDevice* pxDevice);
    // Filled in light red.
    PlotMarker(OutputDevice* pxDevice, const Point& rxPosition, int axHalfSize, const Color& rxLineColour);
    PlotMarker(OutputDevice* pxDevice, const Point& rxPosition, int axHalfSize, const Color& rxLineColour,
               const Color& rxFillColour);

    void SetHalfSize(int axHalfSize) { amHalfSize = axHalfSize; }
    void SetLineColour(const Color& rxColour) { amLineColour = rxColour; }
    void SetFillColour(const Color& rxColour) { amFillColour = rxColour; }
    // 1 draws the bold cross, any other value the thin one.
    void SetStyle(int axStyle) { amStyle = axStyle; }

    void DrawCross();
    void DrawBoldCross();
    void Draw();

private:
    Point amPosition;
    int amHalfSize = 0;
    Pen amPen;
    OutputDevice* pmDevice;
    Color amLineColour;
    Color amFillColour = Color(COL_LIGHTRED);
    int amStyle = 0;
};
