// The statistics and correction-advice windows over a series of the open
// job, the window factory's kinds and the zoom buttons.

#include "tests/views/ViewFixture.h"

#include "domain/Auftrag.h"
#include "domain/Einstellung.h"
#include "platform/instrument/Toleranz.h"
#include "domain/OpenWindow.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "platform/gui/AppFonts.h"
#include "platform/gui/BitmapTable.h"
#include "platform/gui/DrawCall.h"
#include "platform/gui/RecordingDevice.h"
#include "platform/gui/VirtualDevice.h"
#include "platform/instrument/SPMLib.h"
#include "platform/util/TextSegment.h"
#include "views/base/AutoAssignmentOff.h"
#include "views/base/MakeDisplayWindow.h"
#include "views/base/ZoomButtons.h"
#include "views/lab/CorrectionWindow.h"
#include "views/stats/StatisticalWindow.h"

#include <boost/make_shared.hpp>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace
{
// Turns lightness, chroma and hue angle into L*a*b*, so that cases can be written in terms of hue.
// Polar(50, 30, 110) gives about a* = -10.26 and b* = 28.19.
LABVector Polar(float axL, float axC, double axHueDegrees)
{
    const double h = axHueDegrees * std::numbers::pi / 180.0;
    return LABVector(axL, float(axC * std::cos(h)), float(axC * std::sin(h)));
}

// Collects the drawn texts in the order of their calls. Position and font are dropped; tests that
// need them read the calls themselves.
std::vector<std::string> DrawnTexts(const RecordingDevice& rxDevice)
{
    std::vector<std::string> alTexts;
    for (const DrawCall& rlCall : rxDevice.GetCalls(DRAW_TEXT))
        alTexts.push_back(rlCall.amText.ToStdString());
    return alTexts;
}

// Compares whole texts, not parts: a drawn "dE* 94" does not count as "dE*".
bool Contains(const std::vector<std::string>& rxTexts, const std::string& rxText)
{
    return std::find(rxTexts.begin(), rxTexts.end(), rxText) != rxTexts.end();
}

// Adds to the fixture a way to replace the first series by one with a single known sample, and a
// short way to a text of the language file, so that expected words are read from the file instead
// of being repeated here.
class DisplayWindowsTest : public ViewFixture
{
protected:
    // Series 0 becomes a series of that standard with one sample, current.
    void OneSample(const LABVector& rxStandard, const LABVector& rxSample)
    {
        TPtMesswert alStandard;
        alStandard.SetLab(rxStandard);
        alStandard.SetBezeichnung(String("Blue 7"));
        const boost::shared_ptr<Serie> plSerie = boost::make_shared<Serie>(alStandard);
        TPtMesswert alSample;
        alSample.SetLab(rxSample);
        plSerie->AddSample(boost::make_shared<Sample>(alSample));
        // The filter is narrowed to position 0 and that sample made current, so the windows have
        // exactly this sample to work with.
        plSerie->SetMinFilterPos(0);
        plSerie->SetMaxFilterPos(0);
        plSerie->SetCurSamplePos(0);
        // Replaces the series object itself. Tolerances set on the old series are gone with it, so
        // they have to be set after this call.
        pmJob->GetSeries()[0] = plSerie;
    }
    static std::string Text(const char* pxSegment, int axIndex) { return TextSegment(String(pxSegment))[axIndex].ToStdString(); }
};
} // namespace

TEST_F(DisplayWindowsTest, TheFactoryBuildsTheKindsOfItsDisplayIds)
{
    // The cast gives null for a missing window as well as for one of another class, so one check
    // covers both.
    EXPECT_TRUE(dynamic_cast<CorrectionWindow*>(
        MakeDisplayWindow(pmMain.get(), nullptr, 0, String("Correction"), NewRecord(0, 0)).get()));
    EXPECT_TRUE(dynamic_cast<StatisticalWindow*>(
        MakeDisplayWindow(pmMain.get(), nullptr, 1, String("Statistics"), NewRecord(1, 0)).get()));
    // A valid record is passed here too; it is the kind alone that gives no window.
    EXPECT_FALSE(MakeDisplayWindow(pmMain.get(), nullptr, 2, String("Lab"), NewRecord(2, 0)));
}

