// Measured values into series: the first becomes a standard, the others go
// to the current or the nearest series, misfitting conditions are refused,
// and the filter is widened so that the newest sample shows.

#include "ModelFixture.h"

#include "tests/platform/instrument/MeasurementFixture.h"

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/FilterData.h"
#include "domain/OpenWindow.h"
#include "domain/Serie.h"
#include "model/ControlPanelModel.h"
#include "model/MeasurementFilter.h"
#include "platform/instrument/SPMLib.h"

#include <boost/make_shared.hpp>

#include <array>

namespace
{
// L*a*b* 50/0/0 under another illuminant than the job's.
TPtMesswert LabUnder(const char* pxIlluminant)
{
    // The coordinates stay at 50/0/0 and just the illuminant part of the condition is exchanged,
    // so a refusal of this value cannot come from its colour. The condition is changed in a local
    // copy and has to be set back on the value to take effect.
    TPtMesswert alValue = LabMeasurement(50, 0, 0);
    MeasuringCondition alOther = alValue.GetMeasuringCondition();
    alOther.SetIllum(TestCondition(pxIlluminant, TenDeg, UVCutFilter, Pap).GetIllum());
    alValue.SetMeasuringCondition(alOther);
    return alValue;
}

// Adds the SPMLib instance to the model fixture, which the automatic assignment setting is made
// on, and a row count to measure storing against.
class MeasurementTest : public ModelTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes up before the library and, in TearDown, goes down after it, so
        // the library lives entirely within the model's lifetime.
        ModelTest::SetUp();
        SPMLib::CreateSPMLib(0);
    }
    void TearDown() override
    {
        SPMLib::DestroySPMLib();
        ModelTest::TearDown();
    }
    // A stored job open with the standards L*a*b* 50/0/0 and 50/10/0, the
    // first series current.
    boost::shared_ptr<Auftrag> OpenTwoStandards()
    {
        // The job is written first and then opened from a reload, so the model works on what the
        // database holds rather than on the objects that StoredJob built.
        const int alID = StoredJob("Two", 2)->GetDbId("Job");
        pmModel->OpenJob(Reloaded(alID));
        pmModel->GetCurrentJob()->SetCurrentSeriePos(0);
        // Counted after opening, so rows already stored for the two standards do not show up in
        // StoredSamples.
        amRowsBefore = Committed().Count("Measurement");
        return pmModel->GetCurrentJob();
    }
    // Measured-value rows added since the job was opened.
    int StoredSamples() const { return Committed().Count("Measurement") - amRowsBefore; }
    // Stays 0 until OpenTwoStandards runs; a test that skips that call would get the total number
    // of rows from StoredSamples, not the added ones.
    int amRowsBefore = 0;
};

// The job starts with no series, so the value creates one and names it, but adds no sample. With
// no sample there is nothing to widen the filter for, and F_Date must survive. The last check
// reads the job back without closing it first.
TEST_F(MeasurementTest, TheFirstValueOfAJobBecomesTheStandardOfItsFirstSeries)
{
    const int alID = StoredJob("Empty", 0)->GetDbId("Job");
    pmModel->OpenJob(Reloaded(alID));
    pmModel->GetCurrentJob()->GetEinstellung().GetFilterData().FilterMode = F_Date;
    pmModel->AddMeasurement(LabMeasurement(40, 1, 2, "first"));
    const boost::shared_ptr<Auftrag> plJob = pmModel->GetCurrentJob();
    ASSERT_EQ(plJob->GetNrOfSeries(), 1);
    EXPECT_EQ(plJob->GetSeries()[0]->GetNrOfSamples(), 0);
    EXPECT_EQ(plJob->GetSeries()[0]->GetBezeichnung(), String("first"));
    EXPECT_EQ(plJob->GetCurrentSerie(), plJob->GetSeries()[0]);
    EXPECT_EQ(plJob->GetEinstellung().GetFilterData().FilterMode, F_Date);
    EXPECT_EQ(Reloaded(alID)->GetAuftrag()->GetNrOfSeries(), 1) << "stored at once";
}

