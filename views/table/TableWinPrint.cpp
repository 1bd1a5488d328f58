// Printing a table on one page and copying its rows as tab-separated text.

#include "views/table/TableWin.h"

#include "domain/Sample.h"
#include "domain/Serie.h"
#include "platform/gui/Clipboard.h"
#include "views/base/DisplayValueType.h"
#include "views/base/ExportText.h"
#include "views/base/TextPane.h"
#include "views/base/Wout.h"
#include "views/table/TableRowValues.h"

namespace
{
constexpr unsigned cgAtXThenLeftMargin = 3;

// Puts a tab before each field, so it continues a line that already holds the name: "A" with the
// fields 1.0 and 2.0 becomes A, tab, 1.0, tab, 2.0. An empty list still ends the line.
void AppendFields(String& rxText, const std::vector<String>& rxFields)
{
    for (const String& rlField : rxFields)
    {
        rxText += "\t";
        rxText += rlField;
    }
    rxText += "\r\n";
}

// The line of the sample at filter position axPosition, numbered from 1 in
// the filter window; the series' current sample stays.
void AppendSampleLine(String& rxText, Serie& rxSerie, const TableRowValues& rxValues, int axPosition)
{
    // Remembered because fetching a filtered sample may move the series' current position. It is
    // put back before the early return, so a failed fetch leaves no trace either.
    const int alCurrent = rxSerie.GetCurSamplePos();
    boost::shared_ptr<Sample> plSample;
    const bool alFound = rxSerie.GetFilteredSample(plSample, axPosition) == 0 && plSample;
    rxSerie.SetCurSamplePos(alCurrent);
    // A position without a sample adds nothing, not even an empty line.
    if (!alFound)
        return;
    rxText += String(axPosition + 1);
    rxText += "\t";
    rxText += ExportField(plSample->GetBezeichnung());
    // A table without sample values still lists number and name.
    AppendFields(rxText, rxValues.HasSampleValues() ? rxValues.Sample(*plSample) : std::vector<String>());
}
} // namespace

void TableWin::GetReferenceText(String& rxText) const
{
    const boost::shared_ptr<Serie> plSerie = GetSerie();
    if (!plSerie)
        return;
    // The leading tab leaves the number column empty, which puts the reference name above the
    // sample names.
    rxText += "\t";
    rxText += ExportField(plSerie->GetBezeichnung());
    AppendFields(rxText, TableRowValues(*plSerie, amValueType, TableRowValues::eExport).Reference());
}

void TableWin::GetSampleText(String& rxText, int axPosition) const
{
    // Computes the standard's values for this one line; Copy shares one set among all lines
    // instead.
    if (const boost::shared_ptr<Serie> plSerie = GetSerie())
        AppendSampleLine(rxText, *plSerie, TableRowValues(*plSerie, amValueType, TableRowValues::eExport), axPosition);
}

bool TableWin::CanCopy(int) const { return true; }

void TableWin::Copy(int axMode, int)
{
    // Tested before the clipboard is cleared, so an unknown mode does not destroy its content.
    if (axMode < 0 || axMode > 2)
        return;
    Clipboard::Clear();
    String alText;
    const boost::shared_ptr<Serie> plSerie = GetSerie();
    if (axMode == 0)
        GetReferenceText(alText);
    else if (axMode == 1)
    {
        // The position within the filter window, as AppendSampleLine expects, not the one within
        // the series.
        if (plSerie)
            GetSampleText(alText, plSerie->GetCurFilteredPos());
    }
    else
    {
        GetReferenceText(alText);
        if (plSerie)
        {
            // Built once ahead of the loop, because construction computes everything the standard
            // gives.
            const TableRowValues alValues(*plSerie, amValueType, TableRowValues::eExport);
            const int alCount = plSerie->GetNrOfFilteredSamples();
            for (int p = 0; p < alCount; ++p)
                AppendSampleLine(alText, *plSerie, alValues, p);
        }
    }
    // Without a series the text is still empty here, and the clipboard has already been cleared.
    Clipboard::CopyString(alText);
}

