/*
 * Writes dye strength and K/S of the standard and of the current sample in two columns, with the
 * sample's verdict on the top line. DrawValues serves both screen and printer. It works in stages
 * and returns as soon as data is missing: labels first, then the standard, then the sample. The
 * last stage also updates the colour patch.
 */
#include "views/strength/NumericalKSWindow.h"

#include "domain/Sample.h"
#include "domain/Serie.h"
#include "views/base/MyMDIWindow.h"
#include "views/base/PaneGrey.h"
#include "views/base/SampleVerdict.h"
#include "views/base/SpectralValues.h"
#include "views/base/Wout.h"
#include "views/plot/ShiftedOrigin.h"

#include <array>

namespace
{
// Used for the first two line feeds; labels and columns must both use it, or their rows would
// drift apart.
const Fraction cgWideLine(5, 4);
} // namespace

// The patch is created on the parent window, not inside this pane, and is raised so that the pane
// does not hide it.
NumericalKSWindow::NumericalKSWindow(MyMDIWindow* pxParent, boost::shared_ptr<Serie> axSerie)
    : Window(pxParent, 0), amTexts(String("NumKSWin")), amDisplayTexts(String("AllgDisplayStr")),
      amPatch(String(), pxParent, Point(40, 120), Size(80, 80), 0, 0, 0, 1), pmSerie(std::move(axSerie)),
      pmParent(pxParent)
{
    amPatch.SetAuditrixStatusVisible(true);
    amPatch.ToTop();
    ChangeBackgroundBrush(Brush(cgPaneGrey));
    Show();
}

NumericalKSWindow::~NumericalKSWindow() = default;

void NumericalKSWindow::Paint(const Rectangle&) { DrawValues(*this, GetOutputSizePixel()); }

void NumericalKSWindow::PrintAt(OutputDevice& rxPrinter, const Point& rxOffset, const Size& rxSize)
{
    // DrawValues starts at point (0, 0), so the shift must hold until it returns.
    const ShiftedOrigin alShift(rxPrinter, rxOffset);
    DrawValues(rxPrinter, rxSize);
}

void NumericalKSWindow::DrawValues(OutputDevice& rxDevice, const Size&)
{
    Wout alWriter(&rxDevice);
    alWriter.SetPos(Point(0, 0));
    alWriter.SetLeftMargin(0);
    alWriter.SetRightMargin(rxDevice.GetOutputSizePixel().Width());
    // The pieces join to "K/S[%] = 200.0 %    200.", each width being the step to the next stop.
    // Stops 3 and 4 thus fall on the decimal points of the two columns.
    const std::array<int, 4> alTabs = {int(rxDevice.GetTextWidth(String("K/S[%] "))),
                                       int(rxDevice.GetTextWidth(String("= "))),
                                       int(rxDevice.GetTextWidth(String("200."))),
                                       int(rxDevice.GetTextWidth(String("0 %    200.")))};
    alWriter.SetTabs(int(alTabs.size()), alTabs.data());
    Font alWorking = rxDevice.GetFont();
    const Font alRemembered = alWorking;

    alWriter.Write(amDisplayTexts[5], WoutMode::AtLeftMargin, 0);
    alWriter.NewLine(cgWideLine);
    alWriter.Write(amDisplayTexts[4], WoutMode::CentredOnTab, 3);
    alWriter.Write(amDisplayTexts[5], WoutMode::CentredOnTab, 4);
    alWriter.NewLine(cgWideLine);
    for (const char* plLabel : {"DS", "K/S", "nm"})
    {
        alWriter.Write(plLabel, WoutMode::AtLeftMargin, 0);
        alWriter.Write("=", WoutMode::AtTab, 1);
        alWriter.NewLine();
    }
    // Returning here or at the sample check below needs no font restored, since the font changes
    // only after both.
    if (!pmSerie || !pmSerie->IsSpectrum())
        return;

    const DyeStrengthValues alValues(*pmSerie);
    const bool alWavelength = alValues.GetMethod() == KSMethodeType(0);
    // Starts again from the top for each column and repeats the two wide line feeds, which brings
    // it to the "DS" row.
    auto alColumn = [&](unsigned axTab, double axRatio, double axKS) {
        alWriter.SetPos(Point(0, 0));
        alWriter.NewLine(cgWideLine);
        alWriter.NewLine(cgWideLine);
        alWriter.Write(SpectralValues::StrengthText(axRatio), WoutMode::OnDecimalTab, axTab);
        alWriter.NewLine();
        alWriter.Write(SpectralValues::Text(axKS, 2), WoutMode::OnDecimalTab, axTab);
        alWriter.NewLine();
        if (alWavelength)
            alWriter.Write(String(long(alValues.KSWavelength())) + String(" nm"), WoutMode::CentredOnTab, axTab);
    };
    // The standard is its own reference, hence the ratio 1.
    alColumn(3, 1.0, alValues.StandardKS());
    // The column has left the writer on the third row, so this text takes the place of the
    // wavelength.
    if (!alWavelength)
        alWriter.Write(amTexts[0], WoutMode::AtTab, 2);

    boost::shared_ptr<Sample> plSample;
    if (pmSerie->GetCurSample(plSample) != 0 || !plSample)
        return;
    // Failure is the default, so a verdict other than pass or marginal is shown as a failure.
    String alVerdict = amDisplayTexts[2];
    Color alColour = pmParent->GetFailTextColor();
    switch (JudgeCurrentSample(*pmSerie))
    {
    case SampleVerdict::Pass: alVerdict = amDisplayTexts[1], alColour = pmParent->GetPassTextColor(); break;
    case SampleVerdict::Marginal: alVerdict = amDisplayTexts[3], alColour = pmParent->GetMarginalTextColor(); break;
    default: break;
    }
    alWriter.SetPos(Point(0, 0));
    alWorking.ChangeColor(alColour);
    alWorking.ChangeWeight(WEIGHT_BOLD);
    rxDevice.ChangeFont(alWorking);
    alWriter.Write(alVerdict, WoutMode::CentredOnTab, 3);
    // Back to normal before the column is written; only the verdict is bold and coloured.
    alWorking.ChangeColor(alRemembered.GetColor());
    alWorking.ChangeWeight(WEIGHT_NORMAL);
    rxDevice.ChangeFont(alWorking);

    // The calculator reports the wavelength of its last dye strength.
    const float alRatio = alValues.DS(*plSample);
    // alColumn reads the wavelength itself, so the sample's DS call has to come before it.
    alColumn(4, alRatio, alValues.SampleKS(*plSample));

    // Runs when printing too, so a printout also refreshes the patch on the screen.
    amPatch.SetAuditrixStatus(plSample->GetAuditrixStatus());
    amPatch.ZeigeTPtMesswert(*plSample);
    amPatch.Show();
    // The device belongs to the caller and gets back the font it came with.
    rxDevice.ChangeFont(alRemembered);
}
