// The plotted values of the plot frame: the trend painter, the planes and
// bars, and the fill of the current sample's cross, on a recording device.

#include "tests/views/TrendSeries.h"
#include "tests/views/ViewFixture.h"

#include "domain/Auftrag.h"
#include "platform/colour/CMetry.h"
#include "platform/colour/DeltaE.h"
#include "platform/colour/DensityVector.h"
#include "platform/gui/RecordingDevice.h"
#include "platform/gui/VirtualDevice.h"
#include "platform/util/UserConfig.h"
#include "views/base/PlotCoordinates.h"
#include "views/base/PlotFrame.h"
#include "views/base/SpectralValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace
{
// The three verdict colours differ from each other and from the black and blue used elsewhere in
// the checks, so a fill colour alone tells which verdict the frame reached.
const Color cgPass(COL_LIGHTGREEN);
const Color cgFail(COL_LIGHTRED);
const Color cgMarginal(COL_YELLOW);
// The trend keeps 10 pixels free at either side, so sample positions run from x = 50 to x = 330.
// With the top at 0 and a height of 200, the rows are 0 to 199.
const Rectangle cgTrendRect(Point(40, 0), Size(300, 200));

// Builds a frame whose two axes share one value range: the maximum and minimum are passed twice.
// In a trend, axDivisions is the number of gaps between sample positions, so 11 divisions spread
// 12 samples over the whole width.
PlotFrame Frame(OutputDevice& rxDevice, boost::shared_ptr<Serie> axSerie, const Rectangle& rxRect, float axMax,
                float axMin, int axLayout, int axDivisions = 0)
{
    return PlotFrame(&rxDevice, std::move(axSerie), rxRect, axMax, axMin, axMax, axMin, axLayout, axDivisions,
                     Color(COL_WHITE), Color(COL_GRAY), cgPass, cgFail, cgMarginal);
}

// A trend draws each sample's point as a 3 by 3 rectangle, so these calls are the plotted points
// in drawing order. The centre of a point is its first corner plus (1, 1).
std::vector<DrawCall> Rects(const RecordingDevice& rxDevice) { return rxDevice.GetCalls(DRAW_RECT); }

// Adds to the view fixture a way to place a series in the job, and a teardown that resets the
// global colour settings.
class PlotValuesTest : public ViewFixture
{
protected:
    void TearDown() override
    {
        // The configuration and the colour metrics are singletons that outlive a test. A substrate
        // setting or a white spectrum left in them would shift the values computed by later tests
        // in the same process, so both are reset before the base class tears down.
        UserConfig::Instance()->WriteKey("Density", "Substrate", "0");
        CMetry::Instance().EnterWhite(ReflectanceSpectrum());
        ViewFixture::TearDown();
    }
    // Replaces the job's first series, which must already exist. The check factor is set on the
    // job and the tolerance on the series, so a verdict test needs the two connected.
    void UseInJob(const boost::shared_ptr<Serie>& rxSerie) { pmJob->GetSeries()[0] = rxSerie; }
};
} // namespace

