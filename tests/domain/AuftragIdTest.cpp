/*
 * Exercises the identity object of a job against a test database: storing, reopening, copying,
 * locking, deleting, searching and access by group. Helpers build a customer and a job with two
 * series, and Reopened loads a job through a new object so that results come from the rows.
 * Another workstation is played by a second process with its own connection. The job query fixture
 * adds three jobs of two customers for searches, import name checks and renaming. Clock, boxes,
 * editors and access control are installed globally, so a test that replaces one has to put it
 * back.
 */
#include "domain/AuftragId.h"

#include "SerieTestData.h"
#include "LockingChild.h"
#include "PreparedStatements.h"
#include "SettingsDatabase.h"

#include "domain/Auftrag.h"
#include "domain/Editors.h"
#include "domain/Einstellung.h"
#include "domain/JobQuery.h"
#include "domain/Kunde.h"
#include "domain/Serie.h"
#include "platform/base/AccessControl.h"
#include "platform/base/Bitmap.h"
#include "platform/base/Clock.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/LockGuard.h"
#include "platform/objdb/RecordSet.h"
#include "platform/objdb/SQL.h"
#include "platform/objdb/SQLFactory.h"
#include "platform/objdb/UseFacadeOnly.h"
#include "platform/util/FlagSet.h"
#include "platform/util/TextSegment.h"
#include "sql/ObjectImportCheck.h"
#include "sql/ObjectImportRenaming.h"
#include "tests/support/BusyClock.h"
#include "tests/support/TestPaths.h"

#include <boost/make_shared.hpp>

#include <csignal>
#include <memory>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using AuftragIdTest = SettingsDatabaseTest;

boost::shared_ptr<Kunde> StoredCustomer(const char* pxName)
{
    boost::shared_ptr<Kunde> alCustomer = boost::make_shared<Kunde>();
    alCustomer->SetBezeichnung(String(pxName));
    // EXPECT is used because the fatal ASSERT macros need a function returning void; a failed
    // store is recorded and the test goes on.
    EXPECT_EQ(alCustomer->Store(), PT_OK);
    return alCustomer;
}

// Returns an unstored job whose series hold 2 and 3 samples. The customer must be stored
// beforehand if the job is to be stored.
boost::shared_ptr<AuftragId> NewJob(const boost::shared_ptr<Kunde>& rxCustomer, const char* pxName)
{
    boost::shared_ptr<AuftragId> alJob =
        boost::make_shared<AuftragId>(Einstellung(), MeasuringCondition(), rxCustomer);
    alJob->SetBezeichnung(String(pxName));
    alJob->GetAuftrag()->AddSerie(SerieTestData::SerieWithSamples(2));
    alJob->GetAuftrag()->AddSerie(SerieTestData::SerieWithSamples(3));
    return alJob;
}

// Another workstation holding the job, with a connection of its own, not a copy of ours.
std::unique_ptr<LockingChild> HeldElsewhere(const std::string& rxPath, int axJobID)
{
    // Our connection is closed before the other process is created and opened again afterwards.
    // The caller must keep the result for as long as the job is to stay held.
    DBServer::Close();
    auto alChild = std::make_unique<LockingChild>(rxPath, axJobID);
    OpenTestDatabase(rxPath);
    return alChild;
}

boost::shared_ptr<AuftragId> Reopened(int axID)
{
    boost::shared_ptr<AuftragId> alJob = boost::make_shared<AuftragId>();
    // Only the id is given; Refresh has to bring everything else from the database, so nothing is
    // shared with the object that stored the job.
    alJob->SetDbId("Job", axID);
    EXPECT_EQ(alJob->Refresh(), PT_OK);
    return alJob;
}

} // namespace

TEST(AuftragIdLinkTest, AnEmptyIdentityHasNoBodyAndNoCustomer)
{
    AuftragId alJob;
    EXPECT_FALSE(alJob.GetAuftrag());
    EXPECT_FALSE(alJob.GetKunde());
    boost::shared_ptr<Auftrag> alBody;
    // A link that was never set reports -1000 through its return value, not through an exception.
    EXPECT_EQ(alJob.GetAuftragLink().Load(alBody), -1000);
}

