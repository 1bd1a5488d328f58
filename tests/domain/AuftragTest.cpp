/*
 * Exercises jobs in memory, with no database: the series list, the windows and current display of
 * the two editing modes, the sample filters, the paper white, copying, access and renaming. Many
 * tests walk a table of cases and build a fresh job for each row, so no case inherits state from
 * the one before. SettingsWith, Named and JobABC build the input, while Order and JobWindows turn
 * the outcome into values that compare easily. Report sink, access control and editors are
 * process-wide, so the fixture resets them after each test.
 */
#include "domain/Auftrag.h"

#include "SerieTestData.h"

#include "domain/Editors.h"
#include "platform/base/AccessControl.h"
#include "platform/base/Assertion.h"
#include "platform/colour/CMetry.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/util/TextSegment.h"
#include "tests/support/KeptColorimetry.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <utility>
#include <vector>

using namespace SerieTestData;

namespace
{
using Pairs = std::vector<std::pair<int, int>>;

// Clears the list first, so the settings hold exactly the given displays in the given order; an
// empty list gives settings without open displays.
Einstellung SettingsWith(std::initializer_list<short> axDisplays)
{
    Einstellung alSettings;
    alSettings.ClearOpenDisplays();
    for (short alDisplay : axDisplays)
        alSettings.AddOpenDisplay(alDisplay);
    return alSettings;
}

boost::shared_ptr<Serie> Named(const std::string& rxName, int axSamples = 0)
{
    boost::shared_ptr<Serie> alSerie = SerieWithSamples(axSamples);
    alSerie->SetBezeichnung(String(rxName));
    return alSerie;
}

// With one-letter names the result reads as the order itself, such as "BAC".
std::string Order(const Auftrag& rxJob)
{
    std::string alOrder;
    for (const boost::shared_ptr<Serie>& rlSerie : rxJob.GetSeries())
        alOrder += rlSerie->GetBezeichnung().ToStdString();
    return alOrder;
}

// Walks the records by index until the job answers with a non-zero code. GetOpenWindows is avoided
// because it can run the display check, which sorts the list and drops duplicates; here the
// records are wanted as they stand.
Pairs JobWindows(Auftrag& rxJob)
{
    Pairs alPairs;
    boost::shared_ptr<OpenWindow> alWindow;
    for (int i = 0; rxJob.GetJobModeWindow(alWindow, i) == 0; ++i)
        alPairs.emplace_back(alWindow->GetDisplay(), alWindow->GetSeriePos());
    return alPairs;
}

// A job of the series A, B and C whose settings list the displays 3 and 4,
// with one series-mode window, series axCurrent current.
boost::shared_ptr<Auftrag> JobABC(int axCurrent)
{
    boost::shared_ptr<Auftrag> alJob = boost::make_shared<Auftrag>(SettingsWith({3, 4}), MeasuringCondition());
    for (const char* plName : {"A", "B", "C"})
        alJob->AddSerie(Named(plName));
    alJob->AddSerieModeWindow(4, 0);
    // Comes last because the series must exist before one can be selected. The series-mode window,
    // added at position 0, follows the selection: with series 1 current it stands at 1.
    alJob->SetCurrentSeriePos(axCurrent);
    return alJob;
}

// Gives each test a fresh recording sink, so a test can demand that nothing was reported or look
// for a certain report.
class AuftragTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pmReports.reset(new RecordingReportSink);
        ReportSink::Install(pmReports);
    }
    void TearDown() override
    {
        // Without these resets, an editor or access control installed by one test would still
        // answer in the next.
        ReportSink::Install({});
        AccessControl::Install({});
        Editors::Install({});
    }
    boost::shared_ptr<RecordingReportSink> pmReports;
};
} // namespace

TEST_F(AuftragTest, ANewJobTakesTheFirstPreferredDisplayItsSettingsList)
{
    // Position in the settings does not decide: 1 is listed first yet loses to 4, 5 and 39, and
    // wins only when it stands alone. Displays such as 2 and 7 are not among the preferred ones,
    // which gives 0, as does an empty list.
    const struct
    {
        std::vector<short> amOpen;
        short amExpected;
    } clCases[] = {
        {{1, 4, 11}, 4}, {{1, 5, 39}, 5}, {{1, 39}, 39}, {{1}, 1}, {{2, 7}, 0}, {{}, 0}, {{3, 4}, 3},
    };
    for (const auto& rlCase : clCases)
    {
        Einstellung alSettings;
        alSettings.ClearOpenDisplays();
        for (short alDisplay : rlCase.amOpen)
            alSettings.AddOpenDisplay(alDisplay);
        Auftrag alJob(alSettings, MeasuringCondition());
        EXPECT_EQ(alJob.GetEditingMode(), AuftragModus);
        // The starting display must be the same in both modes, so each is visited; the job starts
        // in job mode.
        alJob.SetEditingMode(SerieModus);
        EXPECT_EQ(alJob.GetCurrentDisplay(), rlCase.amExpected) << rlCase.amOpen.size();
        alJob.SetEditingMode(AuftragModus);
        EXPECT_EQ(alJob.GetCurrentDisplay(), rlCase.amExpected) << rlCase.amOpen.size();
    }
}