TEST_F(PlotValuesTest, TheColourDifferenceTrendPlotsEverySampleAgainstTheStandard)
{
    const boost::shared_ptr<Serie> plSerie = SpectralSerie(12, 4);
    UseInJob(plSerie);
    RecordingDevice alDevice;
    // Twelve samples over 11 gaps: the step is 280 / 11 = 25.45 pixels, which puts sample 0 at x =
    // 50, sample 1 at 75 and sample 11 at 330.
    PlotFrame alFrame = Frame(alDevice, plSerie, cgTrendRect, 2.0f, 0.0f, GL_TREND, 11);
    alFrame.DrawValues(VT_DE);

    const std::vector<DrawCall> alRects = Rects(alDevice);
    ASSERT_EQ(alRects.size(), 12u);
    const XYZVector alStandard = plSerie->GetXYZ();
    for (int i = 0; i < 12; ++i)
    {
        // The table's value: the sample first, the standard second.
        const double alDE = DeltaE::dE2000(plSerie->GetSamples()[size_t(i)]->GetXYZ(), alStandard, 1, 1, 1);
        const long x = long(i * (300 - 20) / 11.0 + 40 + 10);
        // A point may leave the plot by at most one plot height: 0 - 200 = -200 above and 199 +
        // 200 = 399 below. The limit is applied before the conversion to long, so the conversion
        // gets a value it can represent.
        const long y = long(std::clamp(alDE * alFrame.GetYScale() + alFrame.GetOrigin().Y(), -200.0, 399.0));
        EXPECT_EQ(alRects[size_t(i)].amLogical[0], Point(x - 1, y - 1)) << i;
        EXPECT_EQ(alRects[size_t(i)].amLogical[1], Point(x + 1, y + 1));
        EXPECT_EQ(alRects[size_t(i)].amState.amPen.GetColor(), Color(COL_LIGHTBLUE));
        // The clip region is checked as it was during the call, because the frame takes it away
        // again after drawing.
        EXPECT_EQ(alRects[size_t(i)].amState.amClipRegion, Region(cgTrendRect));
    }
    // Twelve points have 11 neighbouring pairs, each joined by one line.
    EXPECT_EQ(alDevice.GetCalls(DRAW_LINE).size(), 11u);
    // Only the current sample, number 4 here, gets the filled cross, and it is the only polygon in
    // the drawing.
    const std::vector<DrawCall> alCrosses = alDevice.GetCalls(DRAW_POLYGON);
    ASSERT_EQ(alCrosses.size(), 1u);
    EXPECT_EQ(alCrosses[0].amLogical.size(), 16u);
    // The cross's centre is its third point plus (0, 2).
    EXPECT_EQ(alCrosses[0].amLogical[2].X(), alRects[4].amLogical[0].X() + 1);
    // Drawing must leave no trace: the series keeps its current sample, and the device gets back
    // its empty clip region and its default pen.
    EXPECT_EQ(plSerie->GetCurSamplePos(), 4);
    EXPECT_TRUE(alDevice.GetClipRegion().IsNull());
    EXPECT_EQ(alDevice.GetPen(), Pen());
}

// The verdict depends on the ratio of colour difference to limit. Up to the smaller of 1 and the
// check factor it passes, beyond the larger it fails, and between them it is marginal. A limit of
// alDE / 0.9 gives the ratio 0.9: marginal with factor 0.8. A limit of alDE / 1.1 gives 1.1:
// marginal with factor 1.2, but a failure with factor 1.
TEST_F(PlotValuesTest, TheCurrentSampleIsFilledByItsVerdict)
{
    const boost::shared_ptr<Serie> plSerie = SpectralSerie(6, 3);
    UseInJob(plSerie);
    const float alDE = DeltaE::dE2000(plSerie->GetSamples()[3]->GetXYZ(), plSerie->GetXYZ(), 1, 1, 1);
    // The limits below are fractions and multiples of this difference. Near zero they would
    // collapse into each other and the cases would no longer differ.
    ASSERT_GT(alDE, 0.1f);
    struct Case
    {
        float amFactor;
        float amLimit;
        Color amFill;
    };
    const Case alCases[] = {
        {1.0f, alDE * 2.0f, cgPass},     {1.0f, alDE / 1.1f, cgFail},      {0.8f, alDE * 2.0f, cgPass},
        {0.8f, alDE / 0.9f, cgMarginal}, {0.8f, alDE / 0.7f, cgPass},      {1.2f, alDE / 1.1f, cgMarginal},
        {1.2f, alDE / 1.3f, cgFail},
    };
    for (const Case& c : alCases)
    {
        pmJob->GetEinstellung().SetCheckFactor(c.amFactor);
        // This is a copy, so the new limit reaches the series only through SetToleranz.
        Toleranz alTolerance = plSerie->GetToleranz();
        alTolerance.SetV(c.amLimit, 1, 1, 1, 1, 1);
        plSerie->SetToleranz(alTolerance);
        // The fill follows the colour difference verdict in each layout, even where the plotted
        // value is another one, such as the lightness difference in the bar.
        for (int alLayout : {GL_TREND, GL_PLANE, GL_BAR})
        {
            RecordingDevice alDevice;
            PlotFrame alFrame = Frame(alDevice, plSerie, cgTrendRect, 2.0f, -2.0f, alLayout, 9);
            alFrame.DrawValues(alLayout == GL_TREND ? VT_DE : alLayout == GL_PLANE ? VT_AB_PLANE : VT_DL);
            const std::vector<DrawCall> alCrosses = alDevice.GetCalls(DRAW_POLYGON);
            ASSERT_EQ(alCrosses.size(), 1u);
            EXPECT_EQ(alCrosses[0].amState.amFillBrush.GetColor(), c.amFill) << c.amFactor << " " << c.amLimit;
            EXPECT_EQ(alCrosses[0].amState.amPen.GetColor(), Color(COL_BLACK));
        }
    }
}