TEST(AuftragIdLinkTest, AJobOffersSeriesSamplesWithToleranceAndMeasuredValues)
{
    AuftragId alJob;
    for (unsigned alType : {18u, 20u, 6u})
    {
        // A set with this single type switched on, out of 41.
        FlagSet alTypes(alType, 41);
        EXPECT_TRUE(alJob.HasChildren(alTypes)) << alType;
    }
    for (unsigned alType : {17u, 19u, 21u})
    {
        FlagSet alTypes(alType, 41);
        EXPECT_FALSE(alJob.HasChildren(alTypes)) << alType;
    }
    Bitmap alIcon;
    EXPECT_TRUE(alJob.GetIcon(alIcon, 0));
    EXPECT_EQ(alIcon.GetResId().GetId(), 1012u);
    EXPECT_EQ(alJob.GetType(), 17);
}

TEST_F(AuftragIdTest, AStoredJobReopensEqualWithItsCustomer)
{
    // The quote and the percent sign check that names reach the database and come back unchanged.
    boost::shared_ptr<Kunde> alCustomer = StoredCustomer("Paints 'R' 100%");
    boost::shared_ptr<AuftragId> alJob = NewJob(alCustomer, "Job one");
    ASSERT_EQ(alJob->Store(), PT_OK);
    ASSERT_NE(alJob->GetDbId("Job"), 0);
    // Identity and body share one Job row, so both must report the same id after the store.
    EXPECT_EQ(alJob->GetDbId("Job"), alJob->GetAuftrag()->GetDbId("Job"));
    EXPECT_EQ(Committed().Scalar("SELECT CustomerID FROM Job"), std::to_string(alCustomer->GetDbId("Customer")));

    boost::shared_ptr<AuftragId> alLoaded = Reopened(alJob->GetDbId("Job"));
    EXPECT_EQ(alLoaded->GetBezeichnung().ToStdString(), "Job one");
    ASSERT_TRUE(alLoaded->GetKunde());
    EXPECT_EQ(alLoaded->GetKunde()->GetBezeichnung().ToStdString(), "Paints 'R' 100%");
    ASSERT_TRUE(alLoaded->GetAuftrag());
    ASSERT_EQ(alLoaded->GetAuftrag()->GetNrOfSeries(), 2);
    EXPECT_TRUE(pmReports->Reports().empty());
}

TEST_F(AuftragIdTest, AJobWhoseCustomerWasNeverStoredIsRefused)
{
    boost::shared_ptr<AuftragId> alJob = NewJob(boost::make_shared<Kunde>(), "Orphan");
    // The kind of error is left open; what counts is that neither the job nor one of its series
    // reaches the database.
    EXPECT_NE(alJob->Store(), PT_OK);
    EXPECT_EQ(Committed().Count("Job"), 0);
    EXPECT_EQ(Committed().Count("Serie"), 0);
}

TEST_F(AuftragIdTest, AFacadeOnlyLoadLoadsTheBodyOnDemandAndStoresNoEmptyBody)
{
    boost::shared_ptr<AuftragId> alJob = NewJob(StoredCustomer("C"), "Facade");
    ASSERT_EQ(alJob->Store(), PT_OK);
    boost::shared_ptr<AuftragId> alLoaded = boost::make_shared<AuftragId>();
    alLoaded->SetDbId("Job", alJob->GetDbId("Job"));
    {
        // Facade-only loading holds for the lifetime of this object. The block ends before the
        // store, so the store runs under normal loading with a body that was not read yet.
        UseFacadeOnly alFacade(true);
        ASSERT_EQ(alLoaded->Refresh(), PT_OK);
    }
    // Storing now must not take the unread body for an empty one and write that over the series.
    // The last check reads the job once more to confirm it.
    ASSERT_EQ(alLoaded->Store(), PT_OK);
    ASSERT_TRUE(alLoaded->GetAuftrag());
    EXPECT_EQ(alLoaded->GetAuftrag()->GetNrOfSeries(), 2);
    EXPECT_EQ(Reopened(alJob->GetDbId("Job"))->GetAuftrag()->GetNrOfSeries(), 2);
}

TEST_F(AuftragIdTest, ARefreshOfAJobDeletedElsewhereIsReported)
{
    boost::shared_ptr<AuftragId> alJob = NewJob(StoredCustomer("C"), "Gone");
    ASSERT_EQ(alJob->Store(), PT_OK);
    // Removes the row behind the object's back; alJob still carries the id of a job that no longer
    // exists.
    Committed().Execute("DELETE FROM Job");
    EXPECT_NE(alJob->Refresh(), PT_OK);
}

