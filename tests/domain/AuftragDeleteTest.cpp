/*
 * Tests deleting a job together with its body, comparing snapshots of the database tables before
 * and after. SetUp stores a job that has to survive, takes a snapshot, and then stores the job to
 * be deleted, so a complete delete must bring the tables back to that snapshot. Other cases let
 * the delete fail at several points and expect unchanged tables and a body that can be read again.
 * The last fixture records calls to the application services to check what happens to the user
 * interface, and when.
 */
#include "domain/AuftragId.h"

#include "DeletionFixture.h"
#include "SerieTestData.h"

#include "domain/Auftrag.h"
#include "domain/Kunde.h"
#include "platform/base/AccessControl.h"
#include "platform/base/Boxes.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/util/TextSegment.h"
#include "tests/support/TestPaths.h"
#include "platform/objdb/DBServerException.h"
#include "domain/Serie.h"

#include <boost/make_shared.hpp>

namespace
{
// What a stored job writes; a deleted one must leave none of it.
const char* const cgJobTables[] = {"Job",          "ObjectInfo", "Serie",      "SerieToSample",      "Measurement",
                                   "SampleWithTolerance", "Tolerance", "JobSettings", "FilterData", "OpenWindow",
                                   "JobToSerie",   "JobToOpenWindowJob", "JobToOpenWindowSerie"};

// Holds two jobs of one customer. The order in SetUp matters: amBefore must contain pmOther but
// not yet pmJob, or comparing with it would no longer mean "exactly the deleted job is gone".
class AuftragDeleteTest : public DeletionTest
{
protected:
    void SetUp() override
    {
        DeletionTest::SetUp();
        // The boxes' texts.
        ASSERT_TRUE(Text::LoadText(TestPaths::Source("resources/TW.LNG"), 0));
        pmCustomer = StoredCustomer("C");
        pmOther = StoredJob(pmCustomer, "Other");
        amBefore = TableRows();
        pmJob = StoredJob(pmCustomer, "Gone");
    }
    void TearDown() override
    {
        // The texts were loaded after the base was set up, so they are released before it is torn
        // down.
        Text::FreeResources();
        DeletionTest::TearDown();
    }

    boost::shared_ptr<Kunde> pmCustomer;
    boost::shared_ptr<AuftragId> pmOther;
    boost::shared_ptr<AuftragId> pmJob;
    // The tables with the customer and pmOther in them, but without pmJob.
    Tables amBefore;
};
} // namespace

TEST_F(AuftragDeleteTest, ADeletedJobLeavesNoRowInAnyTableAndOtherJobsUntouched)
{
    const Tables alStored = TableRows();
    // Guards the later comparison: a table that gained nothing from the job would match amBefore
    // even if the delete forgot it.
    for (const char* plTable : cgJobTables)
        ASSERT_NE(alStored.at(plTable), amBefore.at(plTable)) << plTable << " gets no row from the job";

    EXPECT_TRUE(pmJob->DoDelete());
    EXPECT_EQ(TableRows(), amBefore);
    // The identity's own delete after the body's is no failure.
    EXPECT_TRUE(pmReports->Reports().empty());
    // After a successful delete the identity no longer hands out a body.
    EXPECT_FALSE(pmJob->GetAuftrag());

    // Read through a new identity, so the check sees the database and not the objects still held
    // in memory.
    boost::shared_ptr<AuftragId> alOther = Reopened(pmOther->GetDbId("Job"));
    ASSERT_TRUE(alOther->GetAuftrag());
    EXPECT_EQ(alOther->GetAuftrag()->GetNrOfSeries(), 2);
    EXPECT_EQ(alOther->GetAuftrag()->GetSeries()[1]->GetSamples().size(), 3u);
}

