/*
 * Draws the Lab diagram window's numbers as aligned text, the differences in one pane and the
 * absolute values in the other. Both panes turn the Lab values of standard and current sample into
 * a rectangular and a polar vector, according to the value type. They write in passes: the labels
 * go down the left side, then the writer returns to the top for a column of numbers with the same
 * line pitch. Missing data ends a pass early and leaves the labels standing without numbers.
 */
#include "views/lab/LabValuePanes.h"

#include "domain/Sample.h"
#include "domain/Serie.h"
#include "platform/colour/LCHqvVector.h"
#include "platform/gui/Brush.h"
#include "platform/gui/Fraction.h"
#include "views/base/DisplayValueType.h"
#include "views/base/MyMDIWindow.h"
#include "views/base/PlotCoordinates.h"
#include "views/base/SampleVerdict.h"
#include "views/base/ToleranceLabels.h"
#include "views/base/Wout.h"
#include "views/plot/SampleValue.h"
#include "views/plot/ShiftedOrigin.h"
#include "views/base/PaneGrey.h"

#include <array>
#include <optional>

namespace
{

// Write modes of the text writer.
constexpr unsigned cgAtX = 0;
constexpr unsigned cgAtIndent = 1;
constexpr unsigned cgAtLeftMargin = 2;
constexpr unsigned cgCentredOnTab = 7;
constexpr unsigned cgOnDecimalTab = 9;

// Shared by the label pass and the number passes: a different step below the heading in one of
// them would put numbers beside the wrong labels.
const Fraction cgHeadingPitch(5, 4);
constexpr int cgRows = 5;
const Size cgPatchSize(80, 80);
constexpr long cgPatchY = 115;
constexpr long cgPatchStep = 100;

using Labels = std::array<const char*, cgRows>;
// The order in these four tables has to match the order in which the numbers are written: three
// rectangular values, then two polar ones.
const Labels cgDifferenceLabels = {"dL*", "da*", "db*", "dC*", "dH*"};
const Labels cgQvDifferenceLabels = {"dLqv", "dAqv", "dBqv", "dCqv", "dHqv"};
const Labels cgValueLabels = {"L*", "a*", "b*", "C*", "h "};
const Labels cgQvValueLabels = {"Lqv", "Aqv", "Bqv", "Cqv", "Hqv"};

// Equal strength counts as plain CIELAB here; it changes the sample that is compared, not the
// labels or the coordinates.
bool IsQv(int axValueType) { return axValueType == VT_LABQV; }

// Lab, or LABqv for the qv value type.
ColorVector Rectangular(const LABVector& rxLab, int axValueType)
{
    return IsQv(axValueType) ? ToQv(rxLab) : ColorVector(rxLab);
}

// LCh, or LCHqv for the qv value type.
ColorVector Polar(const LABVector& rxLab, int axValueType)
{
    return IsQv(axValueType) ? ColorVector(LCHqvVector(rxLab)) : ColorVector(LChVector(rxLab));
}

// The series' current sample, as measured; none without filtered samples
// or without a current sample.
boost::shared_ptr<Sample> CurrentSample(const Serie& rxSerie)
{
    boost::shared_ptr<Sample> plCurrent;
    if (!rxSerie.HasFilteredSamples() || rxSerie.GetCurSample(plCurrent) != 0)
        return {};
    return plCurrent;
}

// The current sample as the value type compares it: for equal strength
// brought to the standard's strength, none when either lacks a spectrum.
std::optional<TPtMesswert> ComparedSample(const Serie& rxSerie, int axValueType)
{
    const boost::shared_ptr<Sample> plCurrent = CurrentSample(rxSerie);
    if (!plCurrent)
        return std::nullopt;
    if (axValueType == VT_EQUAL_STRENGTH)
        return EqualStrengthSample(*plCurrent, rxSerie);
    return TPtMesswert(*plCurrent);
}

// Equal strength compares nothing with a standard without spectrum.
bool CanCompare(const Serie& rxSerie, int axValueType)
{
    return axValueType != VT_EQUAL_STRENGTH || rxSerie.IsSpectrum();
}

// From the top left to the device's right edge, with one tab width repeated.
void StartWriter(Wout& rxWriter, OutputDevice& rxDevice, const char* pxIndent, const char* pxTab)
{
    // Indent and tab come from the width of sample texts in the device's own font, so the columns
    // fit screen and printer alike.
    rxWriter.SetPos(Point(0, 0));
    rxWriter.SetLeftMargin(0);
    rxWriter.SetRightMargin(rxDevice.GetOutputSize().Width());
    rxWriter.SetIndent(rxDevice.GetTextWidth(String(pxIndent)));
    const int alTab = int(rxDevice.GetTextWidth(String(pxTab)));
    rxWriter.SetTabs(1, &alTab);
}

// Ends one row below the last label, where deltaWin puts the label of the colour difference.
void WriteLabelRows(Wout& rxWriter, const Labels& rxLabels)
{
    for (const char* pl : rxLabels)
    {
        rxWriter.Write(pl, cgAtLeftMargin, 0);
        rxWriter.Write("=", cgAtIndent, 0);
        rxWriter.NewLine();
    }
}

void WriteValues(Wout& rxWriter, const ColorVector& rxRectangular, const ColorVector& rxPolar, unsigned axTab)
{
    // The polar vector's first component is the lightness, which the rectangular one has already
    // supplied, so it is left out.
    for (double v : {rxRectangular[0], rxRectangular[1], rxRectangular[2], rxPolar[1], rxPolar[2]})
    {
        rxWriter.Write(ValueText(v, 2), cgOnDecimalTab, axTab);
        rxWriter.NewLine();
    }
}
} // namespace

