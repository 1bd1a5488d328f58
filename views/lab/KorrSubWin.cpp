// The correction advice pane: heading and verdict, then two framed lines of
// chroma, lightness and hue words.

#include "views/lab/CorrectionWindow.h"

#include "domain/Sample.h"
#include "domain/Serie.h"
#include "platform/colour/LABVector.h"
#include "platform/util/TextSegment.h"
#include "views/base/CorrectionAdvice.h"
#include "views/base/SampleVerdict.h"
#include "views/base/ShadedPanel.h"
#include "views/base/TextPane.h"
#include "views/base/Wout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
constexpr unsigned cgAtX = 3;
constexpr unsigned cgAtTab = 6;
constexpr unsigned cgAtLeftMargin = 2;
const Color cgFrameGrey(0xB9B9, 0xB9B9, 0xB9B9);

// Measured in the device's present font, so the result holds for that device and font alone; an
// empty list gives 0.
long WidestOf(const OutputDevice& rxDevice, const TextSegment& rxTexts, std::initializer_list<int> axIndices)
{
    long alWidest = 0;
    for (int i : axIndices)
        alWidest = std::max(alWidest, rxDevice.GetTextWidth(rxTexts[i]));
    return alWidest;
}

// Writes one advice line into its three columns. A negative index means there is nothing to say on
// that point, and the column stays empty while the others keep their places.
void WriteLine(Wout& rxWriter, const TextSegment& rxTexts, const TextSegment& rxFamilies, const CorrectionLine& rxLine,
               int axHueText)
{
    if (rxLine.amChromaText >= 0)
        rxWriter.Write(rxTexts[rxLine.amChromaText], cgAtTab, 1);
    if (rxLine.amLightnessText >= 0)
        rxWriter.Write(rxTexts[rxLine.amLightnessText], cgAtTab, 2);
    if (rxLine.amHueFamily >= 0)
    {
        // The word before the family may be empty ("take away: ... orange").
        const String alWord = rxTexts[axHueText];
        const String alFamily = rxFamilies[rxLine.amHueFamily];
        rxWriter.Write(alWord.IsEmpty() ? alFamily : alWord + String(" ") + alFamily, cgAtTab, 3);
    }
}
} // namespace

KorrSubWin::KorrSubWin(CorrectionWindow* pxOwner) : TextPane(pxOwner), pmOwner(pxOwner)
{
    // The verdict words are read once per pane; the advice texts are loaded anew at every draw.
    const TextSegment alVerdicts(String("AllgDisplayStr"));
    amPassWord = alVerdicts[1];
    amFailWord = alVerdicts[2];
    amMarginalWord = alVerdicts[3];
}

KorrSubWin::~KorrSubWin() = default;

