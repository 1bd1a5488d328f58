/*
 * Stores jobs in a database, then checks the result twice: as raw rows read through Committed()
 * and as objects loaded back. FullJob builds the shared sample job, Store writes it and supplies
 * the id, and Reloaded or LoadObjects uses that id to fill a fresh job. ExpectEqualBodies then
 * compares the loaded job with the one still in memory. The order matters: an id read before Store
 * would not lead to the stored rows.
 */
#include "domain/Auftrag.h"

#include "SerieTestData.h"
#include "SettingsDatabase.h"

#include "platform/colour/MeasuringCondition.h"
#include "platform/objdb/PtBase.h"
#include "platform/objdb/SQL.h"
#include "platform/objdb/SQLFactory.h"

#include <boost/make_shared.hpp>

#include <utility>

using namespace SerieTestData;

namespace
{
using AuftragStoreTest = SettingsDatabaseTest;
using Pairs = std::vector<std::pair<int, int>>;

std::string Text(int axID)
{
    return std::to_string(axID);
}

// Tests call this after Store, because the number goes straight into SQL text and into the jobs
// that are to be loaded.
int JobID(const Auftrag& rxJob)
{
    return rxJob.GetDbId("Job");
}

// A job of three series with 1, 2 and 3 samples, a filter, a check factor,
// windows of both modes and a paper white, in series mode.
boost::shared_ptr<Auftrag> FullJob()
{
    Einstellung alSettings;
    alSettings.ClearOpenDisplays();
    // The order counts: display 11 ends up at index 2, which ExpectEqualBodies looks up after a
    // load.
    for (short alDisplay : {3, 4, 11})
        alSettings.AddOpenDisplay(alDisplay);
    alSettings.SetCheckFactor(1.5f);
    alSettings.GetFilterData().FilterMode = F_Last;
    alSettings.GetFilterData().LastN = 2;
    MeasuringCondition alCondition;
    alCondition.SetObserver(ObserverClass(TwoDeg));
    alCondition.SetPhysicalConditions(PhysicalConditions(ActualFilterClass(PolFilter), WBaseClass(Pap), 4));
    boost::shared_ptr<Auftrag> alJob = boost::make_shared<Auftrag>(alSettings, alCondition);
    alJob->SetBezeichnung(String("Job 'A'"));
    // The series get 1, 2 and 3 samples, so a list of sample counts is enough to tell which series
    // are present and in what order.
    for (int i = 1; i <= 3; ++i)
        alJob->AddSerie(SerieWithSamples(i));
    // Together with the three job-mode windows that the AddSerie calls bring, these two make the
    // five window rows counted after a store.
    alJob->AddSerieModeWindow(4, 1);
    alJob->AddSerieModeWindow(11, 1);
    // A size set by hand makes it visible whether the size survives the round trip.
    alJob->GetOpenWindows(true)[0]->SetSize(Size(300, 200));
    alJob->SetPaperWhite(*SerieWithSamples(1));
    // Each mode keeps its own display, so SetCurrentDisplay acts on the mode set just before it.
    // Series mode gets 4 and job mode 11, which lets a test see which of the two is stored. The
    // last switch leaves the job in series mode.
    alJob->SetEditingMode(SerieModus);
    alJob->SetCurrentDisplay(4);
    alJob->SetEditingMode(AuftragModus);
    alJob->SetCurrentDisplay(11);
    alJob->SetEditingMode(SerieModus);
    return alJob;
}

// Gives an empty job the wanted id and lets Refresh fill it. A failed Refresh is recorded as a
// test failure, but the job is still returned, so the caller's own checks run too.
boost::shared_ptr<Auftrag> Reloaded(int axID)
{
    boost::shared_ptr<Auftrag> alJob = boost::make_shared<Auftrag>();
    alJob->SetDbId("Job", axID);
    EXPECT_EQ(alJob->Refresh(), PT_OK);
    return alJob;
}

// Reduces windows to display and series position, so two lists compare by content although their
// window objects differ.
Pairs Windows(const Auftrag::WindowList& rxWindows)
{
    Pairs alPairs;
    for (const boost::shared_ptr<OpenWindow>& rlWindow : rxWindows)
        alPairs.emplace_back(rlWindow->GetDisplay(), rlWindow->GetSeriePos());
    return alPairs;
}

// Serves as a fingerprint of the series order: after removing the middle series of FullJob it
// yields 1, 3.
std::vector<int> SampleCounts(const Auftrag& rxJob)
{
    std::vector<int> alCounts;
    for (const boost::shared_ptr<Serie>& rlSerie : rxJob.GetSeries())
        alCounts.push_back(rlSerie->GetNrOfSamples());
    return alCounts;
}

// Compares a loaded job with its source. The settings are checked against the fixed values of
// FullJob, so both jobs must come from there. A failing ASSERT leaves this helper but not the
// calling test.
void ExpectEqualBodies(Auftrag& rxLoaded, Auftrag& rxStored)
{
    EXPECT_EQ(rxLoaded.GetBezeichnung().ToStdString(), rxStored.GetBezeichnung().ToStdString());
    EXPECT_EQ(rxLoaded.MakeMeasuringCondition(), rxStored.MakeMeasuringCondition());
    EXPECT_EQ(SampleCounts(rxLoaded), SampleCounts(rxStored));
    // The loop below indexes both lists by position, so equal counts and matching list sizes have
    // to be certain first.
    ASSERT_EQ(rxLoaded.GetNrOfSeries(), rxStored.GetNrOfSeries());
    ASSERT_EQ(rxLoaded.GetSeries().size(), size_t(rxLoaded.GetNrOfSeries()));
    ASSERT_EQ(rxStored.GetSeries().size(), size_t(rxStored.GetNrOfSeries()));
    for (int i = 0; i < rxLoaded.GetNrOfSeries(); ++i)
        EXPECT_EQ(SampleNames(*rxLoaded.GetSeries()[i]), SampleNames(*rxStored.GetSeries()[i]));
    EXPECT_EQ(rxLoaded.GetEditingMode(), rxStored.GetEditingMode());
    EXPECT_EQ(Windows(rxLoaded.GetOpenWindows(false)), Windows(rxStored.GetOpenWindows(false)));
    EXPECT_EQ(Windows(rxLoaded.GetOpenWindows(true)), Windows(rxStored.GetOpenWindows(true)));
    // Guards the access to element 0 on both sides.
    ASSERT_FALSE(rxLoaded.GetOpenWindows(true).empty());
    ASSERT_FALSE(rxStored.GetOpenWindows(true).empty());
    EXPECT_EQ(rxLoaded.GetOpenWindows(true)[0]->GetSize(), rxStored.GetOpenWindows(true)[0]->GetSize());
    const Einstellung& rlSettings = rxLoaded.GetEinstellung();
    EXPECT_EQ(rlSettings.GetNrOfOpenDisplays(), 3);
    EXPECT_EQ(rlSettings.FindOpenDisplay(11), 2);
    EXPECT_FLOAT_EQ(rlSettings.GetCheckFactor(), 1.5f);
    EXPECT_EQ(rlSettings.GetFilterData().FilterMode, F_Last);
    EXPECT_EQ(rlSettings.GetFilterData().LastN, 2u);
    EXPECT_EQ(rxLoaded.GetPaperWhite().GetNrOfSamples(), rxStored.GetPaperWhite().GetNrOfSamples());
}
} // namespace