TEST_F(PlotValuesTest, ADensityToleranceWithoutStandardSpectrumFillsBlack)
{
    // The series is built from Lab values and has no spectra, so a density tolerance has nothing
    // to judge by. The cross must still appear, but in black instead of one of the verdict
    // colours.
    const boost::shared_ptr<Serie> plSerie = LabSerie(LABVector(50, 10, 10), {LABVector(5, 0, 0)});
    Toleranz alTolerance;
    alTolerance.SetToleranceModus(CXFToleranceModusType(7));
    plSerie->SetToleranz(alTolerance);
    UseInJob(plSerie);
    RecordingDevice alDevice;
    Frame(alDevice, plSerie, cgTrendRect, 10.0f, 0.0f, GL_TREND, 9).DrawValues(VT_DE);
    ASSERT_EQ(alDevice.GetCalls(DRAW_POLYGON).size(), 1u);
    EXPECT_EQ(alDevice.GetCalls(DRAW_POLYGON)[0].amState.amFillBrush.GetColor(), Color(COL_BLACK));
}

TEST_F(PlotValuesTest, FarValuesStayInTheBandAndNoNumberDrawsNothing)
{
    const float alNaN = std::numeric_limits<float>::quiet_NaN();
    // The vectors after the first are differences from the standard, and the last argument makes
    // sample 0 the current one. 1e30 is a valid float but far beyond the range of long, where an
    // unlimited conversion would be undefined.
    const boost::shared_ptr<Serie> plSerie =
        LabSerie(LABVector(50, 0, 0), {LABVector(1e30f, 0, 0), LABVector(-1e30f, 0, 0), LABVector(alNaN, 0, 0),
                                       LABVector(1, 0, 0)}, 0);
    UseInJob(plSerie);
    RecordingDevice alDevice;
    Frame(alDevice, plSerie, cgTrendRect, 5.0f, -5.0f, GL_TREND, 9).DrawValues(VT_DL);
    const std::vector<DrawCall> alRects = Rects(alDevice);
    ASSERT_EQ(alRects.size(), 3u) << "no point for the sample that is no number";
    // One plot height above the top, and one more pixel because this is the corner of the point
    // and not its centre: 0 - 200 - 1 = -201.
    EXPECT_EQ(alRects[0].amLogical[0].Y(), cgTrendRect.Top() - 200 - 1);
    EXPECT_EQ(alRects[1].amLogical[0].Y(), cgTrendRect.Bottom() + 200 - 1);
    // Lines join neighbours only: 0-1; nothing to and from the missing point.
    EXPECT_EQ(alDevice.GetCalls(DRAW_LINE).size(), 1u);
    // The current sample's cross saturates instead of wrapping into the plot.
    ASSERT_EQ(alDevice.GetCalls(DRAW_POLYGON).size(), 1u);
    // Unlike the points, the cross is not held within one plot height; it runs on towards the
    // coordinate limit. Its third point is two pixels above its centre, which makes no difference
    // at this distance.
    EXPECT_LT(alDevice.GetCalls(DRAW_POLYGON)[0].amLogical[2].Y(), -30000);

    // On pixels: nothing outside the plot rectangle changes.
    VirtualDevice alImage;
    // The image is larger than the plot on all four sides, so spill in any direction lands on
    // pixels that are counted.
    alImage.SetOutputSizePixel(Size(400, 260));
    alImage.ChangeBackgroundBrush(Brush(Color(COL_WHITE)));
    // Erase fills the image with the brush set just before, so a pixel that is not white has been
    // drawn on.
    alImage.Erase();
    const Rectangle alRect(Point(40, 30), Size(300, 200));
    // The three layouts are drawn over each other into one image, so a single scan checks them
    // together.
    for (int alLayout : {GL_TREND, GL_PLANE, GL_BAR})
        Frame(alImage, plSerie, alRect, 5.0f, -5.0f, alLayout, 9).DrawValues(alLayout == GL_BAR ? VT_DL : alLayout == GL_PLANE ? VT_AB_PLANE : VT_DL);
    const Bitmap alPixels = alImage.GetBitmap(Point(0, 0), Size(400, 260));
    // Counting first gives one failure with a total, rather than one message for each stray pixel.
    int alChanged = 0;
    for (long y = 0; y < 260; ++y)
        for (long x = 0; x < 400; ++x)
            if (!alRect.IsInside(Point(x, y)) && !(alPixels.GetPixels()->GetPixel(x, y) == Color(COL_WHITE)))
                ++alChanged;
    EXPECT_EQ(alChanged, 0);
    // Without this count the check above would also pass if nothing had been drawn. Bottom and
    // Right are the last rows and columns inside, hence the inclusive loops.
    int alInside = 0;
    for (long y = alRect.Top(); y <= alRect.Bottom(); ++y)
        for (long x = alRect.Left(); x <= alRect.Right(); ++x)
            alInside += !(alPixels.GetPixels()->GetPixel(x, y) == Color(COL_WHITE));
    EXPECT_GT(alInside, 20) << "the samples inside are drawn";
}

