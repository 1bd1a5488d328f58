/*
 * Draws a small pane with the label, an equals sign and the current sample's value for one value
 * type, optionally with the verdict above it. Paint and PrintAt both end in DrawOn, so screen and
 * print share one layout; PrintAt only shifts the origin. For density DrawOn also writes the
 * standard's density, the filter and the substrate setting. DrawVerdict works on DrawOn's writer
 * and working font and leaves its colour in that font, which DrawOn resets before it writes the
 * value.
 */
#include "views/trend/SingleTrendNumericalWindow.h"

#include "domain/Sample.h"
#include "domain/Serie.h"
#include "platform/gui/GString.h"
#include "views/base/DisplayValueType.h"
#include "views/base/MyMDIWindow.h"
#include "views/base/PlotCoordinates.h"
#include "views/base/SampleVerdict.h"
#include "views/base/SpectralValues.h"
#include "views/base/ToleranceLabels.h"
#include "views/base/Wout.h"
#include "views/plot/SampleValue.h"
#include "views/plot/ShiftedOrigin.h"
#include "views/base/PaneGrey.h"

#include <cmath>
#include <memory>

namespace
{

// Write modes of the text writer.
constexpr unsigned cgAtX = 0;
constexpr unsigned cgAtIndent = 1;
constexpr unsigned cgAtLeftMargin = 2;
constexpr unsigned cgContinuingAtMargin = 3;
constexpr unsigned cgCentredOnTab = 7;
constexpr unsigned cgOnDecimalTab = 9;

// The lines of the density pane.
constexpr int cgDensityVerdictLine = 3;
constexpr int cgDensityValueLine = 4;

// Types without a label of their own get an empty string. DrawOn replaces the density label once
// it knows the filter.
String ValueLabel(int axValueType, const Serie* pxSerie)
{
    switch (axValueType)
    {
    case VT_DL: return String("dL*");
    case VT_DA: return String("da*");
    case VT_DB: return String("db*");
    case VT_DC: return String("dC*");
    case VT_DH: return String("dH*");
    // Falls back to a default tolerance, as the pane can exist without a series.
    case VT_DE: return GetToleranceLabel(TolerancePlace::PanelLabel, pxSerie ? pxSerie->GetToleranz() : Toleranz());
    case VT_DLQV: case VT_DLQV_POLAR: return String("dLqv");
    case VT_DAQV: return String("dAqv");
    case VT_DBQV: return String("dBqv");
    case VT_DCQV: return String("dCqv");
    case VT_DHQV: return String("dHqv");
    case VT_EQUAL_STRENGTH: return String("dE*");
    default: return String();
    }
}

// "b" … "y" for filters 0 to 3, "[λ]" for the maximum density.
String FilterName(const DensityValues& rxDensity)
{
    // The wavelength is cut to whole numbers: 540.6 is shown as [540].
    if (rxDensity.GetFilter() == 4)
        return String("[") + String(long(rxDensity.GetWavelength())) + String("]");
    return String(DensityValues::FilterLetter(rxDensity.GetFilter()));
}
} // namespace

SingleTrendNumericalWindow::SingleTrendNumericalWindow(MyMDIWindow* pxOwner, boost::shared_ptr<Serie> axSerie,
                                                       int axValueType, bool axStatusLine)
    : Window(pxOwner, 0), amTexts(String("AllgDisplayStr")), pmSerie(std::move(axSerie)), pmOwner(pxOwner),
      amValueType(axValueType), amStatusLine(axStatusLine)
{
    ChangeBackgroundBrush(Brush(cgPaneGrey));
    Show();
}

SingleTrendNumericalWindow::~SingleTrendNumericalWindow() = default;

void SingleTrendNumericalWindow::Paint(const Rectangle&)
{
    // Leaves the pane blank without a series, and for density also without a standard spectrum.
    // PrintAt has no such test, so DrawOn has to cope with both cases itself.
    if (pmSerie && (amValueType != VT_DENSITY || pmSerie->IsSpectrum()))
        DrawOn(*this, GetOutputSizePixel());
}

void SingleTrendNumericalWindow::PrintAt(OutputDevice& rxDevice, const Point& rxOffset, const Size& rxSize)
{
    // Must stay a named object: it carries the offset while DrawOn draws from (0, 0), and a
    // temporary would be gone before that.
    const ShiftedOrigin alShift(rxDevice, rxOffset);
    DrawOn(rxDevice, rxSize);
}

