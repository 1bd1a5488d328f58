/*
 * Stacks three charts of one series, one per value type, beside three text panels, for the screen
 * and for print. The panels and charts are members, and two pointer arrays list them in row order
 * so that the loops can treat row k alike. Resize gives the charts equal heights and lets the
 * panels follow one another without gaps. Series changes go to every panel and chart. The
 * subclasses only choose the three value types.
 */
#include "views/trend/TrippleTrendWindow.h"

#include "domain/Serie.h"
#include "views/base/DisplayValueType.h"
#include "views/base/TextPane.h"

#include <algorithm>

namespace
{
// Sets the panel width and the line height on screen; the shorter print template does the same on
// the printer.
const char* const cgPanelTemplate = "dD[000] = -000.00xxxxxxxxxxx";
const char* const cgPrintPanelTemplate = "dLqv = -000.00xx";
} // namespace

// Only the first panel has the status line on, so the verdict appears once for all three
// components. The pointer arrays are declared after the members they point to, and their order is
// the row order used everywhere else.
TrippleTrendWindow::TrippleTrendWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID,
                                       const String& rxTitle, int axFirst, int axSecond, int axThird,
                                       boost::shared_ptr<OpenWindow> rxRecord)
    : ZoomRowWindow(pxParent, pxApplication, axDisplayID, rxTitle, std::move(rxRecord)),
      amFirstPanel(this, GetSerie(), axFirst, true), amSecondPanel(this, GetSerie(), axSecond, false),
      amThirdPanel(this, GetSerie(), axThird, false), amFirstChart(this, GetSerie(), GL_TREND, axFirst),
      amSecondChart(this, GetSerie(), GL_TREND, axSecond), amThirdChart(this, GetSerie(), GL_TREND, axThird),
      pmPanels{&amFirstPanel, &amSecondPanel, &amThirdPanel},
      pmCharts{&amFirstChart, &amSecondChart, &amThirdChart}
{
    amPlate.Show();
    for (GraphicsWindow* plChart : pmCharts)
    {
        plChart->SetYDivisions(5);
        plChart->SetXMax(1.0f);
        plChart->SetOriginText(String("+0.000"));
        plChart->Show();
        plChart->ToTop();
    }
    SetZoomRanges();
    SetText(TitleText());
    TrippleTrendWindow::Resize();
}

TrippleTrendWindow::~TrippleTrendWindow() = default;

String TrippleTrendWindow::TitleText() const
{
    const boost::shared_ptr<Serie> plSerie = GetSerie();
    return plSerie ? plSerie->GetBezeichnung() + GetKindTitle() : GetKindTitle();
}

// All three charts share one scale, so their curves can be compared directly: a scale of 3 gives
// −3 … 3 in each.
void TrippleTrendWindow::SetZoomRanges()
{
    for (GraphicsWindow* plChart : pmCharts)
    {
        plChart->SetYMax(GetScale());
        plChart->SetYMin(-GetScale());
    }
}

void TrippleTrendWindow::Resize()
{
    const Size alOut = GetOutputSizePixel();
    const long m = TrendZoomRow::Margin, g = TrendZoomRow::LeftGap, s = TrendZoomRow::ButtonStep;
    const long zx = amZoomRow.GetButtonX();
    const long i = amPlate.GetInset(), j = amPlate.GetVerticalInset();
    const Size alTemplate = GetTextSize(String(cgPanelTemplate));
    const long W = alTemplate.Width(), lh = alTemplate.Height();
    amPanelWidth = int16_t(W);

    // The wider of the panel column and the zoom buttons decides where the charts begin.
    const long alLeft = std::max(W + i + g, zx + i + 2 * (s + m));
    const long w = std::max<long>(alOut.Width() - i - alLeft - m, amMinWidth);
    // Four margins are taken off: above, below and two between the charts. A height of 400 with an
    // inset of 3 gives (400 - 6 - 20) / 3 = 124, with the charts at 8, 137 and 266 and the plate
    // ending at 393.
    const long h = std::max<long>((alOut.Height() - 2 * i - 4 * m) / 3, amMinHeight);
    amPlate.SetPosSizePixel(Point(alLeft - i, m), Size(w + 2 * i, 3 * h + 2 * (i + m)));

    long alPanelY = m + j;
    for (size_t k = 0; k < 3; ++k)
    {
        // The first panel gets two lines because it also shows the verdict, the other two get one
        // each.
        const long alLines = k == 0 ? long(lh * amPanelLines) : (amPanelLines - 1) * lh;
        pmPanels[k]->SetPosSizePixel(Point(g, alPanelY), Size(W, alLines));
        alPanelY += alLines;
        pmCharts[k]->SetPosSizePixel(Point(alLeft, m + i + long(k) * (h + m)), Size(w, h));
    }
    // The zoom row may not rise above the last panel, however low the window is.
    amZoomRow.Place(alPanelY + m, alOut.Height(), j);

    amPlate.Invalidate();
    for (GraphicsWindow* plChart : pmCharts)
        plChart->Invalidate();
    MyMDIWindow::Resize();
}

void TrippleTrendWindow::CurrentSampleChanged(int) { UpdateView(); }