// The job deleted by another workstation while it is open here: neither a
// sample nor the job with its series and windows is stored for it any more,
// and each says that the job is gone.
TEST_F(AuftragDeleteTest, AJobDeletedElsewhereTakesNoMoreRows)
{
    // The body is kept by pointer while a second identity deletes the job. pmJob and plOpen are
    // not told and still believe they are stored.
    const boost::shared_ptr<Auftrag> plOpen = pmJob->GetAuftrag();
    ASSERT_TRUE(Reopened(pmJob->GetDbId("Job"))->DoDelete());
    ASSERT_EQ(TableRows(), amBefore);
    try
    {
        plOpen->GetSeries()[0]->AddSample(SerieTestData::LabSample(50, 1, 2, "late"));
        ADD_FAILURE() << "stored for a deleted series";
    }
    catch (const DBServerException& rlError)
    {
        EXPECT_EQ(rlError.GetFault(), DBFault::Gone) << rlError.what();
    }
    // The sample that could not be stored must not stay in memory either: the series had two
    // samples and still has two.
    EXPECT_EQ(plOpen->GetSeries()[0]->GetNrOfSamples(), 2) << "memory and database agree";
    EXPECT_EQ(TableRows(), amBefore);

    plOpen->AddSerie(SerieTestData::SerieWithSamples(1));
    plOpen->AddJobModeWindow(6, 0);
    // The new series and window exist in memory only, so the store starts with something to write.
    // It must stop with PT_NOT_FOUND and not insert the job anew.
    EXPECT_EQ(pmJob->Store(), PT_NOT_FOUND);
    EXPECT_EQ(TableRows(), amBefore);
}

TEST_F(AuftragDeleteTest, AnIdentityWhoseBodyWasNeverLoadedDeletesAllTheSame)
{
    AuftragId alBare;
    // Only the row id is set. DoDelete has to find the body's rows by itself, since nothing was
    // loaded.
    alBare.SetDbId("Job", pmJob->GetDbId("Job"));
    EXPECT_TRUE(alBare.DoDelete());
    EXPECT_EQ(TableRows(), amBefore);
    EXPECT_TRUE(pmReports->Reports().empty());
}

TEST_F(AuftragDeleteTest, AFailureHalfWayLeavesEveryTableAsItWasAndReloadsTheBody)
{
    // Early, middle and last steps of the cascade.
    for (const char* plTable : {"ObjectInfo", "SerieToSample", "Tolerance", "OpenWindow", "Job"})
    {
        SCOPED_TRACE(plTable);
        // Taken anew in each round. The rounds share pmJob, which works because each failed delete
        // has to leave the job complete.
        const Tables alStored = TableRows();
        // A new runner per round keeps ShownTexts limited to the one box of this round.
        const auto plBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
        plBoxes->Expect(RET_OK);
        // Deletes from the named table fail until DropFailure is called, which must happen before
        // the next round and before the final delete.
        FailDeletesFrom(plTable);
        EXPECT_FALSE(pmJob->DoDelete());
        DropFailure();
        EXPECT_EQ(TableRows(), alStored);
        const TextSegment alTexts("RefusedWrite");
        // The expected text is put together from the job's name and entries 8 and 13 of the
        // "RefusedWrite" segment, which is why SetUp loads the language file.
        EXPECT_EQ(plBoxes->ShownTexts(), std::vector{pmJob->GetBezeichnung().ToStdString() + alTexts[8].ToStdString()
                                                     + alTexts[13].ToStdString()});
        EXPECT_TRUE(pmReports->Reports().empty());
        // The body is read again from the rows, not left empty.
        boost::shared_ptr<Auftrag> alBody = pmJob->GetAuftrag();
        ASSERT_TRUE(alBody);
        EXPECT_EQ(alBody->GetNrOfSeries(), 2);
        EXPECT_EQ(alBody->GetNrOfSerieModeWindows(), 1);
    }
    // With the failure removed the same object can be deleted, so the failed attempts left nothing
    // behind that blocks it.
    EXPECT_TRUE(pmJob->DoDelete());
    EXPECT_EQ(TableRows(), amBefore);
}

TEST_F(AuftragDeleteTest, AFailureAfterTheBodyWasDeletedBringsTheBodyBack)
{
    // An identity that names the stored body but has no row of its own: the
    // body goes first, then deleting the identity fails.
    AuftragId alNoRow;
    alNoRow.GetAuftragLink().SetFileName(String(pmJob->GetAuftrag()->GetURL()));
    ASSERT_TRUE(alNoRow.GetAuftrag());
    const Tables alStored = TableRows();
    EXPECT_FALSE(alNoRow.DoDelete());
    // The body's rows were already deleted when the identity failed, so equal tables mean that
    // both steps are undone together.
    EXPECT_EQ(TableRows(), alStored);
    // Unlike the refused delete in the previous test, this failure shows up among the reports.
    EXPECT_FALSE(pmReports->Reports().empty());
    boost::shared_ptr<Auftrag> alBody = alNoRow.GetAuftrag();
    ASSERT_TRUE(alBody);
    EXPECT_EQ(alBody->GetNrOfSeries(), 2);
    EXPECT_EQ(alBody->GetNrOfJobModeWindows(), pmJob->GetAuftrag()->GetNrOfJobModeWindows());
}

