#include "views/base/PlotAxes.h"

#include "platform/gui/GString.h"
#include "platform/gui/OutputDevice.h"
#include "views/base/DisplayValueType.h"
#include "views/base/PlotCoordinates.h"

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
    const int16_t H = int16_t(ToCoordinate(double(amPlotRect.GetHeight())));
    const long L = amPlotRect.Left(), T = amPlotRect.Top(), R = amPlotRect.Right(), B = amPlotRect.Bottom();

    long x = L;
    if (amLayout == GL_PLANE && amXMax != amXMin)
        x = ToCoordinate(L + double(-amXMin) * W / double(amXMax - amXMin));
    else if (amLayout == GL_BAR)
        x = L + W / 2;
    long y = B;
    if (amYMax != amYMin)
        y = ToCoordinate(T + H * double(amYMax) / double(amYMax - amYMin));
    amOrigin = Point(x, y);

    Pen alOldPen = pmDevice->ChangePen(Pen(Color(COL_BLACK)));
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
    Region alOldClip = pmDevice->ChangeClipRegion(Region(amPlotRect));
    auto YTick = [&](long y) { pmDevice->DrawLine(Point(ox - 5, y), Point(ox + 5, y)); };
    auto XTick = [&](long x) { pmDevice->DrawLine(Point(x, oy - 5), Point(x, oy + 5)); };

    const double alYRange = double(amYMax) - amYMin;
    if (alYRange > 0)
    {
        double d = amPlotRect.GetHeight() / alYRange;
        if (!(d >= 10.0))
            d = 10.0;
        for (long k = 0;; ++k)
        {
            long y = ToCoordinate(oy + ToCoordinate(k * d));
            if (!(y < B - 2))
                break;
            YTick(y);
        }
        for (long k = 1;; ++k)
        {
            long y = ToCoordinate(oy - ToCoordinate(k * d) + 1);
            if (!(y > T + 2))
                break;
            YTick(y);
        }
        YTick(T);
        YTick(B);
    }
    const double alXRange = double(amXMax) - amXMin;
    if (amLayout == GL_PLANE && alXRange > 0)
    {
        double d = amPlotRect.GetWidth() / alXRange;
        if (!(d >= 10.0))
            d = 10.0;
        for (long k = 1;; ++k)
        {
            long x = ToCoordinate(ox + ToCoordinate(k * d));
            if (!(x < R - 2))
                break;
            XTick(x);
        }
        for (long k = 1;; ++k)
        {
            long x = ToCoordinate(ox - ToCoordinate(k * d) + 1);
            if (!(x > L + 2))
                break;
            XTick(x);
        }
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
    const String alYMax = Number(double(amYMax) + amValueOffset.Y());
    switch (amLayout)
    {
    case GL_PLANE:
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
        const String alYMin = Number(double(amYMin) + amValueOffset.Y());
        Text(L - Width(alYMax) - 3, T, alYMax);
        Text(L - Width(alYMin) - 3, B - h, alYMin);
        Text(L - Width(amYLabel) - 3, oy - h / 2, amYLabel);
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
    PlotAxes(pxDevice, rxPlotRect, axLayout, axXDivisions, axYDivisions, rxXLabel, rxYLabel, axXMax, axXMin, axYMax,
             axYMin, axNumberFlag, Point(0, 0));
}
