/*
 * Lays out, refreshes and prints a window that charts one value type of a series, with a text
 * panel beside the chart and a filter list when the type is density. The constructor fills the
 * children and ends in Resize, which works downwards from the panel to the list and the zoom row.
 * UpdateView and UpdateTitle hand the current series on again, because the panel keeps its own
 * pointer. Picking a filter writes to the series and refreshes through DisplayServices. The
 * subclasses at the end only fix the value type.
 */
#include "views/trend/SingleTrendWindow.h"

#include "domain/Serie.h"
#include "views/base/DisplayServices.h"
#include "views/base/DisplayValueType.h"
#include "views/base/SpectralValues.h"
#include "views/base/TextPane.h"
#include "views/base/ToleranceLabels.h"

#include <algorithm>

namespace
{
// Only measured here: its text size gives the panel's width and line height, so a longer template
// can push the chart to the right.
const char* const cgPanelTemplate = "dD[000] = -000.00xxxxxxxxx";
const char* const cgPrintPanelTemplate = "dC* = -000.00xx";
// A bordered single-selection list.
constexpr WinBits cgListStyle = WB_BORDER;
constexpr int cgNrOfFilters = 6;
constexpr uint32_t cgColourDifferenceTrend = 3;
} // namespace

// The base is built first, so GetSerie can be used for the panel and the chart.
SingleTrendWindow::SingleTrendWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID,
                                     const String& rxTitle, int axValueType, boost::shared_ptr<OpenWindow> rxRecord)
    : ZoomRowWindow(pxParent, pxApplication, axDisplayID, rxTitle, std::move(rxRecord)),
      amValueType(axValueType), amPanelLines(axValueType == VT_DENSITY ? 8 : 3),
      amPanel(this, GetSerie(), axValueType, true), amChart(this, GetSerie(), GL_TREND, axValueType),
      amFilterList(this, cgListStyle)
{
    if (axValueType == VT_DENSITY)
    {
        const TextSegment alFilters(String("Dichte"));
        long alWidest = 0;
        // The widest text sets the list's width: 90 pixels with an entry offset of 4 give 90 + 4 +
        // 12 + 16 = 122, and 80 is the least.
        for (int i = 0; i < cgNrOfFilters; ++i)
        {
            amFilterList.InsertEntry(alFilters[i]);
            alWidest = std::max(alWidest, GetTextWidth(alFilters[i]));
        }
        // Wide enough for its longest entry and just high enough for all of
        // them, so that the zoom row below keeps its place in a low window.
        amFilterList.SetPosSizePixel(
            Point(5, 155), Size(std::max(80L, alWidest + amFilterList.GetEntryOffset() + 12 + 16),
                                std::min(200L, long(cgNrOfFilters) * amFilterList.GetItemHeight() + 6)));
        // Selected before the handler is attached, so this first choice cannot reach
        // DensityFilterSelected and write to the series.
        SelectFilterEntry();
        amFilterList.ChangeSelectHdl(Link(this, &SingleTrendWindow::DensityFilterSelected));
        amFilterList.Show();
        amFilterList.ToTop(0);
    }
    else
        amFilterList.Hide();

    amPlate.Show();
    amChart.SetYDivisions(10);
    amChart.SetXMax(1.0f);
    SetZoomRanges();
    amChart.SetOriginText(String("+0.00"));
    amChart.Show();
    amChart.ToTop();
    SetText(TitleText());
    SingleTrendWindow::Resize();
}

SingleTrendWindow::~SingleTrendWindow() = default;

String SingleTrendWindow::TitleText() const
{
    const boost::shared_ptr<Serie> plSerie = GetSerie();
    if (!plSerie)
        return GetKindTitle();
    String alSuffix;
    if (GetDisplayID() == cgColourDifferenceTrend)
        alSuffix = GetToleranceLabel(TolerancePlace::TrendTitleSuffix, plSerie->GetToleranz());
    return plSerie->GetBezeichnung() + GetKindTitle() + alSuffix;
}

