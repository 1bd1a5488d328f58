// The plot canvas, the numeric trend panel and the single and triple trend
// windows over a series of the open job.

#include "tests/views/TrendSeries.h"
#include "tests/views/ViewFixture.h"

#include "domain/Auftrag.h"
#include "domain/OpenWindow.h"
#include "platform/colour/CMetry.h"
#include "platform/colour/DensityVector.h"
#include "platform/gui/BitmapQt.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DragServer.h"
#include "platform/gui/Events.h"
#include "platform/gui/RecordingDevice.h"
#include "platform/gui/VirtualDevice.h"
#include "platform/instrument/ui/ColorDrop.h"
#include "platform/util/UserConfig.h"
#include "views/base/DisplayValueType.h"
#include "views/base/MakeDisplayWindow.h"
#include "views/trend/TrendZoomRow.h"
#include "platform/gui/WorkWindow.h"
#include "views/base/PlotCoordinates.h"
#include "views/base/SpectralValues.h"
#include "views/base/ToleranceLabels.h"
#include "views/plot/SampleValue.h"
#include "views/trend/SingleTrendWindow.h"
#include "views/trend/TrippleTrendWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <sstream>

namespace
{
// Drawn strings in the order of the draw calls, so a test can scan a whole panel when it does not
// know the exact text it is looking for.
std::vector<std::string> Texts(const RecordingDevice& rxDevice)
{
    std::vector<std::string> alTexts;
    for (const DrawCall& rlCall : rxDevice.GetCalls(DRAW_TEXT))
        alTexts.push_back(rlCall.amText.ToStdString());
    return alTexts;
}

// First text call whose string equals rxText, or nullptr when nothing matches. The result points
// into a static buffer, which the next FindText call overwrites: read position and state from it
// before searching again.
const DrawCall* FindText(const RecordingDevice& rxDevice, const String& rxText)
{
    // Static, because GetCalls yields a separate list and the returned pointer has to outlive this
    // function.
    static std::vector<DrawCall> slCalls;
    slCalls = rxDevice.GetCalls(DRAW_TEXT);
    for (const DrawCall& rlCall : slCalls)
        if (rlCall.amText == rxText)
            return &rlCall;
    return nullptr;
}

bool SameImage(const QImage& rxLeft, const QImage& rxRight)
{
    // Both sides go to RGB32 first, since QImage compares images of different formats as unequal,
    // and an image read back from the clipboard need not have the format it was put there with.
    // Alpha plays no part in the comparison.
    return rxLeft.convertToFormat(QImage::Format_RGB32) == rxRight.convertToFormat(QImage::Format_RGB32);
}

// Every test works on the fixture's job (pmJob), main window (pmMain) and recording services
// (pmServices). NewRecord(kind, n) binds a window to series n of that job, while an empty record
// {} gives a window without a series.
class TrendWindowsTest : public ViewFixture
{
protected:
    void TearDown() override
    {
        // UserConfig is one shared instance, so a density setting left there would reach the tests
        // that run later. The key is put back before the fixture itself is taken down.
        UserConfig::Instance()->WriteKey("Density", "Substrate", "0");
        ViewFixture::TearDown();
    }
    // Series 0 of the job becomes that series.
    boost::shared_ptr<Serie> Use(const boost::shared_ptr<Serie>& rxSerie, int axPos = 0)
    {
        // Replaces the pointer held by the job, so call this before building a window from
        // NewRecord: the window then finds the new series. The same pointer is returned to let the
        // caller go on changing the series.
        pmJob->GetSeries()[size_t(axPos)] = rxSerie;
        return rxSerie;
    }
    // Fetches the expected wording from the same text segments that the windows use, so the
    // expectations hold whatever the text of an entry is.
    static String Text(const char* pxSegment, int axIndex) { return TextSegment(String(pxSegment))[axIndex]; }
};
} // namespace

// The third argument of MakeDisplayWindow picks the class. A dynamic_cast tells the classes apart,
// as the factory's result does not show which one was built; the temporary window lives until the
// end of its own statement.
TEST_F(TrendWindowsTest, TheFactoryBuildsTheTrendKinds)
{
    EXPECT_TRUE(dynamic_cast<dETrendWindow*>(MakeDisplayWindow(pmMain.get(), nullptr, 3, String("dE"), NewRecord(3, 0)).get()));
    EXPECT_TRUE(dynamic_cast<LabTrendWindow*>(MakeDisplayWindow(pmMain.get(), nullptr, 4, String("Lab"), NewRecord(4, 0)).get()));
    EXPECT_TRUE(dynamic_cast<LCHTrendWindow*>(MakeDisplayWindow(pmMain.get(), nullptr, 5, String("LCh"), NewRecord(5, 0)).get()));
    EXPECT_TRUE(dynamic_cast<LABqvTrendWin*>(MakeDisplayWindow(pmMain.get(), nullptr, 6, String("qv"), NewRecord(6, 0)).get()));
    EXPECT_TRUE(dynamic_cast<DensityTrendWindow*>(MakeDisplayWindow(pmMain.get(), nullptr, 8, String("D"), NewRecord(8, 0)).get()));
    EXPECT_TRUE(dynamic_cast<LCHqvTrendWindow*>(MakeDisplayWindow(pmMain.get(), nullptr, 9, String("LCHqv"), NewRecord(9, 0)).get()));
    // For kind 7 it is enough that a window comes back; its class is left open.
    EXPECT_TRUE(MakeDisplayWindow(pmMain.get(), nullptr, 7, String("Strength"), NewRecord(7, 0)));
}