TEST_F(AuftragTest, AnEmptyJobHasNoCurrentSeries)
{
    Auftrag alJob;
    // Position 0 is out of range as well when there are no series, so even the lowest index is
    // refused.
    EXPECT_EQ(alJob.SetCurrentSeriePos(0), Auftrag::InvalidIndex);
    EXPECT_FALSE(alJob.GetCurrentSerie());
    boost::shared_ptr<Serie> alSerie;
    EXPECT_EQ(alJob.GetCurrentSerieChecked(alSerie), Auftrag::InvalidIndex);
    EXPECT_EQ(alJob.GetSerie(alSerie, -1), Auftrag::InvalidIndex);
    EXPECT_EQ(alJob.SelectSerie(Named("X")), Auftrag::InvalidIndex);
    EXPECT_EQ(alJob.RemoveSerieModeWindow(0), Auftrag::InvalidIndex);
    EXPECT_EQ(alJob.RemoveJobModeWindow(0), Auftrag::InvalidIndex);
    // This call returns nothing that could be checked, so its failure shows as a report holding
    // the violated condition. A count of one also proves that the refused calls above reported
    // nothing.
    alJob.SelectLastSerie();
    ASSERT_EQ(pmReports->Reports().size(), 1u);
    EXPECT_NE(pmReports->Reports()[0].find("aSerieSet.empty() == false"), std::string::npos);
}

TEST_F(AuftragTest, TheModesKeepTheirOwnSeriesAndDisplay)
{
    boost::shared_ptr<Auftrag> alJob = JobABC(2);
    alJob->SetCurrentDisplay(4);
    alJob->SetEditingMode(SerieModus);
    // Entering series mode does not take over position 2 from job mode; -1000 means no series has
    // been chosen in this mode.
    EXPECT_EQ(alJob->GetCurrentSeriePos(), -1000);
    alJob->SetCurrentSeriePos(1);
    alJob->SetCurrentDisplay(3);
    alJob->SetEditingMode(AuftragModus);
    // Choosing series 1 and display 3 in series mode has left the job-mode pair, series 2 and
    // display 4, untouched.
    EXPECT_EQ(alJob->GetCurrentSeriePos(), 2);
    EXPECT_EQ(alJob->GetCurrentDisplay(), 4);
    alJob->SetEditingMode(SerieModus);
    EXPECT_EQ(alJob->GetCurrentSerie()->GetBezeichnung().ToStdString(), "B");
    EXPECT_EQ(alJob->GetCurrentDisplay(), 3);
    // The job-mode windows show the display set last, in either mode.
    EXPECT_EQ(JobWindows(*alJob), (Pairs{{3, 0}, {3, 1}, {3, 2}}));
}

TEST_F(AuftragTest, SeriesListOperationsKeepTheWindowRecordsConsistent)
{
    enum Op
    {
        eNone,
        eRemove,
        eMove
    };
    const struct
    {
        const char* amName;
        int amCurrent;
        Op amOp;
        int amFrom, amTo;
        // What MoveSerie returns: the place where the series ends up, which can differ from the
        // target asked for. For a start position outside the list it is that position, unchanged.
        int amResult;
        std::string amOrder;
        int amNowCurrent;
        // Read without sorting or thinning, so equal pairs can appear side by side.
        Pairs amJobWindows;
        // The series-mode window follows the current series, so this equals amNowCurrent in these
        // cases.
        int amSerieWindowPos;
    } clCases[] = {
        {"add three", 0, eNone, 0, 0, 0, "ABC", 0, {{3, 0}, {3, 1}, {3, 2}}, 0},
        {"remove middle", 1, eRemove, 0, 0, 0, "AC", 1, {{3, 0}, {3, 1}}, 1},
        {"remove last", 2, eRemove, 0, 0, 0, "AB", 1, {{3, 0}, {3, 1}}, 1},
        {"remove first", 0, eRemove, 0, 0, 0, "BC", 0, {{3, 0}, {3, 0}}, 0},
        {"move 0 to 2", 0, eMove, 0, 2, 1, "BAC", 1, {{3, 0}, {3, 0}}, 1},
        {"move 0 to 3", 1, eMove, 0, 3, 2, "BCA", 2, {{3, 0}, {3, 0}, {3, 2}}, 2},
        {"move 2 to 0", 1, eMove, 2, 0, 0, "CAB", 0, {{3, 0}, {3, 1}}, 0},
        {"move 1 to 1", 0, eMove, 1, 1, 1, "ABC", 1, {{3, 0}, {3, 1}}, 1},
        {"move beyond", 1, eMove, 5, 0, 5, "ABC", 1, {{3, 0}, {3, 1}, {3, 2}}, 1},
    };
    for (const auto& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amName);
        // The removal cases act on the current series, so amCurrent also selects what is removed.
        // Removing 1 makes C current at position 1; removing the last one steps back to 1.
        boost::shared_ptr<Auftrag> alJob = JobABC(rlCase.amCurrent);
        if (rlCase.amOp == eRemove)
        {
            EXPECT_EQ(alJob->RemoveCurrentSerie(), 0);
        }
        else if (rlCase.amOp == eMove)
        {
            EXPECT_EQ(alJob->MoveSerie(rlCase.amFrom, rlCase.amTo), rlCase.amResult);
        }
        EXPECT_EQ(Order(*alJob), rlCase.amOrder);
        EXPECT_EQ(alJob->GetCurrentSeriePos(), rlCase.amNowCurrent);
        EXPECT_EQ(JobWindows(*alJob), rlCase.amJobWindows);
        boost::shared_ptr<OpenWindow> alWindow;
        ASSERT_EQ(alJob->GetSerieModeWindow(alWindow, 0), 0);
        EXPECT_EQ(alWindow->GetSeriePos(), rlCase.amSerieWindowPos);
    }
    // A move from outside the list is answered by the return value alone, without a report.
    EXPECT_TRUE(pmReports->Reports().empty());
}

