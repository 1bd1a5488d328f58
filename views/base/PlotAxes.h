#pragma once
// The axes of a diagram: axis lines through the value zero, ticks no closer
// than 10 pixels, and (but for the reflectance curves) the axis labels and
// the range's numbers. Built and drawn in one step.

#include "platform/base/Geometry.h"
#include "platform/base/String.h"

class OutputDevice;

class PlotAxes
{
public:
    // Draws; the device's pen and clipping are as before afterwards. The
    // offset is added to the numbers written at the axes.
    PlotAxes(OutputDevice* pxDevice, const Rectangle& rxPlotRect, int axLayout, short axXDivisions,
             short axYDivisions, const String& rxXLabel, const String& rxYLabel, float axXMax, float axXMin,
             float axYMax, float axYMin, unsigned char axNumberFlag, const Point& rxValueOffset);

    const Point& GetOrigin() const { return amOrigin; }

private:
    void Draw();
    void DrawTicks();
    void DrawLabels();
    String Number(double axValue) const;

    OutputDevice* pmDevice;
    Rectangle amPlotRect;
    int amLayout;
    short amXDivisions;
    short amYDivisions;
    String amXLabel;
    String amYLabel;
    float amXMax;
    float amXMin;
    float amYMax;
    float amYMin;
    unsigned char amNumberFlag;
    Point amValueOffset;
    Point amOrigin;
};

// PlotAxes with the value offset (0, 0).
void DrawAxes(OutputDevice* pxDevice, const Rectangle& rxPlotRect, int axLayout, short axXDivisions,
              short axYDivisions, const String& rxXLabel, const String& rxYLabel, float axXMax, float axXMin,
              float axYMax, float axYMin, unsigned char axNumberFlag);