TEST_F(TrendWindowsTest, ThePlaneSquareAndTheTrendDivisions)
{
    dETrendWindow alOwner(pmMain.get(), nullptr, 3, String("dE"), NewRecord(3, 0));
    GraphicsWindow alPlane(&alOwner, SerieAt(0), GL_PLANE, VT_AB_PLANE);
    RecordingDevice alDevice(Size(301, 250));
    // A fixed pitch makes text 10 wide per character and 16 high, so the plot size does not depend
    // on the fonts of the machine.
    alDevice.SetFixedPitch(10, 16);
    // The plane stays square although the device is wider than high: both sides come out at 235,
    // and the call also stores that size in the window.
    EXPECT_EQ(alPlane.ComputePlotSize(Size(301, 250), alDevice), Size(235, 235));
    EXPECT_EQ(alPlane.GetPlotSize(), 235);
    EXPECT_EQ(alPlane.GetYLabel(), String("db*"));
    EXPECT_EQ(alPlane.GetXLabel(), String("da*"));

    // Divisions are the sample count less one, but at least 9: 5 samples still get 9, 15 get 14
    // and 40000 get 39999. The last count lies above 32767, so it also shows that the positions do
    // not pass through a signed 16-bit number.
    for (auto [alCount, alDivisions] : {std::pair{5, 9}, {15, 14}, {40000, 39999}})
    {
        GraphicsWindow alTrend(&alOwner, SpectralSerie(alCount, 0), GL_TREND, VT_DL);
        RecordingDevice alTrendDevice(Size(400, 200));
        alTrend.Draw(alTrendDevice, Size(400, 200));
        EXPECT_EQ(alTrend.GetXDivisions(), alDivisions);
        if (alCount == 40000)
        {
            // The last sample still lies at the right edge less 10.
            const std::vector<DrawCall> alRects = alTrendDevice.GetCalls(DRAW_RECT);
            ASSERT_FALSE(alRects.empty());
            // The mark's rectangle begins one unit left of the sample's x, hence the + 1 on the
            // left. Right() is the last pixel inside the plot, so Right() + 1 is its outer edge,
            // and the samples keep 10 units clear of it.
            EXPECT_EQ(alRects.back().amLogical[0].X() + 1, alTrend.GetPlotRect().Right() + 1 - 10);
        }
    }
}

// In this mode a pick is meant for the whole job: the position goes into both series, and the
// services hear of the change once per click.
TEST_F(TrendWindowsTest, ATrendPickMovesEverySeriesAndTellsTheWindows)
{
    dETrendWindow alWindow(pmMain.get(), nullptr, 3, String("dE"), NewRecord(3, 0));
    GraphicsWindow& rlChart = alWindow.GetChart();
    RecordingDevice alDevice(rlChart.GetOutputSizePixel());
    // The chart is drawn at its own size before its plot rectangle is read, so that the rectangle
    // belongs to the size the clicks below are worked out for.
    rlChart.Draw(alDevice, rlChart.GetOutputSizePixel());
    const Rectangle alRect = rlChart.GetPlotRect();
    // With a margin of 10 on either side, the 9 divisions share the width less 20. Sample i then
    // lies at x0 + i * alStep.
    const float alStep = float(alRect.GetWidth() - 20) / 9.0f;
    const long x0 = alRect.Left() + 10;
    struct Case
    {
        long amX;
        int amPick;
    };
    // A pick rounds to the nearest sample: one pixel before half a step gives 0, one pixel after
    // it gives 1. Left of sample 0 the result stays 0, and far to the right it is 10, one past the
    // last place on the axis.
    const Case alCases[] = {{x0 - 10, 0}, {x0 + long(alStep / 2) - 1, 0}, {x0 + long(alStep / 2) + 1, 1},
                            {x0 + long(2 * alStep), 2}, {alRect.Right() + 300, 10}};
    for (const Case& c : alCases)
        EXPECT_EQ(rlChart.PickAt(Point(c.amX, 20)), c.amPick) << c.amX;

    rlChart.MouseButtonDown(MouseEvent(Point(x0 + long(2 * alStep), 20), 1, 0, MOUSE_LEFT));
    EXPECT_EQ(SerieAt(0)->GetCurSamplePos(), 2);
    EXPECT_EQ(SerieAt(1)->GetCurSamplePos(), 2);
    EXPECT_EQ(pmServices->amSampleChanges, std::vector<int>{2});
    EXPECT_EQ(pmServices->amSampleInfoUpdates, 1);

    // Beyond the last sample: the series refuses the position, the rest still happens.
    rlChart.MouseButtonDown(MouseEvent(Point(alRect.Right() + 300, 20), 1, 0, MOUSE_LEFT));
    EXPECT_EQ(SerieAt(0)->GetCurSamplePos(), 2);
    // The second entry is 2 and not 10: the windows are told the position the series really holds
    // after the refusal, not the one that was picked.
    EXPECT_EQ(pmServices->amSampleChanges, (std::vector<int>{2, 2}));
}

// The job's current series is 0 while the window shows series 1. The click has to make series 1
// the current one instead of moving the window over to series 0, and the sample position still
// goes to both series.
TEST_F(TrendWindowsTest, InSeriesModeAPickSelectsInTheCanvasesOwnSeries)
{
    pmJob->SetEditingMode(SerieModus);
    dETrendWindow alWindow(pmMain.get(), nullptr, 3, String("dE"), NewRecord(3, 1));
    ASSERT_EQ(alWindow.GetSerie(), SerieAt(1));
    // Opens the window of visible samples up to position 1, the one picked below.
    SerieAt(1)->SetMaxFilterPos(1);
    pmJob->SetCurrentSeriePos(0);
    GraphicsWindow& rlChart = alWindow.GetChart();
    RecordingDevice alDevice(rlChart.GetOutputSizePixel());
    rlChart.Draw(alDevice, rlChart.GetOutputSizePixel());
    // One division right of sample 0, thus the middle of sample 1's catching range.
    const long x1 = rlChart.GetPlotRect().Left() + 10 + long(float(rlChart.GetPlotRect().GetWidth() - 20) / 9.0f);
    // Both positions start at 0, so that a 1 at the end can come from nothing but the click.
    SerieAt(0)->SetCurSamplePos(0);
    SerieAt(1)->SetCurSamplePos(0);
    rlChart.MouseButtonDown(MouseEvent(Point(x1, 20), 1, 0, MOUSE_LEFT));
    EXPECT_EQ(rlChart.GetSerie(), SerieAt(1)) << "the canvas keeps its series";
    EXPECT_EQ(pmJob->GetCurrentSerie(), SerieAt(1));
    EXPECT_EQ(SerieAt(1)->GetCurSamplePos(), 1);
    EXPECT_EQ(SerieAt(0)->GetCurSamplePos(), 1);
}

