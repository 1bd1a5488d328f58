// The three narrow columns left of the sample rows: numbers, verdicts and
// audit icons.

#include "views/table/MySubWindow.h"

#include "domain/Sample.h"
#include "domain/Serie.h"
#include "platform/base/BitmapPixels.h"
#include "platform/gui/BitmapTable.h"
#include "platform/gui/Fraction.h"
#include "platform/gui/VirtualDevice.h"
#include "views/base/DisplayValueType.h"
#include "views/base/SampleVerdict.h"
#include "views/base/Wout.h"
#include "views/table/TableLayout.h"
#include "views/table/TableWin.h"

#include <boost/make_shared.hpp>

namespace
{
constexpr unsigned cgAtLeftMargin = 2;
constexpr unsigned cgRightAligned = 4;
constexpr long cgLeftMargin = 6;
constexpr uint32_t cgBlackWhiteLimit = 0x17FFD;

void PrepareWriter(Wout& rxWriter, long axY)
{
    rxWriter.SetLeftMargin(cgLeftMargin);
    rxWriter.SetWrap(false);
    rxWriter.SetPos(Point(0, axY));
}
} // namespace

// Draws the bitmap into a virtual device and changes the pixels read back from there, not those of
// the source. If the virtual device cannot get the size, the result is an empty bitmap.
Bitmap ToBlackAndWhite(const Bitmap& rxBitmap)
{
    const Size alSize = BitmapTable::GetSizePixel(rxBitmap);
    VirtualDevice alDevice;
    if (!alDevice.SetOutputSizePixel(alSize))
        return Bitmap();
    alDevice.DrawBitmap(Point(0, 0), rxBitmap);
    BitmapPixels alPixels = BitmapTable::GetPixels(alDevice.GetBitmap(Point(0, 0), alSize));
    for (long y = 0; y < alSize.Height(); ++y)
        for (long x = 0; x < alSize.Width(); ++x)
        {
            const Color alColour = alPixels.GetPixel(x, y);
            // The limit is 98301, close to half of the largest sum, 3 x 65535 = 196605. A grey of
            // 0x7FFE per channel sums to 98298 and turns black; 0x7FFF gives 98301 and turns
            // white.
            const uint32_t alSum = uint32_t(alColour.GetRed()) + alColour.GetGreen() + alColour.GetBlue();
            alPixels.SetPixel(x, y, Color(alSum < cgBlackWhiteLimit ? COL_BLACK : COL_WHITE));
        }
    return Bitmap(boost::make_shared<const BitmapPixels>(std::move(alPixels)));
}

// Sample numbers.

MyWindowSAMPLE_NR::MyWindowSAMPLE_NR(TableWin* pxTable, const boost::shared_ptr<Serie>& rxSerie, int axValueType)
    : SampleRowPane(pxTable, rxSerie, axValueType)
{
    SetPosSizePixel(Point(5, 55), Size(50, 334));
}

void MyWindowSAMPLE_NR::Paint(const Rectangle&) { DrawOn(*this, GetOutputSizePixel()); }

void MyWindowSAMPLE_NR::DrawOn(OutputDevice& rxDevice, const Size& rxSize)
{
    // The device has to be set first, because GetTextOffset below measures on it.
    SetCurrentDevice(rxDevice);
    Wout alWriter(&rxDevice, 1.0);
    PrepareWriter(alWriter, GetTextOffset());
    alWriter.SetRightMargin(GetSizePixel().Width() - 6);
    const boost::shared_ptr<Serie>& plSerie = GetSerie();
    if (!plSerie)
        return;
    const double alSpacing = GetLineSpacing();
    const VisibleRange alRange = GetVisibleRange(rxSize);
    const int alCurrent = plSerie->GetCurSamplePos();
    for (int i = alRange.amFirst; i < alRange.amLast; ++i)
    {
        if (IsOnScreen())
            DrawRowBackground(alWriter.GetPos().Y());
        if (i == alCurrent)
            alWriter.Write(">", cgAtLeftMargin, 0);
        // The mark and the number share a line, the mark at the left margin and the number
        // right-aligned; index 0 is shown as 1.
        alWriter.Write(i + 1, cgRightAligned, 0);
        alWriter.NewLine(Fraction(alSpacing));
    }
    // Without a series the function has returned above, and the value of the last drawing stays.
    amFirstShown = unsigned(alRange.amFirst);
}


// Verdicts.

MyWindowOK::MyWindowOK(TableWin* pxTable, const boost::shared_ptr<Serie>& rxSerie, int axValueType)
    : SampleRowPane(pxTable, rxSerie, axValueType)
{
    const TextSegment alTexts(String("AllgDisplayStr"));
    amPassText = alTexts[1];
    amFailText = alTexts[2];
    amMarginalText = alTexts[3];
    SetPosSizePixel(Point(54, 55), Size(50, 334));
}

void MyWindowOK::Paint(const Rectangle&)
{
    // The same test as for the column heads, so on the screen the heads and verdicts of a density
    // table are missing together.
    if (amValueType != VT_DENSITY || StandardHasSpectrum())
        DrawOn(*this, GetOutputSizePixel());
}

