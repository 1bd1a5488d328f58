/*
 * Lays out a series table from child panes over a plate and keeps them bound to the window's
 * series. The constructor gives the panes their positions and then calls Resize, which reads those
 * positions back and derives heights, plate and title width from them. UpdateView hands the series
 * to the panes again, marks them for repainting and refreshes caption and settings line. Clicks
 * and density filter choices go the other way: they change the job or the series and leave the
 * redraw to DisplayServices. A drag that starts marks the window as drag source until EndDrag.
 */
#include "views/table/TableWin.h"

#include "domain/Auftrag.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "model/ApplicationModel.h"
#include "model/TintWardenModel.h"
#include "platform/gui/DragServer.h"
#include "platform/gui/Events.h"
#include "platform/gui/WinBits.h"
#include "platform/instrument/ui/ColorDrag.h"
#include "platform/util/UserConfig.h"
#include "views/base/DisplayServices.h"
#include "views/base/DisplayValueType.h"
#include "views/base/SpectralValues.h"
#include "views/base/ToleranceLabels.h"
#include "views/base/Wout.h"
#include "views/table/TableLayout.h"

#include <algorithm>

namespace
{
constexpr unsigned cgAtXThenLeftMargin = 3;
constexpr int cgOffset = 10;
constexpr long cgWindowScrollBarHeight = 21;
} // namespace

TableWin::TableWin(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID, const String& rxTitle,
                   int axValueType, boost::shared_ptr<OpenWindow> rxRecord)
    : FramedPaneWindow(pxParent, pxApplication, axDisplayID, rxTitle, axValueType, std::move(rxRecord)),
      amTexts(String("TableWin")), amStrengthTexts(String("DSWinText")),
      amTitle(this, GetSerie(), axValueType), amReference(this, GetSerie(), axValueType),
      amSamples(this, GetSerie(), axValueType), amJudgment(this, GetSerie(), axValueType),
      amNumbers(this, GetSerie(), axValueType), amAudit(this, GetSerie(), axValueType), amScrollBar(this),
      amSettingsLine(this, WB_CENTER), amFilterList(this, WB_DROPDOWN | WB_BORDER)
{
    // Only x 103 and the height last; Resize, called below, replaces y and the width.
    amScrollBar.SetPosSizePixel(Point(103, 388), Size(540, cgWindowScrollBarHeight));
    amTitle.ChangeBackgroundBrush(GetBackgroundBrush());
    amSettingsLine.ChangeBackgroundBrush(GetBackgroundBrush());
    amSettingsLine.Hide();
    amFilterList.Hide();
    if (amValueType == VT_DENSITY)
    {
        // A drop-down list: 200 is its open height, closed it is one line high.
        amFilterList.SetPosSizePixel(Point(amMargin, amMargin), Size((35 - amMargin) * 3, amFilterList.GetItemHeight() + 8));
        const TextSegment alFilters(String("Dichte"));
        for (int i = 0; i <= 5; ++i)
            amFilterList.InsertEntry(alFilters[i]);
        // Selected before the handler is attached, so this first choice cannot run
        // DensityFilterSelected and write to the series.
        SelectDensityFilterEntry();
        amFilterList.SetSelectHdl(Link(this, &TableWin::DensityFilterSelected));
        amFilterList.Show();
    }
    if (GetSerie())
    {
        // The text sets the line's size and Show makes it count, and Resize needs both: it takes
        // the height of a visible settings line off the panes.
        SetSettingsLine();
        SetCaption();
        if (amValueType == VT_DYE_STRENGTH || amValueType == VT_DENSITY)
            amSettingsLine.Show();
    }
    const int o = cgOffset;
    amReference.SetPosPixel(Point(o + 120, o + 30));
    amSamples.SetPosPixel(Point(o + 120, o + 58));
    amNumbers.SetPosPixel(Point(o + 5, o + 58));
    amJudgment.SetPosPixel(Point(o + 54, o + 58));
    amSettingsLine.SetPosPixel(Point(o + 5, o + 137));
    amFilterList.SetPosPixel(Point(o + 5, o + 5));
    amAudit.SetPosSizePixel(Point(o + 103, o + 58), Size(16, amSamples.GetSizePixel().Height()));
    amTitle.SetPosSizePixel(Point(o + 120, o + 10), Size(amSamples.GetSizePixel().Width(), amTitle.GetSizePixel().Height()));
    // The plate lies behind everything else.
    for (Window* plWindow : std::initializer_list<Window*>{&amTitle, &amReference, &amSamples, &amJudgment, &amNumbers,
                                                           &amAudit, &amSettingsLine, &amFilterList})
        plWindow->ToTop(TOTOP_NOGRABFOCUS);
    // Runs after the positions above because it reads the samples' y, the title's x and others
    // back from the panes.
    Resize();
    if (amValueType == VT_METAMERISM)
    {
        // Without a reference row the panes move up into its place and grow by the same amount, so
        // their lower edges stay. With a reference 20 high the shift is 25: the samples go from y
        // 68 to 43 and become 25 taller. Later calls of Resize keep this, since they start from
        // the moved y.
        const long alShift = amMargin + amReference.GetSizePixel().Height();
        for (Window* plPane : std::initializer_list<Window*>{&amNumbers, &amJudgment, &amSamples, &amAudit})
        {
            const Point alPos = plPane->GetPosPixel();
            const Size alSize = plPane->GetSizePixel();
            plPane->SetPosSizePixel(Point(alPos.X(), alPos.Y() - alShift), Size(alSize.Width(), alSize.Height() + alShift));
        }
        amReference.Hide();
    }
    amScrollBar.Hide();
}