void KorrSubWin::DrawOn(OutputDevice& rxDevice, const Point& rxOrigin)
{
    const boost::shared_ptr<Serie> plSerie = pmOwner->GetSerie();
    if (!plSerie || !plSerie->HasFilteredSamples())
        return;
    const bool alOnScreen = IsScreen(rxDevice);
    const TextSegment alTexts(String("KorrWinText"));
    const TextSegment alFamilies(String("FarbTexte"));
    const long ox = rxOrigin.X();
    const long oy = rxOrigin.Y();
    const long H = rxDevice.GetTextHeight();
    const Fraction alThreeHalves(3, 2);
    const Fraction alHalf(1, 2);

    Wout alWriter(&rxDevice);
    alWriter.SetWrap(false);
    alWriter.SetPos(Point(ox + 8, oy + 10));
    alWriter.SetLeftMargin(ox + 8);
    alWriter.Write(alTexts[14], cgAtLeftMargin, 0);

    // The dashes in black remain when there is no verdict.
    String alVerdict("----");
    Color alColour(COL_BLACK);
    switch (JudgeCurrentSample(*plSerie))
    {
    case SampleVerdict::Pass: alVerdict = amPassWord, alColour = pmOwner->GetPassTextColor(); break;
    case SampleVerdict::Marginal: alVerdict = amMarginalWord, alColour = pmOwner->GetMarginalTextColor(); break;
    case SampleVerdict::Fail: alVerdict = amFailWord, alColour = pmOwner->GetFailTextColor(); break;
    case SampleVerdict::None: break;
    }
    Font alFont = rxDevice.GetFont();
    alFont.ChangeColor(alColour);
    alFont.ChangeWeight(WEIGHT_BOLD);
    // Colour and bold are for the verdict word. The old font has to be back before the column
    // widths are measured below, or they would be those of bold text.
    const Font alOldFont = rxDevice.ChangeFont(alFont);
    alWriter.Write(alVerdict, cgAtX, 0);
    rxDevice.ChangeFont(alOldFont);

    alWriter.NewLine(alThreeHalves);
    alWriter.Write(alTexts[0], cgAtLeftMargin, 0);
    alWriter.NewLine(alThreeHalves);

    boost::shared_ptr<Sample> plSample;
    // Heading and verdict are already written at this point; without a current sample the pane
    // ends after them.
    if (plSerie->GetSample(plSample, plSerie->GetCurSamplePos()) != 0 || !plSample)
        return;
    const CorrectionAdvice alAdvice = ComputeCorrectionAdvice(plSample->GetLab(), plSerie->GetLab());
    if (!alAdvice.amNeeded)
    {
        alWriter.Write(alTexts[13], cgAtLeftMargin, 0);
        return;
    }
    alWriter.Write(alTexts[1], cgAtLeftMargin, 0);

    // The second and third entries are column widths with 5 units of space, not positions: texts
    // at most 60 and 50 wide give 65 and 55. The frame width below therefore adds them up.
    const std::array<int, 3> alTabs = {int(ox + 8), int(5 + WidestOf(rxDevice, alTexts, {4, 5, 6, 7})),
                                       int(5 + WidestOf(rxDevice, alTexts, {8, 9, 10, 11}))};
    alWriter.SetTabs(3, alTabs.data());
    // Both frames share one width, so the wider of the two lines' hue words counts. With families
    // 70, a blank 4, columns 55 and 65 and a word of 40, the frame is 70 + 4 + 55 + 65 + 40 + 20 =
    // 254 wide.
    const long alFrameWidth = WidestOf(rxDevice, alFamilies, {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12}) +
                              rxDevice.GetTextWidth(String(" ")) + alTabs[2] + alTabs[1] +
                              WidestOf(rxDevice, alTexts, {12, 15}) + 20;
    // One text line with 3 units above and below: a text height of 15 gives 21, and the advice
    // starts 3 below the frame's top.
    const Size alFrameSize(alFrameWidth, H + 6);

    alWriter.NewLine(alHalf);
    const Rectangle alFirst(Point(ox + 5, alWriter.GetPos().Y() + H), alFrameSize);
    if (alOnScreen)
        DrawShadedPanel(&rxDevice, alFirst, cgFrameGrey, true, true);
    // Continues below the first frame whether or not it was drawn, so that screen and print keep
    // the same line spacing.
    alWriter.SetPos(Point(ox + 8, alFirst.Bottom() + long(1.5 * double(H))));
    alWriter.Write(alTexts[2], cgAtLeftMargin, 0);
    alWriter.NewLine(alThreeHalves);
    alWriter.Write(alTexts[3], cgAtLeftMargin, 0);
    alWriter.NewLine(alHalf);
    const Rectangle alSecond(Point(ox + 5, alWriter.GetPos().Y() + H), alFrameSize);
    if (alOnScreen)
        DrawShadedPanel(&rxDevice, alSecond, cgFrameGrey, true, true);

    // The origin's x is already part of the first tab, so neither the margin nor the start
    // position adds it again. The advice comes after both panels because a panel painted later
    // would cover it.
    alWriter.SetLeftMargin(alOnScreen ? 5 : 0);
    alWriter.SetPos(Point(0, alFirst.Top() + 3));
    WriteLine(alWriter, alTexts, alFamilies, alAdvice.amFirst, 15);
    alWriter.SetPos(Point(0, alSecond.Top() + 3));
    WriteLine(alWriter, alTexts, alFamilies, alAdvice.amSecond, 12);
}
