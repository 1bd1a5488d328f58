// The statistics pane: labels down the left, four boxes of values beside
// them, each box under its heading line.

#include "views/stats/StatisticalWindow.h"

#include "domain/AppServices.h"
#include "domain/Serie.h"
#include "platform/util/TextSegment.h"
#include "views/base/PlotCoordinates.h"
#include "views/base/SerieStatistics.h"
#include "views/base/ShadedPanel.h"
#include "views/base/TextPane.h"
#include "views/base/ToleranceLabels.h"
#include "views/base/Wout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
constexpr long cgMargin = 5;
constexpr unsigned cgRightAtTab = 8;
constexpr unsigned cgAtTab = 6;
constexpr unsigned cgDecimalAtTab = 9;
constexpr unsigned cgAtLeftMargin = 2;
const Color cgBandGrey(0xB9B9, 0xB9B9, 0xB9B9);

// Geometry worked out once by DrawStatistics and handed to WriteValues, so that labels and values
// use the same rows. The boxes are rectangles for positioning and are not drawn themselves.
struct Layout
{
    bool amOnScreen;
    double amPitchFactor;
    long amPitch;
    long amBandHeight;
    long amBandOffset;
    bool amCheckFactorRow;
    std::array<Rectangle, 4> amBoxes;
};

// Two decimals; "-" for a value that is not finite.
String Number(float axValue) { return ValueText(axValue, 2); }

// Each width is the step from the previous stop, the first one counting from the left margin. The
// array is the caller's and has room for four steps.
void SetTabs(Wout& rxWriter, std::array<int, 4>& rxWidths, std::initializer_list<long> axWidths)
{
    int i = 0;
    for (long alWidth : axWidths)
        rxWidths[size_t(i++)] = int(alWidth);
    rxWriter.SetTabs(i, rxWidths.data());
}

// Fills decimal tabs 1 to 3 and leaves tab 4 free for a colour difference. The writer stays on the
// same row.
void WriteTriple(Wout& rxWriter, const SerieStatistics::Lab& rxValues, const char* pxPrefix = "")
{
    for (unsigned j = 0; j < 3; ++j)
        rxWriter.Write(String(pxPrefix) + Number(rxValues[j]), cgDecimalAtTab, j + 1);
}

// Expects a left margin of 0, since the first tab step is a box coordinate. Rows start 3 below a
// box's top and advance by the same pitch as the labels, which keeps the two aligned.
void WriteValues(OutputDevice& rxDevice, Serie& rxSerie, Wout& rxWriter, std::array<int, 4>& rxTabs,
                 const Layout& rxLayout)
{
    const Fraction alPitch(rxLayout.amPitchFactor);
    const SerieStatistics alStats = ComputeSerieStatistics(rxSerie);
    const Rectangle& rlCounts = rxLayout.amBoxes[0];
    rxWriter.SetPos(Point(0, rlCounts.Top() + 3));
    // Two right-aligned columns, ending one underscore short of the box's centre and of its right
    // edge. With a box from 100 to 300 and an underscore 8 wide, the stops are at 192 and 292.
    SetTabs(rxWriter, rxTabs,
            {rlCounts.Center().X() - rxDevice.GetTextWidth(String("_")), rlCounts.Right() - rlCounts.Center().X()});
    auto alRow = [&](unsigned axCount, unsigned axPercent) {
        rxWriter.Write(axCount, cgRightAtTab, 1);
        rxWriter.Write(axPercent, cgRightAtTab, 2);
        rxWriter.NewLine(alPitch);
    };
    // The total counts as 100 percent even when the count is 0. The rows must follow the order of
    // the first label list in DrawStatistics.
    alRow(alStats.amCount, 100u);
    alRow(alStats.amInner, alStats.amInnerPercent);
    if (rxLayout.amCheckFactorRow)
        alRow(alStats.amBand, alStats.amBandPercent);
    alRow(alStats.amOuter, alStats.amOuterPercent);
    // The counts remain visible for a series without colour samples; the other boxes then show
    // only labels and headings.
    if (alStats.amCount == 0 || alStats.amColourSamples == 0)
        return;

    const Rectangle& rlSpread = rxLayout.amBoxes[1];
    const long alValueWidth = rxDevice.GetTextWidth(String(".88_-888"));
    // The stops mark decimal points: each step spans the decimals of one value and the sign and
    // integer digits of the next. They serve the two lower boxes as well, because the boxes share
    // their left edge.
    SetTabs(rxWriter, rxTabs,
            {rlSpread.Left() + rxDevice.GetTextWidth(String("_-888")), alValueWidth, alValueWidth, alValueWidth});
    rxWriter.SetPos(Point(0, rlSpread.Top() + 3));
    // Without a spread the row stays blank, but the line feed after it still runs, so the largest
    // difference lands beside its own label.
    if (alStats.amHasSpread)
    {
        WriteTriple(rxWriter, alStats.amSpread);
        rxWriter.Write(Number(alStats.amDeltaESpread), cgDecimalAtTab, 4);
    }
    rxWriter.NewLine(alPitch);
    rxWriter.Write(Number(alStats.amMaxDeltaE), cgDecimalAtTab, 4);

    rxWriter.SetPos(Point(0, rxLayout.amBoxes[2].Top() + 3));
    WriteTriple(rxWriter, alStats.amMean);
    rxWriter.NewLine(alPitch);
    WriteTriple(rxWriter, alStats.amReference);

    rxWriter.SetPos(Point(0, rxLayout.amBoxes[3].Top() + 3));
    WriteTriple(rxWriter, alStats.amMeanDifference);
    rxWriter.NewLine(alPitch);
    WriteTriple(rxWriter, alStats.amLargestPositive, "+");
    rxWriter.NewLine(alPitch);
    WriteTriple(rxWriter, alStats.amLargestNegative);
}
} // namespace