// A series keeps one scale per window kind, here 3 for the colour difference and 8 for the
// density. The colour difference has no negative values and runs from 0 to the scale; the density
// difference can take either sign and runs from minus to plus the scale.
TEST_F(TrendWindowsTest, ZoomButtonsAndRebindingSetTheChartRanges)
{
    for (int alPos : {0, 1})
    {
        SerieAt(alPos)->SetScale(3, 5.0f);
        SerieAt(alPos)->SetScale(8, 5.0f);
    }
    // Series 1 differs from series 0 in its density scale, so that the rebinding below has a
    // visible effect.
    SerieAt(1)->SetScale(8, 10.0f);
    dETrendWindow alDE(pmMain.get(), nullptr, 3, String("dE"), NewRecord(3, 0));
    DensityTrendWindow alDensity(pmMain.get(), nullptr, 8, String("D"), NewRecord(8, 0));
    EXPECT_EQ(std::pair(alDE.GetChart().GetYMin(), alDE.GetChart().GetYMax()), std::pair(0.0f, 5.0f));
    EXPECT_EQ(std::pair(alDensity.GetChart().GetYMin(), alDensity.GetChart().GetYMax()), std::pair(-5.0f, 5.0f));

    // Up narrows the range: a scale of 5 becomes 4 in both windows. They share series 0 but change
    // different entries of it.
    alDE.GetZoomRow().GetUpButton().Click();
    alDensity.GetZoomRow().GetUpButton().Click();
    EXPECT_EQ(alDE.GetChart().GetYMax(), 4.0f);
    EXPECT_EQ(std::pair(alDensity.GetChart().GetYMin(), alDensity.GetChart().GetYMax()), std::pair(-4.0f, 4.0f));
    EXPECT_FLOAT_EQ(SerieAt(0)->GetScale(8), 4.0f) << "the zoom is stored in the series";
    // Two steps down from 4 pass 5 and end at 6, past the starting value, with the lower end still
    // at 0.
    alDE.GetZoomRow().GetDownButton().Click();
    alDE.GetZoomRow().GetDownButton().Click();
    EXPECT_EQ(std::pair(alDE.GetChart().GetYMin(), alDE.GetChart().GetYMax()), std::pair(0.0f, 6.0f));

    // Bound to a series of scale 10 the density chart is symmetric again.
    alDensity.SetSerie(SerieAt(1));
    EXPECT_EQ(std::pair(alDensity.GetChart().GetYMin(), alDensity.GetChart().GetYMax()), std::pair(-10.0f, 10.0f));
    EXPECT_EQ(alDensity.GetChart().GetSerie(), SerieAt(1));
}

// A title is the series name, four spaces and the window's own text; the colour difference window
// adds two spaces and the formula. Without a series the name is empty, the four spaces stay and
// the formula is dropped.
TEST_F(TrendWindowsTest, TheTitlesNameTheFormulaOnlyForTheColourDifference)
{
    Toleranz alCmc;
    alCmc.SetToleranceModus(CXFToleranceModusType(3));
    // The 2.0 in second place is what the title prints as 2.00.
    alCmc.SetV(1.0f, 2.0f, 1.0f, 0, 0, 0);
    SerieAt(0)->SetToleranz(alCmc);
    SerieAt(0)->SetBezeichnung(String("Red 3"));
    dETrendWindow alDE(pmMain.get(), nullptr, 3, String("dE trend"), NewRecord(3, 0));
    EXPECT_EQ(alDE.GetText(), String("Red 3    dE trend  CMC 2.00 : 1.00"));
    DensityTrendWindow alDensity(pmMain.get(), nullptr, 8, String("Density"), NewRecord(8, 0));
    EXPECT_EQ(alDensity.GetText(), String("Red 3    Density"));
    LCHTrendWindow alLch(pmMain.get(), nullptr, 5, String("LCh"), NewRecord(5, 0));
    EXPECT_EQ(alLch.GetText(), String("Red 3    LCh"));
    dETrendWindow alWithout(pmMain.get(), nullptr, 3, String("dE trend"), {});
    EXPECT_EQ(alWithout.GetText(), String("    dE trend"));
    EXPECT_FALSE(alWithout.GetFilterList().IsVisible());
    EXPECT_TRUE(alDensity.GetFilterList().IsVisible());
}

TEST_F(TrendWindowsTest, TheTripleChartsShareTheHeight)
{
    LabTrendWindow alWindow(pmMain.get(), nullptr, 4, String("Lab"), NewRecord(4, 0));
    // At a height of 300 three charts of 86 and two gaps of 5 take 268 and leave 32 for the rest.
    // The same split of 150 would give (150 - 32 - 10) / 3 = 36, yet 40 is expected there: the
    // charts do not shrink in step with a low window.
    for (auto [alHeight, alChart] : {std::pair{300L, 86L}, {150L, 40L}})
    {
        alWindow.SetOutputSizePixel(Size(500, alHeight));
        Process();
        // Called directly, so that the layout does not depend on whether a resize event has
        // reached the window by now.
        alWindow.Resize();
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(alWindow.GetChart(k).GetSizePixel().Height(), alChart) << alHeight;
        EXPECT_EQ(alWindow.GetChart(1).GetPosPixel().Y(), alWindow.GetChart(0).GetPosPixel().Y() + alChart + 5);
        // Differences in L*, a* and b* can take either sign, so zero lies in the middle of the
        // chart.
        EXPECT_EQ(alWindow.GetChart(0).GetYMin(), -alWindow.GetChart(0).GetYMax());
    }
}

// The label changes with the tolerance mode, and the number next to it has to come from the same
// formula. A new panel is built for each mode after the tolerance has been stored in the series.
TEST_F(TrendWindowsTest, ThePanelLabelsTheColourDifferenceByMode)
{
    dETrendWindow alOwner(pmMain.get(), nullptr, 3, String("dE"), NewRecord(3, 0));
    const struct
    {
        int amMode;
        const char* amLabel;
    } alCases[] = {{0, "dE*"}, {2, "dE"}, {3, "dE"}, {4, "dEqv"}, {5, "dEqv"}, {6, "dE* 94"}, {10, "dE2000"}, {9, "dE*"}};
    for (const auto& c : alCases)
    {
        Toleranz alTolerance;
        alTolerance.SetToleranceModus(CXFToleranceModusType(c.amMode));
        alTolerance.SetV(1, 1, 1, 1, 1, 1);
        SerieAt(0)->SetToleranz(alTolerance);
        SingleTrendNumericalWindow alPanel(&alOwner, SerieAt(0), VT_DE, true);
        RecordingDevice alDevice;
        alDevice.SetFixedPitch(7, 12);
        alPanel.DrawOn(alDevice, Size(200, 50));
        const DrawCall* plEquals = FindText(alDevice, String("="));
        ASSERT_TRUE(plEquals);
        // The words of the label on line 1, before the "=".
        std::string alLabel;
        for (const DrawCall& rlText : alDevice.GetCalls(DRAW_TEXT))
            if (rlText.amLogical[0].Y() == 12 && rlText.amLogical[0].X() < plEquals->amLogical[0].X())
                alLabel += rlText.amText.ToStdString();
        EXPECT_EQ(alLabel, c.amLabel);
        // "=" at the indent, or directly after "dE2000".
        EXPECT_EQ(plEquals->amLogical[0].X(), c.amMode == 10 ? 6 * 7 : 5 * 7) << c.amMode;
        // The value is the sample's colour difference against the standard.
        boost::shared_ptr<Sample> plCurrent;
        SerieAt(0)->GetCurSample(plCurrent);
        // Worked out here from the two XYZ values and rounded to two decimals as in the panel.
        // This search reuses the buffer behind plEquals, which is why its position was checked
        // first.
        const String alValue(ValueText(DeltaEByTolerance(plCurrent->GetXYZ(), SerieAt(0)->GetXYZ(), alTolerance), 2));
        EXPECT_TRUE(FindText(alDevice, alValue)) << c.amMode;
    }
}

