/*
 * Checks how a diagram's value ranges become pixels, where the axes put ticks and texts, and which
 * tolerance areas are drawn. Most tests draw on a recording device and compare the recorded calls,
 * with their points, pen and clip region, against positions worked out by hand. Contours are
 * checked the other way round: their points are turned back into colours and put through the
 * colour difference formula. The last two tests paint whole diagrams on a virtual device, test
 * some pixels and can save the picture.
 */
#include "views/base/PlotAxes.h"
#include "views/base/PlotFrame.h"
#include "views/base/ShadedPanel.h"

#include "domain/Serie.h"
#include "platform/colour/DeltaE.h"
#include "platform/colour/DensityVector.h"
#include "platform/gui/BitmapQt.h"
#include "platform/gui/RecordingDevice.h"
#include "platform/gui/VirtualDevice.h"
#include "platform/instrument/TPtMesswert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <tuple>

namespace
{
// The two tolerance colours differ, so the pen of a recorded line tells which of the two passes
// drew it.
const Color cgTolerance(COL_BLUE);
const Color cgMarginalTolerance(COL_MAGENTA);

// The values fill the tolerance from index 0 on, and entries beyond the list keep their defaults.
// Index 0 is the limit of the circle, the colour difference formulas and the upper lightness; 1,
// 2, 4 and 5 are the limits of the box and of the LCh ellipse.
boost::shared_ptr<Serie> LabSerie(float axL, float axA, float axB, int axModus, std::initializer_list<float> axValues)
{
    TPtMesswert alStandard;
    alStandard.SetLab(LABVector(axL, axA, axB));
    boost::shared_ptr<Serie> alSerie(new Serie(alStandard));
    Toleranz alTolerance;
    alTolerance.SetToleranceModus(axModus);
    unsigned short i = 0;
    for (float alValue : axValues)
        alTolerance[i++] = alValue;
    alSerie->SetToleranz(alTolerance);
    return alSerie;
}

// Each range is given with its maximum first, then its minimum, as PlotFrame takes them.
PlotFrame Frame(OutputDevice* pxDevice, boost::shared_ptr<Serie> axSerie, const Rectangle& rxRect, float axXMax,
                float axXMin, float axYMax, float axYMin, int axLayout, short axDivisions = 0)
{
    return PlotFrame(pxDevice, std::move(axSerie), rxRect, axXMax, axXMin, axYMax, axYMin, axLayout, axDivisions,
                     cgTolerance, cgMarginalTolerance, Color(COL_LIGHTGREEN), Color(COL_LIGHTRED), Color(COL_YELLOW));
}

// Tells the outline from the inner one: the outline is solid and the inner dashed. The order of
// drawing is kept, which the check for a closed contour needs.
std::vector<DrawCall> Lines(const RecordingDevice& rxDevice, PenStyle axStyle)
{
    std::vector<DrawCall> alLines;
    for (const DrawCall& rlCall : rxDevice.GetCalls(DRAW_LINE))
        if (rlCall.amState.amPen.GetStyle() == axStyle)
            alLines.push_back(rlCall);
    return alLines;
}

// Saves the device's picture when TW_PLOT_PNG names a folder, to look at.
void SaveForViewing(const VirtualDevice& rxDevice, const char* pxName)
{
    // Without the variable nothing is written, so an ordinary run leaves no pictures behind.
    if (const char* plFolder = std::getenv("TW_PLOT_PNG"))
    {
        const Size alSize = rxDevice.GetOutputSizePixel();
        guiqt::ImageOf(rxDevice.GetBitmap(Point(0, 0), alSize)).save(QString(plFolder) + "/" + pxName);
    }
}
} // namespace