TEST_F(AuftragStoreTest, AFullJobStoresAndReloadsEqual)
{
    boost::shared_ptr<Auftrag> alJob = FullJob();
    ASSERT_EQ(alJob->Store(), PT_OK);
    const std::string clID = Text(JobID(*alJob));
    // FullJob selects no series, so the stored position is the initial 0 of job mode.
    EXPECT_EQ(Committed().Scalar("SELECT CurrentSeriesPos FROM Job WHERE ID = " + clID), "0");
    // 11 is the job-mode display, stored although the job is in series mode, whose display is 4.
    EXPECT_EQ(Committed().Scalar("SELECT CurrentDisplay FROM Job WHERE ID = " + clID), "11");
    EXPECT_EQ(Committed().Scalar("SELECT EditingMode FROM Job WHERE ID = " + clID), "SerieModus");
    EXPECT_EQ(Committed().Scalar("SELECT COUNT(*) FROM Job WHERE CustomerID IS NULL"), "1");
    EXPECT_EQ(Committed().Scalar("SELECT group_concat(OrderPosition) FROM JobToSerie WHERE JobID = " + clID), "0,1,2");
    // No WHERE clause is needed here, as the table holds this one job.
    EXPECT_EQ(Committed().Scalar("SELECT PaperWhiteSerieID FROM Job"), Text(alJob->GetPaperWhite().GetDbId("Serie")));
    EXPECT_EQ(Committed().Scalar("SELECT JobSettingsID FROM Job"), Text(alJob->GetEinstellung().GetDbId("JobSettings")));

    boost::shared_ptr<Auftrag> alLoaded = Reloaded(JobID(*alJob));
    ExpectEqualBodies(*alLoaded, *alJob);
    // A load gives both modes the stored job-mode display.
    EXPECT_EQ(alLoaded->GetCurrentDisplay(), 11);
    // The job comes back in series mode, where no series has been chosen yet; -1000 expresses
    // that. Job mode has its own position, 0, seen after the switch below.
    EXPECT_EQ(alLoaded->GetCurrentSeriePos(), -1000);
    alLoaded->SetEditingMode(AuftragModus);
    EXPECT_EQ(alLoaded->GetCurrentSeriePos(), 0);

    // Storing the reloaded job again changes no row count.
    const int alSeries = Committed().Count("Serie");
    ASSERT_EQ(alLoaded->Store(), PT_OK);
    EXPECT_EQ(Committed().Count("Serie"), alSeries);
    EXPECT_EQ(Committed().Count("JobToSerie"), 3);
    // Three job-mode and two series-mode windows. Inserting instead of updating would raise this
    // to ten.
    EXPECT_EQ(Committed().Count("OpenWindow"), 5);
    EXPECT_TRUE(pmReports->Reports().empty());
}