TEST_F(TrendWindowsTest, ThePanelShowsTheVerdictInThePaletteTextColours)
{
    const boost::shared_ptr<Serie> plSerie = Use(SpectralSerie(6, 3));
    dETrendWindow alOwner(pmMain.get(), nullptr, 3, String("dE"), NewRecord(3, 0));
    // Taken before the limits change: the cases below set their limits relative to this sample's
    // actual difference, so they do not depend on the spectra.
    const float alDE = SampleValue(*plSerie, VT_DE).Of(*plSerie->GetSamples()[3]);
    const struct
    {
        float amFactor;
        float amLimit;
        int amText;
        Color amColour;
    } alCases[] = {{1.0f, alDE * 2, 1, alOwner.GetPassTextColor()},
                   {1.0f, alDE / 1.1f, 2, alOwner.GetFailTextColor()},
                   {0.8f, alDE / 0.9f, 3, alOwner.GetMarginalTextColor()}};
    for (const auto& c : alCases)
    {
        pmJob->GetEinstellung().SetCheckFactor(c.amFactor);
        // Starts from the series' own tolerance, so the mode stays as it was and just the values
        // change.
        Toleranz alTolerance = plSerie->GetToleranz();
        alTolerance.SetV(c.amLimit, 1, 1, 1, 1, 1);
        plSerie->SetToleranz(alTolerance);
        SingleTrendNumericalWindow alPanel(&alOwner, plSerie, VT_DE, true);
        RecordingDevice alDevice;
        alPanel.DrawOn(alDevice, Size(200, 50));
        const DrawCall* plVerdict = FindText(alDevice, Text("AllgDisplayStr", c.amText));
        ASSERT_TRUE(plVerdict) << c.amText;
        EXPECT_EQ(plVerdict->amState.amFont.GetColor(), c.amColour);
        EXPECT_TRUE(plVerdict->amState.amFont.IsBold());
        EXPECT_EQ(plVerdict->amLogical[0].Y(), 0);
        // The bold font serves the verdict alone; the device must have its normal weight back, or
        // later text would come out bold too.
        EXPECT_FALSE(alDevice.GetFont().IsBold());
    }
}

// Filter 5 is the automatic choice and 4 the maximum density, which is named by its wavelength.
// The 9 lies outside the list and must behave like the automatic choice, so it gives "c" once
// more.
TEST_F(TrendWindowsTest, TheDensityPanelNamesItsFilter)
{
    dETrendWindow alOwner(pmMain.get(), nullptr, 3, String("dE"), NewRecord(3, 0));
    // A standard that absorbs red: the automatic filter is c.
    ReflectanceSpectrum alBlue(0.8);
    // Index 17 is 550 nm and the steps are 10 nm, so the low values begin at 580 nm, in the red
    // end of the spectrum.
    for (int i = 20; i < 36; ++i)
        alBlue.SetValue(i, 0.1);
    ASSERT_EQ(DensityVector(alBlue, false).AutoFilter(), DensityVector::Cyan);
    // A standard densest at 550 nm (index 17).
    ReflectanceSpectrum alNotch(0.8);
    alNotch.SetValue(17, 0.05);
    for (auto [rlSpectrum, alFilter, alName] :
         {std::tuple{alBlue, short(5), "c"}, {alNotch, short(4), "[550]"}, {alBlue, short(9), "c"}})
    {
        const boost::shared_ptr<Serie> plSerie = boost::make_shared<Serie>(TPtMesswert(rlSpectrum));
        ReflectanceSpectrum alSample = rlSpectrum;
        // The sample differs from its standard at index 17 alone, the place where the maximum
        // density filter reads the notched standard.
        alSample.SetValue(17, 0.1);
        plSerie->AddSample(boost::make_shared<Sample>(TPtMesswert(alSample)));
        plSerie->SetMaxFilterPos(0);
        plSerie->SetCurSamplePos(0);
        plSerie->SetDensityFilter(alFilter);
        SingleTrendNumericalWindow alPanel(&alOwner, plSerie, VT_DENSITY, true);
        RecordingDevice alDevice;
        alDevice.SetFixedPitch(7, 12);
        alPanel.DrawOn(alDevice, Size(200, 100));
        const std::vector<std::string> alTexts = Texts(alDevice);
        ASSERT_TRUE(FindText(alDevice, String("D") + String(alName))) << alName;
        const DrawCall* plDifference = FindText(alDevice, String("dD") + String(alName));
        ASSERT_TRUE(plDifference);
        EXPECT_EQ(plDifference->amLogical[0].Y(), 4 * 12);
        EXPECT_TRUE(FindText(alDevice, Text("AllgDisplayStr", 4)));
        // The writer draws the note word by word.
        std::istringstream alNote(Text("DSWinText", 9).ToStdString());
        for (std::string alWord; alNote >> alWord;)
            EXPECT_TRUE(FindText(alDevice, String(alWord))) << "the substrate note: " << alWord;
        if (alFilter == 4)
        {
            // The sample's density is read at index 17.
            float alMax = 0;
            CMetry::Instance().GetMaxDensity(rlSpectrum, alMax, false);
            // The sample reflects 0.1 at index 17, a density of 1. The standard reflects 0.05
            // there, which by the same logarithm is about 1.30, so the panel should show a
            // difference near -0.30.
            const double alExpected = float(-std::log10(0.1) - alMax);
            EXPECT_TRUE(FindText(alDevice, String(ValueText(alExpected, 2)))) << ValueText(alExpected, 2).ToStdString();
        }
    }
}