TEST(PlotFrame, MapsTheRangesToTheRectangle)
{
    struct Case
    {
        Rectangle amRect;
        float amXMax, amXMin, amYMax, amYMin;
        int amLayout;
        short amDivisions;
        Point amOrigin;
        float amXScale, amYScale, amXStep;
    };
    // In the first case the trend keeps 10 pixels free on each side: (220 - 20) / 10 divisions =
    // 20 pixels a step. Zero divisions give a step of 0 instead of a division by zero. The plane
    // has 201 pixels for 20 units, hence 10.05, with a negative sign for y because pixels count
    // downwards. An empty range gives scale 0, and the origin of a range too narrow for the
    // rectangle stops at 32767.
    const Case alCases[] = {
        {Rectangle(0, 0, 219, 99), 1, -1, 1, -1, GL_TREND, 10, Point(10, 50), 0, -50, 20},
        {Rectangle(0, 0, 219, 99), 1, -1, 1, -1, GL_TREND, 0, Point(10, 50), 0, -50, 0},
        {Rectangle(0, 0, 200, 200), 10, -10, 10, -10, GL_PLANE, 0, Point(100, 100), 10.05f, -10.05f, 0},
        {Rectangle(5, 7, 104, 106), 3, 3, 5, 5, GL_PLANE, 0, Point(15, 57), 0, 0, 0},
        {Rectangle(5, 7, 104, 106), 3, -1, 4, 0, GL_BAR, 0, Point(55, 107), 0, -25, 0},
        {Rectangle(0, 0, 99, 99), 1, 0, 1.0f, 0.999999f, GL_TREND, 0, Point(10, 32767), 0, -1.0e8f, 0},
    };
    for (const Case& c : alCases)
    {
        const PlotFrame alFrame = Frame(nullptr, {}, c.amRect, c.amXMax, c.amXMin, c.amYMax, c.amYMin, c.amLayout,
                                        c.amDivisions);
        EXPECT_EQ(alFrame.GetOrigin(), c.amOrigin) << c.amLayout << " " << c.amRect.Left();
        EXPECT_FLOAT_EQ(alFrame.GetXScale(), c.amXScale);
        // The margin is relative because of the last case: as floats, 1 - 0.999999 is about
        // 1.013e-6, so the scale comes out about 1.3 % below 1.0e8.
        EXPECT_NEAR(alFrame.GetYScale(), c.amYScale, std::fabs(c.amYScale) * 2e-2);
        EXPECT_FLOAT_EQ(alFrame.GetXStep(), c.amXStep);
    }
}

TEST(PlotAxes, PlaneTicksNumbersAndLabels)
{
    RecordingDevice alDevice;
    alDevice.SetFixedPitch(7, 12);
    // An unusual pen, to show two things: the axes are drawn in plain black whatever was set, and
    // the caller's pen is back afterwards.
    const Pen alPen(Color(COL_RED), 0, PEN_DASH);
    alDevice.ChangePen(alPen);
    DrawAxes(&alDevice, Rectangle(0, 20, 200, 220), GL_PLANE, 4, 4, String("da*"), String("db*"), 10, -10, 10, -10, 1);

    std::vector<long> alXTicks;
    for (const DrawCall& rlLine : alDevice.GetCalls(DRAW_LINE))
    {
        const Point& a = rlLine.amLogical[0];
        const Point& b = rlLine.amLogical[1];
        EXPECT_EQ(rlLine.amState.amPen, Pen(Color(COL_BLACK)));
        // A tick is known by its length of 10 pixels, which sorts out the axis lines themselves.
        if (a.X() == b.X() && b.Y() - a.Y() == 10)
            alXTicks.push_back(a.X());
    }
    // 10.05 pixels a unit from the origin at x 100, right and then left.
    const std::vector<long> alExpected = {110, 120, 130, 140, 150, 160, 170, 180, 190,
                                          91,  81,  71,  61,  51,  41,  31,  21,  11};
    EXPECT_EQ(alXTicks, alExpected);

    std::vector<std::tuple<long, long, std::string>> alTexts;
    for (const DrawCall& rlText : alDevice.GetCalls(DRAW_TEXT))
        alTexts.emplace_back(rlText.amLogical[0].X(), rlText.amLogical[0].Y(), rlText.amText.ToStdString());
    const std::vector<std::tuple<long, long, std::string>> alExpectedTexts = {
        {203, 120 - 12, "da*"}, {203, 120, "10.00"}, {100 - 21 - 3, 20 - 12, "db*"}, {103, 20 - 12, "10.00"}};
    EXPECT_EQ(alTexts, alExpectedTexts);
    EXPECT_EQ(alDevice.GetPen(), alPen);
    EXPECT_TRUE(alDevice.GetClipRegion().IsNull());
}