// What was measured reads back with the same values after the job is closed
// and reopened, also where the process writes a decimal comma (the comma
// round).
TEST_F(MeasurementTest, MeasuredValuesReadBackTheSameAfterAReopen)
{
    const int alID = StoredJob("Reopened", 0)->GetDbId("Job");
    pmModel->OpenJob(Reloaded(alID));
    // The comparison below is exact, without a tolerance. 40.125 or 0.0078125 have an exact binary
    // form, while 0.3333 and -12.34567 do not and would reveal digits lost on the way through the
    // database.
    const std::array<std::array<float, 3>, 3> clValues = {
        {{40.125f, 1.5f, -2.75f}, {41.0625f, 0.3333f, -2.5f}, {39.875f, -12.34567f, 0.0078125f}}};
    for (const auto& rlValue : clValues)
        pmModel->AddMeasurement(LabMeasurement(rlValue[0], rlValue[1], rlValue[2]));
    pmModel->CloseJob();
    pmModel->OpenJob(Reloaded(alID));
    const boost::shared_ptr<Auftrag> plJob = pmModel->GetCurrentJob();
    ASSERT_TRUE(plJob);
    ASSERT_EQ(plJob->GetNrOfSeries(), 1);
    const boost::shared_ptr<Serie> plSerie = plJob->GetSeries()[0];
    EXPECT_EQ(plSerie->GetLab().getV(), clValues[0]) << "the standard";
    ASSERT_EQ(plSerie->GetNrOfSamples(), 2);
    // The first value became the standard, so value i is found as sample i - 1: value 1 is sample
    // 0, value 2 is sample 1.
    for (size_t i = 1; i < clValues.size(); ++i)
        EXPECT_EQ(plSerie->GetSamples()[i - 1]->GetLab().getV(), clValues[i]) << "sample " << i;
}

// A job read back in series mode, or switched to it, has a current series:
// a measurement lands in it and is not dropped without a word.
TEST_F(MeasurementTest, SeriesModeAfterAReopenOrASwitchHasACurrentSeries)
{
    const int alID = StoredJob("Series mode", 2)->GetDbId("Job");
    pmModel->OpenJob(Reloaded(alID));
    // No series is made current by the test itself, so the switch has to choose one. The mode is
    // stored with the job: after the reopen it is still SerieModus, with the first series current.
    pmModel->SetViewMode(1);
    ASSERT_TRUE(pmModel->GetCurrentJob()->GetCurrentSerie()) << "switched in this session";
    pmModel->CloseJob();
    pmModel->OpenJob(Reloaded(alID));
    const boost::shared_ptr<Auftrag> plJob = pmModel->GetCurrentJob();
    ASSERT_TRUE(plJob);
    ASSERT_EQ(plJob->GetEditingMode(), SerieModus);
    EXPECT_EQ(plJob->GetCurrentSerie(), plJob->GetSeries()[0]);
    // This test does not go through OpenTwoStandards, so it takes its own row count just before
    // the one measurement.
    const int alRowsBefore = Committed().Count("Measurement");
    pmModel->AddMeasurement(LabMeasurement(50, 0, 0));
    EXPECT_EQ(plJob->GetSeries()[0]->GetNrOfSamples(), 1);
    EXPECT_EQ(Committed().Count("Measurement") - alRowsBefore, 1);
    // The series-mode windows follow the current series.
    for (const boost::shared_ptr<OpenWindow>& rlWindow : plJob->GetOpenWindows(true))
        EXPECT_EQ(rlWindow->GetSeriePos(), 0);
}