TEST_F(DisplayWindowsTest, TheStatisticsWindowLaysOutItsPaneAndTitle)
{
    // Mode 3 is CMC, and the weights 2 and 1 after the first value appear in the title as "2.00 :
    // 1.00".
    Toleranz alCmc;
    alCmc.SetToleranceModus(CXFToleranceModusType(3));
    alCmc.SetV(1.0f, 2.0f, 1.0f, 0, 0, 0);
    SerieAt(0)->SetToleranz(alCmc);
    SerieAt(0)->SetBezeichnung(String("Red 3"));
    StatisticalWindow alWindow(pmMain.get(), nullptr, 1, String("Statistics"), NewRecord(1, 0));
    // The title is put together from the name of the series, four blanks, the kind's title and the
    // suffix of the tolerance.
    EXPECT_EQ(alWindow.GetText(), String("Red 3    Statistics - deltaE CMC 2.00 : 1.00"));
    EXPECT_EQ(alWindow.GetMinSize(), Size(450, 430));
    EXPECT_EQ(alWindow.GetPane().GetPosPixel(), Point(15, 15));
    EXPECT_EQ(alWindow.GetPane().GetSizePixel(), Size(400, 380));

    // Without a record there is no series, so both the name and the tolerance suffix are missing
    // while the four blanks stay.
    StatisticalWindow alWithout(pmMain.get(), nullptr, 1, String("Statistics"), {});
    EXPECT_EQ(alWithout.GetText(), String("    Statistics"));
}

TEST_F(DisplayWindowsTest, AStatisticsWindowLowerThanItsPlateScrollsToItsLastRows)
{
    StatisticalWindow alWindow(pmMain.get(), nullptr, 1, String("Statistics"), NewRecord(1, 0));
    // The window is wide enough but only 200 high, while the pane starts at 15 and is 380 high.
    // Its bottom lies at 395, so scrolling has to move it up by at least 195.
    alWindow.SetOutputSizePixel(Size(460, 200));
    Process();
    alWindow.Resize();
    ScrollBar& rlScroll = alWindow.GetScrollBar();
    ASSERT_TRUE(rlScroll.IsVisible()) << "the last rows can be reached";
    rlScroll.ChangeThumbPos(rlScroll.GetRange().Max());
    // The thumb was set by the program, so the scroll is triggered explicitly to let the window
    // follow it.
    rlScroll.Scroll();
    const Window& rlPane = alWindow.GetPane();
    EXPECT_LE(rlPane.GetPosPixel().Y() + rlPane.GetSizePixel().Height(), 200) << "the pane's bottom in view";

    // With 500 the whole plate fits again. The bar must vanish and the earlier offset must be
    // taken back, else the pane would stay shifted with no means to return it.
    alWindow.SetOutputSizePixel(Size(460, 500));
    Process();
    alWindow.Resize();
    EXPECT_FALSE(rlScroll.IsVisible());
    EXPECT_EQ(rlPane.GetPosPixel(), Point(15, 15));
}

TEST_F(DisplayWindowsTest, TheStatisticsDeltaEHeadingNamesTheSeriesFormula)
{
    // Each mode is paired with its heading, and the headings of the other listed formulas must be
    // absent. The plain dE* is not among those tested for absence.
    const std::pair<int, const char*> alModes[] = {{0, "dE*"}, {5, "dEqv"}, {6, "dE* 94"}, {10, "dE 2000"}};
    for (const auto& [alModus, pxHeading] : alModes)
    {
        // Changed before the window is made, so a new window is built for every mode.
        SerieAt(0)->GetToleranz().SetToleranceModus(alModus);
        StatisticalWindow alWindow(pmMain.get(), nullptr, 1, String("Statistics"), NewRecord(1, 0));
        RecordingDevice alDevice(Size(800, 600));
        alWindow.GetPane().DrawStatistics(alDevice, Point(0, 0));
        const std::vector<std::string> alTexts = DrawnTexts(alDevice);
        EXPECT_TRUE(Contains(alTexts, pxHeading)) << alModus;
        for (const char* pxOther : {"dEqv", "dE* 94", "dE 2000"})
            EXPECT_TRUE(std::string(pxOther) == pxHeading || !Contains(alTexts, pxOther)) << alModus << " " << pxOther;
    }
}