TEST(PlotAxes, YTicksKeepTenPixelsApartAndTheCurveHasNoTexts)
{
    for (int alLayout : {GL_TREND, GL_CURVE})
    {
        RecordingDevice alDevice;
        alDevice.SetFixedPitch(7, 12);
        // 1000 units on 201 pixels are about a fifth of a pixel each, so a tick for every unit
        // would fill the axis. The ticks have to be thinned out.
        DrawAxes(&alDevice, Rectangle(40, 0, 339, 200), alLayout, 0, 0, String(), String("dE"), 0, 0, 500, -500, 1);
        std::set<long> alTicks;
        for (const DrawCall& rlLine : alDevice.GetCalls(DRAW_LINE))
            if (rlLine.amLogical[0].Y() == rlLine.amLogical[1].Y() && rlLine.amLogical[1].X() - rlLine.amLogical[0].X() == 10)
            {
                alTicks.insert(rlLine.amLogical[0].Y());
                EXPECT_TRUE(rlLine.amState.amClipped);
            }
        // The top and bottom rows are left out, so the distance is checked between the ticks
        // inside the plot.
        alTicks.erase(0);
        alTicks.erase(200);
        // Makes sure the loop below has pairs to compare and does not pass on an empty set.
        ASSERT_GT(alTicks.size(), 10u);
        for (auto i = alTicks.begin(), j = std::next(i); j != alTicks.end(); ++i, ++j)
            EXPECT_GE(*j - *i, 9) << *i; // the +1 of the upward ticks
        // The curve has the same ticks as the trend but no numbers and no axis name.
        EXPECT_EQ(alDevice.GetCalls(DRAW_TEXT).empty(), alLayout == GL_CURVE);
    }
    // A limit that is no number is written as "-".
    RecordingDevice alDevice;
    DrawAxes(&alDevice, Rectangle(40, 0, 339, 200), GL_TREND, 0, 0, String(), String("dE"), 0, 0, std::nanf(""), -5, 1);
    // The order is upper limit, lower limit, axis name. The lower limit is still written as a
    // number when the upper one is none.
    ASSERT_EQ(alDevice.GetCalls(DRAW_TEXT).size(), 3u);
    EXPECT_EQ(alDevice.GetCalls(DRAW_TEXT)[0].amText, String("-"));
    EXPECT_EQ(alDevice.GetCalls(DRAW_TEXT)[1].amText, String("-5.00"));
}

// The strength chart's margin is as wide as " 100 %"; its top label "200.00"
// is wider and starts at the canvas' left edge rather than before it.
TEST(PlotAxes, TrendLabelsWiderThanTheMarginStartAtTheLeftEdge)
{
    RecordingDevice alDevice;
    const long alMargin = alDevice.GetTextWidth(String(" 100 %"));
    // Makes sure the label really is too wide with this device's font; otherwise the test would
    // show nothing.
    ASSERT_GT(alDevice.GetTextWidth(String("200.00")) + 3, alMargin);
    DrawAxes(&alDevice, Rectangle(alMargin, 0, 339, 200), GL_TREND, 0, 0, String(), String("%"), 0, 0, 200, 0, 1);
    const std::vector<DrawCall> alTexts = alDevice.GetCalls(DRAW_TEXT);
    ASSERT_EQ(alTexts.size(), 3u);
    EXPECT_EQ(alTexts[0].amText, String("200.00"));
    EXPECT_EQ(alTexts[0].amLogical[0].X(), 0);
    // A label that fits keeps its place beside the margin.
    EXPECT_EQ(alTexts[2].amText, String("%"));
    // The usual place is right-aligned, ending 3 pixels before the margin: margin - width - 3. For
    // "200.00" that is negative, and 0 is used instead.
    EXPECT_EQ(alTexts[2].amLogical[0].X(), alMargin - alDevice.GetTextWidth(String("%")) - 3);
}

TEST(ToleranceAreas, TheAreaOfEachLayoutValueTypeAndMode)
{
    using K = ToleranceAreaKind;
    struct Row { int amLayout; std::vector<int> amTypes; std::vector<int> amModes; ToleranceArea amArea; };
    // A combination of layout, value type and mode without a row has no area. No two rows share a
    // combination, so their order does not matter.
    const std::vector<Row> alRows = {
        {GL_PLANE, {0, 23}, {1}, {K::Box}},
        {GL_PLANE, {0, 23}, {0}, {K::Circle}},
        {GL_PLANE, {0, 23}, {8}, {K::LchEllipse}},
        {GL_PLANE, {0, 23}, {3, 6, 10}, {K::FormulaContour}},
        {GL_PLANE, {14}, {4}, {K::Box}},
        {GL_PLANE, {14}, {5}, {K::Circle}},
        {GL_PLANE, {14}, {9}, {K::LchEllipse}},
        {GL_BAR, {1, 23}, {0, 1, 3, 6, 8, 10}, {K::LightnessLimits}},
        {GL_BAR, {15}, {4, 5, 9}, {K::LightnessLimits}},
        {GL_TREND, {1}, {1, 8}, {K::ComponentLimits, 0}},
        {GL_TREND, {2}, {1}, {K::ComponentLimits, 1}},
        {GL_TREND, {3}, {1}, {K::ComponentLimits, 2}},
        {GL_TREND, {4}, {8}, {K::ComponentLimits, 1}},
        {GL_TREND, {5}, {8}, {K::ComponentLimits, 2}},
        {GL_TREND, {15}, {4}, {K::ComponentLimits, 0}},
        {GL_TREND, {16}, {4}, {K::ComponentLimits, 1}},
        {GL_TREND, {17}, {4}, {K::ComponentLimits, 2}},
        {GL_TREND, {7}, {0, 2, 3, 5, 6, 10}, {K::DeltaELimit}},
        {GL_TREND, {12}, {7}, {K::DensityLimits}},
    };
    int alAreas = 0;
    // Types and modes run past both ends of the table, so values that belong to nothing are tried
    // as well.
    for (int alLayout = 0; alLayout <= 3; ++alLayout)
        for (int alType = -1; alType <= 25; ++alType)
            for (int alMode = -1; alMode <= 11; ++alMode)
            {
                ToleranceArea alExpected;
                for (const Row& rlRow : alRows)
                    if (rlRow.amLayout == alLayout &&
                        std::find(rlRow.amTypes.begin(), rlRow.amTypes.end(), alType) != rlRow.amTypes.end() &&
                        std::find(rlRow.amModes.begin(), rlRow.amModes.end(), alMode) != rlRow.amModes.end())
                        alExpected = rlRow.amArea;
                alAreas += alExpected.amKind != K::None;
                EXPECT_EQ(SelectToleranceArea(alLayout, alType, alMode), alExpected)
                    << alLayout << " " << alType << " " << alMode;
            }
    // Counts the table itself: 15 combinations for the plane, 15 for the bar and 16 for the trend.
    // A row with a value outside the loops would otherwise go unnoticed.
    EXPECT_EQ(alAreas, 46);
}

