// The a*b* planes and lightness bars of a plot frame: a thin cross for each
// sample of the filter window at its difference from the standard, the
// current sample's bold cross, and on the CIELAB plane the standard's
// chroma circle and hue line.

#include "views/base/PlotFrame.h"

#include "domain/Sample.h"
#include "domain/Serie.h"
#include "platform/gui/OutputDevice.h"
#include "views/base/PlotCoordinates.h"
#include "views/base/PlotMarker.h"
#include "views/plot/FilteredSamples.h"
#include "views/plot/SampleValue.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace
{
// The chroma circle is drawn while it stays below this many device units.
constexpr double cgCircleLimit = 30000.0;
constexpr long cgSampleHalfSize = 3;
constexpr long cgCurrentHalfSize = 6;

// The horizontal and vertical difference a plane or bar plots of a sample
// (the bar's horizontal one is 0); NaN without one.
class CrossValue
{
public:
    // The standard is read and converted once, so all differences of one drawing refer to the same
    // values. The series is held by reference and has to outlive this object.
    CrossValue(const Serie& rxSerie, int axLayout, int axValueType)
        : rmSerie(rxSerie), amBar(axLayout == GL_BAR), amQv(axValueType == VT_QV_PLANE || axValueType == VT_DLQV),
          amEqualStrength(axValueType == VT_EQUAL_STRENGTH)
    {
        const LABVector alLab = rxSerie.GetLab();
        amStandard = amQv ? ToQv(alLab) : ColorVector(alLab);
    }

    std::pair<double, double> Of(const TPtMesswert& rxSample) const
    {
        constexpr double cgNaN = std::numeric_limits<double>::quiet_NaN();
        LABVector alLab;
        if (amEqualStrength)
        {
            // NaN marks a sample that cannot be brought to equal strength; DrawCrosses drops it
            // through IsPlottable.
            const std::optional<TPtMesswert> alEqual = EqualStrengthSample(rxSample, rmSerie);
            if (!alEqual)
                return {cgNaN, cgNaN};
            alLab = alEqual->GetLab();
        }
        else
            alLab = rxSample.GetLab();
        // The difference is sample minus standard, so a sample at a* 12 against a standard at 10
        // plots at +2.
        const ColorVector d = (amQv ? ToQv(alLab) : ColorVector(alLab)) - amStandard;
        if (amBar)
            return {0.0, d[0]};
        return {d[1], d[2]};
    }

private:
    const Serie& rmSerie;
    bool amBar;
    bool amQv;
    bool amEqualStrength;
    ColorVector amStandard;
};
} // namespace

Point PlotFrame::ValuePoint(double axX, double axY) const
{
    // Truncating the offset before adding the origin treats both directions alike: offsets of 27.4
    // and -27.4 become 27 and -27 units.
    return Point(ToCoordinate(double(amOrigin.X()) + std::trunc(axX * amXScale)),
                 ToCoordinate(double(amOrigin.Y()) + std::trunc(axY * amYScale)));
}

void PlotFrame::DrawLabPlane(int axValueType)
{
    // The circle goes first so that the crosses lie over it.
    DrawChromaCircle();
    DrawCrosses(axValueType);
}

void PlotFrame::DrawLabQvPlane() { DrawCrosses(VT_QV_PLANE); }

void PlotFrame::DrawLightnessBar(int axValueType) { DrawCrosses(axValueType); }

void PlotFrame::DrawLightnessQvBar() { DrawCrosses(VT_DLQV); }

