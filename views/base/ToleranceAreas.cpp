// The tolerance areas a plot frame draws under the plotted values.

#include "views/base/PlotFrame.h"

#include "domain/Serie.h"
#include "platform/colour/DeltaE.h"
#include "platform/colour/DensityVector.h"
#include "platform/gui/OutputDevice.h"
#include "views/base/PlotCoordinates.h"
#include "views/base/ToleranceLabels.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace
{
// sqrt(3): the inner, dashed figures show the limit divided by it.
constexpr double cgInnerDivisor = 1.732;

// Figures convert their scaled offsets through this one call, so they share the same conversion to
// device units.
long Trunc(double axValue)
{
    return ToCoordinate(axValue);
}

// The mode's own formula on L*a*b*, the test colour first.
float FormulaDeltaE(const LABVector& rxTest, const LABVector& rxStandard, const CXFTolerance& rxTolerance)
{
    // Value 0 is the limit the callers compare the result with, so the formula's own parameters
    // start at 1.
    const CXFTolerance& t = rxTolerance;
    switch (GetToleranceFormula(t.GetToleranceModus()))
    {
    case ToleranceFormula::Cmc: return DeltaE::CMC(rxTest, rxStandard, t[1], t[2]);
    case ToleranceFormula::Cie94: return DeltaE::dE94(rxTest, rxStandard, t[1], t[2], t[3]);
    case ToleranceFormula::Ciede2000: return DeltaE::dE2000(rxTest, rxStandard, t[1], t[2], t[3]);
    default: return DeltaE::GetDeltaE(rxTest, rxStandard);
    }
}

// Searches from the start along the direction, in whole units up to axReach,
// then in tenths and hundredths, for the first distance at which the test
// exceeds the limit. False when it never does within the reach.
template <class Exceeds> bool SearchBoundary(Exceeds axExceeds, int axReach, double& rxDistance)
{
    // Example with a boundary at 3.275: whole units stop at 4, so the base is 3; tenths stop at
    // 3.3, so the base becomes 3.2; hundredths stop at 3.28, which is the result. If the start
    // already exceeds the limit, the result is 0. A crossing that drops back below the limit
    // between two whole units is not noticed.
    int r = 0;
    while (r <= axReach && !axExceeds(double(r)))
        ++r;
    // rxDistance is left untouched here, so callers must check the return value before using it.
    if (r > axReach)
        return false;
    double alBase = r > 0 ? r - 1 : 0;
    for (double alStep : {0.1, 0.01})
    {
        double alDistance = alBase;
        // Ten steps lead back to the coarser hit, so the scan still ends at a usable distance if
        // rounding keeps the test from firing earlier.
        for (int k = 0; k <= 10; ++k)
        {
            alDistance = alBase + k * alStep;
            if (axExceeds(alDistance))
                break;
        }
        rxDistance = alDistance;
        // One step back puts the base below the boundary again, where the finer scan has to begin;
        // it is held at 0 so that no negative distance is tested.
        alBase = alDistance - alStep > 0 ? alDistance - alStep : 0;
    }
    return true;
}

// Sets a pen for the current scope and puts the previous one back on leaving it. The inner dashed
// figures use it so that the solid pen set by DrawToleranceAreas is in place again afterwards. The
// device must outlive the guard.
class PenGuard
{
public:
    PenGuard(OutputDevice* pxDevice, const Pen& rxPen) : pmDevice(pxDevice), amOld(pxDevice->ChangePen(rxPen)) {}
    ~PenGuard() { pmDevice->ChangePen(amOld); }

private:
    OutputDevice* pmDevice;
    Pen amOld;
};
} // namespace

// What an index means depends on the mode. With limits by component, 0 to 2 are the plus limits
// and 3 to 5 the minus limits; with a limit on the total difference, 0 is that limit. The series
// is not checked here, as DrawToleranceAreas returns early without one.
float PlotFrame::V(int axIndex) const
{
    return pmSerie->GetToleranz()[static_cast<unsigned short>(axIndex)];
}