TEST(ToleranceAreas, CircleInTheToleranceColourAndItsInnerDashedCircle)
{
    RecordingDevice alDevice;
    // Three pixels wide and green, so that a pen left behind by the drawing would show.
    const Pen alPen(Color(COL_GREEN), 3);
    alDevice.ChangePen(alPen);
    const Rectangle alRect(0, 0, 200, 200);
    PlotFrame alFrame = Frame(&alDevice, LabSerie(50, 20, 10, 0, {2.0f}), alRect, 5, -5, 5, -5, GL_PLANE);
    alFrame.DrawToleranceAreas(VT_AB_PLANE, 1.0f);
    const auto alEllipses = alDevice.GetCalls(DRAW_ELLIPSE);
    ASSERT_EQ(alEllipses.size(), 2u);
    // 20.1 pixels a unit: r = trunc(2 * 20.1) = 40, the inner trunc(40.2 / 1.732) = 23.
    EXPECT_EQ(alEllipses[0].amLogical, (std::vector<Point>{Point(60, 60), Point(140, 140)}));
    EXPECT_EQ(alEllipses[0].amState.amPen, Pen(cgTolerance));
    EXPECT_TRUE(alEllipses[0].amState.amFillBrush.IsHollow());
    EXPECT_TRUE(alEllipses[0].amState.amClipped);
    EXPECT_EQ(alEllipses[0].amState.amClipPixel, alRect);
    EXPECT_EQ(alEllipses[1].amLogical, (std::vector<Point>{Point(77, 77), Point(123, 123)}));
    EXPECT_EQ(alEllipses[1].amState.amPen, Pen(cgTolerance, 0, PEN_DASH));
    EXPECT_EQ(alDevice.GetPen(), alPen);
    EXPECT_TRUE(alDevice.GetClipRegion().IsNull());

    // The check-factor pass: the marginal colour, no inner circle; the frame keeps its colour.
    alDevice.Clear();
    // The factor works on the limit: 2 * 0.5 * 20.1 = 20.1, cut to a radius of 20 around (100,
    // 100).
    alFrame.DrawToleranceAreas(VT_AB_PLANE, 0.5f);
    ASSERT_EQ(alDevice.GetCalls(DRAW_ELLIPSE).size(), 1u);
    EXPECT_EQ(alDevice.GetCalls(DRAW_ELLIPSE)[0].amLogical, (std::vector<Point>{Point(80, 80), Point(120, 120)}));
    EXPECT_EQ(alDevice.GetCalls(DRAW_ELLIPSE)[0].amState.amPen, Pen(cgMarginalTolerance));
    EXPECT_EQ(alFrame.GetToleranceColour(), cgTolerance);
}