TEST_F(PlotValuesTest, DensityAndDyeStrengthPlotTheSpectralValues)
{
    const boost::shared_ptr<Serie> plSerie = SpectralSerie(4, 1);
    // The third sample reflects nothing at the standard's densest wavelength.
    float alMax = 0;
    // Returns the wavelength of the highest density and writes the density itself to alMax, which
    // the expected difference below needs.
    const short alWavelength = CMetry::Instance().GetMaxDensity(plSerie->GetSpectrum(), alMax, false);
    ReflectanceSpectrum alBlack = TestSpectrum(1.0);
    // The spectrum has a value every 10 nm starting at 380 nm, so the index is the wavelength / 10
    // - 38: 380 gives 0 and 550 gives 17.
    alBlack.SetValue(alWavelength / 10 - 38, 0.0);
    plSerie->GetSamples()[2]->SetSpectrum(alBlack);
    UseInJob(plSerie);

    // The series must carry the same filter as the expected values built next, or the plot and the
    // expectation would compare different densities.
    plSerie->SetDensityFilter(DensityVector::MaxDensity);
    const DensityValues alDensity(*plSerie, DensityVector::MaxDensity);
    // Density is the negative decimal logarithm of the reflectance. Zero would give infinity; the
    // floor of 0.001 gives 3, a finite value that can be plotted.
    EXPECT_DOUBLE_EQ(alDensity.Difference(*plSerie->GetSamples()[2]), 3.0 - alMax) << "R = 0 counts as 0.001";
    const DyeStrengthValues alStrength(*plSerie);
    struct Case
    {
        int amValueType;
        // Gives the expected value of a sample in plot units. Dye strength is plotted as the
        // percentage above or below the standard, so a result of 1.25 from the calculation appears
        // as 25.
        std::function<double(const TPtMesswert&)> amValue;
    };
    const Case alCases[] = {
        {VT_DENSITY, [&](const TPtMesswert& rxSample) { return alDensity.Difference(rxSample); }},
        {VT_DYE_STRENGTH, [&](const TPtMesswert& rxSample) { return (alStrength.DS(rxSample) - 1.0) * 100.0; }},
    };
    for (const Case& c : alCases)
    {
        RecordingDevice alDevice;
        // The range is wide because the expected Y below is not clamped: a value driven to the
        // edge of the band would not match it.
        PlotFrame alFrame = Frame(alDevice, plSerie, cgTrendRect, 300.0f, -300.0f, GL_TREND, 9);
        alFrame.DrawValues(c.amValueType);
        const std::vector<DrawCall> alRects = Rects(alDevice);
        // Density leaves the current sample's point to its cross.
        ASSERT_EQ(alRects.size(), c.amValueType == VT_DENSITY ? 3u : 4u);
        for (const DrawCall& rlRect : alRects)
        {
            // Recovers the sample number from the point's position, since a skipped point makes
            // the index in alRects differ from it. The step is 280 / 9 = 31.1, so sample 2 stands
            // at 112: (112 - 50) / 31.1 = 1.99, and adding 0.5 before truncation yields 2.
            const int i = int((rlRect.amLogical[0].X() + 1 - 50) / (280 / 9.0) + 0.5);
            const double v = c.amValue(*plSerie->GetSamples()[size_t(i)]);
            EXPECT_EQ(rlRect.amLogical[0].Y() + 1, long(v * alFrame.GetYScale() + alFrame.GetOrigin().Y())) << i;
        }
        // Leaving out the current sample's point in the density plot does not interrupt the curve:
        // four samples still have three joining lines.
        EXPECT_EQ(alDevice.GetCalls(DRAW_LINE).size(), 3u);
    }
}