// The owner is kept as a plain pointer; it holds this pane as a member and is asked for its series
// at each draw.
StatisticalSubWindow::StatisticalSubWindow(StatisticalWindow* pxOwner) : TextPane(pxOwner), pmOwner(pxOwner) {}

StatisticalSubWindow::~StatisticalSubWindow() = default;

// Works from back to front: layout, then bands with labels, then headings, then values. Labels and
// headings appear without a series too.
void StatisticalSubWindow::DrawStatistics(OutputDevice& rxDevice, const Point& rxOrigin)
{
    const TextSegment alTexts(String("StatWin"));
    Layout alLayout;
    alLayout.amOnScreen = IsScreen(rxDevice);
    alLayout.amPitchFactor = alLayout.amOnScreen ? 1.6 : 1.0;
    const double alBandFactor = alLayout.amOnScreen ? 1.3 : 1.0;
    const long alHeight = rxDevice.GetTextHeight();
    alLayout.amBandHeight = long(double(alHeight) * alBandFactor);
    // Centres the text in its band, one unit lower the band's start is raised. A text height of 20
    // on the screen gives a band of 26, an offset of 4 and a pitch of 32; on paper the pitch is
    // 20.
    alLayout.amBandOffset = long(double(alLayout.amBandHeight - alHeight) * 0.5 + 1.0);
    alLayout.amPitch = long(double(alHeight) * alLayout.amPitchFactor);
    alLayout.amCheckFactorRow = AppServices::Get().CurrentCheckFactor() != 1.0;

    const long alBoxWidth = rxDevice.GetTextWidth(String("__-888.88_-888.88_-888.88_-888.88__"));
    long alLabelWidth = 0;
    // Text 10 is a column heading and does not widen the label column; text 11 counts only when
    // its row is shown.
    for (int i = 0; i <= 11; ++i)
        if (i < 10 || (i == 11 && alLayout.amCheckFactorRow))
            alLabelWidth = std::max(alLabelWidth, rxDevice.GetTextWidth(alTexts[i]));
    const long alLeft = rxOrigin.X() + alLabelWidth + 2 * cgMargin;
    const std::array<long, 4> alRows = {alLayout.amCheckFactorRow ? 4 : 3, 2, 2, 3};
    long alTop = rxOrigin.Y();
    // Above each box there is room for a gap of 15 and one heading line. With a pitch of 32 the
    // first box starts 47 below the origin, and three rows make it 3 * 32 + 6 = 102 high.
    for (size_t b = 0; b < 4; ++b)
    {
        alTop += 3 * cgMargin + alLayout.amPitch;
        alLayout.amBoxes[b] = Rectangle(Point(alLeft, alTop), Size(alBoxWidth, alRows[b] * alLayout.amPitch + 6));
        alTop = alLayout.amBoxes[b].Bottom();
    }

    Wout alWriter(&rxDevice);
    alWriter.SetWrap(false);
    const Fraction alPitch(alLayout.amPitchFactor);
    const Rectangle& rlFirst = alLayout.amBoxes[0];
    // The length of each list must equal the row count in alRows, or labels would run out of their
    // box.
    const std::array<std::vector<int>, 4> alLabels = {
        alLayout.amCheckFactorRow ? std::vector<int>{0, 1, 11, 2} : std::vector<int>{0, 1, 2}, {3, 4}, {5, 6},
        {7, 8, 9}};
    alWriter.SetLeftMargin(rxOrigin.X() + cgMargin);
    for (size_t b = 0; b < 4; ++b)
    {
        alWriter.SetPos(Point(rxOrigin.X() + cgMargin, alLayout.amBoxes[b].Top() + 3));
        for (size_t r = 0; r < alLabels[b].size(); ++r)
        {
            if (r > 0)
                alWriter.NewLine(alPitch);
            if (alLayout.amOnScreen)
            {
                const long alY = alWriter.GetPos().Y() - alLayout.amBandOffset;
                // The band lies in the value column beside the label, so it has to be drawn before
                // the values or it would cover them. The first box's edges fit every box, as they
                // share left edge and width.
                DrawShadedPanel(&rxDevice,
                                Rectangle(Point(rlFirst.Left() + cgMargin, alY),
                                          Size(rlFirst.Right() - cgMargin - rlFirst.Left(), alLayout.amBandHeight)),
                                cgBandGrey, true, true);
            }
            alWriter.Write(alTexts[alLabels[b][r]], cgAtLeftMargin, 0);
        }
    }

    std::array<int, 4> alTabs = {};
    // From here on tab steps begin with absolute x positions, which a margin would shift.
    alWriter.SetLeftMargin(0);
    alWriter.SetPos(Point(0, rxOrigin.Y() + 3 * cgMargin));
    SetTabs(alWriter, alTabs,
            {rlFirst.Center().X() - rxDevice.GetTextWidth(String("_")), rlFirst.Right() - rlFirst.Center().X()});
    alWriter.Write(alTexts[10], cgRightAtTab, 1);
    alWriter.Write("%", cgRightAtTab, 2);

    const boost::shared_ptr<Serie> plSerie = pmOwner->GetSerie();
    const long alHeadWidth = rxDevice.GetTextWidth(String("_-888.88"));
    // The step holds the same characters as the step between values, so headings keep pace with
    // their columns.
    SetTabs(alWriter, alTabs,
            {alLayout.amBoxes[1].Left() + rxDevice.GetTextWidth(String("_-88")), alHeadWidth, alHeadWidth,
             alHeadWidth});
    const String alDeltaE =
        plSerie ? GetToleranceLabel(TolerancePlace::StatisticsHead, plSerie->GetToleranz()) : String("dE*");
    const std::array<std::array<String, 4>, 3> alHeads = {{{String("dL*"), String("da*"), String("db*"), alDeltaE},
                                                           {String("L*"), String("a*"), String("b*"), String()},
                                                           {String("dL*"), String("da*"), String("db*"), String()}}};
    // Each pass writes the heading of the box that follows box b; the first box got its heading
    // above.
    for (size_t b = 0; b < 3; ++b)
    {
        alWriter.SetPos(Point(0, alLayout.amBoxes[b].Bottom() + 3 * cgMargin));
        for (unsigned t = 0; t < 4; ++t)
            if (!alHeads[b][t].IsEmpty())
                alWriter.Write(alHeads[b][t], cgAtTab, t + 1);
    }
    if (plSerie)
        WriteValues(rxDevice, *plSerie, alWriter, alTabs, alLayout);
}
