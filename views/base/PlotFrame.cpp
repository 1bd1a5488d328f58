/*
 * Works out a diagram's geometry and picks the shape of its tolerance area. The constructor turns
 * the plot rectangle and the value limits into an origin and signed scales in pixels per unit, so
 * that a value's pixel is the origin plus value times scale. SelectToleranceArea stands apart and
 * keeps no state: layout, value type and mode alone decide the result.
 */
#include "views/base/PlotFrame.h"

#include "views/base/PlotCoordinates.h"
#include "views/base/ToleranceLabels.h"

PlotFrame::PlotFrame() = default;

PlotFrame::PlotFrame(OutputDevice* pxDevice, boost::shared_ptr<Serie> axSerie, const Rectangle& rxPlotRect,
                     float axXMax, float axXMin, float axYMax, float axYMin, int axLayout, int axXDivisions,
                     const Color& rxTolerance, const Color& rxMarginalTolerance, const Color& rxPass,
                     const Color& rxFail, const Color& rxMarginal)
    : pmDevice(pxDevice), pmSerie(std::move(axSerie)), amLayout(axLayout), amPlotRect(rxPlotRect),
      amXDivisions(axXDivisions), amToleranceColour(rxTolerance), amMarginalToleranceColour(rxMarginalTolerance), amPassColour(rxPass),
      amFailColour(rxFail), amMarginalColour(rxMarginal)
{
    const int16_t W = int16_t(ToCoordinate(double(rxPlotRect.GetWidth())));
    const int16_t H = int16_t(ToCoordinate(double(rxPlotRect.GetHeight())));
    const long alLeft = rxPlotRect.Left(), alTop = rxPlotRect.Top();

    // Twenty pixels of the width stay free: a width of 220 and 10 divisions give a step of 20.
    // Zero divisions give 0 rather than a division by zero.
    amXStep = axXDivisions != 0 ? float(W - 20) / float(axXDivisions) : 0.0f;

    long alOriginX = alLeft + 10;
    if (axLayout == GL_PLANE && axXMax != axXMin)
    {
        alOriginX = ValueOriginX(rxPlotRect, axXMax, axXMin);
        amXScale = float(W / double(axXMax - axXMin));
    }
    else if (axLayout == GL_BAR)
        alOriginX = alLeft + W / 2;

    // The middle serves when the limits are equal and no zero pixel can be computed.
    long alOriginY = alTop + H / 2;
    if (axYMax != axYMin)
    {
        alOriginY = ValueOriginY(rxPlotRect, axYMax, axYMin);
        // Negative because pixel rows grow downwards: height 200 and limits -5 to 5 give -20, so
        // the value 3 lies 60 pixels above the origin.
        amYScale = float(-H / double(axYMax - axYMin));
    }
    amOrigin = Point(alOriginX, alOriginY);
}

PlotFrame::~PlotFrame() = default;

float PlotFrame::DeltaEByTolerance(const XYZVector& rxFirst, const XYZVector& rxSecond,
                                   const CXFTolerance& rxTolerance) const
{
    // The leading :: picks the free function; without it the member would call itself.
    return ::DeltaEByTolerance(rxFirst, rxSecond, rxTolerance);
}

ToleranceArea SelectToleranceArea(int axLayout, int axValueType, int axModus)
{
    using K = ToleranceAreaKind;
    const int M = axModus;
    auto alIn = [M](std::initializer_list<int> axModes) {
        for (int alMode : axModes)
            if (alMode == M)
                return true;
        return false;
    };
    switch (axLayout)
    {
    // A mode counts only with its own value type: mode 1 gives Box for VT_AB_PLANE, but for
    // VT_QV_PLANE it ends at the empty result below.
    case GL_PLANE:
        if (axValueType == VT_AB_PLANE || axValueType == VT_EQUAL_STRENGTH)
        {
            if (M == 1) return {K::Box};
            if (M == 0) return {K::Circle};
            if (M == 8) return {K::LchEllipse};
            if (alIn({3, 6, 10})) return {K::FormulaContour};
        }
        else if (axValueType == VT_QV_PLANE)
        {
            if (M == 4) return {K::Box};
            if (M == 5) return {K::Circle};
            if (M == 9) return {K::LchEllipse};
        }
        break;
    case GL_BAR:
        if ((axValueType == VT_DL || axValueType == VT_EQUAL_STRENGTH) && alIn({0, 1, 3, 6, 8, 10}))
            return {K::LightnessLimits};
        if (axValueType == VT_DLQV && alIn({4, 5, 9}))
            return {K::LightnessLimits};
        break;
    case GL_TREND:
        switch (axValueType)
        {
        // The second value tells which component's limits apply, so VT_DA in mode 1 and VT_DC in
        // mode 8 both use 1.
        case VT_DL: if (M == 1 || M == 8) return {K::ComponentLimits, 0}; break;
        case VT_DA: if (M == 1) return {K::ComponentLimits, 1}; break;
        case VT_DB: if (M == 1) return {K::ComponentLimits, 2}; break;
        case VT_DC: if (M == 8) return {K::ComponentLimits, 1}; break;
        case VT_DH: if (M == 8) return {K::ComponentLimits, 2}; break;
        case VT_DLQV: if (M == 4) return {K::ComponentLimits, 0}; break;
        case VT_DAQV: if (M == 4) return {K::ComponentLimits, 1}; break;
        case VT_DBQV: if (M == 4) return {K::ComponentLimits, 2}; break;
        case VT_DE: if (alIn({0, 2, 3, 5, 6, 10})) return {K::DeltaELimit}; break;
        case VT_DENSITY: if (M == 7) return {K::DensityLimits}; break;
        default: break;
        }
        break;
    default:
        break;
    }
    // Combinations without a match end here with a value-initialised area.
    return {};
}