// One row of the assignment table. Series 0 has the standard a* 0 and series 1 has a* 10, both at
// L* 50 and b* 0, so the distance depends on a* alone.
struct AssignmentCase
{
    bool amAuto;
    float amA; // a* of the value, L* 50, b* 0
    int amCurrent;
    // Index of the series that must receive the sample and also be the current one afterwards.
    int amTarget;
};

class AssignmentTest : public MeasurementTest, public ::testing::WithParamInterface<AssignmentCase>
{
};

TEST_P(AssignmentTest, TheValueGoesToTheExpectedSeries)
{
    const AssignmentCase& rlCase = GetParam();
    // Set before the measurement, as the setting decides where the value goes. The instance is
    // created and destroyed around each test by the fixture.
    SPMLib::Instance()->SetAutoZuordnung(rlCase.amAuto ? 1 : 0);
    boost::shared_ptr<Auftrag> plJob = OpenTwoStandards();
    // Replaces the position 0 that OpenTwoStandards has set, so that a case can start from the
    // second series.
    plJob->SetCurrentSeriePos(rlCase.amCurrent);
    pmModel->AddMeasurement(LabMeasurement(50, rlCase.amA, 0));
    plJob = pmModel->GetCurrentJob();
    EXPECT_EQ(plJob->GetSeries()[size_t(rlCase.amTarget)]->GetNrOfSamples(), 1);
    // With two series, 1 - target is the index of the other one; targets other than 0 and 1 would
    // not work here.
    EXPECT_EQ(plJob->GetSeries()[size_t(1 - rlCase.amTarget)]->GetNrOfSamples(), 0);
    EXPECT_EQ(plJob->GetCurrentSeriePos(), rlCase.amTarget);
    EXPECT_EQ(plJob->GetSeries()[size_t(rlCase.amTarget)]->GetCurSamplePos(), 0);
    EXPECT_EQ(StoredSamples(), 1);
}

// For a* 9 the distances are 9 and 1, so series 1 wins although series 0 is current. For a* 1 they
// are 1 and 9, so series 0 wins over the current series 1. For a* 5 both are 5, and the first
// series is taken although the second is current.
INSTANTIATE_TEST_SUITE_P(Table, AssignmentTest,
                         ::testing::Values(AssignmentCase{false, 9, 0, 0}, // off: the current series
                                           AssignmentCase{true, 9, 0, 1},  // on: the nearest, not the current
                                           AssignmentCase{true, 1, 1, 0},
                                           AssignmentCase{true, 5, 1, 0})); // a tie: the first series

TEST_F(MeasurementTest, ALabValueOfAnotherConditionIsRefused)
{
    boost::shared_ptr<Auftrag> plJob = OpenTwoStandards();
    // Set up before the measurement, because the message box comes up inside AddMeasurement.
    pmBoxes->Expect(RET_OK);
    pmModel->AddMeasurement(LabUnder("D65"));
    EXPECT_EQ(pmBoxes->ShownTexts().at(0),
              "The measurement was not taken: its measuring conditions do not fit those of the series.");
    EXPECT_EQ(pmModel->GetCurrentJob()->GetSeries()[0]->GetNrOfSamples(), 0);
    EXPECT_EQ(StoredSamples(), 0);
}

TEST_F(MeasurementTest, ASampleWhoseLinkCannotBeStoredIsReportedAndLeftOut)
{
    OpenTwoStandards();
    // The failure strikes the link between series and sample, not the Measurement row itself. A
    // count of 0 below therefore shows that the value's own row does not remain without its link.
    Committed().AddFailure("Refuse", "INSERT", "SerieToSample");
    pmBoxes->Expect(RET_OK);
    pmModel->AddMeasurement(LabMeasurement(50, 0, 0, "refused"));
    EXPECT_EQ(pmBoxes->ShownTexts(), (std::vector<std::string>{"The job could not be stored: Two"}));
    EXPECT_EQ(pmModel->GetCurrentJob()->GetSeries()[0]->GetNrOfSamples(), 0) << "memory and database agree";
    EXPECT_EQ(StoredSamples(), 0) << "rolled back";
    // Without this the next insert into SerieToSample would fail as well, and the test could not
    // show that the job is still usable after the error.
    Committed().DropFailure("Refuse", "SerieToSample");
    // The next measurement is stored as usual.
    pmModel->AddMeasurement(LabMeasurement(50, 0, 0, "next"));
    EXPECT_EQ(pmModel->GetCurrentJob()->GetSeries()[0]->GetNrOfSamples(), 1);
    EXPECT_EQ(StoredSamples(), 1);
}