TEST_F(AuftragIdTest, AJobLockedByAnotherProcessIsRefusedAndFreeAfterUnlock)
{
    boost::shared_ptr<AuftragId> alJob = NewJob(StoredCustomer("C"), "Locked");
    ASSERT_EQ(alJob->Store(), PT_OK);
    // Replaces the real clock, so that sleeps are counted and cost no time.
    boost::shared_ptr<FakeClock> alClock = boost::make_shared<FakeClock>();
    Clock::Install(alClock);
    boost::shared_ptr<ScriptedBoxRunner> alBoxes =
        ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
    {
        const std::unique_ptr<LockingChild> alChild = HeldElsewhere(amFolder.File("tw.db"), alJob->GetDbId("Job"));
        ASSERT_TRUE(alChild->Locked());
        // Declared after the child, so it is destroyed first: our lock is released while the other
        // process still exists.
        LockGuard alGuard(*alJob);
        // One answer is scripted, for the first attempt. The second attempt finds the job free and
        // must succeed without a box.
        alBoxes->Expect(RET_CANCEL);
        EXPECT_FALSE(alJob->LockWithRetry(alGuard));
        EXPECT_FALSE(alGuard.IsLocked());
        ASSERT_TRUE(alChild->UnLock());
        EXPECT_TRUE(alJob->LockWithRetry(alGuard));
        EXPECT_TRUE(alGuard.IsLocked());
    }
    // Neither giving up after Cancel nor taking a free lock may wait.
    EXPECT_EQ(alClock->SleepCount(), 0u);
    EXPECT_TRUE(alBoxes->AllAnswered());
    Clock::Install({});
}

TEST_F(AuftragIdTest, ALockThatWasWaitedForWaitsASecondAndReadsTheJobAgain)
{
    ASSERT_TRUE(Text::LoadText(TestPaths::Source("resources/TW.LNG"), 0));
    // Renamed, or deleted, at the other workstation during the wait.
    for (bool alDeleted : {false, true})
    {
        boost::shared_ptr<AuftragId> alJob = NewJob(StoredCustomer("C"), "Locked");
        ASSERT_EQ(alJob->Store(), PT_OK);
        const std::string alJobID = std::to_string(alJob->GetDbId("Job"));
        // Looked up beforehand, because the callback below needs the id of the information row to
        // rename the job.
        const std::string alInfoID = Committed().Scalar("SELECT ObjectInfoID FROM Job WHERE ID = " + alJobID + ";");
        // The callback makes the other workstation's change while our side waits. It captures
        // locals of this round by reference, so the clock must be uninstalled before the round
        // ends.
        boost::shared_ptr<BusyClock> alClock = boost::make_shared<BusyClock>([&] {
            Committed().Execute(alDeleted ? "DELETE FROM Job WHERE ID = " + alJobID + ";"
                                          : "UPDATE ObjectInfo SET Name = 'Renamed' WHERE ID = " + alInfoID + ";");
        });
        Clock::Install(alClock);
        boost::shared_ptr<ScriptedBoxRunner> alBoxes =
            ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
        const std::unique_ptr<LockingChild> alChild = HeldElsewhere(amFolder.File("tw.db"), alJob->GetDbId("Job"));
        ASSERT_TRUE(alChild->Locked());
        // The other workstation lets go while the user reads the box.
        alBoxes->Expect(RET_RETRY, [&] { EXPECT_TRUE(alChild->UnLock()); });
        {
            LockGuard alGuard(*alJob);
            // The return value says whether the job can be used, the guard whether the lock is
            // held. For a deleted job they differ: false, but still locked.
            EXPECT_EQ(alJob->LockWithRetry(alGuard), !alDeleted) << alDeleted;
            EXPECT_TRUE(alGuard.IsLocked());
        }
        // Exactly one wait of 1000 ms after Retry, and a single box in total.
        EXPECT_EQ(alClock->SleepCount(), 1u);
        EXPECT_EQ(alClock->NowMs(), 1000u);
        ASSERT_EQ(alBoxes->Shown().size(), 1u);
        EXPECT_EQ(alBoxes->Shown()[0].amStyle, WB_RETRY_CANCEL);
        EXPECT_EQ(alBoxes->Shown()[0].amTitle, String("Job in use"));
        EXPECT_EQ(alBoxes->Shown()[0].amText, String("Locked is in use at another workstation. Try again?"));
        if (!alDeleted)
        {
            // The object itself carries the new name, so LockWithRetry has read the job again; the
            // test does not refresh it.
            EXPECT_EQ(alJob->GetBezeichnung(), String("Renamed"));
        }
        Clock::Install({});
    }
}