LabValuePane::LabValuePane(MyMDIWindow* pxOwner, boost::shared_ptr<Serie> axSerie, int axValueType)
    : Window(pxOwner, 0), amTexts(String("AllgDisplayStr")), pmSerie(std::move(axSerie)), pmOwner(pxOwner),
      amValueType(axValueType)
{
    ChangeBackgroundBrush(Brush(cgPaneGrey));
}

LabValuePane::~LabValuePane() = default;

// Ignores the damaged rectangle and draws the whole pane.
void LabValuePane::Paint(const Rectangle&) { DrawOn(*this, GetOutputSizePixel()); }

void LabValuePane::PrintTo(OutputDevice& rxDevice, const Point& rxTopLeft, const Size& rxSize)
{
    // Has to be a named object so that it lives until DrawOn has returned; DrawOn itself starts at
    // (0, 0) and knows nothing of the offset.
    const ShiftedOrigin alShift(rxDevice, rxTopLeft);
    DrawOn(rxDevice, rxSize);
}

deltaWin::deltaWin(MyMDIWindow* pxOwner, boost::shared_ptr<Serie> axSerie, int axValueType)
    : LabValuePane(pxOwner, std::move(axSerie), axValueType)
{
    Show();
}

deltaWin::~deltaWin() = default;

void deltaWin::DrawOn(OutputDevice& rxDevice, const Size&)
{
    Wout alWriter(&rxDevice);
    StartWriter(alWriter, rxDevice, "dLqv ", "dLqv = -000");
    Font alWorking = rxDevice.GetFont();
    // ChangeFont hands back the font that was set before. Each way out of this method sets it
    // again, so that a printer or a later paint does not inherit the verdict's font.
    const Font alBase = rxDevice.ChangeFont(alWorking);

    alWriter.Write(amTexts[5], cgAtLeftMargin, 0);
    alWriter.NewLine(cgHeadingPitch);
    WriteLabelRows(alWriter, IsQv(amValueType) ? cgQvDifferenceLabels : cgDifferenceLabels);
    // Without samples the pane shows its heading and the five labels; the tolerance label and the
    // verdict are left out.
    if (!pmSerie || !pmSerie->HasFilteredSamples())
    {
        rxDevice.ChangeFont(alBase);
        return;
    }
    const Toleranz& rlTolerance = pmSerie->GetToleranz();
    alWriter.Write(GetToleranceLabel(TolerancePlace::DifferenceLabel, rlTolerance), cgAtLeftMargin, 0);
    const bool alRightAfter = GetToleranceFormula(rlTolerance.GetToleranceModus()) == ToleranceFormula::Ciede2000;
    alWriter.Write("=", alRightAfter ? cgAtX : cgAtIndent, 0);
    // If equal strength cannot be formed, the labels stay and the verdict is left out along with
    // the numbers.
    if (!CanCompare(*pmSerie, amValueType))
    {
        rxDevice.ChangeFont(alBase);
        return;
    }

    const VerdictText alVerdict = JudgeCurrentSampleText(*pmSerie, *pmOwner);
    // A sample that was not judged gets its word in the normal text colour.
    alWorking.ChangeColor(alVerdict.amJudged ? alVerdict.amColour : alBase.GetColor());
    alWorking.ChangeWeight(WEIGHT_BOLD);
    rxDevice.ChangeFont(alWorking);
    // Second pass: the verdict shares the heading's row, and the heading pitch after it leads to
    // the row of the first label.
    alWriter.SetPos(Point(0, 0));
    alWriter.Write(alVerdict.amWord, cgCentredOnTab, 0);
    alWorking.ChangeWeight(WEIGHT_NORMAL);
    alWorking.ChangeColor(alBase.GetColor());
    rxDevice.ChangeFont(alWorking);
    alWriter.NewLine(cgHeadingPitch);

    // Without a current sample there is nothing to compare: no values.
    const std::optional<TPtMesswert> alSample = ComparedSample(*pmSerie, amValueType);
    if (alSample)
    {
        const LABVector alLab = alSample->GetLab();
        const LABVector alStandardLab = pmSerie->GetLab();
        // Sample minus standard, so a sample of L* 52.10 against a standard of 50.00 gives dL*
        // 2.10. For qv both sides are converted first and then subtracted.
        const ColorVector d = Rectangular(alLab, amValueType) - Rectangular(alStandardLab, amValueType);
        const ColorVector dLCH = IsQv(amValueType) ? ColorVector(dLCHqvVector(alLab, alStandardLab))
                                                   : ColorVector(dLCHVector(alLab, alStandardLab));
        for (double v : {d[0], d[1], d[2], dLCH[1], dLCH[2]})
        {
            alWriter.Write(ValueText(v, 2), cgOnDecimalTab, 0);
            alWriter.NewLine();
        }
        // The sixth row, beside the tolerance label. It uses the sample as compared, so at equal
        // strength the colour difference is that of the adjusted sample.
        alWriter.Write(ValueText(DeltaEByTolerance(alSample->GetXYZ(), pmSerie->GetXYZ(), rlTolerance), 2),
                       cgOnDecimalTab, 0);
    }
    rxDevice.ChangeFont(alBase);
}