TEST_F(PlotValuesTest, ADensityCurrentSampleBeforeTheWindowLeavesEveryPoint)
{
    const boost::shared_ptr<Serie> plSerie = SpectralSerie(6, 0);
    // The window starts at sample 2, so only samples 2 to 5 give points. The current sample lies
    // before it and has no point to leave out, which makes four points and not three.
    plSerie->SetMinFilterPos(2);
    plSerie->SetCurSamplePos(0);
    // Guards the setup: if the series moved its current sample into the window, the test would no
    // longer cover this case.
    ASSERT_EQ(plSerie->GetCurSamplePos(), 0);
    UseInJob(plSerie);
    RecordingDevice alDevice;
    Frame(alDevice, plSerie, cgTrendRect, 2.0f, -2.0f, GL_TREND, 9).DrawValues(VT_DENSITY);
    EXPECT_EQ(Rects(alDevice).size(), 4u);
    ASSERT_EQ(alDevice.GetCalls(DRAW_POLYGON).size(), 1u);
    EXPECT_EQ(alDevice.GetCalls(DRAW_POLYGON)[0].amLogical[2].X(), 50) << "the cross at position 0";
}

TEST_F(PlotValuesTest, ASampleWithoutSpectrumGivesNoPoint)
{
    const boost::shared_ptr<Serie> plSerie = SpectralSerie(3, 0);
    // The sample in the middle loses its values, which breaks both neighbouring pairs at once.
    // That is why no line is left, although the outer samples are still plotted.
    plSerie->GetSamples()[1]->ClearValues();
    UseInJob(plSerie);
    for (int alValueType : {VT_DENSITY, VT_DYE_STRENGTH, VT_EQUAL_STRENGTH})
    {
        RecordingDevice alDevice;
        Frame(alDevice, plSerie, cgTrendRect, 20.0f, -20.0f, GL_TREND, 9).DrawValues(alValueType);
        // Sample 0 is current, and density shows it by the cross alone, so only sample 2 has a
        // point. The other two values draw points for samples 0 and 2.
        EXPECT_EQ(Rects(alDevice).size(), alValueType == VT_DENSITY ? 1u : 2u) << alValueType;
        EXPECT_TRUE(alDevice.GetCalls(DRAW_LINE).empty());
    }
    // And the standard without spectrum draws nothing of them.
    const boost::shared_ptr<Serie> plLab = LabSerie(LABVector(50, 0, 0), {LABVector(1, 1, 1)});
    for (int alValueType : {VT_DENSITY, VT_DYE_STRENGTH, VT_EQUAL_STRENGTH})
    {
        RecordingDevice alDevice;
        Frame(alDevice, plLab, cgTrendRect, 20.0f, -20.0f, GL_TREND, 9).DrawValues(alValueType);
        // No call of any kind is allowed here, so the current sample's cross must be missing too.
        EXPECT_TRUE(alDevice.GetCalls().empty()) << alValueType;
    }
}

