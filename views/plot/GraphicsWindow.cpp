/*
 * Paints one graph canvas in layers and turns clicks on it back into samples. Draw fixes the
 * trend's divisions and the plot rectangle, then puts down panel, axes, tolerance areas, values
 * and edge strips in that order. The picking methods invert the same geometry from the stored
 * rectangle, divisions and axis limits, so a click is resolved against the layout stored last. A
 * bar takes its height from the stored plot size, which has to be set before it is drawn.
 */
#include "views/plot/GraphicsWindow.h"

#include "domain/AppServices.h"
#include "domain/Auftrag.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "model/ApplicationModel.h"
#include "model/TintWardenModel.h"
#include "platform/gui/DragServer.h"
#include "platform/gui/Events.h"
#include "platform/instrument/ui/ColorDrag.h"
#include "views/base/DisplayServices.h"
#include "views/base/DisplayValueType.h"
#include "views/base/MyMDIWindow.h"
#include "views/base/PlotAxes.h"
#include "views/base/PlotCoordinates.h"
#include "views/base/PlotFrame.h"
#include "views/base/ShadedPanel.h"
#include "views/plot/FilteredSamples.h"
#include "views/plot/SampleValue.h"
#include "views/plot/ShiftedOrigin.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
const Color cgCanvasGrey(0xD4D4, 0xD4D4, 0xD4D4);
// The closest a pick looks for, as a squared distance or a lightness difference.
constexpr double cgFarthestPick = 1000.0;
constexpr int cgMinTrendDivisions = 9;

// The Lab a pick compares: for equal strength the sample brought to the standard's strength.
bool PickLab(const TPtMesswert& rxSample, const Serie& rxSerie, bool axEqualStrength, LABVector& rxLab)
{
    if (!axEqualStrength)
    {
        rxLab = rxSample.GetLab();
        return true;
    }
    const std::optional<TPtMesswert> alEqual = EqualStrengthSample(rxSample, rxSerie);
    if (!alEqual)
        return false;
    rxLab = alEqual->GetLab();
    return true;
}
} // namespace

// The axis labels are looked up once for this value type and layout. SetValueType and SetLayout
// leave them as they are, so a caller changing either sets the labels too.
GraphicsWindow::GraphicsWindow(MyMDIWindow* pxOwner, boost::shared_ptr<Serie> axSerie, int axLayout,
                               int axValueType)
    : Window(pxOwner, 0), pmSerie(std::move(axSerie)), pmOwner(pxOwner), amValueType(axValueType),
      amLayout(axLayout), amOriginText("0")
{
    ChangeBackgroundBrush(Brush(cgCanvasGrey));
    const PlotLabels alLabels = GetPlotLabels(axValueType, GraphLayout(axLayout));
    amYLabel = alLabels.amY;
    amXLabel = alLabels.amX;
    Show();
}

GraphicsWindow::~GraphicsWindow() = default;

Size GraphicsWindow::ComputePlotSize(const Size& rxOutput, const OutputDevice& rxDevice)
{
    const Size alOrigin = rxDevice.GetTextSize(amOriginText);
    const long w = rxOutput.Width() - alOrigin.Width();
    const long h = rxOutput.Height() - alOrigin.Height();
    // The side is made odd so that it has a true middle pixel. A 400 by 300 output with an 8 by 16
    // origin text leaves 392 by 284, so the side becomes 285.
    long alSide = h < w ? h : w;
    if (alSide % 2 == 0)
        ++alSide;
    amPlotSize = int16_t(ToCoordinate(double(alSide)));
    return Size(amPlotSize, amPlotSize);
}

void GraphicsWindow::Paint(const Rectangle&) { Draw(*this, GetOutputSizePixel()); }

void GraphicsWindow::DrawOn(OutputDevice& rxDevice, const Point& rxOffset, const Size& rxSize)
{
    const ShiftedOrigin alShift(rxDevice, rxOffset);
    Draw(rxDevice, rxSize);
}