// The patches are children of the owner, not of this pane, and so do not move with it. The
// positions given here hold until the first Resize.
absWin::absWin(MyMDIWindow* pxOwner, boost::shared_ptr<Serie> axSerie, int axValueType)
    : LabValuePane(pxOwner, std::move(axSerie), axValueType),
      amSamplePatch(String(), pxOwner, Point(500, 110), cgPatchSize, 0, 0, 0, 1),
      amStandardPatch(String(), pxOwner, Point(440, 110), cgPatchSize, 0, 0, 0, 1)
{
    for (Farbmuster* plPatch : {&amSamplePatch, &amStandardPatch})
    {
        plPatch->SetAuditrixStatusVisible(true);
        plPatch->Refresh();
        plPatch->Show();
        // As siblings of the pane the patches could lie hidden behind it.
        plPatch->ToTop();
    }
    Show();
}

absWin::~absWin() = default;

void absWin::Resize()
{
    // Reads the pane's present position, so the pane has to be placed before this is called. A
    // pane at x 600 gets patches at 600 and 700; being 80 wide, they leave a gap of 20.
    const long x = GetPosPixel().X();
    amSamplePatch.SetPosPixel(Point(x, cgPatchY));
    amStandardPatch.SetPosPixel(Point(x + cgPatchStep, cgPatchY));
    Invalidate();
}

// Also hands the patches their colours and status, so repainting the pane is enough to bring them
// up to date. Standard and sample are separate passes from the top, on the second and the first
// tab.
void absWin::DrawOn(OutputDevice& rxDevice, const Size&)
{
    Wout alWriter(&rxDevice);
    StartWriter(alWriter, rxDevice, "Lqv ", "Lqv = -000");
    alWriter.NewLine(cgHeadingPitch);
    WriteLabelRows(alWriter, IsQv(amValueType) ? cgQvValueLabels : cgValueLabels);

    alWriter.SetPos(Point(0, 0));
    alWriter.Write(amTexts[4], cgCentredOnTab, 2);
    alWriter.NewLine(cgHeadingPitch);
    if (pmSerie)
    {
        amStandardPatch.SetAuditrixStatus(pmSerie->GetAuditrixStatus());
        amStandardPatch.ZeigeTPtMesswert(*pmSerie);
        const LABVector alLab = pmSerie->GetLab();
        WriteValues(alWriter, Rectangular(alLab, amValueType), Polar(alLab, amValueType), 2);
    }

    alWriter.SetPos(Point(0, 0));
    alWriter.Write(amTexts[5], cgCentredOnTab, 1);
    alWriter.NewLine(cgHeadingPitch);
    const boost::shared_ptr<Sample> plCurrent = pmSerie ? CurrentSample(*pmSerie) : nullptr;
    // The standard's column is already complete; the sample's stays empty under its heading.
    if (!plCurrent)
    {
        amSamplePatch.SetToInvalid(false);
        return;
    }
    // Equal strength without the standard's spectrum: the patch keeps what it showed.
    if (!CanCompare(*pmSerie, amValueType))
        return;
    // No value here means that the sample could not be adjusted: its numbers are left out, but the
    // patch is still set.
    if (const std::optional<TPtMesswert> alSample = ComparedSample(*pmSerie, amValueType))
    {
        const LABVector alLab = alSample->GetLab();
        WriteValues(alWriter, Rectangular(alLab, amValueType), Polar(alLab, amValueType), 1);
    }
    amSamplePatch.SetAuditrixStatus(plCurrent->GetAuditrixStatus());
    // The patch shows the sample as measured, even where the numbers beside it are those of the
    // adjusted one.
    amSamplePatch.ZeigeTPtMesswert(*plCurrent);
}
