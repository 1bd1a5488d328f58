/*
 * Draws a diagram's axes straight from the constructor. Draw first fixes the origin, the pixel of
 * the value zero as far as the layout and the limits give one, and then draws the axis lines.
 * DrawTicks and DrawLabels position their output from that stored origin, so they must run after
 * it is set. The origin may lie outside the plot rectangle; its axis line is then left out.
 */
#include "views/base/PlotAxes.h"

#include "platform/gui/GString.h"
#include "platform/gui/OutputDevice.h"
#include "views/base/DisplayValueType.h"
#include "views/base/PlotCoordinates.h"

#include <algorithm>

namespace
{
// Pixels between two ticks: a value unit, but at least 10.
double TickStep(long axPixels, double axRange)
{
    // 400 pixels over a range of 20 give 20 pixels a tick; over a range of 100 they give 4, raised
    // to 10, and the ticks then no longer mark single units. The range must be positive, which
    // DrawTicks checks.
    const double d = axPixels / axRange;
    return d >= 10.0 ? d : 10.0;
}

// Ticks from the origin at k = axFirst, axFirst + 1, ... times the step, in
// the direction's sign (going back, one pixel nearer the origin), while inside.
template <class Inside, class Tick>
void WalkTicks(long axOrigin, double axStep, long axFirst, int axSign, Inside axInside, Tick axTick)
{
    for (long k = axFirst;; ++k)
    {
        // The distance is truncated before the sign is applied: with origin 100 and step 12.5, k =
        // 1 gives 112 going forward and 100 - 12 + 1 = 89 going back.
        const long alPos = ToCoordinate(double(axOrigin) + axSign * ToCoordinate(k * axStep) + (axSign < 0 ? 1 : 0));
        if (!axInside(alPos))
            break;
        axTick(alPos);
    }
}
} // namespace

PlotAxes::PlotAxes(OutputDevice* pxDevice, const Rectangle& rxPlotRect, int axLayout, short axXDivisions,
                   short axYDivisions, const String& rxXLabel, const String& rxYLabel, float axXMax, float axXMin,
                   float axYMax, float axYMin, unsigned char axNumberFlag, const Point& rxValueOffset)
    : pmDevice(pxDevice), amPlotRect(rxPlotRect), amLayout(axLayout), amXDivisions(axXDivisions),
      amYDivisions(axYDivisions), amXLabel(rxXLabel), amYLabel(rxYLabel), amXMax(axXMax), amXMin(axXMin),
      amYMax(axYMax), amYMin(axYMin), amNumberFlag(axNumberFlag), amValueOffset(rxValueOffset)
{
    Draw();
}

void PlotAxes::Draw()
{
    const int16_t W = int16_t(ToCoordinate(double(amPlotRect.GetWidth())));
    const long L = amPlotRect.Left(), T = amPlotRect.Top(), R = amPlotRect.Right(), B = amPlotRect.Bottom();

    // The left edge stands in for trends, curves and a plane whose limits are equal, where the
    // computation would divide by zero.
    long x = L;
    if (amLayout == GL_PLANE && amXMax != amXMin)
        x = ValueOriginX(amPlotRect, amXMax, amXMin);
    else if (amLayout == GL_BAR)
        x = L + W / 2;
    const long y = amYMax != amYMin ? ValueOriginY(amPlotRect, amYMax, amYMin) : B;
    amOrigin = Point(x, y);

    Pen alOldPen = pmDevice->ChangePen(Pen(Color(COL_BLACK)));
    // A zero line at most two pixels from an edge, or outside, is not drawn.
    if (L + 2 < x && x < R - 2)
        pmDevice->DrawLine(Point(x, T), Point(x, B));
    if (T + 2 < y && y < B - 2)
        pmDevice->DrawLine(Point(L + 7, y), Point(R - 2, y));
    DrawTicks();
    if (amLayout != GL_CURVE)
        DrawLabels();
    pmDevice->ChangePen(alOldPen);
}