TEST(ToleranceAreas, BoxLinesAndLimitsOfTheOtherKinds)
{
    RecordingDevice alDevice;
    const Rectangle alRect(0, 0, 200, 200);
    // Box: v1 +a, v2 +b, v4 -a, v5 -b at 20.1 pixels a unit.
    Frame(&alDevice, LabSerie(50, 0, 0, 1, {1, 1.0f, 2.0f, 1, 0.5f, 1.5f}), alRect, 5, -5, 5, -5, GL_PLANE)
        .DrawToleranceAreas(VT_AB_PLANE, 1.0f);
    ASSERT_EQ(alDevice.GetCalls(DRAW_RECT).size(), 1u);
    // Sideways the offsets are 0.5 * 20.1 = 10 and 1 * 20.1 = 20. Vertically they go to the next
    // lower whole number, as the y scale is negative: -40.2 becomes -41 and -30.15 becomes -31.
    // Entries 0 and 3 are lightness limits and have no part in the box.
    EXPECT_EQ(alDevice.GetCalls(DRAW_RECT)[0].amLogical,
              (std::vector<Point>{Point(100 - 10, 100 - (-31)), Point(100 + 20, 100 + (-41))}));

    // Component limits of dC* only in mode 8; the dE limit of a trend.
    const Rectangle alTrend(0, 0, 219, 100);
    alDevice.Clear();
    // In mode 1 the tolerance holds a* and b* limits, so a chroma trend has none to show.
    Frame(&alDevice, LabSerie(50, 0, 0, 1, {1, 1, 1, 1, 1, 1}), alTrend, 1, 0, 4, -4, GL_TREND, 10)
        .DrawToleranceAreas(VT_DC, 1.0f);
    EXPECT_TRUE(alDevice.GetCalls().empty());
    Frame(&alDevice, LabSerie(50, 0, 0, 8, {1, 1.0f, 1, 1, 2.0f, 1}), alTrend, 1, 0, 4, -4, GL_TREND, 10)
        .DrawToleranceAreas(VT_DC, 1.0f);
    // 101 / 8 pixels a unit, origin y trunc(101 * 4 / 8) = 50.
    ASSERT_EQ(alDevice.GetCalls(DRAW_LINE).size(), 2u);
    // Entry 1 is the upper limit, 12.6 pixels cut to 12, so y 50 - 12 = 38. Entry 4 is the lower
    // one, 2 * 12.6 cut to 25, so y 75. The lines run from margin to margin, 10 to 210.
    EXPECT_EQ(alDevice.GetCalls(DRAW_LINE)[0].amLogical, (std::vector<Point>{Point(10, 38), Point(210, 38)}));
    EXPECT_EQ(alDevice.GetCalls(DRAW_LINE)[1].amLogical, (std::vector<Point>{Point(10, 75), Point(210, 75)}));
    alDevice.Clear();
    Frame(&alDevice, LabSerie(50, 0, 0, 10, {2.0f, 1, 1, 1}), alTrend, 1, 0, 4, -4, GL_TREND, 10)
        .DrawToleranceAreas(VT_DE, 0.5f);
    // A colour difference has no negative side, so there is one line. Its limit of 2 is halved by
    // the factor and lands where the limit of 1 did above.
    ASSERT_EQ(alDevice.GetCalls(DRAW_LINE).size(), 1u);
    EXPECT_EQ(alDevice.GetCalls(DRAW_LINE)[0].amLogical, (std::vector<Point>{Point(10, 38), Point(210, 38)}));
    alDevice.Clear();
    Frame(&alDevice, LabSerie(50, 0, 0, 9, {1, 1, 1, 1, 1, 1}), alTrend, 1, 0, 4, -4, GL_TREND, 10)
        .DrawToleranceAreas(VT_DHQV, 1.0f);
    // A frame without a series draws nothing, whatever the value type.
    Frame(&alDevice, {}, alTrend, 1, 0, 4, -4, GL_TREND, 10).DrawToleranceAreas(VT_DE, 1.0f);
    EXPECT_TRUE(alDevice.GetCalls().empty());
}

TEST(ToleranceAreas, DensityLimitsOnlyForTheAutomaticOrMatchingFilter)
{
    const Rectangle alTrend(0, 0, 219, 100);
    TPtMesswert alStandard(ReflectanceSpectrum(0.3));
    boost::shared_ptr<Serie> alSerie(new Serie(alStandard));
    Toleranz alTolerance;
    alTolerance.SetToleranceModus(7);
    alTolerance.SetV(1, 0, 0, 0, 2.0f, 0);
    alSerie->SetToleranz(alTolerance);
    // Taken from the series' own spectrum and not written as a number, so the test holds for
    // whichever filter that spectrum selects.
    const int alAuto = DensityVector(alSerie->GetSpectrum(), false).AutoFilter();
    for (short alFilter = 0; alFilter <= 5; ++alFilter)
    {
        alSerie->SetDensityFilter(alFilter);
        RecordingDevice alDevice;
        Frame(&alDevice, alSerie, alTrend, 1, 0, 4, -4, GL_TREND, 10).DrawToleranceAreas(VT_DENSITY, 1.0f);
        // 5 leaves the choice of the filter to the spectrum. A fixed filter gets the limits only
        // if it is the one the spectrum would select.
        const bool alShown = alFilter == 5 || alFilter == alAuto;
        ASSERT_EQ(alDevice.GetCalls(DRAW_LINE).size(), alShown ? 2u : 0u) << alFilter;
        if (alShown)
        {
            // The lower limit of 2 at 101 / 8 pixels a unit: 50 + 25 = 75.
            EXPECT_EQ(alDevice.GetCalls(DRAW_LINE)[1].amLogical, (std::vector<Point>{Point(10, 75), Point(210, 75)}));
        }
    }
}