TEST_F(PlotValuesTest, PlanesAndBarsCrossEverySampleAtItsDifference)
{
    // A neutral standard: a circle of size 0 (the device draws nothing of
    // it), a hue line of length 0 and the plus at the origin.
    const boost::shared_ptr<Serie> plNeutral =
        LabSerie(LABVector(50, 0, 0), {LABVector(0, 0, 0), LABVector(1, 2, -1), LABVector(-1, -3, 2)}, 1);
    UseInJob(plNeutral);
    const Rectangle alSquare(Point(0, 16), Size(201, 201));
    RecordingDevice alDevice;
    PlotFrame alFrame = Frame(alDevice, plNeutral, alSquare, 5.0f, -5.0f, GL_PLANE);
    alFrame.DrawValues(VT_AB_PLANE);
    const Point o = alFrame.GetOrigin();
    EXPECT_TRUE(alDevice.GetCalls(DRAW_ELLIPSE).empty());
    const std::vector<DrawCall> alLines = alDevice.GetCalls(DRAW_LINE);
    ASSERT_GE(alLines.size(), 3u);
    // With a neutral standard the achromatic point coincides with the origin, so the hue line
    // starts and ends there. It is still drawn, and drawn first, which fixes the indices used
    // below.
    EXPECT_EQ(alLines[0].amLogical, (std::vector<Point>{o, o}));
    EXPECT_EQ(alLines[0].amState.amPen.GetColor(), Color(COL_BROWN));
    EXPECT_TRUE(alLines[0].amState.amFillBrush.IsHollow());
    // The plus reaches two pixels from its centre, with the horizontal stroke before the vertical
    // one.
    EXPECT_EQ(alLines[1].amLogical[0], Point(o.X() - 2, o.Y()));
    EXPECT_EQ(alLines[2].amLogical[0], Point(o.X(), o.Y() - 2));
    // Three thin crosses of two lines each; the first sample equals the standard.
    ASSERT_EQ(alLines.size(), 3u + 6u);
    EXPECT_EQ(alLines[3].amLogical[0], Point(o.X() - 3, o.Y() - 3));
    EXPECT_EQ(alLines[5].amLogical[0], Point(o.X() + long(2 * alFrame.GetXScale()) - 3,
                                             o.Y() + long(-1 * alFrame.GetYScale()) - 3));
    // The current sample has its filled cross in addition to the thin one, so the line count above
    // includes all three samples.
    EXPECT_EQ(alDevice.GetCalls(DRAW_POLYGON).size(), 1u);

    // The bar: every cross on the middle line whatever a* and b*.
    RecordingDevice alBar;
    const Rectangle alBarRect(Point(7, 16), Size(41, 201));
    Frame(alBar, plNeutral, alBarRect, 5.0f, -5.0f, GL_BAR).DrawValues(VT_DL);
    // The width of 41 is odd, so there is an exact middle column: 7 + 20 = 27.
    const long alMiddle = 7 + 41 / 2;
    const std::vector<DrawCall> alBarLines = alBar.GetCalls(DRAW_LINE);
    // Two lines for each of three samples and nothing more: the bar has neither hue line nor plus.
    ASSERT_EQ(alBarLines.size(), 6u);
    for (const DrawCall& rlLine : alBarLines)
        EXPECT_EQ((rlLine.amLogical[0].X() + rlLine.amLogical[1].X()) / 2, alMiddle);
    EXPECT_TRUE(alBar.GetCalls(DRAW_ELLIPSE).empty());

    // The qv plane draws no chroma circle.
    const boost::shared_ptr<Serie> plChromatic = LabSerie(LABVector(50, 40, 20), {LABVector(1, 1, 1)});
    RecordingDevice alQv;
    Frame(alQv, plChromatic, alSquare, 5.0f, -5.0f, GL_PLANE).DrawValues(VT_QV_PLANE);
    EXPECT_TRUE(alQv.GetCalls(DRAW_ELLIPSE).empty());
    // The two lines are the single sample's thin cross, so the hue line and the plus are absent as
    // well.
    EXPECT_EQ(alQv.GetCalls(DRAW_LINE).size(), 2u);
}

TEST_F(PlotValuesTest, AHugeChromaCircleBecomesThreeLinesCutAtThePlot)
{
    const boost::shared_ptr<Serie> plSerie = LabSerie(LABVector(50, 60, 30), {LABVector(0.001f, 0, 0)});
    UseInJob(plSerie);
    const Rectangle alSquare(Point(0, 16), Size(201, 201));
    // One width inside the range accepted for the replacement lines, and one beyond each end of
    // it.
    for (long alWidth : {800L, 0L, 40000L})
    {
        RecordingDevice alDevice(Size(alWidth, 600));
        // At ±0.05 the scale is about 2000 a unit: 2C × xs far beyond 30,000.
        PlotFrame alFrame = Frame(alDevice, plSerie, alSquare, 0.05f, -0.05f, GL_PLANE);
        // Makes sure the case is reached: 2C is about 134, which at some 2000 pixels a unit gives
        // a diameter near 268,000.
        ASSERT_GE(2 * std::hypot(60.0, 30.0) * alFrame.GetXScale(), 30000.0);
        alFrame.DrawValues(VT_AB_PLANE);
        EXPECT_TRUE(alDevice.GetCalls(DRAW_ELLIPSE).empty());
        std::vector<DrawCall> alFromOrigin;
        for (const DrawCall& rlLine : alDevice.GetCalls(DRAW_LINE))
            if (rlLine.amLogical[0] == alFrame.GetOrigin() && rlLine.amState.amPen.GetColor() == Color(COL_BROWN))
                alFromOrigin.push_back(rlLine);
        // Lines only for a width between 1 and 30,000.
        ASSERT_EQ(alFromOrigin.size(), alWidth == 800 ? 3u : 0u) << alWidth;
        for (const DrawCall& rlLine : alFromOrigin)
            EXPECT_EQ(rlLine.amState.amClipRegion, Region(alSquare));
    }
}

