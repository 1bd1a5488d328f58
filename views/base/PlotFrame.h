#pragma once
// The frame of one draw of a diagram: the device, the series drawn, the plot
// rectangle and the mapping of colour values to its pixels (the origin is
// the pixel of the value zero; the y scale is negative, values grow
// upwards), with the colours the tolerance areas and the values are drawn in.

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/gui/Pen.h"
#include "views/base/DisplayValueType.h"

#include <boost/shared_ptr.hpp>

class CXFTolerance;
class OutputDevice;
class Serie;
class XYZVector;

// The kind of tolerance area a plot shows.
enum class ToleranceAreaKind
{
    None,
    Box,
    Circle,
    LchEllipse,
    FormulaContour,
    LightnessLimits,
    ComponentLimits, // the component index goes with it
    DeltaELimit,
    DensityLimits
};

struct ToleranceArea
{
    ToleranceAreaKind amKind = ToleranceAreaKind::None;
    int amComponent = 0;
    friend bool operator==(const ToleranceArea&, const ToleranceArea&) = default;
};

// The area of a plot of that layout and value type under that tolerance mode.
ToleranceArea SelectToleranceArea(int axLayout, int axValueType, int axModus);

class PlotFrame
{
public:
    // No device, no series, zero scales: only for DeltaEByTolerance.
    PlotFrame();
    PlotFrame(OutputDevice* pxDevice, boost::shared_ptr<Serie> axSerie, const Rectangle& rxPlotRect, float axXMax,
              float axXMin, float axYMax, float axYMin, int axLayout, int axXDivisions, const Color& rxTolerance,
              const Color& rxMarginalTolerance, const Color& rxPass, const Color& rxFail, const Color& rxMarginal);
    ~PlotFrame();

    // The colour difference in the tolerance's formula; reads no field.
    float DeltaEByTolerance(const XYZVector& rxFirst, const XYZVector& rxSecond, const CXFTolerance& rxTolerance) const;

    // The series' tolerance areas for a plot of the value type, every limit
    // multiplied by the factor; a factor other than 1 draws them in the
    // marginal tolerance colour. Nothing without a series.
    void DrawToleranceAreas(int axValueType, float axFactor);

    // The series' values of the value type in the painter of the layout,
    // cut to the plot rectangle; the device has no clip region afterwards.
    // The series' current sample is the same afterwards.
    void DrawValues(int axValueType);
    // The fill of the current sample's marker, by its verdict; black without one.
    Color MarkerFill() const;

    const Rectangle& GetPlotRect() const { return amPlotRect; }
    const Point& GetOrigin() const { return amOrigin; }
    float GetXScale() const { return amXScale; }
    float GetYScale() const { return amYScale; }
    float GetXStep() const { return amXStep; }
    int GetLayout() const { return amLayout; }
    const Color& GetToleranceColour() const { return amToleranceColour; }
    const Color& GetPassColour() const { return amPassColour; }
    const Color& GetFailColour() const { return amFailColour; }
    const Color& GetMarginalColour() const { return amMarginalColour; }

    // The whole-number L* distance from the standard, upwards or downwards
    // with its a* and b* kept, at which the mode's formula first exceeds the
    // limit; 0 when it never does within L* 0 to 100.
    static int LightnessExtent(const Serie& rxSerie, float axLimit, bool axUpwards);

private:
    // One value a sample over the filter window, joined, with the current
    // sample's bold cross.
    void DrawTrend(int axValueType);
    void DrawLabPlane(int axValueType);
    void DrawLabQvPlane();
    void DrawLightnessBar(int axValueType);
    void DrawLightnessQvBar();
    // The crosses of the plane and bar painters: the value at the origin
    // plus its scaled x and y.
    void DrawCrosses(int axValueType);
    void DrawChromaCircle();
    Point ValuePoint(double axX, double axY) const;
    // The x of a sample position of the trend.
    long TrendX(int axPosition) const;

    void DrawComponentLimits(int axComponent, float axFactor);
    void DrawDeltaELimit(float axFactor);
    void DrawDensityLimits(float axFactor);
    void DrawBox(float axFactor);
    void DrawCircle(float axFactor);
    void DrawLchEllipse(float axFactor);
    void DrawFormulaContour(float axFactor);
    void DrawLightnessLimits(float axFactor);
    void HorizontalLine(long axY, long axLength);
    float V(int axIndex) const;

    OutputDevice* pmDevice = nullptr;
    boost::shared_ptr<Serie> pmSerie;
    int amLayout = GL_PLANE;
    Rectangle amPlotRect;
    Point amOrigin;
    float amXScale = 0.0f;
    float amYScale = 0.0f;
    float amXStep = 0.0f;
    int amXDivisions = 0;
    Pen amSavedPen;
    Color amToleranceColour;
    Color amMarginalToleranceColour;
    Color amMarkerColour;
    Color amPassColour;
    Color amFailColour;
    Color amMarginalColour;
    int amSavedPosition = -1;
};