// The filter code doubles as the list position, the reverse of DensityFilterSelected, so the
// entries must stay in code order. Without a series the last of the six entries is selected.
void SingleTrendWindow::SelectFilterEntry()
{
    if (const boost::shared_ptr<Serie> plSerie = GetSerie())
        amFilterList.SelectEntryPos(uint16_t(SpectralValues::DensityFilterCode(plSerie->GetDensityFilter())), true);
    else
        amFilterList.SelectEntry(TextSegment(String("Dichte"))[5], true);
}

void SingleTrendWindow::SetZoomRanges()
{
    // A scale of 2 gives density −2 … 2; for other types only the upper limit is set.
    amChart.SetYMax(GetScale());
    if (amValueType == VT_DENSITY)
        amChart.SetYMin(-GetScale());
}

void SingleTrendWindow::Resize()
{
    const Size alOut = GetOutputSizePixel();
    const long m = TrendZoomRow::Margin, g = TrendZoomRow::LeftGap, s = TrendZoomRow::ButtonStep;
    const long zx = amZoomRow.GetButtonX();
    const long i = amPlate.GetInset(), j = amPlate.GetVerticalInset();
    const Size alTemplate = GetTextSize(String(cgPanelTemplate));
    const long W = alTemplate.Width(), lh = alTemplate.Height();

    amPanelWidth = int16_t(W);
    amPanel.SetPosSizePixel(Point(g, m + j), Size(W, amPanelLines * lh));
    // With a vertical inset of 2 and 16-pixel lines, eight lines end at 5 + 2 + 128 = 135 and
    // three lines at 55.
    const long alPanelBottom = m + j + amPanelLines * lh;
    amFilterList.SetPosPixel(Point(g, alPanelBottom + g));
    long alYBase = alPanelBottom + m;
    if (amFilterList.IsVisible())
    {
        // In a low window the list gives up rows (it scrolls, one stays) so that
        // the zoom row below it stays inside the window.
        const long alRow = amFilterList.GetItemHeight();
        // Must match the button position in TrendZoomRow::Place. With an output height of 250, an
        // inset of 2 and 20-pixel buttons this is 223. A panel bottom of 135 leaves 223 - 5 - 150
        // = 68 for the list, and the base becomes 150 + 68 + 5 = 223 again.
        const long alZoomTop = alOut.Height() - m - j - amZoomRow.GetDownButton().GetSizePixel().Height();
        const long alRoom = alZoomTop - m - (alPanelBottom + g);
        const long alHeight = std::clamp(alRoom, alRow + 6, long(cgNrOfFilters) * alRow + 6);
        amFilterList.SetSizePixel(Size(amFilterList.GetSizePixel().Width(), alHeight));
        alYBase = alPanelBottom + g + alHeight + m;
    }
    amZoomRow.Place(alYBase, alOut.Height(), j);

    // The chart clears both the panel and the two zoom buttons. A panel 150 wide and an inset of 3
    // give 15 + 3 + 150 = 168, against 60 + 3 + 60 = 123 for buttons starting at 60.
    const long alLeft = std::max(g + i + W, zx + i + 2 * (s + m));
    // The minimum keeps the size positive in a tiny window, where the chart then runs past the
    // edge.
    const long w = std::max<long>(alOut.Width() - i - m - alLeft, amMinExtent);
    const long h = std::max<long>(alOut.Height() - 2 * (m + i), amMinExtent);
    amPlate.SetPosSizePixel(Point(alLeft - i, m), Size(w + 2 * i, h + 2 * i));
    amChart.SetPosSizePixel(Point(alLeft, m + i), Size(w, h));
    amPlate.Invalidate();
    amChart.Invalidate();
    MyMDIWindow::Resize();
}

void SingleTrendWindow::CurrentSampleChanged(int) { UpdateView(); }

// The panel's SetSerie only stores the pointer, so each canvas is invalidated explicitly. The zoom
// range is left alone; UpdateTitle sets that.
void SingleTrendWindow::UpdateView()
{
    amPanel.SetSerie(GetSerie());
    amChart.SetSerie(GetSerie());
    amPlate.Invalidate();
    amPanel.Invalidate();
    amChart.Invalidate();
    SetText(TitleText());
    SelectFilterEntry();
}