void TableWin::Print(OutputDevice& rxDevice, const Point& rxTopLeft, const Size& rxSize)
{
    // Two value types print at three quarters of the usual factor: 1.4 * 0.75 = 1.05.
    const double alFontFactor = amValueType == VT_EQUAL_STRENGTH || amValueType == VT_LABCH ? 1.4 * 0.75 : 1.4;
    // The page is laid out 800 units wide and L is its height in the same units. An area of 1600
    // by 2200 gives scale 2 and L = 1100; a width of 0 gives L = 0 instead of a division by zero.
    const double alScale = double(rxSize.Width()) / 800.0;
    const long L = alScale > 0.0 ? int16_t(long(double(rxSize.Height()) / alScale)) : 0;
    PrintScaled(
        rxDevice, rxTopLeft, rxSize,
        [&](OutputDevice& rxPrinter, const Point& O) {
            // Column widths come from sample texts measured on the printer, so they follow its
            // font rather than the pane sizes on screen.
            const auto W = [&rxPrinter](const char* pxTemplate) { return rxPrinter.GetTextWidth(String(pxTemplate)); };
            const long m = amMargin;
            const long i = amIndent;
            const long h = rxPrinter.GetTextSize(String("X")).Height();
            const auto At = [&O](long x, long y) { return Point(O.X() + x, O.Y() + y); };

            const long alNumbersX = m;
            const long alNumbersW = W(">88888") + 2 * i;
            const long alJudgmentX = alNumbersX + alNumbersW;
            const long alJudgmentW = W("CHECK") + 6 + 2 * i;
            const long alAuditX = alJudgmentX + alJudgmentW;
            const long alAuditW = W("---");
            const long alRowsX = alAuditX + alAuditW + i;
            // Room for the name with one number, then seven more number columns.
            const long alRowsW = W("rXXXXXXXXXXXXXXX_-188.") + 7 * W("88_-188.") + 2 * i;
            const bool alWithReference = amValueType != VT_METAMERISM;
            // With m = 5 and h = 12 the title is at 5, the reference at 22 and the rows at 39. In
            // both cases position plus height comes to L - m, so a change to one line needs the
            // same change in the other.
            const long alBlockY = alWithReference ? 3 * m + 2 * h : 2 * m + h;
            const long alBlockH = alWithReference ? L - 4 * m - 2 * h : L - 3 * m - h;

            amNumbers.DrawAt(rxPrinter, At(alNumbersX, alBlockY), Size(alNumbersW, alBlockH));
            amJudgment.DrawAt(rxPrinter, At(alJudgmentX, alBlockY), Size(alJudgmentW, alBlockH));
            amAudit.DrawAt(rxPrinter, At(alAuditX, alBlockY), Size(alAuditW, alBlockH));
            amSamples.DrawAt(rxPrinter, At(alRowsX, alBlockY), Size(alRowsW, alBlockH));
            amTitle.DrawAt(rxPrinter, At(alRowsX, m), Size(alRowsW, h));
            // Metamerism ends here, without the reference row and the labels that go with it.
            if (!alWithReference)
                return;
            amReference.DrawAt(rxPrinter, At(alRowsX, 2 * m + h), Size(alRowsW + alAuditW, h));

            Wout alWriter(&rxPrinter, 1.0);
            alWriter.SetPos(At(amNumbers.GetPosPixel().X() + m, 2 * m + h));
            alWriter.Write(amTexts[0], cgAtXThenLeftMargin, 0);
            alWriter.Write(String("   ") + amTexts[1], cgAtXThenLeftMargin, 0);
            alWriter.SetPos(At(alJudgmentX + 2, m));
            alWriter.Write(amTexts[2], cgAtXThenLeftMargin, 0);
        },
        alFontFactor, true); // the printer keeps the table's font
    // Lays the panes out for the screen again and requests their repaint.
    Resize();
}