TEST_F(DisplayWindowsTest, TheStatisticsAreWrittenAndTheCurrentSampleStays)
{
    StatisticalWindow alWindow(pmMain.get(), nullptr, 1, String("Statistics"), NewRecord(1, 0));
    // The recording device keeps the calls instead of painting, so the numbers can be compared as
    // text without looking at pixels.
    RecordingDevice alDevice(Size(800, 600));
    alWindow.GetPane().DrawStatistics(alDevice, Point(0, 0));
    // Working out the statistics must leave the series as it was: the fixture's current sample is
    // at position 1 before and after.
    EXPECT_EQ(SerieAt(0)->GetCurSamplePos(), 1);
    const std::vector<std::string> alTexts = DrawnTexts(alDevice);
    // Samples dL 0.5, 1.0, -1.5 on L* 50: the mean sample L* is 50.00, the
    // largest dL* +1.00 and -1.50; every one within the default tolerance or not.
    EXPECT_TRUE(Contains(alTexts, "3")) << "the number of samples";
    EXPECT_TRUE(Contains(alTexts, "100"));
    // The deviations cancel out, 0.5 + 1.0 - 1.5 = 0, so the mean equals the standard's 50.
    EXPECT_TRUE(Contains(alTexts, "50.00"));
    // The largest deviations carry their sign, also the positive one, and are kept apart for each
    // direction.
    EXPECT_TRUE(Contains(alTexts, "+1.00"));
    EXPECT_TRUE(Contains(alTexts, "-1.50"));
    EXPECT_TRUE(Contains(alTexts, "dE*"));
    EXPECT_TRUE(Contains(alTexts, Text("StatWin", 9)));
    EXPECT_FALSE(Contains(alTexts, Text("StatWin", 11))) << "check factor 1: no middle row";
    EXPECT_TRUE(alDevice.GetCalls(DRAW_RECT).empty()) << "bands only on the screen";
}

// Under a check factor the counts box gains the row of the samples between
// the two limits, with its count and percentage on its line.
TEST_F(DisplayWindowsTest, UnderACheckFactorTheCountsShowTheRowBetweenTheLimits)
{
    // dE 0.71, 1.41 and 2.12 (dL = -db = 0.5, 1.0, -1.5) against a limit of
    // 2.2: the inner limit 1.76 leaves the last one between the two.
    Toleranz alTolerance;
    alTolerance.SetToleranceModus(0);
    // In mode 0 the first value is the limit for dE; the other values are left at 0.
    alTolerance.SetV(2.2f, 0, 0, 0, 0, 0);
    SerieAt(0)->SetToleranz(alTolerance);
    // The inner limit is the tolerance times this factor. With factor 1 both limits coincide and
    // nothing can lie between them, so the middle row is not drawn.
    pmJob->GetEinstellung().SetCheckFactor(0.8f);
    StatisticalWindow alWindow(pmMain.get(), nullptr, 1, String("Statistics"), NewRecord(1, 0));
    RecordingDevice alDevice(Size(800, 600));
    alWindow.GetPane().DrawStatistics(alDevice, Point(0, 0));
    // The drawing is already recorded, so putting the factor back does not change what is checked
    // below.
    pmJob->GetEinstellung().SetCheckFactor(1.0f);
    const std::vector<DrawCall> alCalls = alDevice.GetCalls(DRAW_TEXT);
    // The texts drawn on the line of the label, in their order.
    const auto OnLineOf = [&](const std::string& rxLabel) {
        std::vector<std::string> alLine;
        // The first text equal to the label decides the line. A label that was not drawn gives an
        // empty result, and the comparison with the expected numbers then fails.
        const auto alLabel = std::find_if(alCalls.begin(), alCalls.end(), [&](const DrawCall& rxCall) {
            return rxCall.amText.ToStdString() == rxLabel;
        });
        if (alLabel == alCalls.end())
            return alLine;
        // Texts belong to the line when their first point has the same Y as the label. The label
        // itself is left out by the address of its call, not by its wording, so an equal text
        // elsewhere on the line would still be listed.
        for (const DrawCall& rlCall : alCalls)
            if (rlCall.amLogical.front().Y() == alLabel->amLogical.front().Y() && &rlCall != &*alLabel)
                alLine.push_back(rlCall.amText.ToStdString());
        return alLine;
    };
    EXPECT_EQ(OnLineOf(Text("StatWin", 0)), (std::vector<std::string>{"3", "100"}));
    // Percentages are rounded to whole numbers: 2 of 3 is 66.7 and shows as 67, 1 of 3 shows as
    // 33. The rows within, between and outside add up to the total, 2 + 1 + 0 = 3.
    EXPECT_EQ(OnLineOf(Text("StatWin", 1)), (std::vector<std::string>{"2", "67"}));
    EXPECT_EQ(OnLineOf(Text("StatWin", 11)), (std::vector<std::string>{"1", "33"}));
    EXPECT_EQ(OnLineOf(Text("StatWin", 2)), (std::vector<std::string>{"0", "0"}));
}