TEST(ToleranceAreas, EveryVertexOfTheCiede2000ContourLiesOnTheLimit)
{
    const float alLimit = 1.5f;
    boost::shared_ptr<Serie> alSerie = LabSerie(60, 25, -15, 10, {alLimit, 1.0f, 1.0f, 1.0f});
    RecordingDevice alDevice;
    // 100 pixels a unit on both axes, the origin at (200, 200).
    PlotFrame alFrame = Frame(&alDevice, alSerie, Rectangle(0, 0, 399, 399), 2, -2, 2, -2, GL_PLANE);
    ASSERT_EQ(alFrame.GetOrigin(), Point(200, 200));
    alFrame.DrawToleranceAreas(VT_AB_PLANE, 1.0f);
    const auto alSolid = Lines(alDevice, PEN_SOLID);
    ASSERT_EQ(alSolid.size(), 120u); // 121 directions, 0 to 360 degrees
    const LABVector alStandard = alSerie->GetLab();
    for (const DrawCall& rlLine : alSolid)
        for (const Point& p : rlLine.amLogical)
        {
            // Turns the pixel back into a colour, with the divisor for b* negative because y grows
            // downwards. Lightness stays at the standard's, as the plane shows a* and b* only.
            const LABVector alVertex(alStandard[0], alStandard[1] + (p.X() - 200) / 100.0f,
                                     alStandard[2] + (p.Y() - 200) / -100.0f);
            // One pixel is 0.01 units on either axis, so the margin of 0.02 allows for the cut to
            // whole pixels and little more.
            EXPECT_NEAR(DeltaE::dE2000(alVertex, alStandard, 1, 1, 1), alLimit, 0.02) << p.X() << ", " << p.Y();
        }
    // The contour closes, and the inner dashed one has every second segment.
    EXPECT_EQ(alSolid.front().amLogical[0], alSolid.back().amLogical[1]);
    EXPECT_EQ(Lines(alDevice, PEN_DASH).size(), 60u);

    alDevice.Clear();
    // With a factor below 1 the inner outline is left out, as with the circle, while the outer one
    // keeps its 120 pieces.
    alFrame.DrawToleranceAreas(VT_AB_PLANE, 0.8f);
    EXPECT_EQ(Lines(alDevice, PEN_DASH).size(), 0u);
    EXPECT_EQ(Lines(alDevice, PEN_SOLID).size(), 120u);
}

TEST(ToleranceAreas, TheCmcAndCie94ContoursLieOnTheirLimits)
{
    struct Case
    {
        int amModus;
        std::initializer_list<float> amValues;
        // The lambdas capture nothing and therefore convert to plain function pointers, which lets
        // one loop serve both formulas.
        float (*pmFormula)(const LABVector&, const LABVector&, const CXFTolerance&);
    };
    const Case alCases[] = {
        {3, {1.5f, 2.0f, 1.0f},
         [](const LABVector& s, const LABVector& r, const CXFTolerance& t) { return DeltaE::CMC(s, r, t[1], t[2]); }},
        {6, {1.5f, 1.0f, 1.0f, 1.0f},
         [](const LABVector& s, const LABVector& r, const CXFTolerance& t) {
             // Entry 0 is the limit, so the formula's weights start at entry 1.
             return DeltaE::dE94(s, r, t[1], t[2], t[3]);
         }},
    };
    for (const Case& c : alCases)
    {
        boost::shared_ptr<Serie> alSerie = LabSerie(60, 25, -15, c.amModus, c.amValues);
        RecordingDevice alDevice;
        PlotFrame alFrame = Frame(&alDevice, alSerie, Rectangle(0, 0, 399, 399), 2, -2, 2, -2, GL_PLANE);
        alFrame.DrawToleranceAreas(VT_AB_PLANE, 1.0f);
        const auto alSolid = Lines(alDevice, PEN_SOLID);
        ASSERT_EQ(alSolid.size(), 120u) << c.amModus;
        const LABVector alStandard = alSerie->GetLab();
        for (const DrawCall& rlLine : alSolid)
            for (const Point& p : rlLine.amLogical)
            {
                const LABVector alVertex(alStandard[0], alStandard[1] + (p.X() - 200) / 100.0f,
                                         alStandard[2] + (p.Y() - 200) / -100.0f);
                // The vertex goes in as the sample and the series' colour as the standard. Both
                // formulas take their weights from the standard, so swapping the two would give
                // other values.
                EXPECT_NEAR(c.pmFormula(alVertex, alStandard, alSerie->GetToleranz()), 1.5f, 0.02)
                    << c.amModus << ": " << p.X() << ", " << p.Y();
            }
    }
}