TEST_F(AuftragIdTest, AChangeStoredByAnotherWorkstationIsSeenByARefresh)
{
    boost::shared_ptr<AuftragId> alJob = NewJob(StoredCustomer("C"), "Before");
    ASSERT_EQ(alJob->Store(), PT_OK);
    const int alID = alJob->GetDbId("Job");
    // The other workstation opens its own connection, not a copy of ours.
    DBServer::Close();
    // A pipe sets the order: the child blocks until the parent has read the old name and sends one
    // byte.
    int alGo[2];
    ASSERT_EQ(pipe(alGo), 0);
    // Our connection was closed before this point, because an open SQLite connection must not be
    // carried across a fork. Each side opens its own afterwards.
    const pid_t alPid = fork();
    if (alPid == 0)
    {
        char alByte = 0;
        // Exit code 0 means stored, 2 means the store failed, and 1 covers an exception, a failed
        // refresh or a missing go signal.
        int alCode = 1;
        try
        {
            if (read(alGo[0], &alByte, 1) == 1)
            {
                OpenTestDatabase(amFolder.File("tw.db"));
                boost::shared_ptr<AuftragId> alOther = boost::make_shared<AuftragId>();
                alOther->SetDbId("Job", alID);
                if (alOther->Refresh() == PT_OK)
                {
                    alOther->SetBezeichnung(String("After"));
                    alCode = alOther->Store() == PT_OK ? 0 : 2;
                }
                DBServer::Close();
            }
        }
        catch (...)
        {
        }
        // Leaves without running exit handlers or destructors, and keeps the child from returning
        // into the test framework, where it would carry on with the remaining tests. The catch
        // above serves the same end.
        _exit(alCode);
    }
    OpenTestDatabase(amFolder.File("tw.db"));
    // This first refresh proves that the old name was still stored, so "After" below can only come
    // from the child.
    ASSERT_EQ(alJob->Refresh(), PT_OK);
    EXPECT_EQ(alJob->GetBezeichnung().ToStdString(), "Before");
    const char alByte = 'g';
    ASSERT_EQ(write(alGo[1], &alByte, 1), 1);
    int alStatus = 0;
    // Waiting for the child to end guarantees that its store is finished before the second
    // refresh.
    ASSERT_EQ(waitpid(alPid, &alStatus, 0), alPid);
    close(alGo[0]);
    close(alGo[1]);
    ASSERT_TRUE(WIFEXITED(alStatus));
    ASSERT_EQ(WEXITSTATUS(alStatus), 0);
    ASSERT_EQ(alJob->Refresh(), PT_OK);
    EXPECT_EQ(alJob->GetBezeichnung().ToStdString(), "After");
}

namespace
{
// Three stored jobs: two of pmFirst without a group set here, and "Lab job" of pmSecond in the
// group Lab. The counts 2, 1 and 3 in the tests below come from this.
class JobQueryTest : public AuftragIdTest
{
protected:
    void SetUp() override
    {
        AuftragIdTest::SetUp();
        pmFirst = StoredCustomer("First");
        pmSecond = StoredCustomer("Second");
        for (const char* plName : {"O'Brien \"100%\" S-Date-S", "O'Brien"})
            ASSERT_EQ(NewJob(pmFirst, plName)->Store(), PT_OK);
        boost::shared_ptr<AuftragId> alLab = NewJob(pmSecond, "Lab job");
        // The job's information row is written from its body.
        alLab->GetAuftrag()->SetOwnerGroup("Lab");
        ASSERT_EQ(alLab->Store(), PT_OK);
    }
    void TearDown() override
    {
        // Access control is global, so it is removed here even when a test ends early at a failed
        // ASSERT.
        AccessControl::Install({});
        AuftragIdTest::TearDown();
    }
    static std::set<std::string> Found(JobQuery& rxQuery, bool axFacadeOnly = false)
    {
        // A set makes the comparison independent of the order of the result, but equal names
        // collapse into one entry.
        std::set<std::string> alNames;
        for (const boost::shared_ptr<objectId>& rlObject : rxQuery.Execute(axFacadeOnly))
        {
            EXPECT_TRUE(boost::dynamic_pointer_cast<AuftragId>(rlObject));
            alNames.insert(rlObject->GetBezeichnung().ToStdString());
        }
        return alNames;
    }
    static std::set<std::string> Named(const std::string& rxName)
    {
        JobQuery alQuery;
        alQuery.SetNameCondition(rxName);
        return Found(alQuery);
    }