TEST_F(AuftragTest, RemovingTheOnlySeriesLeavesNoCurrentSeries)
{
    Auftrag alJob(SettingsWith({3}), MeasuringCondition());
    alJob.AddSerie(Named("A"));
    EXPECT_EQ(alJob.GetCurrentSeriePos(), 0);
    alJob.RemoveCurrentSerie();
    EXPECT_FALSE(alJob.HasSeries());
    // The position is 0 with one series and with none, so it cannot tell the two apart; callers
    // have to test the series pointer or HasSeries.
    EXPECT_EQ(alJob.GetCurrentSeriePos(), 0);
    EXPECT_FALSE(alJob.GetCurrentSerie());
    EXPECT_EQ(alJob.GetNrOfJobModeWindows(), 0);
}

TEST_F(AuftragTest, WithoutOpenDisplaysOnlyTheFirstAdditionAddsAWindow)
{
    Auftrag alJob(SettingsWith({}), MeasuringCondition());
    // The first addition still reads display 3 and so adds a window, but the check finds no open
    // display and the record gets -1. The second addition reads -1 and adds nothing.
    alJob.SetCurrentDisplay(3);
    alJob.AddSerie(Named("A"));
    alJob.AddSerie(Named("B"));
    // The first addition tests the display it read before the check.
    EXPECT_EQ(JobWindows(alJob), (Pairs{{-1, 0}}));
    EXPECT_EQ(alJob.GetCurrentDisplay(), -1);
}

TEST_F(AuftragTest, TheDisplayCheckSortsAndThinsBothListsOnce)
{
    Auftrag alJob(SettingsWith({3, 4}), MeasuringCondition());
    // Five records out of order, with (4, 1) twice. Sorting by display and then by position, with
    // -1 placed last, and dropping the duplicate leaves four.
    for (auto [alDisplay, alPos] : Pairs{{4, 1}, {-1, 0}, {3, 2}, {4, 1}, {3, 0}})
    {
        alJob.AddJobModeWindow(alDisplay, alPos);
        alJob.AddSerieModeWindow(alDisplay, alPos);
    }
    // Called for its side effect, the display check; the returned list is not needed.
    alJob.GetOpenWindows(false);
    const Pairs clSorted{{3, 0}, {3, 2}, {4, 1}, {-1, 0}};
    EXPECT_EQ(JobWindows(alJob), clSorted);
    EXPECT_EQ(alJob.GetOpenWindows(true).size(), 4u);
    EXPECT_EQ(alJob.GetOpenWindows(true)[3]->GetDisplay(), -1);
    // A new record with display 1, which the settings do not list and which sorts before the
    // others. The count of five after the next call shows that the check leaves the list alone the
    // second time.
    alJob.AddJobModeWindow(1, 0);
    alJob.GetOpenWindows(false);
    EXPECT_EQ(alJob.GetNrOfJobModeWindows(), 5);
}