// The series uses mode 3. The sample is first brought to equal strength with the standard, and
// what remains is judged with the series' own formula and values, not with a fixed plain
// difference.
TEST_F(TrendWindowsTest, TheEqualStrengthPanelJudgesUnderTheSeriesTolerance)
{
    const boost::shared_ptr<Serie> plSerie = Use(SpectralSerie(4, 2, 3));
    Toleranz alTolerance = plSerie->GetToleranz();
    alTolerance.SetV(1.0f, 2.0f, 1.0f, 0, 0, 0);
    plSerie->SetToleranz(alTolerance);
    dETrendWindow alOwner(pmMain.get(), nullptr, 3, String("dE"), NewRecord(3, 0));
    SingleTrendNumericalWindow alPanel(&alOwner, plSerie, VT_EQUAL_STRENGTH, false);
    RecordingDevice alDevice;
    alPanel.DrawOn(alDevice, Size(200, 50));
    const std::optional<TPtMesswert> alEqual = SpectralValues::AtEqualStrength(*plSerie->GetSamples()[2], *plSerie);
    // The result is optional, as not every sample can be brought to equal strength; it has to
    // exist before it is read.
    ASSERT_TRUE(alEqual);
    const float alCmc = DeltaEByTolerance(alEqual->GetXYZ(), plSerie->GetXYZ(), alTolerance);
    EXPECT_TRUE(FindText(alDevice, String(ValueText(alCmc, 2)))) << ValueText(alCmc, 2).ToStdString();
    // The label stays "dE*" here, although the ordinary colour difference panel writes "dE" for
    // the same mode.
    EXPECT_TRUE(FindText(alDevice, String("dE*")));
}

TEST_F(TrendWindowsTest, CopyPutsTheChartsPixelsOnTheClipboard)
{
    Use(SpectralSerie(12, 5));
    dETrendWindow alSingle(pmMain.get(), nullptr, 3, String("dE"), NewRecord(3, 0));
    LCHTrendWindow alTriple(pmMain.get(), nullptr, 5, String("LCh"), NewRecord(5, 0));
    for (MyMDIWindow* plWindow : {static_cast<MyMDIWindow*>(&alSingle), static_cast<MyMDIWindow*>(&alTriple)})
    {
        // The copy takes pixels from the window, so it is shown and its pending events are handled
        // first.
        plWindow->Show();
        Process();
        EXPECT_FALSE(plWindow->CanCopy(0));
        EXPECT_FALSE(plWindow->CanCopy(1));
        EXPECT_TRUE(plWindow->CanCopy(2));
        // A known string goes onto the clipboard beforehand: it has to survive the copy in mode 0,
        // and the copy in mode 2 then replaces it with a bitmap.
        Clipboard::CopyString(String("before"));
        plWindow->Copy(0, 0);
        EXPECT_TRUE(Clipboard::HasString()) << "modes 0 and 1 copy nothing";
        plWindow->Copy(2, 0);
        ASSERT_TRUE(Clipboard::HasBitmap());
    }
    const QImage alSingleCopy = QApplication::clipboard()->image();
    (void)alSingleCopy;
    // The triple: from the first chart's top to the third's bottom, gaps included.
    const Point alTop = alTriple.GetChart(0).GetPosPixel();
    const Size alArea(alTriple.GetChart(2).GetSizePixel().Width(),
                      alTriple.GetChart(2).GetPosPixel().Y() + alTriple.GetChart(2).GetSizePixel().Height() - alTop.Y());
    // Three chart heights and the two gaps of 5 between them.
    EXPECT_EQ(alArea.Height(), 3 * alTriple.GetChart(0).GetSizePixel().Height() + 10);
    // The triple window came last in the loop, so the clipboard still holds its picture.
    const QImage alCopied = QApplication::clipboard()->image();
    EXPECT_TRUE(SameImage(alCopied, guiqt::ImageOf(alTriple.GetBitmap(alTop, alArea))));

    // Copied again, because the triple window's picture has replaced the first one.
    alSingle.Copy(2, 0);
    EXPECT_TRUE(SameImage(QApplication::clipboard()->image(),
                          guiqt::ImageOf(alSingle.GetBitmap(alSingle.GetChart().GetPosPixel(), alSingle.GetChart().GetSizePixel()))));
    EXPECT_EQ(QApplication::clipboard()->image().size(),
              QSize(int(alSingle.GetChart().GetSizePixel().Width()), int(alSingle.GetChart().GetSizePixel().Height())));
}

// While the drag runs, the window counts as its source and refuses the drop on itself, but another
// target can fetch the sample. The drop has to be read before EndDragAction closes the drag.
TEST_F(TrendWindowsTest, ACanvasDragCarriesTheCurrentSample)
{
    const boost::shared_ptr<Serie> plSerie = Use(SpectralSerie(4, 2));
    dETrendWindow alWindow(pmMain.get(), nullptr, 3, String("dE"), NewRecord(3, 0));
    uint16_t alOptions = 0;
    Region alRegion;
    ASSERT_TRUE(alWindow.GetChart().StartDragAction(nullptr, nullptr, alOptions, alRegion));
    EXPECT_TRUE(alWindow.IsDragSource());
    DropEvent alEvent(Point(10, 10));
    EXPECT_FALSE(alWindow.QueryDrop(alEvent)) << "no drop on its own source";
    ColorDrop alDrop;
    ASSERT_TRUE(alDrop.Drop(DropEvent(Point(10, 10))));
    const ReflectanceSpectrum& rlDropped = alDrop.GetMeasurementValue().GetSpectrum();
    const ReflectanceSpectrum& rlCurrent = plSerie->GetSamples()[2]->GetSpectrum();
    // Compared with a small tolerance, since the values travel through the drag data and need not
    // come back bit for bit. All 36 values belong to sample 2, the current one.
    for (int i = 0; i < 36; ++i)
        EXPECT_NEAR(rlDropped[i], rlCurrent[i], 1e-6) << i;
    alWindow.GetChart().EndDragAction(DROP_MOVE);
    EXPECT_FALSE(alWindow.IsDragSource());

    // A refused drag leaves the window taking drops.
    dETrendWindow alEmpty(pmMain.get(), nullptr, 3, String("dE"), {});
    EXPECT_FALSE(alEmpty.GetChart().StartDragAction(nullptr, nullptr, alOptions, alRegion));
    EXPECT_FALSE(alEmpty.IsDragSource());
}

