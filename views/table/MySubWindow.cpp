/*
 * Draws the column heads, the standard's row and the sample rows of a colour table, on the screen
 * or on a printer. Paint hands the pane itself to DrawOn, while DrawAt hands over a given device
 * with its origin moved. DrawOn first records its device, because row height, line spacing, text
 * offset and visible range are measured on that device. The row texts come from TableRowValues and
 * go through a writer whose tab stops come from TableColumnWidths. Clicks and drags are passed on
 * to the table window.
 */
#include "views/table/MySubWindow.h"

#include "domain/Sample.h"
#include "domain/Serie.h"
#include "platform/colour/CMetry.h"
#include "platform/colour/THSetting.h"
#include "platform/gui/Brush.h"
#include "views/base/DisplayValueType.h"
#include "views/base/ShadedPanel.h"
#include "views/base/SpectralValues.h"
#include "views/base/ToleranceLabels.h"
#include "views/base/Wout.h"
#include "views/table/TableLayout.h"
#include "views/table/TableRowValues.h"
#include "views/table/TableWin.h"
#include "views/base/PaneGrey.h"

namespace
{
constexpr unsigned cgAtLeftMargin = 2;
constexpr unsigned cgAtTab = 6;
constexpr unsigned cgCentredOnTab = 7;
constexpr unsigned cgOnDecimal = 9;
constexpr long cgLeftMargin = 6;
const Color cgRowGrey(0xB9B9, 0xB9B9, 0xB9B9);

String IllumName(const IllumClass& rxIllum)
{
    const auto plIlluminant = rxIllum.GetIlluminant();
    return plIlluminant ? String(plIlluminant->GetDisplayString()) : String();
}

// A writer for the rows: left margin 6, no wrap, the value type's grid.
void PrepareWriter(Wout& rxWriter, const OutputDevice& rxDevice, int axValueType, TableGrid axGrid, long axY)
{
    rxWriter.SetLeftMargin(cgLeftMargin);
    rxWriter.SetWrap(false);
    rxWriter.SetPos(Point(0, axY));
    // The widths are measured on the device being drawn on, so the columns follow a printer's font
    // as well as the screen's. They are distances from one stop to the next, with the name column
    // first.
    const std::vector<int> alWidths = TableColumnWidths(rxDevice, axValueType, axGrid);
    rxWriter.SetTabs(int(alWidths.size()), alWidths.data());
}

// Writes one line of the table without ending it; the caller moves to the next line. Each value
// gets its own write, an empty one too, so a blank column has to be passed as an empty string and
// not left out.
void WriteRow(Wout& rxWriter, const String& rxName, const std::vector<String>& rxValues, bool axNameAfter)
{
    if (!axNameAfter)
        rxWriter.Write(rxName, cgAtLeftMargin, 0);
    for (const String& rlValue : rxValues)
        rxWriter.Write(rlValue, cgOnDecimal, 0);
    if (axNameAfter)
        rxWriter.Write(rxName, cgAtLeftMargin, 0);
}
} // namespace

MySubWindow::MySubWindow(TableWin* pxTable, const boost::shared_ptr<Serie>& rxSerie, int axValueType)
    : Window(pxTable, 0), pmTable(pxTable), amValueType(axValueType), pmSerie(rxSerie)
{
    ChangeBackgroundBrush(Brush(cgPaneGrey));
    Show();
}

MySubWindow::~MySubWindow() = default;

// Adds the offset to the origin the device already has, so a caller's own page offset is kept. The
// old map mode is put back after DrawOn, otherwise the offsets of panes printed one after another
// would add up.
void MySubWindow::DrawAt(OutputDevice& rxDevice, const Point& rxPos, const Size& rxSize)
{
    MapMode alMode = rxDevice.GetMapMode();
    const Point& rlOrigin = alMode.GetOrigin();
    alMode.ChangeOrigin(Point(rlOrigin.X() + rxPos.X(), rlOrigin.Y() + rxPos.Y()));
    const MapMode alOld = rxDevice.ChangeMapMode(alMode);
    DrawOn(rxDevice, rxSize);
    rxDevice.ChangeMapMode(alOld);
}

long MySubWindow::GetTextHeight() const
{
    return pmDevice ? pmDevice->GetTextSize(String("X")).Height() : 0;
}