    boost::shared_ptr<Kunde> pmFirst;
    boost::shared_ptr<Kunde> pmSecond;
};
} // namespace

TEST_F(JobQueryTest, TheObjectInformationOfAllJobsLoadsInOneStatement)
{
    // The statement counter hooks into SQLite, so the test has nothing to count when it runs
    // against a server.
    if (!TestServer().empty())
        GTEST_SKIP() << "statements are counted as SQLite prepares them";
    // The statements that read information rows, for the jobs found.
    auto InformationReads = [](size_t axJobs) {
        // A connection of its own: the statements an earlier one kept are prepared anew.
        const std::string alPath = DBServer::GetPath();
        DBServer::Close();
        DBServer::Open(alPath);
        JobQuery alQuery;
        // Cleared after the connection was reopened, so the statements of opening it are not
        // counted.
        PreparedStatements::Clear();
        EXPECT_EQ(alQuery.Execute(false).size(), axJobs);
        return PreparedStatements::Holding("FROM ObjectInfo").size();
    };
    // Three jobs come from SetUp and five more are stored below, which makes eight. Loading the
    // information job by job would raise the number of statements with them.
    const size_t alForThree = InformationReads(3);
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(NewJob(pmSecond, ("More " + std::to_string(i)).c_str())->Store(), PT_OK);
    EXPECT_EQ(InformationReads(8), alForThree) << "as many statements for eight jobs as for three";
    // Without this, two counts of zero would pass as equal.
    EXPECT_GT(alForThree, 0u);
    JobQuery alAll;
    EXPECT_EQ(Found(alAll).count("More 4"), 1u);
}

TEST_F(JobQueryTest, ANameWithQuotesPercentAndAPlaceholderFindsExactlyThatJob)
{
    using Names = std::set<std::string>;
    // The part that looks like a placeholder has to be matched as plain text.
    EXPECT_EQ(Named("O'Brien \"100%\" S-Date-S"), Names{"O'Brien \"100%\" S-Date-S"});
    // The longer name starts with the same word but is not found: the condition compares the whole
    // name.
    EXPECT_EQ(Named("O'Brien"), Names{"O'Brien"});
    // A percent sign is no wildcard here, although SQL's LIKE would treat it as one; the asterisk
    // below is.
    EXPECT_EQ(Named("%"), Names{});
    EXPECT_EQ(Named("*").size(), 3u);
}

TEST_F(JobQueryTest, ACustomerRestrictsTheJobsAndAnUnstoredCustomerDoesNot)
{
    JobQuery alQuery;
    EXPECT_EQ(alQuery.SetCustomer(*pmSecond), pmSecond->GetDbId("Customer"));
    EXPECT_EQ(Found(alQuery), std::set<std::string>{"Lab job"});
    // The same query object is used again. A customer without an id lifts the earlier restriction,
    // so all three jobs are found and not none.
    alQuery.SetCustomer(Kunde());
    EXPECT_EQ(Found(alQuery).size(), 3u);
}

TEST_F(JobQueryTest, ARestrictedUserFindsNoJobOfAnotherGroup)
{
    // The user may read and write the group Other only. The two jobs for which no group was set
    // stay visible; the one in Lab does not.
    AccessControl::Install(boost::shared_ptr<AccessControl>(
        new FixedAccessControl("ann", {"Other"}, {"Other"}, std::set<std::string>())));
    EXPECT_EQ(Named("Lab job"), std::set<std::string>{});
    std::vector<boost::shared_ptr<objectId>> alAll;
    // Loads through the class's SQL object without any query condition, so the group filter must
    // work there too and not just in JobQuery.
    ASSERT_EQ(SQLFactory::Instance().CreateSQL(ClassIDs::AuftragId, static_cast<objectId*>(nullptr))->LoadAll(alAll, true),
              0);
    ASSERT_EQ(alAll.size(), 2u);
    for (const boost::shared_ptr<objectId>& rlJob : alAll)
    {
        EXPECT_NE(rlJob->GetBezeichnung().ToStdString(), "Lab job");
        // Found facade-only, the job's series load on first use.
        boost::shared_ptr<Auftrag> alBody = boost::dynamic_pointer_cast<AuftragId>(rlJob)->GetAuftrag();
        ASSERT_TRUE(alBody);
        EXPECT_EQ(alBody->GetNrOfSeries(), 2);
    }
}