TableWin::~TableWin() = default;

// The last part of the caption: a text chosen by colour type for dye strength, nothing for density
// and metamerism, the tolerance label for the rest.
String TableWin::BuildHead(const Serie& rxSerie) const
{
    switch (amValueType)
    {
    case VT_DYE_STRENGTH: return amStrengthTexts[int(SpectralValues::ColourType())];
    case VT_DENSITY:
    case VT_METAMERISM: return String();
    default: return GetToleranceLabel(TolerancePlace::TableHead, rxSerie.GetToleranz());
    }
}

void TableWin::SetSettingsLine()
{
    if (amValueType != VT_DYE_STRENGTH && amValueType != VT_DENSITY)
        return;
    const char* pxGroup = amValueType == VT_DYE_STRENGTH ? "DyeStrength" : "Density";
    // The setting is read anew on each call. Only the value 1 selects the paper text; a missing
    // key counts as 0 and gives the other one.
    const bool alPaper = UserConfig::Instance()->ReadKey(pxGroup, "Substrate", "0").ToULong() == 1;
    const String alText = TextSegment(String("ProgrammEinstellungen"))[15] + " " +
                          (alPaper ? TextSegment(String("AuftragAendernWin"))[27] : amStrengthTexts[9]);
    amSettingsLine.SetText(alText);
    // Fitted to the text because Resize reserves this height and UpdateTitle or UpdateView may
    // have changed the wording.
    amSettingsLine.SetSizePixel(GetTextSize(alText));
}

void TableWin::SetCaption()
{
    if (const boost::shared_ptr<Serie> plSerie = GetSerie())
        SetText(plSerie->GetBezeichnung() + GetKindTitle() + "  " + BuildHead(*plSerie));
}

// Passes the series on even when it is null, so the panes do not hold on to one the window no
// longer has.
void TableWin::BindPanes()
{
    const boost::shared_ptr<Serie> plSerie = GetSerie();
    for (MySubWindow* plPane : std::initializer_list<MySubWindow*>{&amTitle, &amReference, &amNumbers, &amSamples,
                                                                   &amJudgment, &amAudit})
        plPane->BindSerie(plSerie);
}

// The filter code doubles as the list position, so the order of the entries must match the codes.
// Without a series the last of the six entries is shown.
void TableWin::SelectDensityFilterEntry()
{
    if (const boost::shared_ptr<Serie> plSerie = GetSerie())
        amFilterList.SelectEntryPos(uint16_t(SpectralValues::DensityFilterCode(plSerie->GetDensityFilter())));
    else
        amFilterList.SelectEntry(TextSegment(String("Dichte"))[5]);
}

long TableWin::DensityFilterSelected(void*)
{
    const uint16_t alPos = amFilterList.GetSelectEntryPos();
    // The list has positions 0 to 5; anything above, or a missing series, leaves the filter as it
    // is.
    if (const boost::shared_ptr<Serie> plSerie = GetSerie(); plSerie && alPos <= 5)
    {
        // The filter is kept in the series, not in the window, so the refresh goes through
        // DisplayServices.
        plSerie->SetDensityFilter(short(alPos));
        DisplayServices::Get().UpdateAll();
    }
    return 0;
}