void PlotFrame::DrawChromaCircle()
{
    if (!pmSerie)
        return;
    const LABVector alLab = pmSerie->GetLab();
    const double a = alLab[1];
    const double b = alLab[2];
    // The plot's origin is the standard itself, so the neutral point lies at minus a, minus b, and
    // a radius of C brings the circle back through the origin. For a = 3 and b = 4, C is 5 and the
    // centre lies at -3, -4.
    const double C = float(std::sqrt(a * a + b * b));
    const Pen alOldPen = pmDevice->ChangePen(Pen(Color(COL_BROWN), 0, PEN_SOLID));
    // The null brush leaves the circle hollow, so the tolerance areas drawn earlier stay visible.
    // Both old tools are put back at the end.
    const Brush alOldBrush = pmDevice->ChangeFillInBrush(Brush(Color(COL_BLACK), BRUSH_NULL));
    const long ox = amOrigin.X();
    const long oy = amOrigin.Y();
    if (2 * C * std::fabs(amXScale) < cgCircleLimit && 2 * C * std::fabs(amYScale) < cgCircleLimit)
    {
        // The achromatic point; the circle through the standard around it.
        const Point P(ToCoordinate(ox + std::trunc(-a * amXScale)), ToCoordinate(oy + std::trunc(-b * amYScale)));
        const long rx = ToCoordinate(C * std::fabs(amXScale));
        const long ry = ToCoordinate(C * std::fabs(amYScale));
        pmDevice->DrawEllipse(Rectangle(Point(P.X() - rx, P.Y() - ry),
                                        Size(ToCoordinate(2 * C * std::fabs(amXScale)),
                                             ToCoordinate(2 * C * std::fabs(amYScale)))));
        pmDevice->DrawLine(P, amOrigin);
        pmDevice->DrawLine(Point(P.X() - 2, P.Y()), Point(P.X() + 2, P.Y()));
        pmDevice->DrawLine(Point(P.X(), P.Y() - 2), Point(P.X(), P.Y() + 2));
    }
    else if (const long alWidth = pmDevice->GetOutputSizePixel().Width(); alWidth > 0 && alWidth <= long(cgCircleLimit))
    {
        // Too large a circle: the hue line and its perpendicular through the standard.
        const double k = double(long(cgCircleLimit) / alWidth);
        // The division for k is between whole numbers, so a width of 800 gives 37, and the width
        // test above keeps k at 1 or more.
        long qx = ToCoordinate((ox - a * amXScale) / k);
        long qy = ToCoordinate((oy - b * amYScale) / k);
        const long m = std::max(qx, qy);
        // Holds positive offsets to what still fits a 16-bit coordinate: an origin at 400, 300
        // leaves 32366. Both parts shrink by the same factor, which preserves the line's
        // direction.
        const long alLimit = 32766 - std::max(ox, oy);
        if (m > alLimit && m != 0)
        {
            const double f = double(alLimit) / double(m);
            qx = ToCoordinate(qx * f);
            qy = ToCoordinate(qy * f);
        }
        pmDevice->DrawLine(amOrigin, Point(ox + qx, oy + qy));
        // Swapping the parts and negating one turns the direction by a right angle: 30, 40 becomes
        // 40, -30 one way and -40, 30 the other.
        pmDevice->DrawLine(amOrigin, Point(ox + qy, oy - qx));
        pmDevice->DrawLine(amOrigin, Point(ox - qy, oy + qx));
    }
    pmDevice->ChangeFillInBrush(alOldBrush);
    pmDevice->ChangePen(alOldPen);
}

// Draws the window's samples first and the current one last, so its bold cross is not hidden
// beneath the thin ones.
void PlotFrame::DrawCrosses(int axValueType)
{
    if (!pmSerie || !pmSerie->HasFilteredSamples())
        return;
    const Serie& rlSerie = *pmSerie;
    amSavedPosition = rlSerie.GetCurSamplePos();
    if (axValueType == VT_EQUAL_STRENGTH && !rlSerie.IsSpectrum())
        return;
    const CrossValue alValue(rlSerie, amLayout, axValueType);
    // On false the point stays unset, and nothing is drawn for that sample.
    auto alPointOf = [&](const TPtMesswert& rxSample, Point& rxPoint) {
        const auto [dx, dy] = alValue.Of(rxSample);
        if (!IsPlottable(dx) || !IsPlottable(dy))
            return false;
        rxPoint = ValuePoint(dx, dy);
        return true;
    };

    const FilteredSamples alSamples(rlSerie);
    for (size_t i = 0; i < alSamples.size(); ++i)
    {
        Point alAt;
        if (alSamples[i] && alPointOf(*alSamples[i], alAt))
            PlotMarker(pmDevice, alAt, cgSampleHalfSize, Color(COL_LIGHTBLUE)).DrawCross();
    }

    boost::shared_ptr<Sample> plCurrent;
    Point alAt;
    // The current sample is drawn at its own value, without a test here that it lies in the filter
    // window.
    if (rlSerie.GetCurSample(plCurrent) != 0 || !plCurrent || !alPointOf(*plCurrent, alAt))
        return;
    amMarkerColour = MarkerFill();
    PlotMarker(pmDevice, alAt, cgCurrentHalfSize, Color(COL_BLACK), amMarkerColour).DrawBoldCross();
}