TEST_F(AuftragIdTest, ACopyIsANewJobWithTheSourcesCustomerAndSeries)
{
    boost::shared_ptr<Kunde> alCustomer = StoredCustomer("C");
    boost::shared_ptr<AuftragId> alJob = NewJob(alCustomer, "Source");
    ASSERT_EQ(alJob->Store(), PT_OK);
    // The source is loaded anew, so the copy is made from what the database holds.
    boost::shared_ptr<AuftragId> alSource = Reopened(alJob->GetDbId("Job"));

    AuftragId alCopy(*alSource, true);
    EXPECT_EQ(alCopy.GetBezeichnung().ToStdString(), "Source");
    // Without an id the copy counts as new, so storing it adds a second Job row and leaves the
    // source's row alone. The counts at the end confirm this.
    EXPECT_EQ(alCopy.GetDbId("Job"), 0);
    ASSERT_TRUE(alCopy.GetKunde());
    EXPECT_EQ(alCopy.GetKunde()->GetDbId("Customer"), alCustomer->GetDbId("Customer"));
    ASSERT_TRUE(alCopy.GetAuftrag());
    // The body is a separate object, or a change to the copy would show up in the source. The
    // customer, in contrast, stays the same stored one.
    EXPECT_NE(alCopy.GetAuftrag(), alSource->GetAuftrag());
    EXPECT_EQ(alCopy.GetAuftrag()->GetNrOfSeries(), 2);
    EXPECT_EQ(alCopy.GetAuftrag()->GetDbId("Job"), 0);

    alCopy.SetBezeichnung(String("Copy"));
    ASSERT_EQ(alCopy.Store(), PT_OK);
    EXPECT_EQ(Committed().Count("Job"), 2);
    EXPECT_EQ(Reopened(alJob->GetDbId("Job"))->GetBezeichnung().ToStdString(), "Source");
}

TEST_F(AuftragIdTest, ACopyOfAJobWithoutBodyIsReportedAndGetsANewBody)
{
    boost::shared_ptr<ScriptedBoxRunner> alBoxes =
        ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
    alBoxes->Expect(RET_OK);
    AuftragId alSource(StoredCustomer("C"));
    // Takes the body away from a job that was built with one, which gives the broken source for
    // the copy.
    alSource.GetAuftragLink().Set({});
    alSource.SetBezeichnung(String("Broken"));

    AuftragId alCopy(alSource, false);
    EXPECT_TRUE(alBoxes->AllAnswered());
    ASSERT_EQ(alBoxes->Shown().size(), 1u);
    // Looks for the job's name in the box and nothing more, so the wording may change.
    EXPECT_NE(alBoxes->ShownTexts()[0].find("Broken"), std::string::npos);
    ASSERT_TRUE(alCopy.GetAuftrag());
    // The copy gets an empty body, so callers can use GetAuftrag on it without a null check
    // failing.
    EXPECT_EQ(alCopy.GetAuftrag()->GetNrOfSeries(), 0);
}

TEST_F(JobQueryTest, ACustomerListsItsOwnJobsAndOffersThemAsChildren)
{
    EXPECT_EQ(pmFirst->GetNrOfJobs(), 2);
    Kunde::JobList alJobs;
    pmSecond->GetJobs(alJobs);
    ASSERT_EQ(alJobs.size(), 1u);
    EXPECT_EQ(alJobs[0]->GetBezeichnung().ToStdString(), "Lab job");
    EXPECT_EQ(alJobs[0]->GetKunde()->GetDbId("Customer"), pmSecond->GetDbId("Customer"));

    // KarteiMode is a global. It is saved and put back by hand, so no ASSERT may be added between
    // here and the last line, since it would leave early.
    const int16_t alMode = KarteiMode;
    KarteiMode = 0;
    std::vector<boost::shared_ptr<objectId>> alChildren;
    FlagSet alSeries(18, 41);
    // A customer offers its jobs when series are wanted, because the series are found below them.
    // For type 19 it has nothing to offer and returns false.
    EXPECT_TRUE(pmFirst->GetChildren(alChildren, alSeries));
    EXPECT_EQ(alChildren.size(), 2u);
    FlagSet alStandards(19, 41);
    EXPECT_FALSE(pmFirst->GetChildren(alChildren, alStandards));
    KarteiMode = alMode;
}