TEST_F(DisplayWindowsTest, PrintingTheStatisticsScalesToEightHundredUnits)
{
    StatisticalWindow alWindow(pmMain.get(), nullptr, 1, String("Statistics"), NewRecord(1, 0));
    RecordingDevice alPrinter(Size(1600, 1200));
    alWindow.Print(alPrinter, Point(100, 50), Size(1600, 1000));
    const std::vector<DrawCall> alTexts = alPrinter.GetCalls(DRAW_TEXT);
    ASSERT_FALSE(alTexts.empty());
    // The scale follows from the width: 1600 pixels for 800 units give 2. It is read from the
    // state stored with the first text, because the device itself has its old map mode back by
    // then.
    EXPECT_DOUBLE_EQ(alTexts.front().amState.amMapMode.GetScaleX().GetValue(), 2.0);
    EXPECT_EQ(alPrinter.GetMapMode(), MapMode()) << "the printer's map mode is back";
}

TEST_F(DisplayWindowsTest, TheCorrectionAdviceWritesTheTextsOfTheDeviation)
{
    // Each case lists texts that must be drawn and texts that must not, since advice with one hint
    // too many would be as wrong as one with a hint missing. The name of the case goes into the
    // failure messages.
    struct Case
    {
        const char* amWhat;
        LABVector amStandard, amSample;
        std::vector<std::string> amPresent, amAbsent;
    };
    // Built from the language file with a blank behind it, as the colour name follows directly.
    const std::string alMore = Text("KorrWinText", 15) + " ";
    // What is taken away is named bare: "take away: ... orange".
    const std::string alLess = "less ";
    // In the first case lightness differs by 0.05 and chroma by 0.08, both under 0.1, so no
    // correction is advised. In the second only lightness differs noticeably, by 0.5. The third
    // keeps lightness and chroma and turns the hue from 110 to 120 degrees. In the last the
    // standard has chroma 0 and thus no hue, while the sample has chroma 0.5.
    const std::vector<Case> alCases = {
        {"within 0.1", LABVector(50, 20.08f, 0), LABVector(50.05f, 20, 0), {Text("KorrWinText", 13)},
         {Text("KorrWinText", 1)}},
        {"lightness only", LABVector(50, 20, 0), LABVector(50.5f, 20, 0.01f),
         {Text("KorrWinText", 1), Text("KorrWinText", 8), Text("KorrWinText", 10)},
         {Text("KorrWinText", 13), Text("KorrWinText", 4)}},
        {"family 3, hue 10 larger", Polar(50, 30, 110), Polar(50, 30, 120),
         {alMore + Text("FarbTexte", 2), Text("FarbTexte", 4)}, {alLess + Text("FarbTexte", 4)}},
        {"neutral standard: no hue text", LABVector(50, 0, 0), LABVector(50, 0.3f, 0.4f), {Text("KorrWinText", 1)},
         {alMore + Text("FarbTexte", 8), alLess + Text("FarbTexte", 8), alMore + Text("FarbTexte", 9)}},
    };
    for (const Case& rlCase : alCases)
    {
        // The series is exchanged before the window is made, so that the window is built over the
        // new one.
        OneSample(rlCase.amStandard, rlCase.amSample);
        CorrectionWindow alWindow(pmMain.get(), nullptr, 0, String("Correction"), NewRecord(0, 0));
        RecordingDevice alDevice(Size(800, 600));
        alWindow.GetPane().DrawOn(alDevice, Point(0, 0));
        const std::vector<std::string> alTexts = DrawnTexts(alDevice);
        // The texts 14 and 0 are expected in every case, whatever the deviation.
        EXPECT_TRUE(Contains(alTexts, Text("KorrWinText", 14))) << rlCase.amWhat;
        EXPECT_TRUE(Contains(alTexts, Text("KorrWinText", 0))) << rlCase.amWhat;
        for (const std::string& rlText : rlCase.amPresent)
            EXPECT_TRUE(Contains(alTexts, rlText)) << rlCase.amWhat << ": " << rlText;
        for (const std::string& rlText : rlCase.amAbsent)
            EXPECT_FALSE(Contains(alTexts, rlText)) << rlCase.amWhat << ": " << rlText;
        // Listing single colour names would not prove that there is no hue advice at all, so this
        // case also goes through every drawn text.
        if (std::string(rlCase.amWhat) == "neutral standard: no hue text")
        {
            for (const std::string& rlText : alTexts)
                EXPECT_NE(rlText.rfind(alMore, 0), 0u) << rlText;
        }
    }
}