void TableWin::DrawLabels(OutputDevice& rxDevice, const Point& rxOffset)
{
    // Metamerism has no reference row to label, and a density table without a standard spectrum
    // stays unlabelled.
    if (amValueType == VT_METAMERISM || (amValueType == VT_DENSITY && !(GetSerie() && GetSerie()->IsSpectrum())))
        return;
    Wout alWriter(&rxDevice, 1.0);
    // Pane positions are window coordinates; the offset turns them into the device's. With an
    // offset of (-5, -5) the first label, for a number pane at x 15 and a reference at y 40,
    // starts at (12, 35).
    const auto At = [&rxOffset](long x, long y) { return Point(x + rxOffset.X(), y + rxOffset.Y()); };
    alWriter.SetPos(At(amNumbers.GetPosPixel().X() + 2, amReference.GetPosPixel().Y()));
    alWriter.Write(amTexts[0] + amTexts[1], cgAtXThenLeftMargin, 0);
    alWriter.SetPos(At(amJudgment.GetPosPixel().X() + 2, amTitle.GetPosPixel().Y()));
    alWriter.Write(amTexts[2], cgAtXThenLeftMargin, 0);
}

void TableWin::Resize()
{
    const Size alSize = GetSizePixel();
    const long b = amPlate.GetInset();
    const long e = amPlate.GetVerticalInset();
    const long m = amMargin;
    const long y0 = amSamples.GetPosPixel().Y();
    // The settings line takes its height plus a gap of 5 from the panes, but only while it is
    // visible.
    const long f = amSettingsLine.IsVisible() ? amSettingsLine.GetSizePixel().Height() + 5 : 0;
    const long A = std::max(alSize.Width() - 2 * b - 3 * m, 150L);
    // The floor of 150 applies before the settings line is taken off, so V can end up below 150.
    const long V = std::max(alSize.Height() - 2 * b - m, 150L) - f;
    // The row width depends on the value type, not on the window, so narrowing the window does not
    // squeeze the columns.
    const long R = TableRowWidth(*this, amValueType);

    amReference.SetSizePixel(Size(R, amReference.GetSizePixel().Height()));
    // What remains from the samples' top down, less the scroll bar's height. At the floor of 150,
    // with the samples at y 68 and no settings line, it is 150 - 21 - 68 = 61.
    const long P = V - cgWindowScrollBarHeight - y0;
    amNumbers.SetSizePixel(Size(amNumbers.GetSizePixel().Width(), P));
    amJudgment.SetSizePixel(Size(amJudgment.GetSizePixel().Width(), P));
    amSamples.SetSizePixel(Size(R, P));
    amAudit.SetSizePixel(Size(amAudit.GetSizePixel().Width(), amSamples.GetSizePixel().Height()));
    amScrollBar.SetPosSizePixel(Point(amScrollBar.GetPosPixel().X(), y0 + P - 1),
                                Size(A - amSamples.GetPosPixel().X(), amScrollBar.GetSizePixel().Height()));
    // Placed from the number pane's new height, so it has to follow the resizing above.
    amSettingsLine.SetPosPixel(Point(amIndent + m + b, amNumbers.GetPosPixel().Y() + amNumbers.GetSizePixel().Height() + m));
    // The plate is as wide as the panes it carries, whatever the window's width.
    const long alPlateWidth = amSamples.GetSizePixel().Width() + amNumbers.GetSizePixel().Width() +
                              amJudgment.GetSizePixel().Width() + 2 * (b + m) + 20;
    const long alPlateHeight = std::max(GetOutputSizePixel().Height() - 2 * m, 2 * (b + m) + 150);
    amPlate.SetPosSizePixel(Point(m, m), Size(alPlateWidth, alPlateHeight));
    // The plate's right edge is at m + alPlateWidth; the title runs from its own x to that edge
    // less the inset.
    amTitle.SetSizePixel(Size(m + alPlateWidth - e - amTitle.GetPosPixel().X(), amTitle.GetSizePixel().Height()));
    for (Window* plWindow : std::initializer_list<Window*>{&amTitle, &amReference, &amNumbers, &amSamples, &amAudit,
                                                           &amJudgment, &amScrollBar, &amPlate})
        plWindow->Invalidate();
    MyMDIWindow::Resize();
}