TEST_F(AuftragTest, AnUnlistedDisplayIsReturnedOnceThenReplaced)
{
    Auftrag alJob(SettingsWith({4, 11}), MeasuringCondition());
    alJob.SetCurrentDisplay(39);
    alJob.AddJobModeWindow(39, 0);
    // The first call hands out the value it read before checking, 39, and then replaces it. The
    // second call sees the replacement, 4, which is the preferred one of 4 and 11.
    EXPECT_EQ(alJob.GetCurrentDisplay(), 39);
    EXPECT_EQ(alJob.GetCurrentDisplay(), 4);
    EXPECT_EQ(JobWindows(alJob), (Pairs{{4, 0}})) << "the records follow the replacement";
    // GetValidCurrentDisplay checks before it answers, so 5 is not handed out even once. The index
    // 0 is the place of display 4 in the settings.
    alJob.SetCurrentDisplay(5);
    EXPECT_EQ(alJob.GetValidCurrentDisplay(), 4);
    EXPECT_EQ(alJob.GetCurrentDisplayIndex(), 0);
    EXPECT_EQ(JobWindows(alJob), (Pairs{{4, 0}}));

    Auftrag alNone(SettingsWith({}), MeasuringCondition());
    alNone.SetCurrentDisplay(39);
    alNone.AddJobModeWindow(39, 0);
    // Uses up the one answer that still carries the unlisted display 39.
    alNone.GetCurrentDisplay();
    EXPECT_EQ(alNone.GetCurrentDisplay(), -1);
    EXPECT_EQ(JobWindows(alNone), (Pairs{{39, 0}})) << "no open kind to follow";
}

TEST_F(AuftragTest, RemoveOpenWindowTakesThatRecordOfTheActiveModeOnly)
{
    Auftrag alJob;
    boost::shared_ptr<OpenWindow> alWindow(new OpenWindow(3, 0));
    alJob.AddJobModeWindow(alWindow);
    // An equal record but a different object. One record left in job mode shows that removal goes
    // by the object and not by equal values.
    alJob.AddJobModeWindow(3, 0);
    alJob.AddSerieModeWindow(alWindow);
    // The job is new and therefore in job mode, so the same window in the series-mode list must
    // stay.
    alJob.RemoveOpenWindow(alWindow);
    EXPECT_EQ(alJob.GetNrOfJobModeWindows(), 1);
    EXPECT_EQ(alJob.GetNrOfSerieModeWindows(), 1);
}

TEST_F(AuftragTest, ApplyFilterSetsEveryFilterKindsWindow)
{
    const PtDate clDay1(2026, 3, 1), clDay2(2026, 3, 2), clDay3(2026, 3, 3);
    // In time order, two samples each on days 1 and 2 and one on day 3. The expected windows below
    // are positions in this array.
    const std::pair<PtDate, PtTime> clStamps[] = {{clDay1, PtTime(10, 0, 0)},
                                                  {clDay1, PtTime(12, 0, 0)},
                                                  {clDay2, PtTime(9, 0, 0)},
                                                  {clDay2, PtTime(15, 0, 0)},
                                                  {clDay3, PtTime(8, 0, 0)}};
    struct Case
    {
        const char* amName;
        FilterMode amMode;
        // amA feeds several filter fields at once: the last count, the start number, the
        // plus-minus width and the day of the date filter. For the range filter it selects the
        // bounds: 0 for the normal ones, 1 for reversed, 2 for a span before the first sample.
        uint32_t amA, amB;
        int amSamples;
        // First and last visible position, counted from 0 and both included. An empty window is
        // written as 1 and 0, with the minimum above the maximum.
        int amMin, amMax;
    };
    // Sample numbers count from 1 and positions from 0, so "2 to 4" shows 1 to 3, and an end
    // number of 0 means up to the last sample. "Plus minus 1" around position 2 shows 1 to 3.
    // Windows are cut to the samples held, and the largest 32-bit number must not wrap around
    // while this is worked out.
    const Case clCases[] = {
        {"all none", F_All, 0, 0, 0, 1, 0},
        {"all one", F_All, 0, 0, 1, 0, 0},
        {"all many", F_All, 0, 0, 5, 0, 4},
        {"last 2", F_Last, 2, 0, 5, 3, 4},
        {"last more than held", F_Last, 9, 0, 5, 0, 4},
        {"last of one", F_Last, 2, 0, 1, 0, 0},
        {"last of none", F_Last, 2, 0, 0, 1, 0},
        {"2 to 4", F_FromNrToNr, 2, 4, 5, 1, 3},
        {"to 0 runs to the last", F_FromNrToNr, 2, 0, 5, 1, 4},
        {"from 0 to 0 is all", F_FromNrToNr, 0, 0, 5, 0, 4},
        {"to 0 of one", F_FromNrToNr, 0, 0, 1, 0, 0},
        {"from 1 to the largest number", F_FromNrToNr, 1, 4294967295u, 5, 0, 4},
        {"from 0 to beyond", F_FromNrToNr, 0, 9, 5, 0, 4},
        {"2 to 4 of one", F_FromNrToNr, 2, 4, 1, 1, 0},
        {"plus minus 1", F_PlusMinus, 1, 0, 5, 1, 3},
        {"plus minus 5", F_PlusMinus, 5, 0, 5, 0, 4},
        {"plus minus of one", F_PlusMinus, 1, 0, 1, 0, 0},
        {"plus minus the largest number", F_PlusMinus, 4294967295u, 0, 5, 0, 4},
        {"date of day 2", F_Date, 2, 0, 5, 2, 3},
        {"date of day 3", F_Date, 3, 0, 5, 4, 4},
        {"date without samples", F_Date, 9, 0, 5, 1, 0},
        {"date of one", F_Date, 1, 0, 1, 0, 0},
        {"date of none", F_Date, 1, 0, 0, 1, 0},
        {"range", F_FromDateTimeToDateTime, 0, 0, 5, 1, 2},
        {"range reversed", F_FromDateTimeToDateTime, 1, 0, 5, 1, 0},
        {"range before all", F_FromDateTimeToDateTime, 2, 0, 5, 1, 0},
        {"range of one", F_FromDateTimeToDateTime, 0, 0, 1, 1, 0},
        {"unknown mode", FilterMode(99), 0, 0, 5, 1, 0},
    };
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amName);
        Auftrag alJob(SettingsWith({3}), MeasuringCondition());
        boost::shared_ptr<Serie> alSerie = SerieWithSamples(rlCase.amSamples);
        for (int i = 0; i < rlCase.amSamples; ++i)
        {
            alSerie->GetSamples()[i]->SetDate(clStamps[i].first);
            alSerie->GetSamples()[i]->SetTime(clStamps[i].second);
        }
        // The centre of the plus-minus cases with five samples.
        alSerie->SetCurSamplePos(2);
        // Another series stands first and is made current, so the filter must also reach a series
        // that is not current, and it must leave the selection at 0.
        alJob.AddSerie(Named("Other", 3));
        alJob.AddSerie(alSerie);
        alJob.SetCurrentSeriePos(0);
        FilterData& rlFilter = alJob.GetEinstellung().GetFilterData();
        rlFilter.FilterMode = rlCase.amMode;
        // One number can fill all three fields because a filter mode uses its own field.
        rlFilter.LastN = rlFilter.FromNr = rlFilter.PlusMinus = rlCase.amA;
        rlFilter.ToNr = rlCase.amB;
        rlFilter.FilterDate = PtDate(2026, 3, uint8_t(rlCase.amA));
        // From day 1 at 11:00 to day 2 at 10:00. The samples of day 1 at 12:00 and day 2 at 9:00
        // lie inside, hence the window 1 to 2.
        rlFilter.FromDate = clDay1;
        rlFilter.FromTime = PtTime(11, 0, 0);
        rlFilter.ToDate = clDay2;
        rlFilter.ToTime = PtTime(10, 0, 0);
        // Puts the end a month before the start, so the span is reversed.
        if (rlCase.amA == 1)
            rlFilter.ToDate = PtDate(2026, 2, 1);
        if (rlCase.amA == 2)
        {
            rlFilter.FromDate = PtDate(2026, 2, 1);
            rlFilter.ToDate = PtDate(2026, 2, 2);
        }
        alJob.ApplyFilter();
        EXPECT_EQ(alSerie->GetMinFilterPos(), rlCase.amMin);
        EXPECT_EQ(alSerie->GetMaxFilterPos(), rlCase.amMax);
        EXPECT_EQ(alJob.GetCurrentSeriePos(), 0);
    }
}