TEST_F(TrendWindowsTest, ChoosingADensityFilterStoresItAndRefreshesAll)
{
    SerieAt(0)->SetDensityFilter(5);
    DensityTrendWindow alWindow(pmMain.get(), nullptr, 8, String("D"), NewRecord(8, 0));
    ListBox& rlList = alWindow.GetFilterList();
    ASSERT_EQ(rlList.GetEntryCount(), 6);
    // Entry positions are the filter numbers themselves, 0 to 5, so the stored 5 selects the last
    // entry.
    EXPECT_EQ(rlList.GetSelectEntryPos(0), 5);
    rlList.SelectEntryPos(1);
    // SelectEntryPos moves the mark in the list; Select then runs what follows a user's choice,
    // which stores the filter and asks for one update of all windows.
    rlList.Select();
    EXPECT_EQ(SerieAt(0)->GetDensityFilter(), 1);
    EXPECT_EQ(pmServices->amUpdateAll, 1);

    // A stored filter outside 0 to 5 shows the automatic entry.
    SerieAt(0)->SetDensityFilter(42);
    alWindow.UpdateView();
    EXPECT_EQ(rlList.GetSelectEntryPos(0), 5);
}

// The layout is made in logical units, 800 across the page, and a map mode scales it to the
// printer. 1600 printer units therefore make two per logical unit, and the panel's origin (5, 40)
// lands at (10, 80).
TEST_F(TrendWindowsTest, PrintingLaysPanelAndChartOutOn800Units)
{
    dETrendWindow alWindow(pmMain.get(), nullptr, 3, String("dE"), NewRecord(3, 0));
    alWindow.SetPrinterColors(16);
    RecordingDevice alPrinter(Size(1600, 1200));
    alWindow.Print(alPrinter, Point(0, 0), Size(1600, 1200));
    alWindow.SetScreenColors();
    const DrawCall* plHeading = FindText(alPrinter, Text("AllgDisplayStr", 5));
    ASSERT_TRUE(plHeading);
    EXPECT_EQ(plHeading->amState.amMapMode.GetOrigin(), Point(5, 40));
    EXPECT_EQ(plHeading->amDevice[0], Point(10, 80)) << "two printer units a logical one";
    // The printer gets its own map mode back, so that whatever is printed next does not inherit
    // the origin and scale.
    EXPECT_EQ(alPrinter.GetMapMode(), MapMode());
    // The chart beside the panel, down to the page's bottom.
    const std::vector<DrawCall> alRects = alPrinter.GetCalls(DRAW_RECT);
    ASSERT_FALSE(alRects.empty());
    // The first rectangle belongs to the chart, whose origin lies right of the panel's 5.
    EXPECT_GT(alRects.front().amState.amMapMode.GetOrigin().X(), 5);

    LabTrendWindow alTriple(pmMain.get(), nullptr, 4, String("Lab"), NewRecord(4, 0));
    RecordingDevice alTriplePrinter(Size(1600, 1200));
    alTriple.Print(alTriplePrinter, Point(0, 0), Size(1600, 1200));
    const DrawCall* plFirst = FindText(alTriplePrinter, Text("AllgDisplayStr", 5));
    ASSERT_TRUE(plFirst);
    EXPECT_EQ(plFirst->amState.amMapMode.GetOrigin(), Point(5, 35));
}

TEST_F(TrendWindowsTest, TheWindowsLookRight)
{
    Use(SpectralSerie(14, 6));
    SerieAt(0)->SetBezeichnung(String("Red 7"));
    // The scale entries carry the numbers of the window kinds: 3 for the colour difference, 5 for
    // LCh and 8 for the density, whose differences are far smaller and need a finer scale.
    SerieAt(0)->SetScale(3, 3.0f);
    SerieAt(0)->SetScale(5, 3.0f);
    SerieAt(0)->SetScale(8, 0.2f);
    dETrendWindow alDE(pmMain.get(), nullptr, 3, String("dE trend"), NewRecord(3, 0));
    alDE.SetPosSizePixel(Point(0, 0), Size(560, 360));
    alDE.Show();
    const QImage alDEPicture = GrabImage(alDE, "de_trend_window");
    EXPECT_TRUE(IsDrawn(alDEPicture, BoxIn(alDE, alDE.GetChart())));
    EXPECT_TRUE(IsDrawn(alDEPicture, BoxIn(alDE, alDE.GetPanel())));
    DensityTrendWindow alDensity(pmMain.get(), nullptr, 8, String("Density trend"), NewRecord(8, 0));
    alDensity.SetPosSizePixel(Point(0, 0), Size(560, 420));
    alDensity.Show();
    const QImage alDensityPicture = GrabImage(alDensity, "density_trend_window");
    EXPECT_TRUE(IsDrawn(alDensityPicture, BoxIn(alDensity, alDensity.GetChart())));
    LCHTrendWindow alLch(pmMain.get(), nullptr, 5, String("LCh trend"), NewRecord(5, 0));
    alLch.SetPosSizePixel(Point(0, 0), Size(560, 420));
    alLch.Show();
    const QImage alLchPicture = GrabImage(alLch, "lch_trend_window");
    for (int alRow = 0; alRow < 3; ++alRow)
        EXPECT_TRUE(IsDrawn(alLchPicture, BoxIn(alLch, alLch.GetChart(alRow)))) << "row " << alRow;

    // A printed page, on pixels.
    VirtualDevice alPage;
    alPage.SetOutputSizePixel(Size(1200, 800));
    // Without a white background and Erase, the parts of the page that the print leaves alone
    // would have no defined colour in the saved picture.
    alPage.ChangeBackgroundBrush(Brush(Color(COL_WHITE)));
    alPage.Erase();
    alLch.SetPrinterColors(16);
    alLch.Print(alPage, Point(0, 0), Size(1200, 800));
    // The printer colours stay set until this call, so the window must be switched back once the
    // page is done.
    alLch.SetScreenColors();
    // Saving does not create missing folders, so the folder is made first; one that already exists
    // is no error.
    std::filesystem::create_directories("grabs");
    const QImage alPrinted = guiqt::ImageOf(alPage.GetBitmap(Point(0, 0), Size(1200, 800)));
    EXPECT_TRUE(alPrinted.save("grabs/lch_trend_print.png"));
    EXPECT_TRUE(IsDrawn(alPrinted));
}