// Picks the figure for the layout, value type and tolerance mode, then draws it with a prepared
// pen, a null brush and clipping to the plot rectangle. A factor of 1 draws the tolerance itself;
// another factor draws the figure enlarged by it in the marginal colour. The individual Draw
// methods rely on this setup and on the null checks made here.
void PlotFrame::DrawToleranceAreas(int axValueType, float axFactor)
{
    if (!pmSerie || !pmDevice)
        return;
    const ToleranceArea alArea =
        SelectToleranceArea(amLayout, axValueType, pmSerie->GetToleranz().GetToleranceModus());
    if (alArea.amKind == ToleranceAreaKind::None)
        return;

    const Color alToleranceColour = amToleranceColour;
    // The member is swapped before the pen and brush are made from it, and put back at the end so
    // that the next call with factor 1 starts from the normal colour.
    if (axFactor != 1.0f)
        amToleranceColour = amMarginalToleranceColour;
    amSavedPen = pmDevice->ChangePen(Pen(amToleranceColour));
    Brush alOldBrush = pmDevice->ChangeFillInBrush(Brush(amToleranceColour, BRUSH_NULL));
    pmDevice->ChangeClipRegion(Region(amPlotRect));

    switch (alArea.amKind)
    {
    case ToleranceAreaKind::Box: DrawBox(axFactor); break;
    case ToleranceAreaKind::Circle: DrawCircle(axFactor); break;
    case ToleranceAreaKind::LchEllipse: DrawLchEllipse(axFactor); break;
    case ToleranceAreaKind::FormulaContour: DrawFormulaContour(axFactor); break;
    case ToleranceAreaKind::LightnessLimits: DrawLightnessLimits(axFactor); break;
    case ToleranceAreaKind::ComponentLimits: DrawComponentLimits(alArea.amComponent, axFactor); break;
    case ToleranceAreaKind::DeltaELimit: DrawDeltaELimit(axFactor); break;
    case ToleranceAreaKind::DensityLimits: DrawDensityLimits(axFactor); break;
    case ToleranceAreaKind::None: break;
    }

    pmDevice->ChangeClipRegion();
    pmDevice->ChangeFillInBrush(alOldBrush);
    pmDevice->ChangePen(amSavedPen);
    amToleranceColour = alToleranceColour;
}

// The offset counts from the origin. As in the other figures, plus limits are added to its y and
// minus limits subtracted.
void PlotFrame::HorizontalLine(long axY, long axLength)
{
    pmDevice->DrawLine(Point(amOrigin.X(), amOrigin.Y() + axY), Point(amOrigin.X() + axLength, amOrigin.Y() + axY));
}

void PlotFrame::DrawComponentLimits(int axComponent, float f)
{
    const long W = amPlotRect.GetWidth();
    // With a y scale of 10, limits +0.8 and -0.6 and factor 1.5, the lines lie 12 above and 9
    // below the origin in the sense of the offsets.
    const long alUp = Trunc(double(amYScale) * V(axComponent) * f);
    const long alDown = Trunc(double(amYScale) * V(axComponent + 3) * f);
    HorizontalLine(alUp, W - 20);
    HorizontalLine(-alDown, W - 20);
}

void PlotFrame::DrawDeltaELimit(float f)
{
    // One line is enough, because a total colour difference has no negative side.
    HorizontalLine(Trunc(double(amYScale) * V(0) * f), amPlotRect.GetWidth() - 20);
}

void PlotFrame::DrawDensityLimits(float f)
{
    if (!pmSerie->IsSpectrum())
        return;
    // With a fixed filter the limits are drawn just when it is the one the spectrum would select
    // automatically; with the automatic setting they are drawn for every spectrum.
    const short alFilter = pmSerie->GetDensityFilter();
    if (alFilter != Serie::AutomaticDensityFilter &&
        alFilter != DensityVector(pmSerie->GetSpectrum(), false).AutoFilter())
        return;
    const long W = amPlotRect.GetWidth();
    // Value 4 is the density limit, the same one MakeToleranceText prints for mode 7, and it
    // applies in both directions.
    const long y = Trunc(double(amYScale) * V(4) * f);
    HorizontalLine(y, W - 20);
    HorizontalLine(-y, W - 20);
}

void PlotFrame::DrawBox(float f)
{
    // The minus limits 4 and 5 give one corner and the plus limits 1 and 2 the opposite one, so
    // the box need not be centred on the origin.
    const Point alFrom(amOrigin.X() - Trunc(double(amXScale) * V(4) * f),
                       amOrigin.Y() - Trunc(double(amYScale) * V(5) * f - 1));
    const Point alTo(amOrigin.X() + Trunc(double(amXScale) * V(1) * f),
                     amOrigin.Y() + Trunc(double(amYScale) * V(2) * f - 1));
    pmDevice->DrawRect(Rectangle(alFrom, alTo));
}