// The open job's rows deleted by a program that did not respect the lock:
// told once, the job closed, no row stored for it, whether the measurement
// goes into a series or makes the first one.
TEST_F(MeasurementTest, AJobDeletedElsewhereIsToldOnceClosedAndTakesNoMoreRows)
{
    // One way of deleting the job: its name, its number of series, and the SQL in which :id stands
    // for the job's ID.
    struct GoneCase
    {
        const char* pmName;
        int amSeries;
        const char* pmDeleted;
    };
    // First the job goes with its series and links, then the job row alone while its two series
    // remain, and last a job without series, where the measurement would have become the first
    // standard.
    const GoneCase cgCases[] = {
        {"Two", 2, "DELETE FROM Serie WHERE ID IN (SELECT SerieID FROM JobToSerie WHERE JobID = :id);"
                   " DELETE FROM JobToSerie WHERE JobID = :id; DELETE FROM Job WHERE ID = :id;"},
        {"Two", 2, "DELETE FROM Job WHERE ID = :id;"},
        {"Empty", 0, "DELETE FROM Job WHERE ID = :id;"},
    };
    for (const GoneCase& rlCase : cgCases)
    {
        SCOPED_TRACE(rlCase.pmDeleted);
        const int alID = StoredJob(rlCase.pmName, rlCase.amSeries)->GetDbId("Job");
        pmModel->OpenJob(Reloaded(alID));
        pmModel->GetCurrentJob()->SetCurrentSeriePos(0);
        const int alRows = Committed().Count("Measurement") + Committed().Count("Serie");
        std::string alDelete = rlCase.pmDeleted;
        // Replaces the three characters of :id until none is left. With ID 7, "WHERE ID = :id;"
        // becomes "WHERE ID = 7;". The loop ends because the digits put in never contain :id
        // again.
        for (std::size_t alAt; (alAt = alDelete.find(":id")) != std::string::npos;)
            alDelete.replace(alAt, 3, std::to_string(alID));
        Committed().Execute(alDelete);
        // The reference count is taken after the deletion, since the deletion may itself remove
        // Serie rows. The count from before it serves just as extra output if the check fails.
        const int alLeft = Committed().Count("Measurement") + Committed().Count("Serie");

        pmBoxes->Expect(RET_OK);
        // The recorded texts pile up over the rounds of the loop, so the check looks for exactly
        // one more than before. Two measurements follow: the first finds the job gone and closes
        // it, the second must pass silently.
        const std::size_t alShown = pmBoxes->ShownTexts().size();
        pmModel->AddMeasurement(LabMeasurement(50, 0, 0, "late"));
        pmModel->AddMeasurement(LabMeasurement(50, 0, 0, "later"));
        ASSERT_EQ(pmBoxes->ShownTexts().size(), alShown + 1);
        EXPECT_EQ(pmBoxes->ShownTexts().back(), std::string(rlCase.pmName)
                                                    + " was deleted at another workstation. The job is closed;"
                                                      " nothing more is stored in it.");
        EXPECT_FALSE(pmModel->HasJob());
        EXPECT_EQ(Committed().Count("Measurement") + Committed().Count("Serie"), alLeft) << alRows;
    }
}