TEST_F(AuftragDeleteTest, AJobInAGroupTheUserCannotWriteIsRefusedAndStaysOpen)
{
    boost::shared_ptr<AuftragId> alLab = StoredJob(pmCustomer, "Lab", "Lab");
    const Tables alStored = TableRows();
    // The user may read the group Lab but may write only Other. The job was stored before this was
    // installed, so its creation is not restricted.
    AccessControl::Install(boost::make_shared<FixedAccessControl>("ann", std::vector<std::string>{"Lab"},
                                                                  std::vector<std::string>{"Other"},
                                                                  std::set<std::string>()));
    boost::shared_ptr<RecordingAppServices> alApp = boost::make_shared<RecordingAppServices>();
    // The job counts as open. The empty call list below then shows that the refusal comes before
    // anything is closed.
    alApp->pmOpenJob = alLab;
    AppServices::Install(alApp);

    const auto plBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
    plBoxes->Expect(RET_OK);
    EXPECT_FALSE(alLab->DoDelete());
    EXPECT_EQ(TableRows(), alStored);
    EXPECT_EQ(plBoxes->ShownTexts(),
              std::vector<std::string>{"Lab: you may not write its group Lab; nothing was stored or deleted."});
    EXPECT_TRUE(pmReports->Reports().empty());
    EXPECT_TRUE(alApp->amCalls.empty());
    ASSERT_TRUE(alLab->GetAuftrag());
    EXPECT_EQ(alLab->GetAuftrag()->GetNrOfSeries(), 2);
}

namespace
{
class OpenJobDeleteTest : public AuftragDeleteTest
{
protected:
    void SetUp() override
    {
        AuftragDeleteTest::SetUp();
        pmApp = boost::make_shared<RecordingAppServices>();
        // The probe's answer follows the name in each recorded call, so "CloseJob rows 2" says how
        // many Job rows there were at that moment.
        pmApp->amProbe = [this] { return "rows " + std::to_string(Committed().Count("Job")); };
        AppServices::Install(pmApp);
    }

    boost::shared_ptr<RecordingAppServices> pmApp;
};
} // namespace

TEST_F(OpenJobDeleteTest, TheOpenJobIsClosedBeforeTheWindowsGoAndTheRows)
{
    // The open job as the same object, and as another identity of it (a card
    // index holds its own).
    for (bool alSameObject : {true, false})
    {
        SCOPED_TRACE(alSameObject);
        // The first round has deleted pmJob, so the second stores a new one. Either way pmOther
        // and this job make up the two rows expected below.
        boost::shared_ptr<AuftragId> alJob = alSameObject ? pmJob : StoredJob(pmCustomer, "Copy held");
        // In the second round the open job is a different object with the same Job id, so
        // comparing pointers would not recognise it.
        pmApp->pmOpenJob = alSameObject ? alJob : Reopened(alJob->GetDbId("Job"));
        pmApp->amCalls.clear();
        EXPECT_TRUE(alJob->DoDelete());
        // Both the order and the count matter: the job is closed first, and each call still sees
        // two rows, so the rows go last.
        const std::vector<std::string> alExpected = {"CloseJob rows 2", "ClearWindowList rows 2",
                                                     "RefreshControlPanel rows 2", "RefreshTabBar rows 2",
                                                     "UpdateMainWindowTitle rows 2"};
        EXPECT_EQ(pmApp->amCalls, alExpected);
    }
    EXPECT_EQ(TableRows(), amBefore);
}

TEST_F(OpenJobDeleteTest, DeletingAnotherJobLeavesTheUserInterfaceAlone)
{
    pmApp->pmOpenJob = pmOther;
    EXPECT_TRUE(pmJob->DoDelete());
    EXPECT_TRUE(pmApp->amCalls.empty());
    EXPECT_EQ(pmApp->pmOpenJob, pmOther);

    // An unstored job has no address to share with the open one.
    pmApp->pmOpenJob = boost::make_shared<AuftragId>(pmCustomer);
    // Two unstored jobs both lack an id. That must not count as a match, or the delete would close
    // an unrelated open job.
    AuftragId alUnstored(pmCustomer);
    EXPECT_FALSE(alUnstored.DoDelete());
    EXPECT_TRUE(pmApp->amCalls.empty());
}
