/*
 * Shows dye strength as numbers at the left and as a trend chart at the right, both fed with the
 * window's series by UpdateView and UpdateTitle. The zoom is held as the window's scale, and
 * SetChartRange turns it into the chart's limits, so it has to follow each change of scale. Resize
 * places the children around a pane size fixed at construction. Print makes its own layout from
 * that same size.
 */
#include "views/strength/KSGraphicalTrendWin.h"

#include "domain/Serie.h"
#include "platform/gui/WinBits.h"
#include "views/base/DisplayValueType.h"
#include "views/base/SpectralValues.h"
#include "views/base/TextPane.h"

#include <algorithm>

namespace
{
// Only measured, to fix the pane's width; the trailing blanks count as well.
const char* const cgPaneTemplate = "K/S[%] = 200.0 %    200.0 %   ";
constexpr float cgLargestZoom = 100.0f;
} // namespace

// The pane's height grows with the font: a text height of 16 gives 16 * 6.5 + 110 = 214.
KSGraphicalTrendWin::KSGraphicalTrendWin(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID,
                                         const String& rxTitle, boost::shared_ptr<OpenWindow> rxRecord)
    : MyMDIWindow(pxParent, pxApplication, axDisplayID, rxTitle, std::move(rxRecord), DisplayStyle),
      amTexts(String("DSWinText")),
      amPaneSize(GetTextWidth(String(cgPaneTemplate)), long(double(GetTextSize(String("K")).Height()) * 6.5 + 110.0)),
      amZoomRow(this, Link(this, &KSGraphicalTrendWin::UpZoomClicked), Link(this, &KSGraphicalTrendWin::DownZoomClicked)),
      amChart(this, GetSerie(), GL_TREND, VT_DYE_STRENGTH), amPane(this, GetSerie()), amSubstrate(this, WB_CENTER),
      amPlate(this)
{
    SetSubstrateLabel();
    amSubstrate.Show();
    if (GetSerie())
        SetText(TitleText());
    amChart.SetYDivisions(10);
    amChart.SetXMax(1.0f);
    SetChartRange();
    amChart.SetOriginText(String(" 100 %"));
    amPlate.Show();
    amChart.Show();
    // The chart lies within the plate's area, so it must be raised above it to be seen.
    amChart.ToTop();
    amPane.GetPatch().ToTop();
    // Comes last because it reads the size of the substrate label, which is set above.
    KSGraphicalTrendWin::Resize();
}

KSGraphicalTrendWin::~KSGraphicalTrendWin() = default;

// Without a series the name is left out and the title starts with the display kind.
String KSGraphicalTrendWin::TitleText() const
{
    const boost::shared_ptr<Serie> plSerie = GetSerie();
    return (plSerie ? plSerie->GetBezeichnung() : String()) + GetKindTitle() + String("  ") +
           amTexts[int(SpectralValues::ColourType())];
}

// The label is sized to its text but not moved; Resize derives the zoom row's upper limit from its
// height.
void KSGraphicalTrendWin::SetSubstrateLabel()
{
    const String alText = TextSegment(String("ProgrammEinstellungen"))[15] + String(" ") +
                          (SpectralValues::PaperWhiteIsSubstrate() ? TextSegment(String("AuftragAendernWin"))[27]
                                                                   : amTexts[9]);
    amSubstrate.SetText(alText);
    amSubstrate.SetSizePixel(GetTextSize(alText));
}

// The axis holds deviations from 100 %, so -100 stands for a strength of 0 %. Zoom 1 gives -10 to
// 10, zoom 10 gives -100 to 100, and zoom 50 gives -100 to 500.
void KSGraphicalTrendWin::SetChartRange()
{
    const float alZoom = GetScale();
    amChart.SetYMax(alZoom * 10.0f);
    amChart.SetYMin(alZoom <= 10.0f ? -alZoom * 10.0f : -100.0f);
}