// A full disk: said once as such, and the measuring stops, so that no
// further measurement is taken and lost.
TEST_F(MeasurementTest, AFullDiskIsToldOnceAndStopsTheMeasuring)
{
    OpenTwoStandards();
    FillDisk("Measurement");
    pmBoxes->Expect(RET_OK);
    // How many values still fit before the disk is full is not fixed, so the loop runs until the
    // model stops. The limit of 2000 turns a model that never stops into a failed assertion
    // instead of an endless loop.
    for (int i = 0; i < 2000 && !pmModel->IsMeasuringStopped(); ++i)
        pmModel->AddMeasurement(LabMeasurement(50, 0, 0, "m"));
    ASSERT_TRUE(pmModel->IsMeasuringStopped());
    EXPECT_EQ(pmBoxes->ShownTexts(),
              (std::vector<std::string>{"The disk is full: the measurement is not stored, and the measuring stops."
                                        " Make room on the disk and open the job again."}));
    // Read once the measuring has stopped. The number itself does not matter, but it must equal
    // the samples in memory and must not grow with the further measurement below.
    const int alStored = StoredSamples();
    EXPECT_EQ(pmModel->GetCurrentJob()->GetSeries()[0]->GetNrOfSamples(), alStored) << "memory and database agree";
    pmModel->AddMeasurement(LabMeasurement(50, 0, 0, "after"));
    EXPECT_EQ(StoredSamples(), alStored);
    EXPECT_EQ(pmBoxes->ShownTexts().size(), 1u);
    // Gives the room back before the fixture is torn down.
    FreeDisk("Measurement");
}

TEST_F(MeasurementTest, ASpectralValueNeedsTheFilterOnlyNotTheIlluminant)
{
    // A QuickCompare job whose series' standard is spectral, D50/2°, polarisation filter.
    boost::shared_ptr<Auftrag> plJob = boost::make_shared<Auftrag>();
    pmModel->SetQuickCompareJob(plJob);
    // The job has no series yet, so this value becomes the standard and the next accepted one is
    // sample 1.
    pmModel->AddMeasurement(SpectralValue("standard"));
    TPtMesswert alOtherIlluminant = SpectralValue("D65");
    MeasuringCondition alCondition = alOtherIlluminant.GetMeasuringCondition();
    // Another illuminant and observer, but the filter stays the polarisation filter. This value is
    // accepted, whereas a L*a*b* value with a foreign illuminant is refused.
    alCondition.SetIllum(TestCondition("D65", TenDeg, PolFilter).GetIllum());
    alOtherIlluminant.SetMeasuringCondition(alCondition);
    pmModel->AddMeasurement(alOtherIlluminant);
    EXPECT_EQ(plJob->GetSeries()[0]->GetNrOfSamples(), 1);

    // The reverse case: illuminant and observer match the standard, D50 and 2°, and the filter
    // differs. The value is refused and the sample count stays at 1.
    const MeasuringCondition alNoFilter = TestCondition("D50", TwoDeg, NoFilter, Pap, "Status E");
    // The physical conditions go into the spectrum and the whole condition onto the value, so both
    // state the same filter.
    TPtMesswert alOtherFilter(TestSpectrum(0.0213, alNoFilter.GetPhysicalConditions()));
    alOtherFilter.SetMeasuringCondition(alNoFilter);
    pmBoxes->Expect(RET_OK);
    pmModel->AddMeasurement(alOtherFilter);
    EXPECT_EQ(pmBoxes->Shown().size(), 1u);
    EXPECT_EQ(plJob->GetSeries()[0]->GetNrOfSamples(), 1);
}

TEST_F(MeasurementTest, TheAuditStatusReachesTheControlPanel)
{
    boost::shared_ptr<Auftrag> plJob = boost::make_shared<Auftrag>();
    pmModel->SetQuickCompareJob(plJob);
    pmModel->AddMeasurement(LabMeasurement(50, 0, 0));
    // Attached after the standard is set, so its change is not counted. The second value brings
    // status 2 and one notification; the third leaves the status as it is and must not cause
    // another.
    CountingView alPanel(*pmModel->GetControlPanelModel());
    pmModel->AddMeasurement(LabMeasurement(50, 0, 0)); // status 2
    EXPECT_EQ(pmModel->GetControlPanelModel()->GetAuditrixStatus(), AuditrixStatus2);
    pmModel->AddMeasurement(LabMeasurement(50, 0, 0));
    EXPECT_EQ(alPanel.amCount, 1);
}