TEST_F(JobQueryTest, ARenamedJobThatClashesGetsTheNextFreeName)
{
    // "Red" and "Red (2)" are taken, so the next free name for the renamed job is "Red (3)".
    ASSERT_EQ(NewJob(pmFirst, "Red")->Store(), PT_OK);
    ASSERT_EQ(NewJob(pmFirst, "Red (2)")->Store(), PT_OK);
    // Takes the place of the name dialog: whatever the object is called, the user "enters" Red and
    // accepts.
    struct Renamer : Editors
    {
        bool EditObjectName(Window*, const String&, objectId& rxObject) override
        {
            rxObject.SetBezeichnung(String("Red"));
            return true;
        }
    };
    Editors::Install(boost::make_shared<Renamer>());
    Auftrag alJob;
    alJob.SetBezeichnung(String("Blue"));
    bool alAccepted = false;
    alJob.EditName(nullptr, alAccepted, true);
    // Uninstalled before the checks, so a failing check cannot leave the editor in place for later
    // tests.
    Editors::Install({});
    EXPECT_TRUE(alAccepted);
    EXPECT_EQ(alJob.GetBezeichnung().ToStdString(), "Red (3)");
}

TEST_F(JobQueryTest, TheFacadeChecksByClassAndRefusesOtherClasses)
{
    AuftragId alJob;
    alJob.SetBezeichnung(String("O'Brien"));
    // The check changes the object it is given: the name is taken, so the job leaves with " (2)"
    // added, and the result is still true.
    EXPECT_TRUE(ObjectImportCheck(ClassIDs::AuftragId).CheckObject(alJob));
    EXPECT_EQ(alJob.GetBezeichnung().ToStdString(), "O'Brien (2)");

    // Within the import customer the name is free.
    SetImportCustomer(pmSecond);
    alJob.SetBezeichnung(String("O'Brien"));
    EXPECT_TRUE(ObjectImportCheck(ClassIDs::AuftragId).CheckObject(alJob));
    ResetImportCustomer();
    EXPECT_EQ(alJob.GetBezeichnung().ToStdString(), "O'Brien");

    // Customers and series are not handled by this check and give false, even for an object that
    // would pass as a job.
    EXPECT_FALSE(ObjectImportCheck(ClassIDs::Kunde).CheckObject(*pmFirst));
    EXPECT_FALSE(ObjectImportCheck(ClassIDs::Serie).CheckObject(alJob));
}

TEST_F(AuftragIdTest, ExistingObjectsAreTheStoredJobsOfTheIdsLoadedWithTheirCustomer)
{
    boost::shared_ptr<Kunde> alCustomer = StoredCustomer("C");
    boost::shared_ptr<AuftragId> alFirst = NewJob(alCustomer, "First");
    boost::shared_ptr<AuftragId> alSecond = NewJob(alCustomer, "Second");
    ASSERT_EQ(alFirst->Store(), PT_OK);
    ASSERT_EQ(alSecond->Store(), PT_OK);
    // The id 999 belongs to no stored job. It has to be skipped without an error and without
    // leaving an empty entry, so two objects come back for three ids.
    const std::string alIDs = std::to_string(alFirst->GetDbId("Job")) + ",999,"
                              + std::to_string(alSecond->GetDbId("Job"));
    const std::vector<boost::shared_ptr<objectId>> alFound =
        SQLFactory::Instance().CreateSQL(ClassIDs::AuftragId, static_cast<objectId*>(nullptr))->GetExistingObjects(alIDs);
    ASSERT_EQ(alFound.size(), 2u);
    boost::shared_ptr<AuftragId> alLoaded[2];
    for (int i = 0; i < 2; ++i)
    {
        alLoaded[i] = boost::dynamic_pointer_cast<AuftragId>(alFound[i]);
        // The order of the result is not tested; both jobs have two series, so the loop fits
        // either order.
        ASSERT_TRUE(alLoaded[i]);
        ASSERT_TRUE(alLoaded[i]->GetAuftrag());
        EXPECT_EQ(alLoaded[i]->GetAuftrag()->GetNrOfSeries(), 2);
    }
    // One customer object for the jobs of one customer.
    EXPECT_EQ(alLoaded[0]->GetKunde(), alLoaded[1]->GetKunde());
    EXPECT_EQ(alLoaded[0]->GetKunde()->GetBezeichnung().ToStdString(), "C");
}