TEST_F(DisplayWindowsTest, TheAdvicesVerdictFollowsTheSampleInItsColour)
{
    // The verdict is written right after the heading, in the colour of its word;
    // a spectral tolerance over a standard without spectrum judges nothing.
    struct Case
    {
        const char* amWhat;
        LABVector amSample;
        int amModus;
        std::string amWord;
        bool amBlack;
    };
    // A mode of -1 stands for leaving the tolerance of the new series alone. The samples differ
    // from the standard by 0.2 and by 8 in lightness; the third uses the same sample as the
    // second, so only the tolerance mode makes the difference.
    const std::vector<Case> alCases = {
        {"within", LABVector(50.2f, 20, 0), -1, Text("AllgDisplayStr", 1), false},
        {"outside", LABVector(58, 20, 0), -1, Text("AllgDisplayStr", 2), false},
        {"spectral tolerance, no spectrum", LABVector(58, 20, 0), 7, "----", true},
    };
    for (const Case& rlCase : alCases)
    {
        OneSample(LABVector(50, 20, 0), rlCase.amSample);
        // Has to come after OneSample, which puts a new series with its own tolerance in place.
        if (rlCase.amModus >= 0)
            SerieAt(0)->GetToleranz().SetToleranceModus(rlCase.amModus);
        CorrectionWindow alWindow(pmMain.get(), nullptr, 0, String("Correction"), NewRecord(0, 0));
        RecordingDevice alDevice(Size(800, 600));
        alWindow.GetPane().DrawOn(alDevice, Point(0, 0));
        const std::vector<DrawCall> alTexts = alDevice.GetCalls(DRAW_TEXT);
        // Stops the test here if fewer texts were drawn, because the next lines read the first two
        // by index.
        ASSERT_GE(alTexts.size(), 2u) << rlCase.amWhat;
        EXPECT_EQ(alTexts[0].amText.ToStdString(), Text("KorrWinText", 14)) << rlCase.amWhat;
        EXPECT_EQ(alTexts[1].amText.ToStdString(), rlCase.amWord) << rlCase.amWhat;
        // Black is for the case that is not judged; otherwise the expected word selects between
        // the window's pass and fail colour.
        const Color alExpected = rlCase.amBlack ? Color(COL_BLACK)
                                 : rlCase.amWord == Text("AllgDisplayStr", 1) ? alWindow.GetPassTextColor()
                                                                               : alWindow.GetFailTextColor();
        EXPECT_EQ(alTexts[1].amState.amFont.GetColor(), alExpected) << rlCase.amWhat;
        // Were one of these black, the check of the unjudged case could not tell it from a
        // verdict.
        EXPECT_NE(alWindow.GetPassTextColor(), Color(COL_BLACK)) << "the colours tell the verdicts apart";
        EXPECT_NE(alWindow.GetFailTextColor(), Color(COL_BLACK));
    }
}