void GraphicsWindow::Draw(OutputDevice& rxDevice, const Size& rxSize)
{
    if (amLayout == GL_TREND)
    {
        // Thirty samples span 29 intervals, while up to 10 samples share the minimum of 9. The
        // value stays in the member because PickInTrend needs the same spacing.
        amXDivisions = cgMinTrendDivisions;
        if (pmSerie)
            amXDivisions = std::max(cgMinTrendDivisions, pmSerie->GetNrOfFilteredSamples() - 1);
    }
    rxDevice.ChangeClipRegion();

    const Size alOrigin = rxDevice.GetTextSize(amOriginText);
    bool alHasRect = true;
    switch (amLayout)
    {
    case GL_PLANE:
        amPlotRect = Rectangle(Point(0, alOrigin.Height()), ComputePlotSize(rxSize, rxDevice));
        break;
    case GL_BAR:
        // Top edge and height follow the plane's, so both line up once they share a plot size. A
        // canvas 70 wide with an origin text 8 wide leaves a bar 47 wide.
        amPlotRect = Rectangle(Point(7, alOrigin.Height()), Size(rxSize.Width() - alOrigin.Width() - 15, amPlotSize));
        break;
    case GL_TREND:
        amPlotRect = Rectangle(Point(alOrigin.Width(), 0), Size(rxSize.Width() - alOrigin.Width(), rxSize.Height()));
        break;
    default:
        alHasRect = false;
        break;
    }
    if (alHasRect)
        DrawShadedPanel(&rxDevice, amPlotRect, pmOwner->GetBackgroundColor(), true, true);

    // The axis routines get a short, so the count is capped for them, while PlotFrame below
    // receives the full int and spaces the samples by it.
    const short alAxisDivisions = short(std::min(amXDivisions, 32767));
    if (amValueType == VT_DYE_STRENGTH)
        PlotAxes(&rxDevice, amPlotRect, amLayout, alAxisDivisions, amYDivisions, amXLabel, amYLabel, amXMax, amXMin,
                 amYMax, amYMin, 0, Point(0, 100));
    else
        DrawAxes(&rxDevice, amPlotRect, amLayout, alAxisDivisions, amYDivisions, amXLabel, amYLabel, amXMax, amXMin,
                 amYMax, amYMin, 1);

    PlotFrame alFrame(&rxDevice, pmSerie, amPlotRect, amXMax, amXMin, amYMax, amYMin, amLayout, amXDivisions,
                      pmOwner->GetToleranceColor(), pmOwner->GetMarginalToleranceColor(), pmOwner->GetPassColor(),
                      pmOwner->GetFailColor(), pmOwner->GetMarginalColor());
    // The areas come before the values so that crosses and points lie on top of them.
    alFrame.DrawToleranceAreas(amValueType, 1.0f);
    const float alFactor = float(AppServices::Get().CurrentCheckFactor());
    if (alFactor != 1.0f)
        alFrame.DrawToleranceAreas(amValueType, alFactor);
    if (pmSerie && (amValueType != VT_DENSITY || pmSerie->IsSpectrum()))
        alFrame.DrawValues(amValueType);
    DrawStrips(rxDevice);
}

void GraphicsWindow::DrawStrips(OutputDevice& rxDevice) const
{
    const long l = amPlotRect.Left(), t = amPlotRect.Top(), r = amPlotRect.Right(), b = amPlotRect.Bottom();
    const long W = amPlotRect.GetWidth(), H = amPlotRect.GetHeight();
    auto alStrip = [&rxDevice](long x, long y, long w, long h, ColorName axColour, bool axFrame) {
        DrawShadedPanel(&rxDevice, Rectangle(Point(x, y), Size(w, h)), Color(axColour), axFrame, false);
    };
    if (amLayout == GL_PLANE)
    {
        // The colours show the axis directions: yellow for plus b* at the top, green for minus a*
        // at the left. Each strip leaves 50 units free at both ends, so a plot 285 wide gets one
        // 185 long.
        alStrip(l + 50, t, W - 100, 5, COL_YELLOW, true);
        alStrip(l, t + 50, 5, H - 100, COL_LIGHTGREEN, true);
        alStrip(r - 4, t + 50, 5, H - 100, COL_LIGHTRED, true);
        alStrip(l + 50, b - 4, W - 100, 5, COL_LIGHTBLUE, true);
    }
    else if (amLayout == GL_BAR)
    {
        alStrip(l, t, W, 5, COL_WHITE, false);
        alStrip(l, b - 3, W, 5, COL_BLACK, false);
    }
}

int GraphicsWindow::PickAt(const Point& rxPos) const
{
    const Point alClick(int16_t(rxPos.X() - amPlotRect.Left()), int16_t(rxPos.Y() - amPlotRect.Top()));
    switch (amLayout)
    {
    case GL_PLANE: return PickInPlane(alClick);
    case GL_BAR: return PickInBar(alClick);
    case GL_TREND: return PickInTrend(alClick);
    default: return 0;
    }
}

int GraphicsWindow::PickInPlane(const Point& rxClick) const
{
    const bool alQv = amValueType == VT_QV_PLANE;
    const bool alEqual = amValueType == VT_EQUAL_STRENGTH;
    if (!pmSerie || !(alQv || alEqual || amValueType == VT_AB_PLANE))
        return 0;
    // A result of -1 stops MouseButtonDown, whereas 0 is a valid position that selects the
    // window's first sample.
    if (alEqual && !pmSerie->IsSpectrum())
        return -1;
    const double H = double(amPlotRect.Bottom() - amPlotRect.Top());
    if (H == 0.0)
        return 0;
    const LABVector alStandardLab = pmSerie->GetLab();
    const ColorVector alStandard = alQv ? ToQv(alStandardLab) : ColorVector(alStandardLab);
    // Undoes the plot scaling around the standard. With limits of 5 and -5 and H of 200, a click
    // at 150, 50 adds 150 * 10 / 200 - 5 = 2.5 to a* and 5 - 50 * 10 / 200 = 2.5 to b*. The left
    // edge counts as minus amXMax, which presumes symmetric limits, and H serves both axes because
    // the plane is square.
    const double A = alStandard[1] + (rxClick.X() * (double(amXMax) - amXMin) / H - amXMax);
    const double B = alStandard[2] + (amYMax - rxClick.Y() * (double(amYMax) - amYMin) / H);
    return NearestSample(alEqual, [&](const LABVector& rxLab) {
        const ColorVector v = alQv ? ToQv(rxLab) : ColorVector(rxLab);
        // Squares keep the order of distances without a root, so the pick limit of 1000 reaches
        // about 31.6 units in the plane.
        return (v[1] - A) * (v[1] - A) + (v[2] - B) * (v[2] - B);
    });
}