TEST(ToleranceAreas, TheLChEllipseSpansTheChromaLimitsAlongTheStandardsHue)
{
    // 100 pixels a unit, the origin at (400, 400); chroma +3 and -1, the other way 1 each.
    struct Case
    {
        int amModus;
        float amA, amB;
        int amValueType;
        long amMinX, amMaxX, amMinY, amMaxY;
    };
    const Case alCases[] = {
        {8, 30, 0, VT_AB_PLANE, 300, 700, 300, 500},  // hue 0: chroma along +a*
        {8, 0, 30, VT_AB_PLANE, 300, 500, 100, 500},  // hue 90: chroma along +b*, up
        {9, 30, 0, VT_QV_PLANE, 300, 700, 300, 500},
    };
    for (const Case& c : alCases)
    {
        RecordingDevice alDevice;
        PlotFrame alFrame = Frame(&alDevice, LabSerie(50, c.amA, c.amB, c.amModus, {0, 3, 1, 0, 1, 1}),
                                  Rectangle(0, 0, 799, 799), 4, -4, 4, -4, GL_PLANE);
        ASSERT_EQ(alFrame.GetOrigin(), Point(400, 400));
        alFrame.DrawToleranceAreas(c.amValueType, 1.0f);
        const auto alLines = alDevice.GetCalls(DRAW_LINE);
        ASSERT_FALSE(alLines.empty()) << c.amModus;
        // The start values lie outside the plot on the wrong side, so the first point replaces
        // them.
        long alMinX = 10000, alMaxX = -10000, alMinY = 10000, alMaxY = -10000;
        for (const DrawCall& rlLine : alLines)
            for (const Point& p : rlLine.amLogical)
            {
                alMinX = std::min(alMinX, p.X()), alMaxX = std::max(alMaxX, p.X());
                alMinY = std::min(alMinY, p.Y()), alMaxY = std::max(alMaxY, p.Y());
            }
        EXPECT_NEAR(alMinX, c.amMinX, 2) << c.amModus << " " << c.amB;
        EXPECT_NEAR(alMaxX, c.amMaxX, 2) << c.amModus << " " << c.amB;
        EXPECT_NEAR(alMinY, c.amMinY, 2) << c.amModus << " " << c.amB;
        EXPECT_NEAR(alMaxY, c.amMaxY, 2) << c.amModus << " " << c.amB;
    }
}

TEST(ToleranceAreas, ALimitBeyondTheSearchLeavesNoContour)
{
    RecordingDevice alDevice;
    // A difference of 500 cannot be reached around this standard. No direction yields a point, and
    // nothing is drawn in place of the contour.
    Frame(&alDevice, LabSerie(50, 0, 0, 10, {500.0f, 1, 1, 1}), Rectangle(0, 0, 399, 399), 2, -2, 2, -2, GL_PLANE)
        .DrawToleranceAreas(VT_AB_PLANE, 1.0f);
    EXPECT_TRUE(alDevice.GetCalls(DRAW_LINE).empty());
}

TEST(ToleranceAreas, LightnessLimitsOfTheBar)
{
    struct Case { int amModus; std::vector<float> amValues; long amUp, amDown; bool amDashed; int amValueType = VT_DL; };
    // 201 pixels over 10 units: 20.1 a unit, origin y 100.
    const Case alCases[] = {
        {0, {2.0f}, -40, -40, true},
        {1, {2.0f, 0, 0, 1.0f}, -40, -20, false},
        {10, {2.0f, 1, 1, 1}, -40, -40, true}, // whole L* units: dE2000 of 2 lies beyond dL* 2
        {5, {2.0f, 0, 0, 1.0f}, -40, -40, true, VT_DLQV}, // LABqv: the limit both ways, as CIELAB
    };
    for (const Case& c : alCases)
    {
        RecordingDevice alDevice;
        boost::shared_ptr<Serie> alSerie = LabSerie(50, 10, 10, c.amModus, {});
        // The values are a vector, which LabSerie's initializer list cannot take, so they are set
        // afterwards on a copy and handed back with SetToleranz.
        Toleranz alTolerance = alSerie->GetToleranz();
        for (unsigned short i = 0; i < c.amValues.size(); ++i)
            alTolerance[i] = c.amValues[i];
        alSerie->SetToleranz(alTolerance);
        Frame(&alDevice, alSerie, Rectangle(0, 0, 60, 200), 1, 0, 5, -5, GL_BAR).DrawToleranceAreas(c.amValueType, 1.0f);
        const auto alSolid = Lines(alDevice, PEN_SOLID);
        ASSERT_EQ(alSolid.size(), 2u) << c.amModus;
        // The limits of a bar cross the full width from 0 to 60, without the 10 pixels a trend
        // leaves free at its sides.
        EXPECT_EQ(alSolid[0].amLogical, (std::vector<Point>{Point(0, 100 + c.amUp), Point(60, 100 + c.amUp)}));
        EXPECT_EQ(alSolid[1].amLogical, (std::vector<Point>{Point(0, 100 - c.amDown), Point(60, 100 - c.amDown)}));
        EXPECT_EQ(Lines(alDevice, PEN_DASH).size(), c.amDashed ? 2u : 0u) << c.amModus;
    }
}

