#include "TempDatabase.h"

#include "platform/objdb/DBServerException.h"
#include "platform/objdb/PGConnection.h"
#include "platform/objdb/RowLocks.h"
#include "platform/objdb/TransactionGuardSQL.h"
#include "tests/platform/util/WaitFor.h"

#include <chrono>
#include <csignal>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// A second workstation: a child process that opens the database, locks the
// ids and then waits to be killed.
class LockingChild
{
public:
    LockingChild(const std::string& rxPath, const std::set<int>& rxIDs)
    {
        int alPipe[2];
        if (pipe(alPipe) != 0)
            throw std::runtime_error("pipe");
        amPid = fork();
        if (amPid == 0)
        {
            close(alPipe[0]);
            char alAnswer = 'n';
            try
            {
                OpenTestDatabase(rxPath);
                alAnswer = DBServer::Lock("Job", rxIDs) ? 'y' : 'n';
            }
            catch (...)
            {
            }
            if (write(alPipe[1], &alAnswer, 1) != 1)
                _exit(2);
            for (;;)
                pause();
        }
        close(alPipe[1]);
        char alAnswer = 0;
        amLocked = read(alPipe[0], &alAnswer, 1) == 1 && alAnswer == 'y';
        close(alPipe[0]);
    }
    ~LockingChild() { Kill(); }
    bool Locked() const { return amLocked; }
    void Kill()
    {
        if (amPid <= 0)
            return;
        kill(amPid, SIGKILL);
        waitpid(amPid, nullptr, 0);
        amPid = 0;
    }

private:
    pid_t amPid = 0;
    bool amLocked = false;
};

// Whether the lock is had soon: a server learns of a killed workstation's
// lost session a moment after the kill.
bool LockSoon(const std::string& rxTable, const std::set<int>& rxIDs)
{
    return WaitFor([&] { return DBServer::Lock(rxTable, rxIDs); });
}

class LockTest : public ::testing::Test
{
protected:
    void TearDown() override { DBServer::Close(); }
    std::string Path() const { return amFolder.File("locks.db"); }
    CommittedView LockFile() const { return CommittedView(LockFilePath(Path())); }
    TempFolder amFolder;
};
} // namespace

TEST_F(LockTest, LockOfAnotherProcessIsRefusedUntilThatProcessIsGone)
{
    LockingChild alChild(Path(), {5});
    ASSERT_TRUE(alChild.Locked());
    OpenTestDatabase(Path());

    EXPECT_FALSE(DBServer::Lock("Job", {5}));
    // All or nothing: the free id of a refused set stays free.
    EXPECT_FALSE(DBServer::Lock("Job", {5, 7}));
    EXPECT_EQ(LockFile().Count("RowLock", "RowID = 7"), 0);
    // Other rows and other tables are not touched by the lock.
    EXPECT_TRUE(DBServer::Lock("Job", {6}));
    EXPECT_TRUE(DBServer::Lock("Standard", {5}));
    // Nobody releases another workstation's lock.
    EXPECT_FALSE(DBServer::UnLock("Job", {5}));

    alChild.Kill();
    EXPECT_TRUE(LockSoon("Job", {5, 7}));
    EXPECT_EQ(LockFile().Scalar("SELECT Workstation FROM RowLock WHERE RowID = 5 AND TableName = 'Job'"),
              DBServer::GetWorkstationId());
}

TEST_F(LockTest, OwnLocksAreReentrantAndGoWithClose)
{
    OpenTestDatabase(Path());
    EXPECT_TRUE(DBServer::Lock("Job", {1, 2}));
    EXPECT_TRUE(DBServer::Lock("Job", {2}));
    EXPECT_TRUE(DBServer::UnLock("Job", {1}));
    EXPECT_EQ(LockFile().Count("RowLock"), 1);
    DBServer::Close();
    EXPECT_EQ(LockFile().Count("RowLock"), 0);
}

TEST_F(LockTest, LockOfAnotherHostIsNeverTakenOver)
{
    if (!TestServer().empty())
        GTEST_SKIP() << "on a server a holder lives as long as its session";
    OpenTestDatabase(Path());
    // A process id that cannot exist, on a host that is not this one.
    LockFile().Execute("INSERT INTO RowLock VALUES ('Job', 3, 'far/999999999/1', 'far-away-host', 999999999, '1',"
                       " '2024-01-01 00:00:00');");
    EXPECT_FALSE(DBServer::Lock("Job", {3}));
}

TEST_F(LockTest, LockOfALiveSessionHoldsAndItsEndFreesIt)
{
    if (TestServer().empty())
        GTEST_SKIP() << "an SQLite file has no sessions";
    OpenTestDatabase(Path());
    // A workstation on another host: only its session tells whether it lives.
    auto plOther = std::make_unique<PGConnection>(TestServerDatabase(Path()));
    const DBSession alSession = *plOther->Session();
    LockFile().Execute("INSERT INTO RowLock VALUES ('Job', 3, 'far/1/1', 'far-away-host', "
                       + std::to_string(alSession.amPid) + ", '" + alSession.amStart + "', '2024-01-01 00:00:00');");
    EXPECT_FALSE(DBServer::Lock("Job", {3}));
    plOther.reset();
    EXPECT_TRUE(LockSoon("Job", {3}));
}

TEST_F(LockTest, AfterALostConnectionTheLocksBelongToTheNewSession)
{
    if (TestServer().empty())
        GTEST_SKIP() << "an SQLite file has no connection to lose";
    OpenTestDatabase(Path());
    ASSERT_TRUE(DBServer::Lock("Job", {4}));
    LockFile().Scalar("SELECT COUNT(pg_terminate_backend(pid, 5000)) FROM pg_stat_activity"
                      " WHERE datname = current_database() AND pid <> pg_backend_pid()");
    EXPECT_THROW(DBServer::Lock("Job", {5}), DBServerException) << "the lost connection is reported";
    ASSERT_TRUE(DBServer::Lock("Job", {5}));
    // Another workstation finds both locks held by a live session.
    RowLocks alOther(Path(), TestServerDatabase(Path()), 5000);
    EXPECT_FALSE(alOther.Lock("Job", {4}));
    EXPECT_FALSE(alOther.Lock("Job", {5}));
}

TEST_F(LockTest, LocksSurviveARolledBackDataTransaction)
{
    OpenTestDatabase(Path());
    {
        TransactionGuardSQL alGuard;
        EXPECT_TRUE(DBServer::Lock("Job", {4}));
        alGuard.Rollback();
    }
    EXPECT_EQ(LockFile().Count("RowLock", "RowID = 4"), 1);
}