void PlotFrame::DrawCircle(float f)
{
    // The x scale sets the radius in both directions, so the figure stays round whatever the y
    // scale is. A limit of 1 at scale 100 gives a radius of 100 and an inner one of about 57.7
    // before conversion.
    const long r = Trunc(double(V(0)) * amXScale * f);
    const Point& O = amOrigin;
    pmDevice->DrawEllipse(Rectangle(O.X() - r, O.Y() - r, O.X() + r, O.Y() + r));
    if (f == 1.0f)
    {
        const long ri = Trunc(double(amXScale) * V(0) * f / cgInnerDivisor);
        PenGuard alDashed(pmDevice, Pen(amToleranceColour, 0, PEN_DASH));
        pmDevice->DrawEllipse(Rectangle(O.X() - ri, O.Y() - ri, O.X() + ri, O.Y() + ri));
    }
}

void PlotFrame::DrawLchEllipse(float f)
{
    const long alAPlus = Trunc(double(V(1)) * amXScale * f);
    const long alBPlus = Trunc(double(amYScale) * V(2) * f - 1);
    const long alAMinus = Trunc(double(V(4)) * amXScale * f);
    const long alBMinus = Trunc(double(V(5)) * amYScale * f - 1);
    // Unequal limits give an ellipse off the origin: plus 30 and minus 10 make a half axis of 20
    // and a shift of 10, so it reaches from -10 to 30 along that axis.
    const long a = (alAMinus + alAPlus) / 2;
    const long b = (alBMinus + alBPlus) / 2;
    // The square of a is a divisor in the loop below. b may be zero or negative, since it is
    // squared before use.
    if (a <= 0)
        return;
    const double phi = double(LChVector(pmSerie->GetLab())[2]) * 2.0 * std::numbers::pi / 360.0;
    const double c = std::cos(phi), s = std::sin(phi);
    auto Rot = [c, s](double u, double w) {
        return Point(Trunc(u * c + w * s), Trunc(w * c - u * s));
    };
    const Point alShift = Rot(double((alAPlus - alAMinus) / 2), double((alBPlus - alBMinus) / 2));
    const Point C(amOrigin.X() + alShift.X(), amOrigin.Y() + alShift.Y());
    auto At = [&](double u, double w) {
        Point p = Rot(u, w);
        return Point(C.X() + p.X(), C.Y() + p.Y());
    };
    // Four arcs start at the two ends of the first axis and are drawn together, one unit of t at a
    // time.
    Point alArcs[4] = {At(double(a), 0), At(-double(a), 0), At(double(a), 0), At(-double(a), 0)};
    for (long t = a; t > 0; --t)
    {
        // The ellipse equation solved for the second axis: with a = 5, b = 10 and t = 3 it gives
        // 8.
        const double h = std::sqrt((1.0 - double(t) * t / (double(a) * a)) * double(b) * b);
        const Point alNext[4] = {At(double(t), h), At(-double(t), h), At(double(t), -h), At(-double(t), -h)};
        for (int i = 0; i < 4; ++i)
        {
            pmDevice->DrawLine(alArcs[i], alNext[i]);
            alArcs[i] = alNext[i];
        }
    }
}

// Finds the contour by trial, since the formula is not solved for distance: in each direction the
// test colour moves away from the standard, at unchanged lightness, until the difference exceeds
// the limit.
void PlotFrame::DrawFormulaContour(float f)
{
    const LABVector alStandard = pmSerie->GetLab();
    const CXFTolerance& rlTolerance = pmSerie->GetToleranz();
    const float alLimit = rlTolerance[0];
    std::vector<std::pair<double, double>> alOffsets;
    // Both 0 and 360 degrees are visited, which closes the outline; that makes at most 121 points.
    for (int alDegrees = 0; alDegrees <= 360; alDegrees += 3)
    {
        const double alAngle = alDegrees * std::numbers::pi / 180.0;
        const double ca = std::cos(alAngle), sa = std::sin(alAngle);
        auto Test = [&](double r) {
            return LABVector(alStandard[0], float(alStandard[1] + r * ca), float(alStandard[2] + r * sa),
                             alStandard.GetMeasuringCondition());
        };
        double r = 0.0;
        // A direction that stays within the limit up to distance 100 adds no point, and the
        // outline then joins its neighbours directly.
        if (!SearchBoundary([&](double d) { return FormulaDeltaE(Test(d), alStandard, rlTolerance) > alLimit; },
                            100, r))
            continue;
        const LABVector alBoundary = Test(r);
        // The factor enlarges the contour found, not the limit searched for: a boundary at 2.5
        // with factor 1.5 is drawn at 3.75.
        alOffsets.emplace_back((double(alBoundary[1]) - alStandard[1]) * amXScale * f,
                               (double(alBoundary[2]) - alStandard[2]) * amYScale * f);
    }
    const Point& O = amOrigin;
    auto At = [&O](double dx, double dy) { return Point(O.X() + Trunc(dx), O.Y() + Trunc(dy)); };
    for (std::size_t i = 1; i < alOffsets.size(); ++i)
        pmDevice->DrawLine(At(alOffsets[i - 1].first, alOffsets[i - 1].second),
                           At(alOffsets[i].first, alOffsets[i].second));
    if (f != 1.0f)
        return;
    PenGuard alDashed(pmDevice, Pen(amToleranceColour, 0, PEN_DASH));
    // Every second segment is left out, which gives gaps besides those of the dashed pen.
    // Comparing i + 1 with the size, rather than subtracting from the size, avoids unsigned
    // wrap-around when there are no points.
    for (std::size_t i = 0; i + 1 < alOffsets.size(); i += 2)
        pmDevice->DrawLine(At(alOffsets[i].first / cgInnerDivisor, alOffsets[i].second / cgInnerDivisor),
                           At(alOffsets[i + 1].first / cgInnerDivisor, alOffsets[i + 1].second / cgInnerDivisor));
}