// On the screen the band is lower than the line pitch: with a text height of 13 it is trunc(16.9)
// = 16, while lines follow every 13 x 1.55 = 20.15, which leaves a gap between the bands.
long MySubWindow::GetRowHeight() const
{
    const long h = GetTextHeight();
    return IsOnScreen() ? long(double(h) * 1.3) : h;
}

double MySubWindow::GetLineSpacing() const
{
    return IsOnScreen() ? 1.55 : 1.0;
}

// Centres the text in its band and adds 1: for a text height of 13 and a band of 16, 1.5 + 1 is
// cut to 2. On a printer both heights are equal and the offset is 1.
long MySubWindow::GetTextOffset() const
{
    return long(double(GetRowHeight() - GetTextHeight()) * 0.5 + 1.0);
}

// Panes of equal height and equal text height get the same rows, because they share this one
// calculation. DrawOn has to set the current device before it asks; without one the range is
// empty.
VisibleRange MySubWindow::GetVisibleRange(const Size& rxSize) const
{
    if (!pmSerie || !pmDevice)
        return {};
    return ComputeVisibleRange(*pmSerie, *pmDevice, rxSize.Height(), GetLineSpacing());
}

// Goes back from the text position to the top of the band, so the first row, whose text stands at
// the text offset, gets a band from 0. It has to be drawn before the row's text, which it would
// otherwise cover.
void MySubWindow::DrawRowBackground(long axY)
{
    const Rectangle alRow(Point(0, axY - GetTextOffset()), Size(pmDevice->GetOutputSize().Width(), GetRowHeight()));
    DrawShadedPanel(pmDevice, alRow, cgRowGrey, true, true);
}

bool MySubWindow::StandardHasSpectrum() const
{
    return pmSerie && pmSerie->IsSpectrum();
}

// Column heads.

MyWindowTITEL::MyWindowTITEL(TableWin* pxTable, const boost::shared_ptr<Serie>& rxSerie, int axValueType)
    : MySubWindow(pxTable, rxSerie, axValueType), amTexts(String("MyWindowTITEL"))
{
    SetPosSizePixel(Point(103, 30), Size(539, 18));
}

// Without a spectral standard a density table shows no heads on the screen. DrawAt calls DrawOn
// directly and so does not pass through this test.
void MyWindowTITEL::Paint(const Rectangle&)
{
    if (amValueType != VT_DENSITY || StandardHasSpectrum())
        DrawOn(*this, GetOutputSizePixel());
}