int GraphicsWindow::PickInBar(const Point& rxClick) const
{
    const bool alQv = amValueType == VT_DLQV;
    const bool alEqual = amValueType == VT_EQUAL_STRENGTH;
    if (!pmSerie || amYMax == amYMin || !(alQv || alEqual || amValueType == VT_DL))
        return 0;
    if (alEqual && !pmSerie->IsSpectrum())
        return -1;
    const double H = double(amPlotRect.Bottom() - amPlotRect.Top());
    if (H == 0.0)
        return 0;
    const LABVector alStandardLab = pmSerie->GetLab();
    const double alStandardL = alQv ? ToQv(alStandardLab)[0] : alStandardLab[0];
    const double L = alStandardL + amYMax - rxClick.Y() * (double(amYMax) - amYMin) / H;
    return NearestSample(alEqual, [&](const LABVector& rxLab) {
        return std::fabs((alQv ? ToQv(rxLab)[0] : rxLab[0]) - L);
    });
}

int GraphicsWindow::NearestSample(bool axEqualStrength, const std::function<double(const LABVector&)>& rxDistance) const
{
    int alPick = 0;
    double alBest = cgFarthestPick;
    const FilteredSamples alSamples(*pmSerie);
    for (size_t i = 0; i < alSamples.size(); ++i)
    {
        LABVector alLab;
        if (!alSamples[i] || !PickLab(*alSamples[i], *pmSerie, axEqualStrength, alLab))
            continue;
        const double d = rxDistance(alLab);
        // The test is strict, so the first of equally near samples wins and a NaN distance never
        // does. The index counts within the filter window, skipped entries included, as
        // SetCurFilteredPos needs it.
        if (d < alBest)
            alBest = d, alPick = int(i);
    }
    return alPick;
}

int GraphicsWindow::PickInTrend(const Point& rxClick) const
{
    const int n = amXDivisions;
    if (n <= 0)
        return 0;
    // The plot keeps 20 units of its width free, as TrendX does. With a width of 470 and 9
    // divisions the step is 50 and alFirst is 35, so x below 35 picks 0, 35 to 84 picks 1 and 85
    // picks 2. A width of 20 or less gives no positive step, and the test below then skips the
    // division.
    const float alStep = float(amPlotRect.GetWidth() - 20) / float(n);
    const float alFirst = 10.0f + alStep / 2.0f;
    int alIndex = 0;
    if (float(rxClick.X()) >= alFirst && alStep > 0.0f)
        alIndex = int((float(rxClick.X()) - alFirst) / alStep) + 1;
    return std::min(alIndex, n + 1);
}

void GraphicsWindow::MouseButtonDown(const MouseEvent& rxEvent)
{
    const int alPick = PickAt(rxEvent.GetPosPixel());
    // SelectSerie below changes the job's state, so the other tests stand before it and a click
    // that picks nothing leaves the job alone.
    const boost::shared_ptr<Auftrag> plJob = ApplicationModel::Get().GetCurrentJob();
    // The pick is one of this canvas's series, which becomes the job's current one.
    if (alPick < 0 || !plJob || !pmSerie || plJob->SelectSerie(pmSerie) < 0 || !pmSerie->HasFilteredSamples())
        return;
    // The order matters: the series first turns the filtered position into a sample position, the
    // job's other series then take that, and only afterwards are the displays told.
    pmSerie->SetCurFilteredPos(alPick);
    const int alPos = pmSerie->GetCurSamplePos();
    plJob->SetCurSamplePosInAllSeries(alPos);
    DisplayServices& rlServices = DisplayServices::Get();
    rlServices.CurrentSampleChanged(alPos);
    rlServices.UpdateSampleInfo();
}

bool GraphicsWindow::StartDragAction(const MouseEvent*, const MouseEvent*, uint16_t& rxOptions, Region&)
{
    rxOptions = DRAG_MOVEABLE;
    boost::shared_ptr<Sample> plCurrent;
    if (!pmSerie || pmSerie->GetCurSample(plCurrent) != 0 || !plCurrent)
        return false;
    ColorDrag alDrag;
    alDrag.SetMeasurementValue(*plCurrent);
    alDrag.SetSourceWindow(this);
    if (!alDrag.Drag())
        return false;
    // Only a drag that runs keeps the owner from taking drops.
    if (pmOwner)
        pmOwner->SetDragSource(true);
    return true;
}

// The drop action is ignored, so a cancelled drag is cleared up in the same way as a completed
// one.
void GraphicsWindow::EndDragAction(DropAction)
{
    ColorDrag alDrag;
    alDrag.SetSourceWindow(nullptr);
    DragServer::Clear();
    if (pmOwner)
        pmOwner->SetDragSource(false);
}