TEST_F(MeasurementTest, ARefusedValueStillWidensAFilterThatHidesTheNewest)
{
    boost::shared_ptr<Auftrag> plJob = OpenTwoStandards();
    pmModel->AddMeasurement(LabMeasurement(50, 0, 0));
    // A reference into the job's settings, so the assignments below change the filter the model
    // itself uses.
    FilterData& rlFilter = pmModel->GetCurrentJob()->GetEinstellung().GetFilterData();
    rlFilter.FilterMode = F_FromNrToNr;
    // The one sample is at position 0, before the start of the range 1 to 3, and is therefore
    // hidden. The refused value adds nothing, yet the filter goes to F_All. The range numbers are
    // kept; just the mode changes.
    rlFilter.FromNr = 1;
    rlFilter.ToNr = 3;
    pmBoxes->Expect(RET_OK);
    pmModel->AddMeasurement(LabUnder("A"));
    EXPECT_EQ(pmModel->GetCurrentJob()->GetEinstellung().GetFilterData().FilterMode, F_All);
    EXPECT_EQ(pmModel->GetCurrentJob()->GetEinstellung().GetFilterData().ToNr, 3u);
}

TEST_F(MeasurementTest, RemovingSamplesOfSeveralSeriesAnnouncesOnce)
{
    boost::shared_ptr<Auftrag> plJob = boost::make_shared<Auftrag>();
    pmModel->SetQuickCompareJob(plJob);
    // Both standards are put in directly, so the first measurement below already counts as a
    // sample.
    plJob->AddSerie(boost::make_shared<Serie>(LabMeasurement(50, 0, 0)));
    plJob->AddSerie(boost::make_shared<Serie>(LabMeasurement(50, 10, 0)));
    SPMLib::Instance()->SetAutoZuordnung(1);
    // By the nearest standard, a* 0 and 1 go to the first series and a* 10 to the second. Removing
    // one sample from each then leaves 1 and 0.
    for (float alA : {0.0f, 10.0f, 1.0f})
        pmModel->AddMeasurement(LabMeasurement(50, alA, 0));
    const boost::shared_ptr<Sample> plFirst = plJob->GetSeries()[0]->GetSamples()[0];
    const boost::shared_ptr<Sample> plSecond = plJob->GetSeries()[1]->GetSamples()[0];
    // Attached after the measurements, so it counts the removal alone: one notification for two
    // samples in two series.
    CountingView alView(*pmModel);
    pmModel->RemoveSamples({plSecond, plFirst});
    EXPECT_EQ(plJob->GetSeries()[0]->GetNrOfSamples(), 1);
    EXPECT_EQ(plJob->GetSeries()[1]->GetNrOfSamples(), 0);
    EXPECT_EQ(alView.amCount, 1);
    // The sample has already left its series, but the shared pointer keeps the object alive.
    // Removing it again must end in a report, not in a crash.
    pmModel->RemoveSamples({plFirst});
    ASSERT_EQ(pmReports->Reports().size(), 1u);
    EXPECT_NE(pmReports->Reports()[0].find("Attempt to remove unknown sample"), std::string::npos);
}

TEST_F(MeasurementTest, NoJobNoChange)
{
    CountingView alView(*pmModel);
    pmModel->AddMeasurement(LabMeasurement(50, 0, 0));
    EXPECT_EQ(alView.amCount, 0);
}