// The plane looks for the sample nearest in both directions, while the bar compares the height
// alone. The three samples differ in da*, db* and dL*, so each pick has a single answer.
TEST_F(TrendWindowsTest, PlaneAndBarPicksSearchTheNearestSample)
{
    const boost::shared_ptr<Serie> plSerie =
        Use(LabSerie(LABVector(50, 10, 10), {LABVector(0, 0, 0), LABVector(2, 3, -2), LABVector(-3, -4, 4)}));
    dETrendWindow alOwner(pmMain.get(), nullptr, 3, String("dE"), NewRecord(3, 0));
    GraphicsWindow alPlane(&alOwner, plSerie, GL_PLANE, VT_AB_PLANE);
    GraphicsWindow alBar(&alOwner, plSerie, GL_BAR, VT_DL);
    for (GraphicsWindow* plCanvas : {&alPlane, &alBar})
    {
        // Both axes run from -5 to 5, ten units over the plot, and the fixed plot size settles the
        // pixels per unit. Drawing then fixes the plot rectangle that the picks are measured
        // against.
        plCanvas->SetXMax(5), plCanvas->SetXMin(-5), plCanvas->SetYMax(5), plCanvas->SetYMin(-5);
        plCanvas->SetPlotSize(201);
        RecordingDevice alDevice(Size(221, 240));
        plCanvas->Draw(alDevice, Size(221, 240));
    }
    // The plane's pixel of (da*, db*) = (3, -2), and far outside every sample.
    const Rectangle alRect = alPlane.GetPlotRect();
    const double H = double(alRect.Bottom() - alRect.Top());
    // x grows to the right from -5, so da* = 3 lies at 8/10 of the side. y grows downwards from
    // +5, so db* = -2 lies at 7/10.
    const Point alAtSecond(alRect.Left() + long((3 + 5) * H / 10), alRect.Top() + long((5 + 2) * H / 10));
    EXPECT_EQ(alPlane.PickAt(alAtSecond), 1);
    // The corner lies about 1.4 units from the third sample at (-4, 4), but about 7.1 from the
    // first at (0, 0).
    EXPECT_EQ(alPlane.PickAt(Point(alRect.Left() + 1, alRect.Top() + 1)), 2) << "(-5, 5) is nearest the third";
    const Rectangle alBarRect = alBar.GetPlotRect();
    const double HB = double(alBarRect.Bottom() - alBarRect.Top());
    EXPECT_EQ(alBar.PickAt(Point(alBarRect.Left() + 5, alBarRect.Top() + long((5 + 3) * HB / 10))), 2) << "dL* -3";
    EXPECT_EQ(alBar.PickAt(Point(alBarRect.Left() + 5, alBarRect.Top() + long((5 - 2) * HB / 10))), 1) << "dL* +2";

    // Equal strength on a standard without spectrum picks nothing at all.
    GraphicsWindow alEqual(&alOwner, plSerie, GL_PLANE, VT_EQUAL_STRENGTH);
    // Position 1 is also the sample a plane pick at this point would give, so the unchanged
    // position alone proves little; the empty list of changes shows that nothing was picked.
    plSerie->SetCurSamplePos(1);
    alEqual.MouseButtonDown(MouseEvent(alAtSecond, 1, 0, MOUSE_LEFT));
    EXPECT_EQ(plSerie->GetCurSamplePos(), 1);
    EXPECT_TRUE(pmServices->amSampleChanges.empty());
}

// With a check factor of exactly 1 the tolerance is drawn once. Any other factor adds a second,
// marginal set of lines, even the next float above 1, about 1.00000012, so the comparison is exact
// and has no tolerance of its own.
TEST_F(TrendWindowsTest, TheCanvasDrawsItsAreasAgainUnderTheCheckFactor)
{
    const boost::shared_ptr<Serie> plSerie = Use(SpectralSerie(5, 2, 0));
    dETrendWindow alOwner(pmMain.get(), nullptr, 3, String("dE"), NewRecord(3, 0));
    auto alToleranceLines = [&](float axFactor, int axValueType, const boost::shared_ptr<Serie>& rxSerie) {
        pmJob->GetEinstellung().SetCheckFactor(axFactor);
        GraphicsWindow alChart(&alOwner, rxSerie, GL_TREND, axValueType);
        alChart.SetYMax(5), alChart.SetYMin(axValueType == VT_DENSITY ? -5 : 0);
        RecordingDevice alDevice(Size(400, 200));
        alChart.Draw(alDevice, Size(400, 200));
        int alLines = 0;
        // Counts lines in either tolerance colour, so that both sets add to the sum; the second
        // number returned is the count of polygons, the plotted curve.
        for (const DrawCall& rlLine : alDevice.GetCalls(DRAW_LINE))
            alLines += rlLine.amState.amPen.GetColor() == alOwner.GetToleranceColor() ||
                       rlLine.amState.amPen.GetColor() == alOwner.GetMarginalToleranceColor();
        return std::pair(alLines, alDevice.GetCalls(DRAW_POLYGON).size());
    };
    const auto [alOnce, alCross] = alToleranceLines(1.0f, VT_DE, plSerie);
    EXPECT_GT(alOnce, 0);
    EXPECT_EQ(alCross, 1u);
    EXPECT_EQ(alToleranceLines(std::nextafter(1.0f, 2.0f), VT_DE, plSerie).first, 2 * alOnce);
    // Density on a standard without spectrum: background and axes, no values.
    const boost::shared_ptr<Serie> plLab = LabSerie(LABVector(50, 0, 0), {LABVector(1, 1, 1)});
    EXPECT_EQ(alToleranceLines(1.0f, VT_DENSITY, plLab).second, 0u);
    // Without a series: still background, axes; nothing plotted.
    GraphicsWindow alEmpty(&alOwner, {}, GL_TREND, VT_DE);
    RecordingDevice alDevice(Size(400, 200));
    alEmpty.Draw(alDevice, Size(400, 200));
    EXPECT_FALSE(alDevice.GetCalls(DRAW_RECT).empty());
    EXPECT_TRUE(alDevice.GetCalls(DRAW_POLYGON).empty());
    // With no samples to count, the axis falls back to its least number of divisions.
    EXPECT_EQ(alEmpty.GetXDivisions(), 9);
}

// With its values cleared, the current sample leaves its places in the panel empty. No "-" stands
// in for the missing number, and the rest of the panel is still drawn.
TEST_F(TrendWindowsTest, ASampleWithoutSpectrumShowsNoValueInThePanel)
{
    const boost::shared_ptr<Serie> plSerie = Use(SpectralSerie(3, 1));
    plSerie->GetSamples()[1]->ClearValues();
    dETrendWindow alOwner(pmMain.get(), nullptr, 3, String("dE"), NewRecord(3, 0));
    for (int alValueType : {VT_DENSITY, VT_EQUAL_STRENGTH})
    {
        SingleTrendNumericalWindow alPanel(&alOwner, plSerie, alValueType, alValueType == VT_DENSITY);
        RecordingDevice alDevice;
        alDevice.SetFixedPitch(7, 12);
        alPanel.DrawOn(alDevice, Size(200, 100));
        for (const std::string& rlText : Texts(alDevice))
            EXPECT_NE(rlText, "-") << alValueType;
        // Density still shows the standard's own density on line 1.
        int alNumbers = 0;
        // A text with a decimal point counts as a number, as the labels have none. Density keeps
        // one, the standard's; equal strength shows nothing that can do without the sample.
        for (const DrawCall& rlText : alDevice.GetCalls(DRAW_TEXT))
            alNumbers += rlText.amText.ToStdString().find('.') != std::string::npos;
        EXPECT_EQ(alNumbers, alValueType == VT_DENSITY ? 1 : 0) << alValueType;
    }
}