TEST_F(DisplayWindowsTest, PrintedAdviceHasNoFramesAndItsColumnsAtTheEdge)
{
    // A sample lighter by 0.5 brings the lightness text 8 into the advice, whose position is
    // measured below.
    OneSample(LABVector(50, 20, 0), LABVector(50.5f, 20, 0.01f));
    CorrectionWindow alWindow(pmMain.get(), nullptr, 0, String("Correction"), NewRecord(0, 0));
    RecordingDevice alPrinter(Size(1600, 1200));
    alWindow.Print(alPrinter, Point(0, 0), Size(800, 600));
    EXPECT_TRUE(alPrinter.GetCalls(DRAW_RECT).empty());
    const std::string alLighter = Text("KorrWinText", 8);
    const std::vector<DrawCall> alTexts = alPrinter.GetCalls(DRAW_TEXT);
    const auto alFound = std::find_if(alTexts.begin(), alTexts.end(),
                                      [&](const DrawCall& rxCall) { return rxCall.amText.ToStdString() == alLighter; });
    // The iterator is dereferenced at the end of the test, so a missing text has to stop it here.
    ASSERT_NE(alFound, alTexts.end());
    // Tab 2 lies at the left margin (0 when printing) + 8 + the chroma column.
    Font alFont = AppFonts::GetNormalPrinterFont();
    // The column depends on text widths, so they are measured with the printer font enlarged by
    // 1.4. The cast cuts fractions, as it must to arrive at the same font size.
    alFont.ChangeSize(Size(long(alFont.GetSize().Width() * 1.4), long(alFont.GetSize().Height() * 1.4)));
    // Changing the font now does not disturb the test, since the printed calls were copied before.
    alPrinter.ChangeFont(alFont);
    long alChroma = 0;
    // The widest of the texts 4 to 7 sets the width of the chroma column, so that none of them
    // runs into the next column in any language.
    for (int i = 4; i <= 7; ++i)
        alChroma = std::max(alChroma, alPrinter.GetTextWidth(TextSegment(String("KorrWinText"))[i]));
    EXPECT_EQ(alFound->amLogical.at(0).X(), 8 + 5 + alChroma);
}

TEST_F(DisplayWindowsTest, TheCorrectionWindowsTitleAndSize)
{
    SerieAt(0)->SetBezeichnung(String("Red 3"));
    CorrectionWindow alWindow(pmMain.get(), nullptr, 0, String("Correction"), NewRecord(0, 0));
    EXPECT_EQ(alWindow.GetText(), String("Red 3    Correction"));
    // 330 x 200 unless the font needs more height.
    const Size alPlate(330, std::max(200L, 11 * alWindow.GetPane().GetTextHeight() + 61));
    // Eleven lines of text plus 61 decide once the text is higher than 12: at 12 they need 193 and
    // the plate stays at 200, at 13 they need 204. The window adds 10 each way, and the pane is 30
    // smaller than the plate each way.
    EXPECT_EQ(alWindow.GetMinSize(), Size(alPlate.Width() + 10, alPlate.Height() + 10));
    EXPECT_EQ(alWindow.GetPane().GetSizePixel(), Size(300, alPlate.Height() - 30));
    RecordingDevice alDevice(Size(800, 600));
    // A window without a record must still be constructible and drawable.
    CorrectionWindow alEmpty(pmMain.get(), nullptr, 0, String("Correction"), {});
    alEmpty.GetPane().DrawOn(alDevice, Point(0, 0));
    EXPECT_TRUE(alDevice.GetCalls().empty()) << "no series: background only";
}