TEST_F(AuftragTest, PlusMinusOfASerieWithoutCurrentSampleCountsFromTheStart)
{
    // A series read from the database or a file has samples but no current sample yet.
    struct Case
    {
        uint32_t amPlusMinus;
        int amMin, amMax;
    };
    // The width is counted from position -1: 1 reaches position 0, 3 reaches 2, and 5 would reach
    // 4 but is cut to 3. A width of 0 shows the whole series, and the largest number must not
    // overflow.
    const Case clCases[] = {{0, 0, 3}, {1, 0, 0}, {3, 0, 2}, {5, 0, 3}, {4294967295u, 0, 3}};
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amPlusMinus);
        Auftrag alJob(SettingsWith({3}), MeasuringCondition());
        boost::shared_ptr<Serie> alSerie = SerieWithSamples(4);
        // The case depends on there being no current sample, so this is made certain before
        // filtering.
        ASSERT_EQ(alSerie->GetCurSamplePos(), -1);
        alJob.AddSerie(alSerie);
        FilterData& rlFilter = alJob.GetEinstellung().GetFilterData();
        rlFilter.FilterMode = F_PlusMinus;
        rlFilter.PlusMinus = rlCase.amPlusMinus;
        alJob.ApplyFilter();
        EXPECT_EQ(alSerie->GetMinFilterPos(), rlCase.amMin);
        EXPECT_EQ(alSerie->GetMaxFilterPos(), rlCase.amMax);
    }
}