// Whether the filter still shows the newest sample (at position 4 or 5),
// measured on 2026-03-10 at 12:30.
struct FilterCase
{
    FilterMode amMode;
    uint32_t amNewest;
    uint32_t amFromNr, amToNr;
    PtDate amDate, amFromDate, amToDate;
    PtTime amFromTime, amToTime;
    bool amShows;
};

// Needs neither model nor database, because ShowsNewest is called without an object and gets all
// it judges by as arguments.
class FilterWideningTest : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(FilterWideningTest, ShowsTheNewestOrNot)
{
    const FilterCase& rlCase = GetParam();
    // Fields that the mode does not use are filled as well. F_Today and F_Last must show the
    // sample even with position 9, range 7 to 2 and yesterday's date.
    FilterData alFilter;
    alFilter.FilterMode = rlCase.amMode;
    alFilter.FromNr = rlCase.amFromNr;
    alFilter.ToNr = rlCase.amToNr;
    alFilter.FilterDate = rlCase.amDate;
    alFilter.FromDate = rlCase.amFromDate;
    alFilter.ToDate = rlCase.amToDate;
    alFilter.FromTime = rlCase.amFromTime;
    alFilter.ToTime = rlCase.amToTime;
    EXPECT_EQ(MeasurementFilter::ShowsNewest(alFilter, rlCase.amNewest, PtDate(2026, 3, 10), PtTime(12, 30, 0)),
              rlCase.amShows);
}

const PtDate cgToday(2026, 3, 10), cgYesterday(2026, 3, 9), cgTomorrow(2026, 3, 11);
const PtTime cgEight(8, 0, 0), cgNoon(12, 0, 0), cgOne(13, 0, 0), cgHalfPast(12, 30, 0);

// The number range includes its start and excludes its end: with 0 to 5, position 4 shows and 5
// does not. Date and time form one moment: yesterday 13:00 to tomorrow 08:00 shows 12:30 today,
// though 12:30 lies before 13:00, and today 13:00 to tomorrow 08:00 hides it. A start at exactly
// 12:30 still shows it.
INSTANTIATE_TEST_SUITE_P(
    Table, FilterWideningTest,
    ::testing::Values(
        FilterCase{F_FromNrToNr, 4, 0, 5, {}, {}, {}, {}, {}, true},
        FilterCase{F_FromNrToNr, 5, 0, 5, {}, {}, {}, {}, {}, false},
        FilterCase{F_FromNrToNr, 4, 5, 9, {}, {}, {}, {}, {}, false},
        FilterCase{F_Date, 0, 0, 0, cgYesterday, {}, {}, {}, {}, false},
        FilterCase{F_Date, 0, 0, 0, cgToday, {}, {}, {}, {}, true},
        FilterCase{F_FromDateTimeToDateTime, 0, 0, 0, {}, cgToday, cgToday, cgEight, cgNoon, false},
        FilterCase{F_FromDateTimeToDateTime, 0, 0, 0, {}, cgToday, cgToday, cgEight, cgOne, true},
        FilterCase{F_FromDateTimeToDateTime, 0, 0, 0, {}, cgToday, cgToday, cgHalfPast, cgOne, true},
        FilterCase{F_FromDateTimeToDateTime, 0, 0, 0, {}, cgToday, cgTomorrow, cgOne, cgEight, false},
        FilterCase{F_FromDateTimeToDateTime, 0, 0, 0, {}, cgYesterday, cgTomorrow, cgOne, cgEight, true},
        FilterCase{F_FromDateTimeToDateTime, 0, 0, 0, {}, cgYesterday, cgYesterday, cgEight, cgOne, false},
        FilterCase{F_FromDateTimeToDateTime, 0, 0, 0, {}, cgTomorrow, cgTomorrow, cgEight, cgOne, false},
        FilterCase{F_Today, 9, 7, 2, cgYesterday, {}, {}, {}, {}, true},
        FilterCase{F_Last, 9, 7, 2, cgYesterday, {}, {}, {}, {}, true}));
} // namespace