// Returns how far the lightness can move from the standard before the formula exceeds the limit,
// in whole units: a boundary at 3.28 gives 3. The result is 0 when the limit is not reached within
// the range.
int PlotFrame::LightnessExtent(const Serie& rxSerie, float axLimit, bool axUpwards)
{
    const LABVector alStandard = rxSerie.GetLab();
    const CXFTolerance& rlTolerance = rxSerie.GetToleranz();
    const double alSign = axUpwards ? 1.0 : -1.0;
    // The reach keeps the test lightness between 0 and 100: from 70 it is 30 upwards and 70
    // downwards.
    const double alReach = axUpwards ? 100.0 - alStandard[0] : double(alStandard[0]);
    // Written as a negated comparison so that a NaN lightness also returns here.
    if (!(alReach >= 0.0))
        return 0;
    auto Test = [&](double d) {
        return LABVector(float(alStandard[0] + alSign * d), alStandard[1], alStandard[2],
                         alStandard.GetMeasuringCondition());
    };
    double d = 0.0;
    if (!SearchBoundary([&](double x) { return x <= alReach && FormulaDeltaE(Test(x), alStandard, rlTolerance) > axLimit; },
                        int(alReach), d))
        return 0;
    return int(std::fabs(std::trunc(d)));
}

void PlotFrame::DrawLightnessLimits(float f)
{
    const int M = pmSerie->GetToleranz().GetToleranceModus();
    const double ys = amYScale;
    long alUp = 0, alDown = 0;
    const bool alFormula = GetToleranceFormula(M) == ToleranceFormula::Cmc ||
                           GetToleranceFormula(M) == ToleranceFormula::Cie94 ||
                           GetToleranceFormula(M) == ToleranceFormula::Ciede2000;
    // Modes 0 and 5 use the total limit in both directions. The CMC, CIE94 and CIEDE2000 modes
    // need the search, whose result can differ upwards and downwards. The remaining modes take
    // value 0 as the plus limit and value 3 as the minus limit.
    if (M == 0 || M == 5)
        alUp = alDown = Trunc(ys * V(0) * f);
    else if (alFormula)
    {
        alUp = Trunc(LightnessExtent(*pmSerie, V(0), true) * ys * f);
        alDown = Trunc(LightnessExtent(*pmSerie, V(0), false) * ys * f);
    }
    else
    {
        alUp = Trunc(ys * V(0) * f);
        alDown = Trunc(double(V(3)) * ys * f);
    }
    const long alLeft = amPlotRect.Left(), alRight = amPlotRect.Right(), oy = amOrigin.Y();
    auto Across = [&](long y) { pmDevice->DrawLine(Point(alLeft, y), Point(alRight, y)); };
    Across(oy + alUp);
    Across(oy - alDown);
    // The inner lines belong to limits on a total difference; separate plus and minus limits get
    // none.
    if (f == 1.0f && (M == 0 || M == 5 || alFormula))
    {
        PenGuard alDashed(pmDevice, Pen(amToleranceColour, 0, PEN_DASH));
        Across(oy + Trunc(alUp / cgInnerDivisor));
        Across(oy - Trunc(alDown / cgInnerDivisor));
    }
}