TEST_F(AuftragTest, TheRangeFilterShowsNoSampleFromOutsideTheSpan)
{
    const PtDate clDay1(2026, 3, 1), clDay2(2026, 3, 2);
    using Stamps = std::vector<std::pair<PtDate, PtTime>>;
    // Each case brings its own samples and span, so the gaps around the bounds can be placed
    // exactly.
    struct Case
    {
        const char* amName;
        Stamps amStamps;
        PtDate amFromDate, amToDate;
        PtTime amFromTime, amToTime;
        int amMin, amMax;
    };
    // Date and time count together: on a boundary day, 10:00 is still before a start at 11:00. In
    // these cases the minimum is the first sample not before the start and the maximum the last
    // one not after the end. With two samples on each side of the span this gives 2 and 1, an
    // empty window; a sample exactly on a bound is inside.
    const Case clCases[] = {
        {"none inside, both sides on the day",
         {{clDay1, PtTime(10, 0, 0)}, {clDay1, PtTime(13, 0, 0)}},
         clDay1, clDay1, PtTime(11, 0, 0), PtTime(12, 0, 0), 1, 0},
        {"none inside, two on each side",
         {{clDay1, PtTime(10, 0, 0)}, {clDay1, PtTime(10, 30, 0)}, {clDay1, PtTime(13, 0, 0)}, {clDay1, PtTime(14, 0, 0)}},
         clDay1, clDay1, PtTime(11, 0, 0), PtTime(12, 0, 0), 2, 1},
        {"none inside, the sides on the two boundary days",
         {{clDay1, PtTime(10, 0, 0)}, {clDay2, PtTime(13, 0, 0)}},
         clDay1, clDay2, PtTime(11, 0, 0), PtTime(12, 0, 0), 1, 0},
        {"one inside between them",
         {{clDay1, PtTime(10, 0, 0)}, {clDay1, PtTime(11, 30, 0)}, {clDay1, PtTime(13, 0, 0)}},
         clDay1, clDay1, PtTime(11, 0, 0), PtTime(12, 0, 0), 1, 1},
        {"the bounds themselves are inside",
         {{clDay1, PtTime(11, 0, 0)}, {clDay2, PtTime(12, 0, 0)}},
         clDay1, clDay2, PtTime(11, 0, 0), PtTime(12, 0, 0), 0, 1},
        {"reversed on one day",
         {{clDay1, PtTime(10, 0, 0)}, {clDay1, PtTime(13, 0, 0)}},
         clDay1, clDay1, PtTime(12, 0, 0), PtTime(11, 0, 0), 1, 0},
    };
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amName);
        Auftrag alJob(SettingsWith({3}), MeasuringCondition());
        boost::shared_ptr<Serie> alSerie = SerieWithSamples(int(rlCase.amStamps.size()));
        for (size_t i = 0; i < rlCase.amStamps.size(); ++i)
        {
            alSerie->GetSamples()[i]->SetDate(rlCase.amStamps[i].first);
            alSerie->GetSamples()[i]->SetTime(rlCase.amStamps[i].second);
        }
        alSerie->SetCurSamplePos(1);
        alJob.AddSerie(alSerie);
        FilterData& rlFilter = alJob.GetEinstellung().GetFilterData();
        rlFilter.FilterMode = F_FromDateTimeToDateTime;
        rlFilter.FromDate = rlCase.amFromDate;
        rlFilter.ToDate = rlCase.amToDate;
        rlFilter.FromTime = rlCase.amFromTime;
        rlFilter.ToTime = rlCase.amToTime;
        alJob.ApplyFilter();
        EXPECT_EQ(alSerie->GetMinFilterPos(), rlCase.amMin);
        EXPECT_EQ(alSerie->GetMaxFilterPos(), rlCase.amMax);
        // The usual count, maximum minus minimum plus one, comes to 0 for the empty windows: 1 - 2
        // + 1.
        EXPECT_EQ(alSerie->GetNrOfFilteredSamples(), std::max(rlCase.amMax - rlCase.amMin + 1, 0));
    }
}

TEST_F(AuftragTest, TodaysFilterTakesTheSamplesMeasuredToday)
{
    Auftrag alJob(SettingsWith({3}), MeasuringCondition());
    boost::shared_ptr<Serie> alSerie = SerieWithSamples(3);
    // The other two samples keep the date they were created with, which has to be today's, so the
    // window is 1 to 2.
    alSerie->GetSamples()[0]->SetDate(PtDate(2001, 1, 1));
    alJob.AddSerie(alSerie);
    // Older samples between and around today's: the window spans the first to the last of today.
    boost::shared_ptr<Serie> alMixed = SerieWithSamples(5);
    // Samples 1 and 3 remain as today's. A window has just two ends, so the old sample 2 between
    // them is shown too.
    for (int i : {0, 2, 4})
        alMixed->GetSamples()[i]->SetDate(PtDate(2001, 1, 1));
    alJob.AddSerie(alMixed);
    // No sample is from today, so the window must be empty instead of falling back to the whole
    // series.
    boost::shared_ptr<Serie> alOld = SerieWithSamples(2);
    for (const auto& rlSample : alOld->GetSamples())
        rlSample->SetDate(PtDate(2001, 1, 1));
    alJob.AddSerie(alOld);
    alJob.GetEinstellung().GetFilterData().FilterMode = F_Today;
    alJob.ApplyFilter();
    EXPECT_EQ(alSerie->GetMinFilterPos(), 1);
    EXPECT_EQ(alSerie->GetMaxFilterPos(), 2);
    EXPECT_EQ(alMixed->GetMinFilterPos(), 1);
    EXPECT_EQ(alMixed->GetMaxFilterPos(), 3);
    EXPECT_EQ(alOld->GetMinFilterPos(), 1);
    EXPECT_EQ(alOld->GetMaxFilterPos(), 0);
}

