/*
 * Shows a series' spectra as numbers in two tables of three panes each, the current sample above
 * and the standard below. When the series has no filtered samples the upper table is hidden and
 * the standard takes its place, a choice that ArrangeTables makes for the screen and that
 * DrawLabels and Print repeat for theirs. The constructor fixes the upper panes' places, from
 * which those of the lower panes are derived. The value panes hold their own pointers to the
 * series, so each update passes it on. Copy writes the same spectra to the clipboard as
 * tab-separated text.
 */
#include "views/spectral/SpecNWin.h"

#include "domain/Sample.h"
#include "domain/Serie.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/GString.h"
#include "views/base/DisplayValueType.h"
#include "views/base/ExportText.h"
#include "views/base/PaneGrey.h"
#include "views/base/TextPane.h"
#include "views/base/Wout.h"

namespace
{
constexpr int cgValues = 36;

void WriteAt(Wout& rxWriter, const Point& rxAt, const String& rxText)
{
    rxWriter.SetPos(rxAt);
    rxWriter.Write(rxText, WoutMode::AtXThenLeftMargin, 0);
}
} // namespace

SpecNWin::SpecNWin(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID, const String& rxTitle,
                   int axValueType, boost::shared_ptr<OpenWindow> rxRecord)
    : FramedPaneWindow(pxParent, pxApplication, axDisplayID, rxTitle, axValueType, std::move(rxRecord)),
      amTexts(String("SpecNWin")), amHoriz0(this), amVert0(this), amValues0(this, 0, GetSerie(), axValueType),
      amHoriz1(this), amVert1(this), amValues1(this, 1, GetSerie(), axValueType)
{
    SetText(TitleText());
    ChangeBackgroundBrush(Brush(cgPaneGrey));
    // The sizes must fit the font before the places are worked out, since the offset of the second
    // table and the extent of the plate both depend on them.
    SpecNWin::Resize();
    const long e = amMargin + amPlate.GetInset();
    amTitleWidth = int16_t(e + amTitleGap + GetTextWidth(amTexts[1] + String(" ")));
    // Moves the upper panes relative to the places their constructors chose. This may happen once
    // only, as a second pass would move them again.
    for (Window* plPane : {static_cast<Window*>(&amHoriz0), static_cast<Window*>(&amVert0),
                           static_cast<Window*>(&amValues0)})
        plPane->SetPosPixel(plPane->GetPosPixel() + Point(amTitleWidth, e));
    // Read after the move, so that the offset contains the final place. With the values pane at y
    // = 32, 134 high, and a text height of 16, the second table lies 182 lower.
    amSecondOffset = int16_t(amValues0.GetSizePixel().Height() + amValues0.GetPosPixel().Y() +
                             GetTextSize(String(" ")).Height());
    ArrangeTables();
    // The plate ends 10 beyond this corner in its own size, so the lower table must already have
    // been arranged.
    const Point alEnd = amValues1.GetPosPixel() + Point(amValues1.GetSizePixel().Width(), amValues1.GetSizePixel().Height());
    amPlate.SetPosSizePixel(Point(amMargin, amMargin), Size(alEnd.X() + 10, alEnd.Y() + 10));
    amPlate.Show();
    // The standard's table is shown in either case; whether the upper one appears is left to
    // ArrangeTables.
    for (Window* plPane : {static_cast<Window*>(&amHoriz1), static_cast<Window*>(&amVert1),
                           static_cast<Window*>(&amValues1)})
    {
        plPane->Show();
        plPane->ToTop();
    }
}

SpecNWin::~SpecNWin() = default;

String SpecNWin::TitleText() const
{
    const boost::shared_ptr<Serie> plSerie = GetSerie();
    return (plSerie ? plSerie->GetBezeichnung() : String()) + GetKindTitle();
}

bool SpecNWin::HasSamples() const { return GetSerie() && GetSerie()->HasFilteredSamples(); }

Size SpecNWin::GetMinSize() const
{
    const Size alPlate = amPlate.GetSizePixel();
    return Size(alPlate.Width() + 20, alPlate.Height() + 20);
}