// The argument is ignored in favour of GetSerie, and nothing is invalidated here.
void SingleTrendWindow::UpdateTitle(const boost::shared_ptr<Serie>&)
{
    if (GetSerie())
    {
        // Both limits from the new series' zoom, so that density stays symmetric.
        SetZoomRanges();
        amPanel.SetSerie(GetSerie());
        amChart.SetSerie(GetSerie());
    }
    SetText(TitleText());
}

void SingleTrendWindow::InvalidateCanvases() { amChart.Invalidate(); }

long SingleTrendWindow::DensityFilterSelected(void*)
{
    const boost::shared_ptr<Serie> plSerie = GetSerie();
    if (!plSerie)
        return 0;
    // A position outside the six entries is dropped before it can be stored as a filter.
    const uint16_t alPos = amFilterList.GetSelectEntryPos(0);
    if (alPos >= cgNrOfFilters)
        return 0;
    plSerie->SetDensityFilter(short(alPos));
    DisplayServices::Get().UpdateAll();
    return 0;
}

void SingleTrendWindow::Print(OutputDevice& rxDevice, const Point& rxTopLeft, const Size& rxSize)
{
    // Layout is in units of a page 800 wide: 1600 x 1000 becomes 800 x 500. With a panel width of
    // 120 the chart starts 125 from the left and measures 670 x 490.
    PrintScaled(rxDevice, rxTopLeft, rxSize, [&](OutputDevice& rxPrinter, const Point& o) {
        const Size alPage = LogicalPage(rxSize);
        const long W = alPage.Width(), H = alPage.Height();
        const long m = TrendZoomRow::Margin, s = TrendZoomRow::ButtonStep;
        const Size alTemplate = rxPrinter.GetTextSize(String(cgPrintPanelTemplate));
        const long P = alTemplate.Width();
        amPanelWidth = int16_t(P);
        amPanel.PrintAt(rxPrinter, Point(o.X() + m, o.Y() + 3 * m + s), Size(P, amPanelLines * alTemplate.Height()));
        amChart.DrawOn(rxPrinter, Point(o.X() + P + m, o.Y() + m),
                       Size(std::max<long>(W - P - 2 * m, amMinExtent), std::max<long>(H - 2 * m, amMinExtent)));
    });
    // Printing replaced amPanelWidth with a width measured on the printer; this restores the
    // screen value.
    Resize();
}

std::pair<Point, Size> SingleTrendWindow::CopiedArea() const { return {amChart.GetPosPixel(), amChart.GetSizePixel()}; }

dETrendWindow::dETrendWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID,
                             const String& rxTitle, boost::shared_ptr<OpenWindow> rxRecord)
    : SingleTrendWindow(pxParent, pxApplication, axDisplayID, rxTitle, VT_DE, std::move(rxRecord))
{
}

dETrendWindow::~dETrendWindow() = default;

DensityTrendWindow::DensityTrendWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID,
                                       const String& rxTitle, boost::shared_ptr<OpenWindow> rxRecord)
    : SingleTrendWindow(pxParent, pxApplication, axDisplayID, rxTitle, VT_DENSITY, std::move(rxRecord))
{
}

DensityTrendWindow::~DensityTrendWindow() = default;

// Gets the three-line layout without a filter list. The tolerance suffix in the title depends on
// the display id, not on this value type.
dETrendEqualStrengthWindow::dETrendEqualStrengthWindow(WorkWindow* pxParent, MDIApplication* pxApplication,
                                                       uint32_t axDisplayID, const String& rxTitle,
                                                       boost::shared_ptr<OpenWindow> rxRecord)
    : SingleTrendWindow(pxParent, pxApplication, axDisplayID, rxTitle, VT_EQUAL_STRENGTH, std::move(rxRecord))
{
}

dETrendEqualStrengthWindow::~dETrendEqualStrengthWindow() = default;