void KSGraphicalTrendWin::Resize()
{
    const Size alOut = GetOutputSizePixel();
    const long m = TrendZoomRow::Margin, g = TrendZoomRow::LeftGap;
    const long i = amPlate.GetInset(), j = amPlate.GetVerticalInset();
    const long nW = amPaneSize.Width(), nH = amPaneSize.Height();
    amPane.SetPosSizePixel(Point(g, m + j), amPaneSize);
    // The lower bound keeps plate and chart from getting a zero or negative extent in a small
    // window.
    const long w = std::max(alOut.Width() - 2 * m - g - nW, amMinExtent);
    const long h = std::max(alOut.Height() - 2 * m, amMinExtent);
    amSubstrate.SetPosPixel(Point(g, m + j + m + nH));
    amPlate.SetPosSizePixel(Point(nW + m + g, m), Size(w, h));
    amChart.SetPosSizePixel(Point(nW + g + i, m + i), Size(w - 2 * i, h - 2 * i));

    // The zoom row at the bottom edge, but never above the substrate label's bottom.
    const long alBase = amSubstrate.GetPosPixel().Y() + amSubstrate.GetSizePixel().Height() + m;
    // Subtracting each control's own height lines up their bottom edges. In a low window alBase
    // wins and their tops line up instead.
    auto alRowY = [&](const Window& rxControl) {
        return std::max(alBase, alOut.Height() - m - j - rxControl.GetSizePixel().Height());
    };
    const long zx = amZoomRow.GetButtonX();
    amZoomRow.GetLabel().SetPosPixel(Point(g, alRowY(amZoomRow.GetLabel())));
    amZoomRow.GetUpButton().SetPosPixel(Point(zx, alRowY(amZoomRow.GetUpButton())));
    amZoomRow.GetDownButton().SetPosPixel(
        Point(zx + TrendZoomRow::ButtonStep + 2, alRowY(amZoomRow.GetDownButton())));
    amPlate.Invalidate();
    amChart.Invalidate();
    MyMDIWindow::Resize();
}

// The position is not needed, as the pane asks the series for its current sample when it draws.
void KSGraphicalTrendWin::CurrentSampleChanged(int) { UpdateView(); }

// Also rereads the substrate setting, but leaves the chart's range as it is.
void KSGraphicalTrendWin::UpdateView()
{
    amPane.SetSerie(GetSerie());
    amChart.SetSerie(GetSerie());
    amPane.Invalidate();
    amPlate.Invalidate();
    amChart.Invalidate();
    SetText(TitleText());
    SetSubstrateLabel();
}

// Uses the window's own series, not the argument; without one, only the title is renewed.
void KSGraphicalTrendWin::UpdateTitle(const boost::shared_ptr<Serie>&)
{
    SetText(TitleText());
    if (!GetSerie())
        return;
    // Both limits, so that a series of another zoom gets its whole range.
    SetChartRange();
    amPane.SetSerie(GetSerie());
    amChart.SetSerie(GetSerie());
}

// A smaller scale narrows the axis and so magnifies the curve: going from scale 2 to 1 would turn
// ±20 into ±10.
long KSGraphicalTrendWin::UpZoomClicked(void*)
{
    ScaleDown();
    SetChartRange();
    amChart.Invalidate();
    return 0;
}

long KSGraphicalTrendWin::DownZoomClicked(void*)
{
    // Tested before the step, so at scale 100, with the axis reaching 1000, the button does
    // nothing.
    if (GetScale() >= cgLargestZoom)
        return 0;
    ScaleUp();
    SetChartRange();
    amChart.Invalidate();
    return 0;
}

void KSGraphicalTrendWin::Print(OutputDevice& rxDevice, const Point& rxTopLeft, const Size& rxSize)
{
    PrintScaled(rxDevice, rxTopLeft, rxSize, [&](OutputDevice& rxPrinter, const Point& o) {
        const Size alPage = LogicalPage(rxSize);
        const long m = TrendZoomRow::Margin;
        // The pane gets 1.4 times its screen size on paper, so a width of 200 becomes 280, and the
        // chart takes the rest of the page width.
        const Size alPane(long(double(amPaneSize.Width()) * 1.4), long(double(amPaneSize.Height()) * 1.4));
        amPane.PrintAt(rxPrinter, Point(o.X() + m, o.Y() + 3 * m + TrendZoomRow::ButtonStep), alPane);
        amChart.DrawOn(rxPrinter, Point(o.X() + alPane.Width() + m, o.Y() + m),
                       Size(std::max(alPage.Width() - alPane.Width() - 2 * m, amMinExtent),
                            std::max(alPage.Height() - 2 * m, amMinExtent)));
    });
    Resize();
}