void SingleTrendNumericalWindow::DrawOn(OutputDevice& rxDevice, const Size&)
{
    // Also false for a density pane without a series, so the density branches below may use
    // pmSerie.
    const bool alDensity = amValueType == VT_DENSITY && pmSerie;
    const long alLine = rxDevice.GetTextSize(String(" ")).Height();
    auto alLineY = [alLine](int axLine) { return long(axLine) * alLine; };

    Wout alWriter(&rxDevice);
    alWriter.SetPos(Point(0, 0));
    alWriter.SetLeftMargin(0);
    alWriter.SetRightMargin(rxDevice.GetOutputSize().Width());
    // Indent and tab are measured from the longest expected texts, so equals signs and decimal
    // points line up in the device's font. Density needs more room for the bracketed wavelength.
    const long alIndent = rxDevice.GetTextWidth(String(alDensity ? "dD[000] " : "dLqv "));
    const int alTab = int(rxDevice.GetTextWidth(String(alDensity ? "dD[000] = -000" : "dLqv = -000")));
    alWriter.SetIndent(alIndent);

    // The density's filter and labels, read once.
    std::unique_ptr<DensityValues> plDensity;
    String alLabel = ValueLabel(amValueType, pmSerie.get());
    if (alDensity)
    {
        alWriter.Write(amTexts[4], cgAtLeftMargin, 0);
        alWriter.NewLine();
        if (pmSerie->IsSpectrum())
        {
            // Stays null without a spectrum; the value part below tests it before it writes any
            // density.
            plDensity = std::make_unique<DensityValues>(*pmSerie, pmSerie->GetDensityFilter());
            alLabel = String("dD") + FilterName(*plDensity);
            alWriter.Write(String("D") + FilterName(*plDensity), cgAtLeftMargin, 0);
            alWriter.Write("=", cgAtIndent, 0);
            alWriter.NewLine();
            alWriter.NewLine();
        }
    }
    alWriter.SetTabs(1, &alTab);

    Font alWorking = rxDevice.GetFont();
    // Selects the font already in use, just to get hold of the one to restore at the end.
    const Font alRemembered = rxDevice.ChangeFont(alWorking);
    if (amStatusLine)
    {
        alWriter.Write(amTexts[5], cgAtLeftMargin, 0);
        alWriter.NewLine();
    }
    alWriter.Write(alLabel, cgAtLeftMargin, 0);
    // In tolerance mode 10 the equals sign is written where the label ends instead of at the
    // indent.
    const bool alEqualsAtX = amValueType == VT_DE && pmSerie && pmSerie->GetToleranz().GetToleranceModus() == 10;
    alWriter.Write("=", alEqualsAtX ? cgAtX : cgAtIndent, 0);

    if (amStatusLine && pmSerie && pmSerie->HasFilteredSamples())
    {
        DrawVerdict(rxDevice, alWriter, alWorking, alRemembered);
        if (alDensity)
        {
            alWriter.NewLine();
            alWriter.NewLine();
            alWriter.NewLine();
            alWriter.Write(TextSegment(String("ProgrammEinstellungen"))[15], cgContinuingAtMargin, 0);
            alWriter.NewLine();
            alWriter.Write(SpectralValues::DensitySubstrate() == 1 ? TextSegment(String("AuftragAendernWin"))[27]
                                                                  : TextSegment(String("DSWinText"))[9],
                           cgContinuingAtMargin, 0);
        }
        alWriter.SetPos(Point(0, alLineY(alDensity ? cgDensityValueLine : 1)));
        // The working font still has the verdict's colour; without this the value would be drawn
        // in it.
        alWorking.ChangeColor(alRemembered.GetColor());
        rxDevice.ChangeFont(alWorking);
    }

    boost::shared_ptr<Sample> plCurrent;
    if (pmSerie && pmSerie->HasFilteredSamples() && pmSerie->GetCurSample(plCurrent) == 0 && plCurrent)
    {
        if (alDensity)
        {
            if (plDensity)
            {
                alWriter.SetPos(Point(0, alLineY(1)));
                alWriter.Write(ValueText(plDensity->StandardDensity(), 2), cgOnDecimalTab, 0);
                alWriter.SetPos(Point(0, alLineY(cgDensityValueLine)));
                const double alDifference = float(plDensity->Difference(*plCurrent));
                // A result that is not finite leaves the place after the equals sign empty.
                if (std::isfinite(alDifference))
                    alWriter.Write(ValueText(alDifference, 2), cgOnDecimalTab, 0);
            }
        }
        else
        {
            const SampleValue alValue(*pmSerie, amValueType);
            const double v = alValue.Of(*plCurrent);
            if (std::isfinite(v))
                alWriter.Write(ValueText(v, 2), cgOnDecimalTab, 0);
        }
    }
    rxDevice.ChangeFont(alRemembered);
}

void SingleTrendNumericalWindow::DrawVerdict(OutputDevice& rxDevice, Wout& rxWriter, Font& rxWorking,
                                             const Font& rxRemembered)
{
    // Dereferences series and owner unchecked. DrawOn calls this only with a series that has
    // filtered samples; the owner must outlive the pane.
    const VerdictText alVerdict = JudgeCurrentSampleText(*pmSerie, *pmOwner);
    // Without a judgment the word appears in the normal font and colour.
    if (alVerdict.amJudged)
    {
        rxWorking.ChangeColor(alVerdict.amColour);
        rxWorking.ChangeWeight(WEIGHT_BOLD);
        rxDevice.ChangeFont(rxWorking);
    }
    const long alLine = rxDevice.GetTextSize(String(" ")).Height();
    // The same line as the status label, with the word centred on the tab that DrawOn has set.
    rxWriter.SetPos(Point(0, alLine * (amValueType == VT_DENSITY ? cgDensityVerdictLine : 0)));
    rxWriter.Write(alVerdict.amWord, cgCentredOnTab, 0);
    // Only the weight is reset in the working font; the colour is left to the caller. The device
    // itself gets its remembered font back.
    rxWorking.ChangeWeight(WEIGHT_NORMAL);
    rxDevice.ChangeFont(rxWorking);
    rxDevice.ChangeFont(rxRemembered);
}
