// The plotted values of a plot frame: the entry point, the trend painter
// and the fill of the current sample's marker.

#include "views/base/PlotFrame.h"

#include "domain/Sample.h"
#include "domain/Serie.h"
#include "platform/gui/OutputDevice.h"
#include "views/base/PlotCoordinates.h"
#include "views/base/PlotMarker.h"
#include "views/base/SampleVerdict.h"
#include "views/plot/FilteredSamples.h"
#include "views/plot/SampleValue.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// How far beyond the plot rectangle a trend point may lie.
constexpr double cgBand = 200.0;
constexpr long cgCurrentHalfSize = 6;
} // namespace

void PlotFrame::DrawValues(int axValueType)
{
    if (!pmDevice)
        return;
    // Confines crosses and lines to the plot rectangle. The reset at the end lets later drawing,
    // such as the canvas's edge strips, go without this limit.
    pmDevice->ChangeClipRegion(Region(amPlotRect));
    switch (amLayout)
    {
    case GL_PLANE:
        if (axValueType == VT_AB_PLANE || axValueType == VT_EQUAL_STRENGTH)
            DrawLabPlane(axValueType);
        else if (axValueType == VT_QV_PLANE)
            DrawLabQvPlane();
        break;
    case GL_BAR:
        if (axValueType == VT_DL || axValueType == VT_EQUAL_STRENGTH)
            DrawLightnessBar(axValueType);
        else if (axValueType == VT_DLQV)
            DrawLightnessQvBar();
        break;
    case GL_TREND:
        switch (axValueType)
        {
        case VT_DL: case VT_DA: case VT_DB: case VT_DC: case VT_DH: case VT_DE: case VT_EQUAL_STRENGTH:
        case VT_DYE_STRENGTH: case VT_DENSITY: case VT_DLQV: case VT_DAQV: case VT_DBQV: case VT_DLQV_POLAR:
        case VT_DCQV: case VT_DHQV:
            DrawTrend(axValueType);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    pmDevice->ChangeClipRegion();
}

// A missing series and a missing verdict both end in black, so the marker gets a fill in every
// case.
Color PlotFrame::MarkerFill() const
{
    if (!pmSerie)
        return Color(COL_BLACK);
    switch (JudgeCurrentSample(*pmSerie))
    {
    case SampleVerdict::Pass: return amPassColour;
    case SampleVerdict::Marginal: return amMarginalColour;
    case SampleVerdict::Fail: return amFailColour;
    case SampleVerdict::None: break;
    }
    return Color(COL_BLACK);
}

long PlotFrame::TrendX(int axPosition) const
{
    if (amXDivisions == 0)
        return ToCoordinate(double(amOrigin.X()));
    // Twenty units of the width stay free, the same margin PickInTrend assumes. A width of 470
    // with 9 divisions spaces the points 50 apart, so position 3 lies 150 right of the origin.
    const double alWidth = double(int16_t(ToCoordinate(double(amPlotRect.GetWidth()))) - 20);
    return ToCoordinate(double(axPosition) * alWidth / double(amXDivisions) + double(amOrigin.X()));
}

// Works in passes: first the position and small square of each plottable sample, then the
// connecting lines, and last the current sample's cross on top.
void PlotFrame::DrawTrend(int axValueType)
{
    if (!pmSerie || !pmSerie->HasFilteredSamples())
        return;
    const Serie& rlSerie = *pmSerie;
    amSavedPosition = rlSerie.GetCurSamplePos();
    const SampleValue alValue(rlSerie, axValueType);
    if (!alValue.IsAvailable())
        return;

    // The density trend leaves the current sample's point to its cross, when
    // the current sample lies in the window.
    const long long alCurrentInWindow = (long long)amSavedPosition - rlSerie.GetFirstFilterPos();
    // The value -1 matches no index, so other value types get a square for the current sample too.
    // With the current sample at 12 and the window starting at 10, a density trend leaves out the
    // square of point 2.
    const long long alCoveredPoint = axValueType == VT_DENSITY ? alCurrentInWindow : -1;

    const double alTop = double(amPlotRect.Top()) - cgBand;
    const double alBottom = double(amPlotRect.Bottom()) + cgBand;
    const FilteredSamples alSamples(rlSerie);
    std::vector<Point> alPoints(alSamples.size());
    std::vector<bool> alPlotted(alSamples.size(), false);
    const Pen alOldPen = pmDevice->ChangePen(Pen(Color(COL_LIGHTBLUE), 0, PEN_SOLID));
    for (size_t i = 0; i < alSamples.size(); ++i)
    {
        if (!alSamples[i])
            continue;
        const double v = alValue.Of(*alSamples[i]);
        if (!IsPlottable(v))
            continue;
        // Outliers are held 200 units outside the plot, so coordinates stay small while the line
        // still runs out at the top or bottom. With a plot from 0 to 300, a height of 5000 becomes
        // 500.
        const double y = std::clamp(v * amYScale + amOrigin.Y(), alTop, alBottom);
        alPoints[i] = Point(TrendX(int(i)), ToCoordinate(y));
        alPlotted[i] = true;
        if ((long long)i != alCoveredPoint)
            pmDevice->DrawRect(Rectangle(Point(alPoints[i].X() - 1, alPoints[i].Y() - 1), Size(3, 3)));
    }
    // A line needs both neighbours, so a missing or unplottable sample leaves a gap instead of a
    // line to a default point.
    for (size_t j = 1; j < alPoints.size(); ++j)
        if (alPlotted[j - 1] && alPlotted[j])
            pmDevice->DrawLine(alPoints[j - 1], alPoints[j]);
    pmDevice->ChangePen(alOldPen);

    boost::shared_ptr<Sample> plCurrent;
    if (rlSerie.GetCurSample(plCurrent) != 0 || !plCurrent)
        return;
    const double v = alValue.Of(*plCurrent);
    if (!IsPlottable(v))
        return;
    amMarkerColour = MarkerFill();
    // Unlike the points, the cross takes its height without the clamp; its column comes from the
    // series' filtered position.
    const Point alAt(TrendX(rlSerie.GetCurFilteredPos()), ToCoordinate(v * amYScale + amOrigin.Y()));
    PlotMarker(pmDevice, alAt, cgCurrentHalfSize, Color(COL_BLACK), amMarkerColour).DrawBoldCross();
}