TEST_F(DisplayWindowsTest, PicturesOfTheWindows)
{
    // Lightness, chroma and hue all differ here, so the picture shows advice in each of them.
    OneSample(Polar(50, 30, 110), Polar(51, 28, 120));
    CorrectionWindow alCorrection(pmMain.get(), nullptr, 0, String("Correction"), NewRecord(0, 0));
    alCorrection.SetPosSizePixel(Point(0, 0), Size(alCorrection.GetMinSize().Width() + 20, alCorrection.GetMinSize().Height() + 30));
    alCorrection.Show();
    const QImage alCorrectionPicture = GrabImage(alCorrection, "correction_window");
    // Only the pane's box is examined, as the surroundings could be drawn while the pane stays
    // blank.
    EXPECT_TRUE(IsDrawn(alCorrectionPicture, BoxIn(alCorrection, alCorrection.GetPane())));
    StatisticalWindow alStatistics(pmMain.get(), nullptr, 1, String("Statistics"), NewRecord(1, 1));
    // The correction window ends at 330 + 10 + 20 = 360, so starting at 380 keeps the two from
    // covering each other.
    alStatistics.SetPosSizePixel(Point(380, 0), Size(470, 460));
    alStatistics.Show();
    const QImage alStatisticsPicture = GrabImage(alStatistics, "statistics_window");
    EXPECT_TRUE(IsDrawn(alStatisticsPicture, BoxIn(alStatistics, alStatistics.GetPane())));
}

TEST_F(DisplayWindowsTest, TheZoomButtonsShowTheirBitmaps)
{
    UpZoomButton alUp(pmMain.get());
    DownZoomButton alDown(pmMain.get());
    // The button takes this size by itself; the test sets only its position.
    EXPECT_EQ(alUp.GetSizePixel(), Size(26, 25));
    EXPECT_EQ(alUp.GetQuickHelpText(), TextSegment(String("AllgDisplayStr"))[6]);
    EXPECT_EQ(alDown.GetQuickHelpText(), TextSegment(String("AllgDisplayStr"))[7]);
    alUp.SetPosPixel(Point(10, 10));
    alUp.Show();
    const std::string alPath = GrabPicture(alUp, "zoom_up_button");
    // An empty path means that no picture was written, and loading it below would yield an empty
    // image.
    ASSERT_FALSE(alPath.empty());
    // The plus sign: the bitmap's centre pixel is in the grab.
    const BitmapPixels alBitmap = BitmapTable::GetPixels(Bitmap(ResId(1042)));
    const QImage alGrab(QString::fromStdString(alPath));
    // The width is checked first, because the pixel comparison holds only if the grab has the
    // bitmap's scale. The centre of 26 by 25 is (13, 12).
    ASSERT_EQ(alGrab.width(), 26);
    const Color alCentre = alBitmap.GetPixel(13, 12);
    const QColor alShown = alGrab.pixelColor(13, 12);
    // Color holds 16 bits for each channel and the image 8, so the upper byte is compared.
    EXPECT_EQ(alShown.red(), alCentre.GetRed() >> 8);
    EXPECT_EQ(alShown.green(), alCentre.GetGreen() >> 8);
    EXPECT_EQ(alShown.blue(), alCentre.GetBlue() >> 8);
}

// The guard switches automatic assignment off for its lifetime and puts the earlier value back in
// its destructor, which is why the order of scopes matters here.
TEST(AutoAssignmentOff, TheEarlierSettingComesBackAlsoAfterAThrow)
{
    SPMLib::CreateSPMLib(0);
    // Both values are tried: with 1 alone, a guard that simply switched the setting on at its end
    // would pass too.
    for (unsigned char alBefore : {0, 1})
    {
        SPMLib::Instance()->SetAutoZuordnung(alBefore);
        try
        {
            // Declared inside the try block, so unwinding destroys it before the handler runs and
            // the setting can be read after the catch.
            AutoAssignmentOff alOff;
            EXPECT_EQ(SPMLib::Instance()->GetAutoZuordnung(), 0);
            throw std::runtime_error("adding failed");
        }
        catch (const std::runtime_error&)
        {
        }
        EXPECT_EQ(SPMLib::Instance()->GetAutoZuordnung(), alBefore);
    }
    SPMLib::DestroySPMLib();
    // With the library destroyed there is no instance to ask, and the guard must still be made and
    // destroyed without one. The test has no further check; it passes by getting through.
    AutoAssignmentOff alWithoutLibrary;
}