TEST_F(AuftragIdTest, DeletingAJobLeavesNoRowOfIt)
{
    StoredCustomer("C");
    // The counts are taken after customer C but before customer D. Storing D adds one information
    // row that stays when the job goes, hence the + 1 below.
    const int alSeries = Committed().Count("Serie");
    const int alInfos = Committed().Count("ObjectInfo");
    boost::shared_ptr<AuftragId> alJob = NewJob(StoredCustomer("D"), "Gone");
    ASSERT_EQ(alJob->Store(), PT_OK);
    ASSERT_EQ(alJob->Delete(), PT_OK);
    EXPECT_EQ(Committed().Count("Job"), 0);
    EXPECT_EQ(Committed().Count("JobToSerie"), 0);
    EXPECT_EQ(Committed().Count("Serie"), alSeries);
    EXPECT_EQ(Committed().Count("ObjectInfo"), alInfos + 1);
}

namespace
{
// The group of the job's information row as the database holds it.
std::string StoredJobGroup(int axID)
{
    // Asks the database directly, past the job classes, so a group cached in an object cannot hide
    // a wrong row. A missing row gives "<no row>", which differs from an empty group.
    RecordSet alRow = DBServer::ExecuteSQL("SELECT ObjectInfo.OwnerGroup FROM Job JOIN ObjectInfo ON"
                                           " (Job.ObjectInfoID = ObjectInfo.ID) WHERE Job.ID = " +
                                               std::to_string(axID),
                                           "");
    return alRow.MoveFirst() ? alRow.Get<std::string>(0) : "<no row>";
}
} // namespace

// A group set on a job's identity is the group stored when the user may
// write the stored group and the new one; otherwise the store is refused
// and the stored group stays.
TEST_F(AuftragIdTest, AGroupSetOnTheIdentityIsStoredOrTheStoreIsRefused)
{
    using Groups = std::vector<std::string>;
    const struct
    {
        const char* pmName;
        // An empty list of readable groups means that the case runs without any access control.
        Groups amReadable, amWriteable;
        PtErrorCode amCode;
        const char* pmStored;
    } cgCases[] = {
        {"without access control", {}, {}, PT_OK, "Shop"},
        {"writes both groups", {"Lab", "Shop"}, {"Lab", "Shop"}, PT_OK, "Shop"},
        {"writes only the stored group", {"Lab", "Shop"}, {"Lab"}, PT_NO_ACCESS, "Lab"},
        {"writes only the new group", {"Lab", "Shop"}, {"Shop"}, PT_NO_ACCESS, "Lab"},
    };
    const boost::shared_ptr<Kunde> alCustomer = StoredCustomer("C");
    for (const auto& rlCase : cgCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        // Each job is created without restrictions, so that even a user who may not write Lab gets
        // a stored Lab job to work on.
        AccessControl::Install({});
        boost::shared_ptr<AuftragId> alJob = NewJob(alCustomer, rlCase.pmName);
        alJob->SetOwnerGroup("Lab");
        ASSERT_EQ(alJob->Store(), PT_OK);
        const int alID = alJob->GetDbId("Job");
        ASSERT_EQ(StoredJobGroup(alID), "Lab") << "the group given to a new job";
        if (!rlCase.amReadable.empty())
            AccessControl::Install(boost::shared_ptr<AccessControl>(
                new FixedAccessControl("ann", rlCase.amReadable, rlCase.amWriteable, std::set<std::string>())));
        boost::shared_ptr<AuftragId> alOpened = Reopened(alID);
        EXPECT_EQ(alOpened->GetOwnerGroup(), "Lab");
        // The group is set on the identity, not on the body. In the last case the user may write
        // Shop but not the stored Lab, so the store returns PT_NO_ACCESS and Lab stays.
        alOpened->SetOwnerGroup("Shop");
        EXPECT_EQ(alOpened->Store(), rlCase.amCode);
        // Lifted before reading back, so the checks see the stored group and not what the user may
        // see.
        AccessControl::Install({});
        EXPECT_EQ(StoredJobGroup(alID), rlCase.pmStored);
        // The body, loaded anew, must name the same group as the information row.
        EXPECT_EQ(Reopened(alID)->GetAuftrag()->GetOwnerGroup(), rlCase.pmStored);
    }
    AccessControl::Install({});
}