void PlotAxes::DrawTicks()
{
    const long L = amPlotRect.Left(), T = amPlotRect.Top(), R = amPlotRect.Right(), B = amPlotRect.Bottom();
    const long ox = amOrigin.X(), oy = amOrigin.Y();
    // With zero outside the range a walk can start beyond the rectangle, so clipping removes the
    // ticks that fall outside.
    Region alOldClip = pmDevice->ChangeClipRegion(Region(amPlotRect));
    auto YTick = [&](long y) { pmDevice->DrawLine(Point(ox - 5, y), Point(ox + 5, y)); };
    auto XTick = [&](long x) { pmDevice->DrawLine(Point(x, oy - 5), Point(x, oy + 5)); };

    const double alYRange = double(amYMax) - amYMin;
    if (alYRange > 0)
    {
        const double d = TickStep(amPlotRect.GetHeight(), alYRange);
        // k = 0 belongs to the downward walk alone, so the origin's tick is not drawn twice.
        WalkTicks(oy, d, 0, 1, [B](long y) { return y < B - 2; }, YTick);
        WalkTicks(oy, d, 1, -1, [T](long y) { return y > T + 2; }, YTick);
        YTick(T);
        YTick(B);
    }
    const double alXRange = double(amXMax) - amXMin;
    if (amLayout == GL_PLANE && alXRange > 0)
    {
        const double d = TickStep(amPlotRect.GetWidth(), alXRange);
        WalkTicks(ox, d, 1, 1, [R](long x) { return x < R - 2; }, XTick);
        WalkTicks(ox, d, 1, -1, [L](long x) { return x > L + 2; }, XTick);
    }
    if (alOldClip.IsNull())
        pmDevice->ChangeClipRegion();
    else
        pmDevice->ChangeClipRegion(alOldClip);
}

String PlotAxes::Number(double axValue) const
{
    if (!IsPlottable(axValue))
        return String("-");
    return GString(axValue, 2, 1, amNumberFlag);
}

void PlotAxes::DrawLabels()
{
    const long L = amPlotRect.Left(), T = amPlotRect.Top(), R = amPlotRect.Right(), B = amPlotRect.Bottom();
    const long ox = amOrigin.X(), oy = amOrigin.Y();
    const long h = pmDevice->GetTextHeight();
    auto Width = [this](const String& rxText) { return pmDevice->GetTextWidth(rxText); };
    auto Text = [this](long x, long y, const String& rxText) { pmDevice->DrawText(Point(x, y), rxText); };
    // The offset changes only the written number: a maximum of 5 with an offset of 50 is written
    // as 55, in the same place.
    const String alYMax = Number(double(amYMax) + amValueOffset.Y());
    switch (amLayout)
    {
    case GL_PLANE:
        // The axis label stands one text height above the line and the number below it, so they do
        // not overlap.
        Text(R + 3, oy - h, amXLabel);
        Text(R + 3, oy, Number(double(amXMax) + amValueOffset.X()));
        Text(ox - Width(amYLabel) - 3, T - h, amYLabel);
        Text(ox + 3, T - h, alYMax);
        break;
    case GL_BAR:
        Text(R + 3, oy - h / 2, String("0"));
        Text(ox - Width(amYLabel) - 3, T - h, amYLabel);
        Text(ox - 2, T - h, alYMax);
        break;
    case GL_TREND:
    {
        // Only trends write the lower limit too, one text height above the bottom edge.
        const String alYMin = Number(double(amYMin) + amValueOffset.Y());
        // A label wider than the margin starts at the canvas' left edge, whole.
        auto Left = [&](const String& rxText) { return std::max(0L, L - Width(rxText) - 3); };
        Text(Left(alYMax), T, alYMax);
        Text(Left(alYMin), B - h, alYMin);
        Text(Left(amYLabel), oy - h / 2, amYLabel);
        break;
    }
    default:
        break;
    }
}

void DrawAxes(OutputDevice* pxDevice, const Rectangle& rxPlotRect, int axLayout, short axXDivisions,
              short axYDivisions, const String& rxXLabel, const String& rxYLabel, float axXMax, float axXMin,
              float axYMax, float axYMin, unsigned char axNumberFlag)
{
    // The temporary has drawn by the time its constructor returns and is then discarded, so
    // nothing has to be kept.
    PlotAxes(pxDevice, rxPlotRect, axLayout, axXDivisions, axYDivisions, rxXLabel, rxYLabel, axXMax, axXMin, axYMax,
             axYMin, axNumberFlag, Point(0, 0));
}