// Fits the panes to the font and not to the window's size, and leaves their places alone. The
// lower panes copy the sizes of the upper ones, so both tables keep the same columns and rows.
void SpecNWin::Resize()
{
    const long h = GetTextSize(String(" ")).Height();
    const long cw = GetTextWidth(String("-8.8888_"));
    amHoriz0.SetSizePixel(Size(10 * cw + 12, amHoriz0.GetSizePixel().Height()));
    // Ten cells wide, and five rows high at 1.6 text heights each: a text height of 16 gives 128 +
    // 6 = 134.
    amValues0.SetSizePixel(Size(10 * cw + 12, long(5.0 * double(h) * 1.6 + 6.0)));
    amVert0.SetSizePixel(Size(amVert0.GetSizePixel().Width(), amValues0.GetSizePixel().Height()));
    amHoriz1.SetSizePixel(amHoriz0.GetSizePixel());
    amValues1.SetSizePixel(amValues0.GetSizePixel());
    amVert1.SetSizePixel(amVert0.GetSizePixel());
    for (Window* plWindow : {static_cast<Window*>(&amHoriz0), static_cast<Window*>(&amVert0),
                             static_cast<Window*>(&amValues0), static_cast<Window*>(&amHoriz1),
                             static_cast<Window*>(&amVert1), static_cast<Window*>(&amValues1),
                             static_cast<Window*>(&amPlate)})
        plWindow->Invalidate();
    MyMDIWindow::Resize();
}

// The lower places are always counted from the upper panes and never from their own old ones, so
// repeated calls give the same result.
void SpecNWin::ArrangeTables()
{
    const bool alSamples = HasSamples();
    const Point alDown(0, alSamples ? amSecondOffset : 0);
    amHoriz1.SetPosPixel(amHoriz0.GetPosPixel() + alDown);
    amVert1.SetPosPixel(amVert0.GetPosPixel() + alDown);
    amValues1.SetPosPixel(amValues0.GetPosPixel() + alDown);
    for (Window* plPane : {static_cast<Window*>(&amHoriz0), static_cast<Window*>(&amVert0),
                           static_cast<Window*>(&amValues0)})
    {
        if (alSamples)
        {
            plPane->Show();
            plPane->ToTop();
        }
        else
            plPane->Hide();
    }
}

void SpecNWin::DrawLabels(OutputDevice& rxDevice, const Point& rxOffset)
{
    Wout alWriter(&rxDevice);
    alWriter.SetWrap(false);
    const long e = amMargin + amPlate.GetInset(), c = amTitleWidth;
    const Point alTitle = rxOffset + Point(e + 3, e + 6), alUnit = rxOffset + Point(c + 13, e + 6);
    const Point alLower(0, amSecondOffset);
    // The titles follow the tables: the standard's title moves up when there are no samples, and
    // blanks go to the places that the second title and unit take otherwise.
    if (HasSamples())
    {
        WriteAt(alWriter, alTitle, amTexts[0]);
        WriteAt(alWriter, alUnit, String("nm"));
        WriteAt(alWriter, alTitle + alLower, amTexts[1]);
        WriteAt(alWriter, alUnit + alLower, String("nm"));
    }
    else
    {
        WriteAt(alWriter, alTitle, amTexts[1]);
        WriteAt(alWriter, alUnit, String("nm"));
        WriteAt(alWriter, alTitle + alLower, String("      "));
        WriteAt(alWriter, alUnit + alLower, String("    "));
    }
}

void SpecNWin::UpdateView()
{
    // The series may have gained or lost its filtered samples, so the layout is settled before
    // anything is repainted.
    ArrangeTables();
    Invalidate();
    amPlate.Invalidate();
    amValues0.SetSerie(GetSerie());
    amValues1.SetSerie(GetSerie());
    // The panes keep what they painted until they are invalidated themselves.
    amValues0.Invalidate();
    amValues1.Invalidate();
    SetText(TitleText());
}

void SpecNWin::UpdateTitle(const boost::shared_ptr<Serie>&)
{
    SetText(TitleText());
    // Passes the series on without invalidating the value panes.
    amValues0.SetSerie(GetSerie());
    amValues1.SetSerie(GetSerie());
    ArrangeTables();
}

void SpecNWin::CurrentSampleChanged(int) { UpdateView(); }