void MyWindowTITEL::DrawOn(OutputDevice& rxDevice, const Size&)
{
    SetCurrentDevice(rxDevice);
    const boost::shared_ptr<Serie>& plSerie = GetSerie();
    // A density head needs the filter of the series and cannot be made without one; the other
    // value types with rows get heads even when no series is bound.
    if (!TableRowValues::HasRows(amValueType) || (amValueType == VT_DENSITY && !plSerie))
        return;
    Wout alWriter(&rxDevice, 1.0);
    PrepareWriter(alWriter, rxDevice, amValueType, TableGrid::Title, 0);
    alWriter.Write(amTexts[0], cgAtLeftMargin, 0);
    const auto Heads = [&alWriter](std::initializer_list<const char*> axHeads) {
        for (const char* pxHead : axHeads)
            alWriter.Write(pxHead, cgAtTab, 0);
    };
    const String alDeltaE = plSerie ? GetToleranceLabel(TolerancePlace::TableDEHead, plSerie->GetToleranz())
                                    : String("dE*");
    // The cases that break go on to the colour difference head at the end; those that return have
    // no such column.
    switch (amValueType)
    {
    case VT_LAB: Heads({"L*", "a*", "b*", "dL*", "da*", "db*"}); break;
    case VT_LCH: Heads({"L*", "C*", "h*", "dL*", "dC*", "dH*"}); break;
    case VT_EQUAL_STRENGTH:
    // With the colour difference these are eleven heads, one for each of the eleven stops VT_LABCH
    // gets from TableColumnWidths.
    case VT_LABCH: Heads({"L*", "a*", "b*", "C*", "h*", "dL*", "da*", "db*", "dC*", "dH*"}); break;
    case VT_LABQV: Heads({"Lqv", "Aqv", "Bqv", "dLqv", "dAqv", "dBqv"}); break;
    case VT_LCHQV: Heads({"Lqv", "Cqv", "Hqv", "dLqv", "dCqv", "dHqv"}); break;
    case VT_DYE_STRENGTH:
    {
        alWriter.Write("DS", cgCentredOnTab, 0);
        alWriter.Write("dDS", cgCentredOnTab, 0);
        String alHead("K/S");
        if (StandardHasSpectrum())
        {
            const DyeStrengthValues alStrength(*plSerie);
            alHead += alStrength.GetMethod() == KS_MaxAbsorption
                          ? String("  ") + String(alStrength.KSWavelength()) + " nm"
                          : String("  ") + TextSegment(String("DSWinText"))[6];
        }
        alWriter.Write(alHead, cgAtTab, 0);
        return;
    }
    case VT_DENSITY:
    {
        const DensityValues alDensity(*plSerie, plSerie->GetDensityFilter());
        const String alFilter = alDensity.GetFilter() == 4
                                    ? String("[") + String(alDensity.GetWavelength()) + "]"
                                    : String(DensityValues::FilterLetter(alDensity.GetFilter()));
        alWriter.Write(String("D") + alFilter, cgAtTab, 0);
        alWriter.Write(String("dD") + alFilter, cgAtTab, 0);
        return;
    }
    case VT_METAMERISM:
    {
        const String alCurrent = IllumName(CMetry::Instance().GetIllum());
        alWriter.Write(String("M[") + alCurrent + ", " + IllumName(THSetting::Instance().GetIllumClass1()) + "]",
                       cgAtTab, 0);
        alWriter.Write(String("M[") + alCurrent + ", " + IllumName(THSetting::Instance().GetIllumClass2()) + "]",
                       cgAtTab, 0);
        return;
    }
    default: return;
    }
    // On screen a head longer than the values below it ends at the pane's
    // right edge instead of being cut there.
    const long alStart = alWriter.NextTabStop(alWriter.GetPos().X());
    const long alRight = GetOutputSizePixel().Width() - 2;
    const long alWidth = rxDevice.GetTextWidth(alDeltaE);
    if (&rxDevice == static_cast<OutputDevice*>(this) && alStart + alWidth > alRight)
    {
        // Right-aligns the label but keeps it at least 4 behind the writer's position: with an
        // edge of 537 and a label 60 wide it starts at 477, or at 484 if the writer already stands
        // at 480.
        alWriter.SetPos(Point(std::max(alWriter.GetPos().X() + 4, alRight - alWidth), alWriter.GetPos().Y()));
        alWriter.Write(alDeltaE, 0, 0);
        return;
    }
    alWriter.Write(alDeltaE, cgAtTab, 0);
}

// The standard's row.

MyWindowREFERENZ::MyWindowREFERENZ(TableWin* pxTable, const boost::shared_ptr<Serie>& rxSerie, int axValueType)
    : MySubWindow(pxTable, rxSerie, axValueType)
{
    SetPosSizePixel(Point(103, 30), Size(539, 18));
}

void MyWindowREFERENZ::Paint(const Rectangle&) { DrawOn(*this, GetOutputSizePixel()); }

void MyWindowREFERENZ::DrawOn(OutputDevice& rxDevice, const Size&)
{
    SetCurrentDevice(rxDevice);
    const long alOffset = GetTextOffset();
    Wout alWriter(&rxDevice, 1.0);
    PrepareWriter(alWriter, rxDevice, amValueType, TableGrid::Reference, alOffset);
    // The band is drawn before the series is tested, so a table without a series still shows it.
    if (IsOnScreen())
        DrawRowBackground(alOffset);
    const boost::shared_ptr<Serie>& plSerie = GetSerie();
    if (!plSerie)
        return;
    const TableRowValues alValues(*plSerie, amValueType);
    if (!alValues.HasReferenceRow())
        return;
    const int alNameWidth = TableColumnWidths(rxDevice, amValueType, TableGrid::Reference)[0];
    WriteRow(alWriter, FitTextToWidth(alNameWidth, plSerie->GetBezeichnung(), rxDevice), alValues.Reference(), false);
}

bool MyWindowREFERENZ::StartDragAction(const MouseEvent*, const MouseEvent*, uint16_t& rxOptions, Region&)
{
    return pmTable->StartStandardDrag(rxOptions);
}