void TrippleTrendWindow::UpdateView()
{
    // All panels and charts get the series before the first one is invalidated.
    for (size_t k = 0; k < 3; ++k)
    {
        pmPanels[k]->SetSerie(GetSerie());
        pmCharts[k]->SetSerie(GetSerie());
    }
    amPlate.Invalidate();
    for (size_t k = 0; k < 3; ++k)
    {
        pmPanels[k]->Invalidate();
        pmCharts[k]->Invalidate();
    }
    SetText(TitleText());
}

// Like the single chart's version this ignores its argument and reads GetSerie. The ranges are set
// anew because the scale may differ with the new series.
void TrippleTrendWindow::UpdateTitle(const boost::shared_ptr<Serie>&)
{
    if (GetSerie())
    {
        SetZoomRanges();
        for (size_t k = 0; k < 3; ++k)
        {
            pmPanels[k]->SetSerie(GetSerie());
            pmCharts[k]->SetSerie(GetSerie());
        }
    }
    SetText(TitleText());
}

void TrippleTrendWindow::InvalidateCanvases()
{
    for (GraphicsWindow* plChart : pmCharts)
        plChart->Invalidate();
}

void TrippleTrendWindow::Print(OutputDevice& rxDevice, const Point& rxTopLeft, const Size& rxSize)
{
    PrintScaled(rxDevice, rxTopLeft, rxSize, [&](OutputDevice& rxPrinter, const Point& o) {
        const Size alPage = LogicalPage(rxSize);
        const long W = alPage.Width(), H = alPage.Height();
        const long m = TrendZoomRow::Margin, s = TrendZoomRow::ButtonStep;
        const Size alTemplate = rxPrinter.GetTextSize(String(cgPrintPanelTemplate));
        const long P = alTemplate.Width(), lh = alTemplate.Height();
        amPanelWidth = int16_t(P);
        const long wc = std::max<long>(W - 2 * m - P, amMinWidth);
        // A logical page 800 x 500 gives (500 - 20) / 3 = 160, so the charts start 5, 170 and 335
        // below the origin and end at 495. There is no plate in print, hence no inset.
        const long hc = std::max<long>((H - 4 * m) / 3, amMinHeight);
        // The panels start 35 units down and keep their own line-based spacing, so they do not
        // line up with the charts.
        long alPanelY = o.Y() + s + 2 * m;
        for (size_t k = 0; k < 3; ++k)
        {
            const long alLines = k == 0 ? long(lh * amPanelLines) : (amPanelLines - 1) * lh;
            pmPanels[k]->PrintAt(rxPrinter, Point(o.X() + m, alPanelY), Size(P, alLines));
            alPanelY += alLines;
            pmCharts[k]->DrawOn(rxPrinter, Point(o.X() + P + m, o.Y() + long(k + 1) * m + long(k) * hc), Size(wc, hc));
        }
    });
    // Brings back the panel width measured on screen, which printing overwrote.
    Resize();
}

// Spans from the top of the first chart to the bottom of the third, including the strips of plate
// between them. Charts at 8 and 266 with a height of 124 give 390 - 8 = 382. One width is enough,
// since Resize makes all three equal.
std::pair<Point, Size> TrippleTrendWindow::CopiedArea() const
{
    const Point alTop = amFirstChart.GetPosPixel();
    const long alBottom = amThirdChart.GetPosPixel().Y() + amThirdChart.GetSizePixel().Height();
    return {alTop, Size(amThirdChart.GetSizePixel().Width(), alBottom - alTop.Y())};
}

// The value types are given in row order, top to bottom; the first also carries the verdict.
LabTrendWindow::LabTrendWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID,
                               const String& rxTitle, boost::shared_ptr<OpenWindow> rxRecord)
    : TrippleTrendWindow(pxParent, pxApplication, axDisplayID, rxTitle, VT_DL, VT_DA, VT_DB, std::move(rxRecord))
{
}

LabTrendWindow::~LabTrendWindow() = default;

LCHTrendWindow::LCHTrendWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID,
                               const String& rxTitle, boost::shared_ptr<OpenWindow> rxRecord)
    : TrippleTrendWindow(pxParent, pxApplication, axDisplayID, rxTitle, VT_DL, VT_DC, VT_DH, std::move(rxRecord))
{
}

LCHTrendWindow::~LCHTrendWindow() = default;

LABqvTrendWin::LABqvTrendWin(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID,
                             const String& rxTitle, boost::shared_ptr<OpenWindow> rxRecord)
    : TrippleTrendWindow(pxParent, pxApplication, axDisplayID, rxTitle, VT_DLQV, VT_DAQV, VT_DBQV,
                         std::move(rxRecord))
{
}

LABqvTrendWin::~LABqvTrendWin() = default;

// The first row uses VT_DLQV_POLAR, not the VT_DLQV of LABqvTrendWin, so the two are not
// interchangeable.
LCHqvTrendWindow::LCHqvTrendWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID,
                                   const String& rxTitle, boost::shared_ptr<OpenWindow> rxRecord)
    : TrippleTrendWindow(pxParent, pxApplication, axDisplayID, rxTitle, VT_DLQV_POLAR, VT_DCQV, VT_DHQV,
                         std::move(rxRecord))
{
}

LCHqvTrendWindow::~LCHqvTrendWindow() = default;