TEST(PlotDrawing, ADiagramToLookAt)
{
    VirtualDevice alDevice;
    ASSERT_TRUE(alDevice.SetOutputSizePixel(Size(520, 460)));
    // The panels come first, since they fill their rectangles and would cover axes and areas drawn
    // before them.
    DrawShadedPanel(&alDevice, Rectangle(0, 0, 519, 459), Color(0xD4D4, 0xD4D4, 0xD4D4), false, false);
    const Rectangle alPlane(60, 40, 460, 440);
    DrawShadedPanel(&alDevice, alPlane, Color(0xB8B8, 0xB8B8, 0xB8B8), true, true);
    DrawAxes(&alDevice, alPlane, GL_PLANE, 4, 4, String("da*"), String("db*"), 3, -3, 3, -3, 1);
    Frame(&alDevice, LabSerie(60, 25, -15, 10, {1.5f, 1, 1, 1}), alPlane, 3, -3, 3, -3, GL_PLANE)
        .DrawToleranceAreas(VT_AB_PLANE, 1.0f);
    Frame(&alDevice, LabSerie(60, 25, -15, 10, {1.5f, 1, 1, 1}), alPlane, 3, -3, 3, -3, GL_PLANE)
        .DrawToleranceAreas(VT_AB_PLANE, 0.8f);
    Frame(&alDevice, LabSerie(60, 25, -15, 8, {1, 1.0f, 2.0f, 1, 1.0f, 2.0f}), alPlane, 3, -3, 3, -3, GL_PLANE)
        .DrawToleranceAreas(VT_AB_PLANE, 1.0f);
    Frame(&alDevice, LabSerie(60, 25, -15, 0, {2.5f}), alPlane, 3, -3, 3, -3, GL_PLANE)
        .DrawToleranceAreas(VT_AB_PLANE, 1.0f);
    SaveForViewing(alDevice, "plane.png");
    // The areas stay inside the plot.
    for (long x = 0; x < 520; ++x)
        for (long y = 0; y < 460; ++y)
            if (!alPlane.IsInside(Point(x, y)))
            {
                ASSERT_NE(alDevice.GetPixel(Point(x, y)), cgTolerance) << x << ", " << y;
            }
    // The bevel is on the picture.
    EXPECT_EQ(alDevice.GetPixel(Point(61, 41)), Color(0x4D4D, 0x4D4D, 0x4D4D));
}

TEST(PlotDrawing, ATrendAndABarToLookAt)
{
    VirtualDevice alDevice;
    ASSERT_TRUE(alDevice.SetOutputSizePixel(Size(520, 260)));
    DrawShadedPanel(&alDevice, Rectangle(0, 0, 519, 259), Color(0xD4D4, 0xD4D4, 0xD4D4), false, false);
    const Rectangle alTrend(60, 20, 379, 239);
    DrawShadedPanel(&alDevice, alTrend, Color(0xB8B8, 0xB8B8, 0xB8B8), true, true);
    DrawAxes(&alDevice, alTrend, GL_TREND, 9, 4, String(), String("dE"), 10, 0, 2, -2, 1);
    boost::shared_ptr<Serie> alSerie = LabSerie(60, 25, -15, 10, {1.5f, 1, 1, 1});
    // The full limit and then the one reduced to 0.8, which is the marginal line: 1.5 and 1.2 on a
    // scale that ends at 2, so both are within the picture.
    Frame(&alDevice, alSerie, alTrend, 10, 0, 2, -2, GL_TREND, 9).DrawToleranceAreas(VT_DE, 1.0f);
    Frame(&alDevice, alSerie, alTrend, 10, 0, 2, -2, GL_TREND, 9).DrawToleranceAreas(VT_DE, 0.8f);
    const Rectangle alBar(430, 20, 490, 239);
    DrawShadedPanel(&alDevice, alBar, Color(0xB8B8, 0xB8B8, 0xB8B8), true, true);
    DrawAxes(&alDevice, alBar, GL_BAR, 0, 4, String(), String("dL*"), 1, 0, 3, -3, 1);
    Frame(&alDevice, alSerie, alBar, 1, 0, 3, -3, GL_BAR).DrawToleranceAreas(VT_DL, 1.0f);
    SaveForViewing(alDevice, "trend.png");
    // One pixel in from the bar's corner at (430, 20), as in the plane above: the axes and limits
    // drawn later must leave the edge standing.
    EXPECT_EQ(alDevice.GetPixel(Point(431, 21)), Color(0x4D4D, 0x4D4D, 0x4D4D));
}