TEST_F(AuftragStoreTest, BulkLoadedJobsEqualTheStoredOnes)
{
    boost::shared_ptr<Auftrag> alFirst = FullJob();
    boost::shared_ptr<Auftrag> alSecond = FullJob();
    alSecond->RemoveCurrentSerie();
    ASSERT_EQ(alFirst->Store(), PT_OK);
    ASSERT_EQ(alSecond->Store(), PT_OK);
    Auftrag alLoadedFirst, alLoadedSecond, alNew;
    alLoadedFirst.SetDbId("Job", JobID(*alFirst));
    alLoadedSecond.SetDbId("Job", JobID(*alSecond));
    // The jobs are passed in the reverse of their storing order with an unstored one between them,
    // so rows must be matched to objects by id and not by place in the list. The unstored job has
    // to stay empty.
    SQLFactory::Instance().CreateSQL(ClassIDs::Auftrag, nullptr)
        ->LoadObjects(std::vector<objectId*>{&alLoadedSecond, &alNew, &alLoadedFirst});
    ExpectEqualBodies(alLoadedFirst, *alFirst);
    ExpectEqualBodies(alLoadedSecond, *alSecond);
    EXPECT_FALSE(alNew.HasSeries());
    EXPECT_TRUE(pmReports->Reports().empty());
}