// The three lines start at the standard: one towards the far achromatic point,
// scaled by 30000 over the device's width and kept below 32767, and its
// perpendicular both ways.
TEST_F(PlotValuesTest, TheHueLineAndItsPerpendicularReplaceAHugeCircle)
{
    const Rectangle alSquare(Point(0, 16), Size(201, 201));
    // The standards lie in different quadrants, so the achromatic point is reached in different
    // directions and a wrong sign in either axis shows.
    for (const LABVector& rlStandard : {LABVector(50, 60, 30), LABVector(50, -60, 30), LABVector(50, 20, -70)})
        for (long alWidth : {800L, 30000L})
        {
            const boost::shared_ptr<Serie> plSerie = LabSerie(rlStandard, {LABVector(0.001f, 0, 0)});
            UseInJob(plSerie);
            RecordingDevice alDevice(Size(alWidth, 600));
            PlotFrame alFrame = Frame(alDevice, plSerie, alSquare, 0.05f, -0.05f, GL_PLANE);
            alFrame.DrawValues(VT_AB_PLANE);
            const Point O = alFrame.GetOrigin();
            std::vector<Point> alEnds;
            for (const DrawCall& rlLine : alDevice.GetCalls(DRAW_LINE))
                if (rlLine.amLogical[0] == O && rlLine.amState.amPen.GetColor() == Color(COL_BROWN))
                    alEnds.push_back(Point(rlLine.amLogical[1].X() - O.X(), rlLine.amLogical[1].Y() - O.Y()));
            ASSERT_EQ(alEnds.size(), 3u) << alWidth;
            // The division is done in whole numbers before the conversion: 30000 / 800 gives 37,
            // not 37.5, and 30000 / 30000 gives 1.
            const double k = double(30000 / alWidth);
            long qx = ToCoordinate((O.X() - rlStandard[1] * alFrame.GetXScale()) / k);
            long qy = ToCoordinate((O.Y() - rlStandard[2] * alFrame.GetYScale()) / k);
            // The ends are offsets from O, so the room left depends on its larger coordinate. For
            // an O of (100, 116) the limit is 32766 - 116 = 32650.
            const long alLimit = 32766 - std::max(O.X(), O.Y());
            if (std::max(qx, qy) > alLimit)
            {
                // Both components shrink by the same factor, so this step shortens the line
                // without turning it.
                const double f = double(alLimit) / double(std::max(qx, qy));
                qx = long(qx * f), qy = long(qy * f);
            }
            EXPECT_LE(std::max(O.X() + alEnds[0].X(), O.Y() + alEnds[0].Y()), 32766) << alWidth;
            // One pixel of tolerance covers the truncation to whole coordinates in the separate
            // steps.
            EXPECT_NEAR(alEnds[0].X(), qx, 1) << alWidth;
            EXPECT_NEAR(alEnds[0].Y(), qy, 1) << alWidth;
            // A quarter turn swaps the components and negates one: (4, 3) becomes (3, -4), and the
            // opposite line is (-3, 4). The comparison is exact because both are derived from the
            // first line's end.
            EXPECT_EQ(alEnds[1], Point(alEnds[0].Y(), -alEnds[0].X())) << "the perpendicular";
            EXPECT_EQ(alEnds[2], Point(-alEnds[0].Y(), alEnds[0].X())) << "and the other way";
        }
}