void SpecNWin::Print(OutputDevice& rxDevice, const Point& rxTopLeft, const Size& rxSize)
{
    PrintScaled(rxDevice, rxTopLeft, rxSize, [&](OutputDevice& rxPrinter, const Point& p) {
        const long m = amMargin;
        const long h = rxPrinter.GetTextSize(String(" ")).Height();
        // Widths are measured on the printer, whose font may differ from the screen's, so the
        // title column is worked out anew here.
        const long T = rxPrinter.GetTextWidth(amTexts[1] + String(" ")) + m;
        const long w8 = rxPrinter.GetTextWidth(String("888"));
        const long W = rxPrinter.GetOutputSize().Width();
        const long d = rxPrinter.GetTextWidth(String("."));
        const Size alHeads(W, h), alRows(w8 + 2, 5 * h + 6), alValues(W, 5 * h + 6);
        Wout alWriter(&rxPrinter);
        alWriter.SetWrap(false);
        long s = 0;
        if (HasSamples())
        {
            // The heights and the place of the column heads come from the screen panes, while the
            // text measures come from the printer.
            const long H0 = amHoriz0.GetSizePixel().Height(), Y0 = amHoriz0.GetPosPixel().Y();
            // Heads and values share this x. It follows from the row heads, which begin at T + 2m
            // and are w8 + 2 wide, plus one more margin.
            amHoriz0.PrintTo(rxPrinter, p + Point(3 * m + w8 + T + 2, m), alHeads);
            amVert0.PrintTo(rxPrinter, p + Point(T + 2 * m, H0 + m + Y0), alRows);
            amValues0.PrintTo(rxPrinter, p + Point(3 * m + w8 + T + 2, m + H0 + Y0), alValues);
            WriteAt(alWriter, p + Point(m, m), amTexts[0]);
            WriteAt(alWriter, p + Point(2 * m + T + d, m), String("nm"));
            // The standard's table starts eight text lines below the first one, 128 for a text
            // height of 16. Without samples s stays 0 and it moves to the top.
            s = 8 * h;
        }
        const long H1 = amHoriz1.GetSizePixel().Height();
        amHoriz1.PrintTo(rxPrinter, p + Point(3 * m + T + w8 + 2, m + s), alHeads);
        amVert1.PrintTo(rxPrinter, p + Point(T + 2 * m, H1 + s + 2 * m), alRows);
        amValues1.PrintTo(rxPrinter, p + Point(3 * m + T + w8 + 2, 2 * m + s + H1), alValues);
        WriteAt(alWriter, p + Point(m, m + s), amTexts[1]);
        WriteAt(alWriter, p + Point(2 * m + T + d, m + s), String("nm"));
    });
    // Invalidates the panes and the plate, so the screen is redrawn after printing.
    Resize();
}

void SpecNWin::AppendLine(String& rxText, const String& rxName, const ReflectanceSpectrum* pxSpectrum) const
{
    rxText += ExportField(rxName);
    // A tab goes before every value, so a full line has 37 fields. Without a spectrum the line
    // holds the name alone and still gets its line end.
    if (pxSpectrum)
        for (int i = 0; i < cgValues; ++i)
        {
            rxText += "\t";
            rxText += GString((*pxSpectrum)[i], 4);
        }
    rxText += "\r\n";
}

void SpecNWin::Copy(int axMode, int)
{
    const boost::shared_ptr<Serie> plSerie = GetSerie();
    // Any other mode leaves the clipboard as it is.
    if (!plSerie || axMode < 0 || axMode > 2)
        return;
    String alText;
    // Mode 0 copies the standard, mode 1 the current sample and mode 2 both, the standard first.
    if (axMode == 0 || axMode == 2)
        AppendLine(alText, plSerie->GetBezeichnung(), plSerie->IsSpectrum() ? &plSerie->GetSpectrum() : nullptr);
    if (axMode == 1 || axMode == 2)
    {
        boost::shared_ptr<Sample> plSample;
        // A sample that cannot be fetched leaves an empty line, so mode 2 yields two lines in
        // every case.
        if (plSerie->HasFilteredSamples() && plSerie->GetSample(plSample, plSerie->GetCurSamplePos()) == 0 && plSample)
            AppendLine(alText, plSample->GetBezeichnung(), plSample->IsSpectrum() ? &plSample->GetSpectrum() : nullptr);
        else
            alText += "\r\n";
    }
    // Cleared after the text is complete, so the old content stays until its replacement is ready.
    Clipboard::Clear();
    Clipboard::CopyString(alText);
}

// Sets the value type to reflectance and leaves layout, printing and copying to SpecNWin.
ReflectanceNumericalWindow::ReflectanceNumericalWindow(WorkWindow* pxParent, MDIApplication* pxApplication,
                                                       uint32_t axDisplayID, const String& rxTitle,
                                                       boost::shared_ptr<OpenWindow> rxRecord)
    : SpecNWin(pxParent, pxApplication, axDisplayID, rxTitle, VT_REFLECTANCE, std::move(rxRecord))
{
}

ReflectanceNumericalWindow::~ReflectanceNumericalWindow() = default;