TEST_F(AuftragStoreTest, ARemovedSeriesLosesItsRowsAndTheOthersAreRenumbered)
{
    boost::shared_ptr<Auftrag> alJob = FullJob();
    ASSERT_EQ(alJob->Store(), PT_OK);
    // FullJob ends in series mode, and the position set next belongs to the active mode.
    alJob->SetEditingMode(AuftragModus);
    alJob->SetCurrentSeriePos(1);
    // The id must be taken now, since after the removal another series is current.
    const int alGone = alJob->GetCurrentSerie()->GetDbId("Serie");
    alJob->RemoveCurrentSerie();
    ASSERT_EQ(alJob->Store(), PT_OK);
    EXPECT_EQ(Committed().Count("Serie", "ID = " + Text(alGone)), 0);
    EXPECT_EQ(Committed().Count("SerieToSample", "SerieID = " + Text(alGone)), 0);
    // Without renumbering, the remaining links would read 0,2.
    EXPECT_EQ(Committed().Scalar("SELECT group_concat(OrderPosition) FROM JobToSerie"), "0,1");
    EXPECT_EQ(SampleCounts(*Reloaded(JobID(*alJob))), (std::vector<int>{1, 3}));
}

TEST_F(AuftragStoreTest, ASeriesStoredBeforeItsJobIsLinked)
{
    boost::shared_ptr<Auftrag> alJob = FullJob();
    ASSERT_EQ(alJob->Store(), PT_OK);
    boost::shared_ptr<Serie> alEarly = SerieWithSamples(4);
    // The series has its own id before the job sees it, so the job must write the link even though
    // the series itself is not new.
    ASSERT_EQ(alEarly->Store(), PT_OK);
    alJob->AddSerie(alEarly);
    ASSERT_EQ(alJob->Store(), PT_OK);
    EXPECT_EQ(Committed().Count("JobToSerie", "SerieID = " + Text(alEarly->GetDbId("Serie"))), 1);
    EXPECT_EQ(SampleCounts(*Reloaded(JobID(*alJob))), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(AuftragStoreTest, WindowRecordsTheJobNoLongerHoldsAreDeleted)
{
    boost::shared_ptr<Auftrag> alJob = FullJob();
    ASSERT_EQ(alJob->Store(), PT_OK);
    // Taken before the removal, while the window can still be reached through the list.
    const int alGone = alJob->GetOpenWindows(true)[0]->GetDbId("OpenWindow");
    ASSERT_EQ(alJob->RemoveSerieModeWindow(0), 0);
    alJob->ClearJobModeWindows();
    ASSERT_EQ(alJob->Store(), PT_OK);
    EXPECT_EQ(Committed().Count("OpenWindow", "ID = " + Text(alGone)), 0);
    // Of five windows, one series-mode and three job-mode records are gone, which leaves the
    // series-mode window of display 11.
    EXPECT_EQ(Committed().Count("OpenWindow"), 1);
    EXPECT_EQ(Committed().Count("JobToOpenWindowJob"), 0);
    boost::shared_ptr<Auftrag> alLoaded = Reloaded(JobID(*alJob));
    EXPECT_EQ(Windows(alLoaded->GetOpenWindows(true)), (Pairs{{11, 1}}));
    EXPECT_TRUE(alLoaded->GetOpenWindows(false).empty());
}

TEST_F(AuftragStoreTest, SeriesLoadByStoredPositionThenRowOrder)
{
    boost::shared_ptr<Auftrag> alJob = FullJob();
    alJob->AddSerie(SerieWithSamples(4));
    ASSERT_EQ(alJob->Store(), PT_OK);
    const std::string clID = Text(JobID(*alJob));
    // Series with 1, 2, 3 and 4 samples get the positions 2, 0, 0 and 1. The tie at 0 is settled
    // by row order, so 2 comes before 3, followed by 4 and then 1. Refilling the table from an
    // ordered copy fixes that row order.
    Committed().Execute("CREATE TABLE Links AS SELECT * FROM JobToSerie ORDER BY OrderPosition;"
                        "DELETE FROM JobToSerie;"
                        "UPDATE Links SET OrderPosition = CASE OrderPosition WHEN 0 THEN 2 WHEN 1 THEN 0"
                        " WHEN 2 THEN 0 ELSE 1 END;"
                        "INSERT INTO JobToSerie SELECT * FROM Links;");
    EXPECT_EQ(SampleCounts(*Reloaded(JobID(*alJob))), (std::vector<int>{2, 3, 4, 1}));
}

TEST_F(AuftragStoreTest, DeletingByCustomerRemovesEveryDependentRow)
{
    boost::shared_ptr<Auftrag> alKept = FullJob();
    ASSERT_EQ(alKept->Store(), PT_OK);
    const std::vector<std::string> clTables{"Job",       "ObjectInfo", "Serie",
                                            "JobSettings", "FilterData", "OpenWindow",
                                            "JobToSerie", "JobToOpenWindowJob", "JobToOpenWindowSerie",
                                            "SerieToSample", "Measurement"};
    // The counts with just the kept job are the baseline that the delete must restore, table by
    // table.
    std::vector<int> alCounts;
    for (const std::string& rlTable : clTables)
        alCounts.push_back(Committed().Count(rlTable));
    for (int i = 0; i < 2; ++i)
    {
        boost::shared_ptr<Auftrag> alJob = FullJob();
        ASSERT_EQ(alJob->Store(), PT_OK);
        // A stored job has no customer, so the column is set by SQL to give the delete something
        // to match.
        Committed().Execute("UPDATE Job SET CustomerID = 7 WHERE ID = " + Text(JobID(*alJob)) + ";");
    }
    SQLFactory::Instance().CreateSQL(ClassIDs::Auftrag, alKept.get())->DeleteByIDs("CustomerID", "7");
    for (std::size_t i = 0; i < clTables.size(); ++i)
        EXPECT_EQ(Committed().Count(clTables[i]), alCounts[i]) << clTables[i];
    SQLFactory::Instance().CreateSQL(ClassIDs::Auftrag, alKept.get())->DeleteByIDs("ID", "");
    // With the last job deleted, a row left in one of the tables would be an orphan.
    ASSERT_EQ(alKept->Delete(), PT_OK);
    for (const std::string& rlTable : clTables)
        EXPECT_EQ(Committed().Count(rlTable), 0) << rlTable;
}

TEST_F(AuftragStoreTest, AnUnknownEditingModeFailsTheLoad)
{
    boost::shared_ptr<Auftrag> alJob = FullJob();
    ASSERT_EQ(alJob->Store(), PT_OK);
    Committed().Execute("UPDATE Job SET EditingMode = 'Other';");
    Auftrag alLoaded;
    alLoaded.SetDbId("Job", JobID(*alJob));
    // Calls the loader directly instead of through Reloaded, which expects a successful Refresh.
    EXPECT_ANY_THROW(SQLFactory::Instance().CreateSQL(ClassIDs::Auftrag, nullptr)
                         ->LoadObjects(std::vector<objectId*>{&alLoaded}));
}

TEST_F(AuftragStoreTest, ANewPaperWhiteReplacesTheStoredSamples)
{
    boost::shared_ptr<Auftrag> alJob = FullJob();
    ASSERT_EQ(alJob->Store(), PT_OK);
    const int alMeasurements = Committed().Count("Measurement");
    alJob->SetPaperWhite(*SerieWithSamples(2));
    ASSERT_EQ(alJob->Store(), PT_OK);
    EXPECT_EQ(Reloaded(JobID(*alJob))->GetPaperWhite().GetNrOfSamples(), 2);
    // The old paper white had one sample and the new one has two. Replacing gives one row more;
    // keeping the old sample would give two more.
    EXPECT_EQ(Committed().Count("Measurement"), alMeasurements + 1);
    EXPECT_TRUE(pmReports->Reports().empty());
}