TEST_F(AuftragTest, ThePaperWhiteTakesTheAssignedSamplesInPlaceOfItsOwn)
{
    Auftrag alJob;
    boost::shared_ptr<Serie> alWhite = SerieWithSamples(2);
    alJob.SetPaperWhite(*alWhite);
    // The same assignment again: if samples were appended, there would now be four.
    alJob.SetPaperWhite(*alWhite);
    EXPECT_EQ(SampleNames(alJob.GetPaperWhite()), Names(0, 2));

    Auftrag alOther;
    alOther = alJob;
    // Assigning a whole job twice must not pile up the paper white's samples either.
    alOther = alJob;
    EXPECT_EQ(alOther.GetPaperWhite().GetNrOfSamples(), 2);
}

// The paper white becomes the colorimetry's white; a white without a
// spectrum enters one that reflects nothing, under default conditions.
TEST_F(AuftragTest, ThePaperWhiteIsEnteredAsTheColorimetrysWhite)
{
    KeptColorimetry alKept;
    PhysicalConditions alGloss;
    // Sets a surface type on purpose, so the check can see whether the conditions travel along
    // with the spectrum.
    alGloss.SetSurfaceType(2);
    ReflectanceSpectrum alPaper(0.0, alGloss);
    // Rises from 0.8 to 0.94 over the 36 values, so that shifted or swapped values would be
    // noticed.
    for (int i = 0; i < 36; ++i)
        alPaper.SetValue(i, 0.8 + 0.004 * i);
    TPtMesswert alLabOnly;
    alLabOnly.SetLab(LABVector(95.0f, -0.5f, 2.0f));
    const struct
    {
        const char* pmCase;
        Serie amWhite;
        ReflectanceSpectrum amEntered;
    } alCases[] = {
        {"spectrum", Serie(TPtMesswert(alPaper)), alPaper},
        {"L*a*b* only", Serie(alLabOnly), ReflectanceSpectrum(0.0)},
        {"no values", Serie(), ReflectanceSpectrum(0.0)},
    };
    for (const auto& rlCase : alCases)
    {
        SCOPED_TRACE(rlCase.pmCase);
        // Puts a different white in place before each case. The last two cases expect the same
        // spectrum, so without this the final one would pass even if nothing were entered.
        CMetry::Instance().EnterWhite(ReflectanceSpectrum(0.5));
        Auftrag alJob;
        alJob.SetPaperWhite(rlCase.amWhite);
        const ReflectanceSpectrum& rlEntered = CMetry::Instance().GetPaperSpectrum();
        ASSERT_TRUE(rlEntered.IsValid());
        // Compares exactly, without tolerance: the values are to be handed on, not recalculated.
        EXPECT_TRUE(std::equal(rlEntered.GetValues(), rlEntered.GetValues() + 36, rlCase.amEntered.GetValues()));
        EXPECT_EQ(rlEntered.GetPhysicalConditions(), rlCase.amEntered.GetPhysicalConditions());
    }
}

TEST_F(AuftragTest, CopiesAreNewObjectsWithOrWithoutSamples)
{
    boost::shared_ptr<Auftrag> alSource = JobABC(1);
    // Gives series B its only sample, so the two kinds of copy can be told apart by its sample
    // count.
    alSource->GetSeries()[1]->AddSample(SpectralSample(0.3, "s"));
    alSource->SetDbId("Job", 12);
    alSource->SetEditingMode(SerieModus);
    for (bool alWithSamples : {true, false})
    {
        Auftrag alCopy(*alSource, alWithSamples);
        // The copy does not take over id 12, so it does not stand for the stored job.
        EXPECT_EQ(alCopy.GetDbId("Job"), 0);
        EXPECT_EQ(Order(alCopy), "ABC");
        // Compares pointers: the copy must own its series, or a change to one job would show in
        // the other. The windows are checked the same way below.
        EXPECT_NE(alCopy.GetSeries()[1], alSource->GetSeries()[1]);
        EXPECT_EQ(alCopy.GetSeries()[1]->GetNrOfSamples(), alWithSamples ? 1 : 0);
        EXPECT_EQ(alCopy.GetEditingMode(), SerieModus);
        EXPECT_EQ(alCopy.GetNrOfJobModeWindows(), 3);
        EXPECT_NE(alCopy.GetOpenWindows(true)[0], alSource->GetOpenWindows(true)[0]);
    }
    // Leaving the samples out of the second copy must not empty the source.
    EXPECT_EQ(alSource->GetSeries()[1]->GetNrOfSamples(), 1);

    Auftrag alTarget;
    // The target already holds a series, which the copy must replace; appending would give "ZABC".
    alTarget.AddSerie(Named("Z"));
    alSource->CopyThisTo(alTarget);
    EXPECT_EQ(Order(alTarget), "ABC");
    EXPECT_EQ(alTarget.GetNrOfSerieModeWindows(), 1);
    EXPECT_EQ(alTarget.GetEditingMode(), SerieModus);
}