// JudgeCurrentSample goes by the series' current position, so the loop moves that position through
// the visible rows. The position and the device's font are saved before the loop and restored
// after it; a return from inside the loop would leave both changed for whatever uses them next.
void MyWindowOK::DrawOn(OutputDevice& rxDevice, const Size& rxSize)
{
    SetCurrentDevice(rxDevice);
    Wout alWriter(&rxDevice, 1.0);
    PrepareWriter(alWriter, GetTextOffset());
    const boost::shared_ptr<Serie>& plSerie = GetSerie();
    if (!plSerie)
        return;
    const double alSpacing = GetLineSpacing();
    const VisibleRange alRange = GetVisibleRange(rxSize);
    const int alCurrent = plSerie->GetCurSamplePos();
    const Font alOldFont = rxDevice.GetFont();
    const auto VerdictFont = [&](const Color& rxColour, bool axBold) {
        // Each font starts from the device's own font and not from the one set last, so bold and
        // colour do not carry over from one verdict to the next.
        Font alFont = alOldFont;
        alFont.ChangeColor(rxColour);
        if (axBold)
            alFont.ChangeWeight(WEIGHT_BOLD);
        return alFont;
    };
    const bool alBold = IsOnScreen();
    const Font alPass = VerdictFont(pmTable->GetPassTextColor(), alBold);
    const Font alMarginal = VerdictFont(pmTable->GetMarginalTextColor(), alBold);
    const Font alFail = VerdictFont(pmTable->GetFailTextColor(), alBold);
    const Font alNone = VerdictFont(Color(COL_BLACK), false);
    for (int i = alRange.amFirst; i < alRange.amLast; ++i)
    {
        if (IsOnScreen())
            DrawRowBackground(alWriter.GetPos().Y());
        plSerie->SetCurSamplePos(i);
        switch (JudgeCurrentSample(*plSerie))
        {
        case SampleVerdict::Pass: rxDevice.ChangeFont(alPass); alWriter.Write(amPassText, cgAtLeftMargin, 0); break;
        case SampleVerdict::Marginal:
            rxDevice.ChangeFont(alMarginal);
            alWriter.Write(amMarginalText, cgAtLeftMargin, 0);
            break;
        case SampleVerdict::Fail: rxDevice.ChangeFont(alFail); alWriter.Write(amFailText, cgAtLeftMargin, 0); break;
        case SampleVerdict::None: rxDevice.ChangeFont(alNone); alWriter.Write("----", cgAtLeftMargin, 0); break;
        }
        alWriter.NewLine(Fraction(alSpacing));
    }
    rxDevice.ChangeFont(alOldFont);
    plSerie->SetCurSamplePos(alCurrent);
}


// Audit icons.

void MyWindowAuditrix::Paint(const Rectangle&) { DrawOn(*this, GetOutputSizePixel()); }

void MyWindowAuditrix::DrawOn(OutputDevice& rxDevice, const Size& rxSize)
{
    const boost::shared_ptr<Serie>& plSerie = GetSerie();
    if (!plSerie)
        return;
    // Has to come before IsOnScreen and the measures, which all read the current device.
    SetCurrentDevice(rxDevice);
    // Loaded at the first drawing and shared by all panes of this class; a printed form is made
    // from its icon when that icon is first needed on a printer.
    static const Bitmap cgIcons[2] = {Bitmap(ResId(1352)), Bitmap(ResId(1353))};
    static Bitmap agPrinted[2];
    const double alSpacing = GetLineSpacing();
    const VisibleRange alRange = GetVisibleRange(rxSize);
    const long h = GetTextHeight();
    const long w = rxSize.Width();
    long y = 1;
    const Serie::SampleList& rlSamples = plSerie->GetSamples();
    for (int i = alRange.amFirst; i < alRange.amLast; ++i)
    {
        if (size_t(i) >= rlSamples.size() || !rlSamples[size_t(i)])
            continue;
        const int alStatus = int(rlSamples[size_t(i)]->GetAuditrixStatus());
        // Status 1 and 2 select icon 0 and 1; a sample with another status leaves its row empty.
        if (alStatus == 1 || alStatus == 2)
        {
            const int alIcon = alStatus - 1;
            if (IsOnScreen())
                rxDevice.DrawBitmap(Point(2, y), cgIcons[alIcon]);
            else
            {
                if (agPrinted[alIcon].IsEmpty())
                    agPrinted[alIcon] = ToBlackAndWhite(cgIcons[alIcon]);
                // The printed icon fills 80 % of the column width and is moved in by 10 %, plus 2
                // to the right: a width of 100 gives a side of 80 at x = 12, 10 below the row's y.
                const long alSide = long(0.8 * double(w));
                rxDevice.DrawBitmap(Point(long(0.1 * double(w) + 2), long(double(y) + 0.1 * double(w))),
                                    Size(alSide, alSide), agPrinted[alIcon]);
            }
        }
        // Uses the line spacing of the other panes and cuts the result to a whole number at each
        // row: a text height of 13 on the screen gives y = 1, 21, 41.
        y = long(double(y) + double(h) * alSpacing);
    }
}
