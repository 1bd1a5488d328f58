#include "PrivateCluster.h"

#include "platform/objdb/DBServerException.h"
#include "platform/objdb/PGConnection.h"
#include "platform/objdb/RowLocks.h"
#include "tests/platform/util/WaitFor.h"

#include <functional>
#include <memory>

namespace
{
class LockRestartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pmCluster = PrivateCluster::StartOrSkip();
        if (!pmCluster)
            return;
        pmA = std::make_unique<RowLocks>("", pmCluster->Server(), 5000);
    }

    // The server's own view of the lock rows.
    std::string Holder(int axID)
    {
        PGConnection alView(pmCluster->Server());
        const SQLResult alRows = alView.Query("SELECT Workstation FROM RowLock WHERE TableName = 'Job' AND RowID = ?",
                                              {axID});
        return alRows.amRows.empty() ? std::string() : alRows.amRows.front().at(0).value_or("");
    }

    std::unique_ptr<PrivateCluster> pmCluster;
    // The workstation that holds the job when the server restarts.
    std::unique_ptr<RowLocks> pmA;
};
} // namespace

TEST_F(LockRestartTest, ALiveWorkstationKeepsItsLocksThroughARestartAndTakesThemAgain)
{
    RowLocks alB("", pmCluster->Server(), 5000);
    ASSERT_TRUE(pmA->Lock("Job", {1}));
    ASSERT_FALSE(alB.Lock("Job", {1}));

    pmCluster->Restart();
    // Before A is back, its lock holds: its session ended with the server,
    // not with its process.
    EXPECT_FALSE(AgainAfterFailure([&] { return alB.Lock("Job", {1}); }));
    EXPECT_EQ(alB.HeldElsewhere("Job", {1, 2}), std::set<int>{1});
    EXPECT_EQ(Holder(1), pmA->GetWorkstationId());

    // A comes back, loses nothing and holds its lock by its new session.
    EXPECT_TRUE(pmA->KeepLocks().empty());
    EXPECT_FALSE(alB.Lock("Job", {1}));
    EXPECT_EQ(Holder(1), pmA->GetWorkstationId());
    EXPECT_TRUE(pmA->Lock("Job", {1}));

    // The new session's end is A's: the lock is taken over then.
    PGConnection alAdmin(pmCluster->Server());
    alAdmin.Query("SELECT COUNT(pg_terminate_backend(pid, 5000)) FROM pg_stat_activity"
                  " WHERE pid IN (SELECT Pid FROM RowLock WHERE Workstation = ?)",
                  {pmA->GetWorkstationId()});
    EXPECT_TRUE(WaitFor([&] { return alB.Lock("Job", {1}); }));
    EXPECT_EQ(Holder(1), alB.GetWorkstationId());
}

TEST_F(LockRestartTest, ACrashOfOneServerProcessEndsNoWorkstationsLocks)
{
    RowLocks alB("", pmCluster->Server(), 5000);
    ASSERT_TRUE(pmA->Lock("Job", {1}));
    pmCluster->CrashOneProcess();
    EXPECT_FALSE(AgainAfterFailure([&] { return alB.Lock("Job", {1}); }));
    EXPECT_TRUE(pmA->KeepLocks().empty());
    EXPECT_EQ(Holder(1), pmA->GetWorkstationId());
}

TEST_F(LockRestartTest, AWorkstationThatComesBackAfterTheGraceIsToldItsLocksWereTakenOver)
{
    // No grace: B takes what a restart ended at once.
    RowLocks alB("", pmCluster->Server(), 5000, 0);
    ASSERT_TRUE(pmA->Lock("Job", {1, 2}));

    pmCluster->Restart();
    EXPECT_TRUE(AgainAfterFailure([&] { return alB.Lock("Job", {1}); }));

    const std::map<std::string, std::set<int>> alLost = pmA->KeepLocks();
    EXPECT_EQ(alLost, (std::map<std::string, std::set<int>>{{"Job", {1}}}));
    // What A kept it holds by its new session; the lost one is B's.
    EXPECT_FALSE(alB.Lock("Job", {2}));
    EXPECT_EQ(Holder(2), pmA->GetWorkstationId());
    EXPECT_FALSE(pmA->Lock("Job", {1}));
    EXPECT_TRUE(pmA->KeepLocks().empty()) << "a loss is told once";
}

TEST_F(LockRestartTest, KeepingLocksFailsWhileTheServerIsDownAndTakesThemOnceItIsBack)
{
    RowLocks alIdle("", pmCluster->Server(), 5000);
    ASSERT_TRUE(alIdle.Lock("Job", {4}));
    ASSERT_TRUE(alIdle.UnLock("Job", {4}));
    ASSERT_TRUE(pmA->Lock("Job", {3}));
    pmCluster->Stop();
    EXPECT_THROW(pmA->KeepLocks(), DBServerException);
    EXPECT_THROW(pmA->KeepLocks(), DBServerException);
    // A workstation that holds no lock has nothing to ask the server.
    EXPECT_TRUE(alIdle.KeepLocks().empty());
    pmCluster->Start();
    EXPECT_TRUE(pmA->KeepLocks().empty());
    // Even without a grace the lock holds now: by A's new session.
    RowLocks alB("", pmCluster->Server(), 5000, 0);
    EXPECT_FALSE(alB.Lock("Job", {3}));
    EXPECT_EQ(Holder(3), pmA->GetWorkstationId());
}