void MyWindowREFERENZ::EndDragAction(DropAction) { pmTable->EndDrag(); }

// The sample rows.

MyWindowSAMPLES::MyWindowSAMPLES(TableWin* pxTable, const boost::shared_ptr<Serie>& rxSerie, int axValueType)
    : SampleRowPane(pxTable, rxSerie, axValueType), amScrollBar(pxTable, WB_VERT)
{
    SetPosSizePixel(Point(103, 55), Size(540, 335));
    amScrollBar.Hide();
    amScrollBar.ChangeEndScrollHdl(Link(this, &MyWindowSAMPLES::ScrollEnded));
}

void MyWindowSAMPLES::Paint(const Rectangle&)
{
    if (amValueType != VT_METAMERISM || StandardHasSpectrum())
        DrawOn(*this, GetSizePixel());
}

void MyWindowSAMPLES::DrawOn(OutputDevice& rxDevice, const Size& rxSize)
{
    SetCurrentDevice(rxDevice);
    const long alOffset = GetTextOffset();
    Wout alWriter(&rxDevice, 1.0);
    PrepareWriter(alWriter, rxDevice, amValueType, TableGrid::Samples, alOffset);
    const boost::shared_ptr<Serie> plSerie = GetSerie();
    if (!plSerie)
        return;
    const double alSpacing = GetLineSpacing();
    const VisibleRange alRange = GetVisibleRange(rxSize);
    const int alCurrent = plSerie->GetCurSamplePos();
    const TableRowValues alValues(*plSerie, amValueType);
    const int alNameWidth = TableColumnWidths(rxDevice, amValueType, TableGrid::Samples)[0];
    if (alValues.HasSampleValues())
        for (int i = alRange.amFirst; i < alRange.amLast; ++i)
        {
            boost::shared_ptr<Sample> plSample;
            // A sample that cannot be fetched leaves a blank line, since the new line below is
            // made either way; the later rows then stay level with their numbers in the pane
            // beside them.
            if (plSerie->GetSample(plSample, i) == 0 && plSample)
            {
                const String alName = FitTextToWidth(alNameWidth, plSample->GetBezeichnung(), rxDevice);
                if (IsOnScreen())
                    DrawRowBackground(alWriter.GetPos().Y());
                WriteRow(alWriter, alName, alValues.Sample(*plSample), alValues.NameAfterValues());
            }
            alWriter.NewLine(Fraction(alSpacing));
        }
    // Restores the position noted before the loop, so that drawing does not change which sample is
    // selected.
    plSerie->SetCurSamplePos(alCurrent);

    // The range is compared with the whole series and not with the filtered samples, so a filter
    // that leaves samples out also counts as partial.
    const bool alPartial = alRange.amFirst > 0 || alRange.amLast < plSerie->GetNrOfSamples();
    if (!IsOnScreen() || !alPartial)
    {
        amScrollBar.Hide();
        return;
    }
    const Point alPos = GetPosPixel();
    amScrollBar.SetPosSizePixel(Point(alPos.X() + rxDevice.GetOutputSizePixel().Width() + 2, alPos.Y()),
                                Size(10, alWriter.GetPos().Y() - alOffset - 3));
    amScrollBar.ChangeRange(Range(0, plSerie->GetNrOfSamples()));
    // The thumb stands for the visible rows: for the indexes 10 to 19 of 40 samples the range is 0
    // to 40, the thumb position 10 and the visible size 10.
    amScrollBar.ChangeThumbPos(alRange.amFirst);
    amScrollBar.ChangeVisibleSize(alRange.amLast - alRange.amFirst);
}

void SampleRowPane::MouseButtonDown(const MouseEvent& rxEvent) { pmTable->SelectSampleAt(rxEvent); }

bool SampleRowPane::StartDragAction(const MouseEvent*, const MouseEvent*, uint16_t& rxOptions, Region&)
{
    return pmTable->StartSampleDrag(rxOptions);
}

void SampleRowPane::EndDragAction(DropAction) { pmTable->EndDrag(); }

long MyWindowSAMPLES::ScrollEnded(void*)
{
    if (const boost::shared_ptr<Serie>& plSerie = GetSerie())
        pmTable->CurrentSampleChanged(plSerie->GetCurSamplePos());
    return 0;
}