TEST_F(TrendWindowsTest, ADensityTrendShowsItsFilterNamesWholeAndKeepsItsZoomRowInALowWindow)
{
    DensityTrendWindow alDensity(pmMain.get(), nullptr, 8, String("D"), NewRecord(8, 0));
    ListBox& rlList = alDensity.GetFilterList();
    long alWidest = 0;
    for (uint16_t i = 0; i < rlList.GetEntryCount(); ++i)
        alWidest = std::max(alWidest, alDensity.GetTextWidth(rlList.GetEntry(i)));
    // The text does not begin at the list's edge, so the entry offset is added to the widest name.
    EXPECT_GE(rlList.GetSizePixel().Width(), alWidest + rlList.GetEntryOffset()) << "\"Maximum density\" whole";
    // The lower the window, the less height is left for the list. It may shrink, but it keeps at
    // least one entry's height, ends above the zoom buttons, and the buttons stay inside the
    // window.
    for (long alHeight : {400L, 240L, 205L})
    {
        SCOPED_TRACE(alHeight);
        alDensity.SetOutputSizePixel(Size(460, alHeight));
        Process();
        alDensity.Resize();
        for (Window* plButton : {static_cast<Window*>(&alDensity.GetZoomRow().GetUpButton()),
                                 static_cast<Window*>(&alDensity.GetZoomRow().GetDownButton())})
            EXPECT_LE(plButton->GetPosPixel().Y() + plButton->GetSizePixel().Height(), alHeight) << "zoom buttons inside";
        EXPECT_LE(rlList.GetPosPixel().Y() + rlList.GetSizePixel().Height(),
                  alDensity.GetZoomRow().GetUpButton().GetPosPixel().Y());
        EXPECT_GE(rlList.GetSizePixel().Height(), long(rlList.GetItemHeight()));
    }
}

// Before the window first lays it out, the zoom label sits at (5, 10) with
// its text's size and the buttons at the button x, 5 and 27 apart.
TEST_F(TrendWindowsTest, TheZoomRowStartsAtTheTopLeft)
{
    WorkWindow alWindow(pmMain.get());
    // The two empty links stand for the button handlers; nothing is clicked here, so none are
    // needed.
    TrendZoomRow alRow(&alWindow, Link(), Link());
    const String alText = alRow.GetLabel().GetText();
    EXPECT_EQ(alRow.GetLabel().GetPosPixel(), Point(5, 10));
    EXPECT_EQ(alRow.GetLabel().GetSizePixel(), alWindow.GetTextSize(alText));
    // The label's left margin of 5 and a gap of 15 after the text make up the 20.
    EXPECT_EQ(alRow.GetButtonX(), alWindow.GetTextWidth(alText) + 20);
    EXPECT_EQ(alRow.GetUpButton().GetPosPixel(), Point(alRow.GetButtonX(), 5));
    EXPECT_EQ(alRow.GetDownButton().GetPosPixel(), Point(alRow.GetButtonX() + 27, 5));
}

TEST_F(TrendWindowsTest, EachDifferenceTrendTakesItsOwnComponent)
{
    // CIE: dH* = 2 sqrt(C1 C2) sin(dh / 2). DIN 6176 (DIN99): L99 = 105.51 ln(1 + 0.0158 L),
    // e = a cos 16 + b sin 16, f = 0.7 (b cos 16 - a sin 16), C99 = ln(1 + 0.045 G) / 0.045 with
    // G = sqrt(e^2 + f^2), h99 = atan2(f, e), a99 = C99 cos h99, b99 = C99 sin h99.
    struct Din99
    {
        double L, C, h, a, b;
    };
    // Turns L*a*b* into DIN99 by the formulas above, independently of the code under test. On the
    // grey axis the logarithm gives a chroma of 0 and atan2(0, 0) a hue of 0, so neutral colours
    // need no special case.
    const auto ToDin99 = [](double L, double a, double b) {
        const double r = 16.0 * std::numbers::pi / 180.0;
        const double e = a * std::cos(r) + b * std::sin(r);
        const double f = 0.7 * (b * std::cos(r) - a * std::sin(r));
        const double C = std::log(1.0 + 0.045 * std::hypot(e, f)) / 0.045;
        const double h = std::atan2(f, e);
        return Din99{105.51 * std::log(1.0 + 0.0158 * L), C, h, C * std::cos(h), C * std::sin(h)};
    };
    // s is the sample and r the standard; the differences below are sample minus standard.
    const Din99 s = ToDin99(60, 0, 40), r = ToDin99(50, 30, 0);
    // The hues are about 68 and -11 degrees. Their difference of 79 stays below 180, so it needs
    // no wrapping before it is halved.
    const double alDH99 = 2.0 * std::sqrt(s.C * r.C) * std::sin((s.h - r.h) / 2.0);

    const boost::shared_ptr<Serie> plSerie = Use(boost::make_shared<Serie>(ViewLabValue(50, 30, 0, "standard")));
    const TPtMesswert alSample = ViewLabValue(60, 0, 40, "sample");
    // The standard has chroma 30 at hue 0 and the sample chroma 40 at hue 90 degrees. So dC* is 10
    // and dH* is 2 sqrt(30 * 40) sin 45 = 48.99. Both DIN99 lightness types expect the same value,
    // about 8.92, since lightness does not depend on whether the other two are taken as a and b or
    // as chroma and hue.
    const std::pair<int, double> alCases[] = {
        {VT_DL, 10.0},        {VT_DA, -30.0},       {VT_DB, 40.0},
        {VT_DC, 10.0},        {VT_DH, 2.0 * std::sqrt(1200.0) * std::sin(std::numbers::pi / 4)},
        {VT_DLQV, s.L - r.L}, {VT_DLQV_POLAR, s.L - r.L}, {VT_DAQV, s.a - r.a}, {VT_DBQV, s.b - r.b},
        {VT_DCQV, s.C - r.C}, {VT_DHQV, alDH99},
    };
    for (const auto& [alType, alExpected] : alCases)
        EXPECT_NEAR(SampleValue(*plSerie, alType).Of(alSample), alExpected, 2e-3) << "value type " << alType;
}