TEST_F(AuftragTest, TheMeasuringConditionRoundTrips)
{
    MeasuringCondition alCondition;
    alCondition.SetObserver(ObserverClass(TwoDeg));
    alCondition.SetPhysicalConditions(PhysicalConditions(ActualFilterClass(NoFilter), WBaseClass(Pap), 4));
    Auftrag alJob(SettingsWith({3}), alCondition);
    // Starts out as a default condition, so the equality below depends on what the job writes into
    // it.
    MeasuringCondition alRead;
    alJob.GetMeasuringCondition(alRead);
    EXPECT_EQ(alRead, alCondition);
}

TEST_F(AuftragTest, WriteableForAnEmptyOwnerGroupOrAWriteableOne)
{
    // Group "a" is in the first list but not in the second, while "b" is in both. Since a job
    // owned by "a" is refused, the second list decides.
    AccessControl::Install(boost::make_shared<FixedAccessControl>("u", std::vector<std::string>{"a", "b"},
                                                                  std::vector<std::string>{"b"}, std::set<std::string>{}));
    Auftrag alJob;
    EXPECT_TRUE(alJob.IsWriteable());
    alJob.SetOwnerGroup("b");
    EXPECT_TRUE(alJob.IsWriteable());
    alJob.SetOwnerGroup("a");
    EXPECT_FALSE(alJob.IsWriteable());
}

// The rename dialog labels its name field with "AuftragNameDialog"
// text 1 and ":", its information field with "ObjectIdEditor" text 1.
TEST_F(AuftragTest, EditNameLabelsTheFieldsAsTheJobsNameDialog)
{
    // Must succeed before EditName runs, because the expected labels are read from the same loaded
    // texts.
    ASSERT_TRUE(Text::LoadText(TestPaths::Source("resources/TW.LNG"), 0));
    // Stands in for the dialog: it keeps the labels it is given and answers false, as if the user
    // had cancelled.
    struct Labels : Editors
    {
        bool EditObjectNameLabelled(Window*, const String& rxTitle, const String& rxName, const String& rxInfo,
                                    objectId&) override
        {
            amTitle = rxTitle.ToStdString();
            amName = rxName.ToStdString();
            amInfo = rxInfo.ToStdString();
            return false;
        }
        std::string amTitle, amName, amInfo;
    };
    const boost::shared_ptr<Labels> plLabels = boost::make_shared<Labels>();
    Editors::Install(plLabels);
    Auftrag alJob;
    // Starts as true, so a false afterwards proves that EditName wrote the answer.
    bool alAccepted = true;
    alJob.EditName(nullptr, alAccepted, true);
    EXPECT_FALSE(alAccepted);
    // The fixed word checks the text itself; the next comparison checks which text entry it comes
    // from.
    EXPECT_EQ(plLabels->amName, "Name:");
    EXPECT_EQ(plLabels->amName, (TextSegment("AuftragNameDialog")[1] + String(":")).ToStdString());
    EXPECT_EQ(plLabels->amInfo, TextSegment("ObjectIdEditor")[1].ToStdString());
    EXPECT_EQ(plLabels->amTitle,
              (TextSegment("Job")[3] + String(": ") + TextSegment("ObjectId")[0]).ToStdString());
    // The texts were loaded globally, so they are released before other tests run.
    Text::FreeResources();
}

TEST_F(AuftragTest, EditNameAnswersWhetherTheEditorAccepted)
{
    // Plays a user who changes the name and confirms. It overrides the form without labels, which
    // EditName uses when its last argument is false.
    struct Renamer : Editors
    {
        bool EditObjectName(Window*, const String&, objectId& rxObject) override
        {
            rxObject.SetBezeichnung(String("New"));
            return true;
        }
    };
    Auftrag alJob;
    bool alAccepted = true;
    // No editor is installed at this point, and EditName must then answer that nothing was
    // accepted.
    alJob.EditName(nullptr, alAccepted, true);
    EXPECT_FALSE(alAccepted);
    Editors::Install(boost::make_shared<Renamer>());
    alJob.EditName(nullptr, alAccepted, false);
    EXPECT_TRUE(alAccepted);
    EXPECT_EQ(alJob.GetBezeichnung().ToStdString(), "New");
}