// Derived from the plate as the last Resize left it, so it means something only after the panes
// have been laid out.
Size TableWin::GetMinSize() const
{
    const Size alPlate = amPlate.GetSizePixel();
    return Size(alPlate.Width() + 20, alPlate.Height() + 20);
}

void TableWin::UpdateView()
{
    // Binding comes before the repaint requests, so that the panes paint from the current series.
    BindPanes();
    for (Window* plWindow : std::initializer_list<Window*>{&amTitle, &amReference, &amNumbers, &amSamples,
                                                           &amJudgment, &amAudit, &amScrollBar, &amPlate})
        plWindow->Invalidate();
    if (GetSerie())
    {
        SetSettingsLine();
        SetCaption();
    }
    if (amValueType == VT_DENSITY)
        SelectDensityFilterEntry();
}

// The position passed in is not used; the whole view is refreshed instead.
void TableWin::CurrentSampleChanged(int) { UpdateView(); }

// Works on the window's own series and ignores the one passed in. It requests no repaint itself.
void TableWin::UpdateTitle(const boost::shared_ptr<Serie>&)
{
    if (!GetSerie())
        return;
    SetSettingsLine();
    BindPanes();
    SetCaption();
}

void TableWin::SelectSampleAt(const MouseEvent& rxEvent)
{
    // The job's current series, not necessarily the window's own.
    const boost::shared_ptr<Auftrag> plJob = ApplicationModel::Get().GetCurrentJob();
    boost::shared_ptr<Serie> plSerie;
    // A return value other than 0 means there is no usable current series.
    if (!plJob || plJob->GetCurrentSerieChecked(plSerie) != 0 || !plSerie || !plSerie->HasFilteredSamples())
        return;
    // A row is 1.55 text heights tall. With text 13 high that is 20.15, so a click at y 45 gives
    // 55 / 20.15 = 2.7, cut to row 2; with 5 as the first shown position, sample position 7 is
    // selected.
    const double alPitch = double(GetTextSize(String("X")).Height()) * 1.55;
    const int alRow = alPitch > 0.0 ? int(double(rxEvent.GetPosPixel().Y() + 10) / alPitch) : 0;
    plJob->SetCurSamplePosInAllSeries(int(amNumbers.GetFirstShown()) + alRow);
    // Announces the position the series now reports, not the one computed from the click.
    DisplayServices::Get().CurrentSampleChanged(plSerie->GetCurSamplePos());
    DisplayServices::Get().UpdateSampleInfo();
}

bool TableWin::OffersDrag(const TPtMesswert& rxValue, uint16_t& rxOptions)
{
    // Written before the drag is tried, so the caller's options change even when false is
    // returned.
    rxOptions = DRAG_MOVEABLE;
    ColorDrag alDrag;
    alDrag.SetMeasurementValue(rxValue);
    alDrag.SetSourceWindow(this);
    if (!alDrag.Drag())
        return false;
    // Set only once the drag has begun; EndDrag resets it.
    SetDragSource(true);
    return true;
}

bool TableWin::StartSampleDrag(uint16_t& rxOptions)
{
    const boost::shared_ptr<Serie> plSerie = GetSerie();
    boost::shared_ptr<Sample> plSample;
    // GetCurSample reports success with 0; the pointer is checked as well before it is
    // dereferenced.
    if (!plSerie || plSerie->GetCurSample(plSample) != 0 || !plSample)
        return false;
    return OffersDrag(*plSample, rxOptions);
}

bool TableWin::StartStandardDrag(uint16_t& rxOptions)
{
    const boost::shared_ptr<Serie> plSerie = GetSerie();
    if (!plSerie || !plSerie->IsSpectrum())
        return false;
    // The series is not itself a measurement, so one is put together from its condition, spectrum
    // and name for the duration of the call.
    TPtMesswert alStandard;
    alStandard.SetMeasuringCondition(plSerie->GetMeasuringCondition());
    alStandard.SetSpectrum(plSerie->GetSpectrum(), 0);
    alStandard.SetBezeichnung(plSerie->GetBezeichnung());
    return OffersDrag(alStandard, rxOptions);
}

// Counterpart of OffersDrag: empties the drag server and takes back the drag source mark.
void TableWin::EndDrag()
{
    DragServer::Clear();
    SetDragSource(false);
}