// A chromatic standard lies at the origin; a* = b* = 0 lies at minus its a*,
// b* from there. Around that point the circle of the standard's chroma passes
// through the origin, the hue line joins the point to the origin and a small
// plus marks it. The plot is wider than high: the circle is an ellipse.
TEST_F(PlotValuesTest, AChromaticStandardsCircleAndHueLineMeetAtTheAchromaticPoint)
{
    // The different width and height give the axes different scales, so a mix-up of the horizontal
    // and vertical radius cannot go unnoticed.
    const Rectangle alWide(Point(10, 16), Size(401, 201));
    for (const auto& [a, b] : {std::pair(30.0f, -20.0f), std::pair(-15.0f, 40.0f)})
    {
        SCOPED_TRACE(std::to_string(a) + " " + std::to_string(b));
        const boost::shared_ptr<Serie> plSerie = LabSerie(LABVector(50, a, b), {LABVector(2, 3, -1)});
        UseInJob(plSerie);
        RecordingDevice alDevice;
        const Pen alPenBefore = alDevice.GetPen();
        PlotFrame alFrame = Frame(alDevice, plSerie, alWide, 50.0f, -50.0f, GL_PLANE);
        alFrame.DrawValues(VT_AB_PLANE);
        const double xs = alFrame.GetXScale();
        const double ys = alFrame.GetYScale();
        // The scales must be large enough for truncated pixels to stay a small error. The vertical
        // one is negative because device rows count downwards.
        ASSERT_GT(xs, 3.0);
        ASSERT_LT(ys, -1.0) << "+b* is up";
        const Point o = alFrame.GetOrigin();
        // With a = 30, b = -20 and scales of 4 and -2, the point lies 120 pixels left of the
        // origin and 40 above it.
        const Point P(o.X() + long(-a * xs), o.Y() + long(-b * ys));
        const float C = float(std::sqrt(double(a) * a + double(b) * b));
        const long rx = long(C * xs);
        // The negated scale makes the radius positive: C = 36.06 at a scale of -2 gives 72.
        const long ry = long(C * -ys);

        const std::vector<DrawCall> alEllipses = alDevice.GetCalls(DRAW_ELLIPSE);
        ASSERT_EQ(alEllipses.size(), 1u);
        const Point alCorner(P.X() - rx, P.Y() - ry);
        // The size is truncated from the full diameter, not doubled from the radius: 144.6 gives
        // 289 and not 288. One is taken off because the second corner is the last pixel inside.
        EXPECT_EQ(alEllipses[0].amLogical,
                  (std::vector<Point>{alCorner, Point(alCorner.X() + long(2 * C * xs) - 1,
                                                      alCorner.Y() + long(2 * C * -ys) - 1)}));
        EXPECT_EQ(alEllipses[0].amState.amPen.GetColor(), Color(COL_BROWN));
        EXPECT_TRUE(alEllipses[0].amState.amFillBrush.IsHollow());
        // The standard's point is on the circle.
        const double dx = double(o.X() - P.X()) / double(rx);
        const double dy = double(o.Y() - P.Y()) / double(ry);
        EXPECT_NEAR(dx * dx + dy * dy, 1.0, 0.03);

        std::vector<std::vector<Point>> alBrown;
        for (const DrawCall& rlLine : alDevice.GetCalls(DRAW_LINE))
            if (rlLine.amState.amPen.GetColor() == Color(COL_BROWN))
                alBrown.push_back(rlLine.amLogical);
        // The whole list is compared, so the order counts too: hue line, horizontal stroke,
        // vertical stroke.
        EXPECT_EQ(alBrown, (std::vector<std::vector<Point>>{
                               {P, o},
                               {Point(P.X() - 2, P.Y()), Point(P.X() + 2, P.Y())},
                               {Point(P.X(), P.Y() - 2), Point(P.X(), P.Y() + 2)},
                           }));
        // The sample's cross stands at its difference from the standard.
        const std::vector<DrawCall> alLines = alDevice.GetCalls(DRAW_LINE);
        ASSERT_EQ(alLines.size(), 3u + 2u);
        // The sample differs by 3 in a* and -1 in b*; its L* difference of 2 has no effect on the
        // position in this plane.
        EXPECT_EQ(alLines[3].amLogical[0], Point(o.X() + long(3 * xs) - 3, o.Y() + long(-1 * ys) - 3));
        EXPECT_EQ(alDevice.GetPen(), alPenBefore);
    }
}
