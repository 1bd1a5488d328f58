/*
 * Checks which rows survive when transaction and savepoint guards are nested, rolled back, left by
 * an exception or cut off from the database. A TransactionGuardSQL opened inside another joins its
 * transaction, and a rollback or an exception there dooms the whole of it; a SavepointGuardSQL in
 * between confines the damage to its own work. Leaving a guard normally keeps the work, without an
 * explicit Commit or Release. Rows are written through DBServer and counted through Committed(),
 * so pending rows do not show.
 */
#include "TempDatabase.h"

#include "platform/objdb/DBServerException.h"
#include "platform/objdb/SQLHelperCommands.h"
#include "platform/objdb/SavepointGuardSQL.h"
#include "platform/objdb/TransactionGuardSQL.h"

#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using TransactionTest = DatabaseTest;

// Joins the open transaction; with none open the row is committed at once. A refused insert throws
// DBServerException.
void Insert(const std::string& rxName)
{
    DBServer::ExecuteSQLNoResult("INSERT INTO Thing (Name) VALUES (?)", false, {rxName});
}
} // namespace

TEST_F(TransactionTest, OnlyTheOutermostGuardCommits)
{
    {
        TransactionGuardSQL alOuter;
        EXPECT_TRUE(alOuter.IsOutermost());
        {
            TransactionGuardSQL alInner;
            EXPECT_FALSE(alInner.IsOutermost());
            Insert("inner");
        }
        // The inner guard has ended, yet its row is still pending: it only joined.
        EXPECT_EQ(Committed().Count("Thing"), 0);
        Insert("outer");
        EXPECT_TRUE(alOuter.Commit());
    }
    EXPECT_EQ(Committed().Count("Thing"), 2);
}

TEST_F(TransactionTest, InnerRollbackRollsTheWholeTransactionBack)
{
    uint64_t alTransaction = 0;
    bool alCommitted = true;
    {
        TransactionGuardSQL alOuter;
        // Taken while the transaction is open, since IsRolledBack is asked about it after its end.
        alTransaction = DBServer::GetCurrentTransaction();
        Insert("before");
        {
            TransactionGuardSQL alInner;
            Insert("inner");
            alInner.Rollback();
            EXPECT_FALSE(alInner.Commit());
        }
        // Still accepted in the doomed transaction, but it falls with the rest and the outer
        // Commit answers false.
        Insert("after");
        alCommitted = alOuter.Commit();
    }
    EXPECT_FALSE(alCommitted);
    EXPECT_TRUE(DBServer::IsRolledBack(alTransaction));
    EXPECT_EQ(Committed().Count("Thing"), 0);
    // The next transaction starts afresh.
    {
        TransactionGuardSQL alNext;
        Insert("next");
    }
    EXPECT_EQ(Committed().Count("Thing"), 1);
}

TEST_F(TransactionTest, GuardLeftByACaughtExceptionDoomsTheTransaction)
{
    {
        TransactionGuardSQL alOuter;
        Insert("kept?");
        try
        {
            // The exception unwinds this guard before it is caught. The outer guard is left
            // normally, but all three rows are gone.
            TransactionGuardSQL alInner;
            Insert("inner");
            throw std::runtime_error("half-way");
        }
        catch (const std::runtime_error&)
        {
        }
        Insert("after");
    }
    EXPECT_EQ(Committed().Count("Thing"), 0);
}

TEST_F(TransactionTest, FailedStatementLeavesNoRowBehind)
{
    Committed().Execute("INSERT INTO Unique1 (Code) VALUES ('taken');");
    // Inside a transaction: the rows written before the failure go too.
    EXPECT_THROW(
        {
            TransactionGuardSQL alGuard;
            Insert("written first");
            DBServer::ExecuteSQLNoResult("INSERT INTO Unique1 (Code) VALUES (?)", false, {"taken"});
        },
        DBServerException);
    EXPECT_EQ(Committed().Count("Thing"), 0);
    // On its own: a statement that fails on its third row writes none of them.
    EXPECT_THROW(DBServer::ExecuteSQLNoResult(
                     "INSERT INTO Unique1 (Code) SELECT Code FROM (SELECT 'a' AS Code UNION ALL SELECT 'b'"
                     " UNION ALL SELECT 'taken')",
                     false),
                 DBServerException);
    // The rows a and b go with the third, so only the earlier 'taken' is left.
    EXPECT_EQ(Committed().Count("Unique1"), 1);
}

TEST_F(TransactionTest, ClosingRollsTheOpenTransactionBack)
{
    // Held by pointer so that the guard can outlive Close and still be destroyed before the
    // database is opened again.
    auto plGuard = std::make_unique<TransactionGuardSQL>();
    Insert("lost");
    uint64_t alTransaction = DBServer::GetCurrentTransaction();
    DBServer::Close();
    EXPECT_TRUE(DBServer::IsRolledBack(alTransaction));
    EXPECT_FALSE(plGuard->Commit());
    plGuard.reset();
    OpenTestDatabase(DatabasePath());
    EXPECT_EQ(Committed().Count("Thing"), 0);
}

TEST_F(TransactionTest, SavepointRollbackUndoesOnlyItsOwnWork)
{
    {
        TransactionGuardSQL alOuter;
        Insert("before");
        {
            SavepointGuardSQL alSavepoint;
            Insert("inside");
            alSavepoint.Rollback();
            EXPECT_FALSE(alSavepoint.Release());
        }
        {
            SavepointGuardSQL alKept;
            Insert("kept");
            EXPECT_TRUE(alKept.Release());
        }
        Insert("after");
        EXPECT_TRUE(alOuter.Commit());
    }
    EXPECT_EQ(Committed().Count("Thing"), 3);
    EXPECT_EQ(Committed().Count("Thing", "Name = 'inside'"), 0);
}

TEST_F(TransactionTest, ExceptionLeavingASavepointTakesItsDoomWithIt)
{
    {
        TransactionGuardSQL alOuter;
        Insert("before");
        try
        {
            SavepointGuardSQL alSavepoint;
            Insert("inside");
            // A joined guard left by the exception dooms what it joined: the savepoint.
            TransactionGuardSQL alJoined;
            // Unwinding destroys alJoined first, which dooms the savepoint, and then alSavepoint,
            // which rolls back and takes the doom with it. The outer transaction stays fit to
            // commit.
            throw std::runtime_error("bad object");
        }
        catch (const std::runtime_error&)
        {
        }
        {
            // A doom raised inside and caught there is undone with the savepoint too.
            SavepointGuardSQL alSavepoint;
            TransactionGuardSQL alJoined;
            alJoined.Rollback();
        }
        Insert("after");
        EXPECT_TRUE(alOuter.Commit());
    }
    EXPECT_EQ(Committed().Count("Thing"), 2);
}

TEST_F(TransactionTest, ReleasedSavepointFallsWithTheTransactionAround)
{
    {
        TransactionGuardSQL alOuter;
        {
            SavepointGuardSQL alSavepoint;
            Insert("inside");
        }
        // A doom outside the savepoint still rolls everything back.
        alOuter.Rollback();
    }
    EXPECT_EQ(Committed().Count("Thing"), 0);
    // With no transaction open, the savepoint is one of its own.
    {
        SavepointGuardSQL alAlone;
        Insert("alone");
    }
    EXPECT_EQ(Committed().Count("Thing"), 1);
}

TEST_F(TransactionTest, NumberOfRowsAddsTheTablesAndRefusesOtherNames)
{
    Insert("a");
    Insert("b");
    Committed().Execute("INSERT INTO Unique1 (Code) VALUES ('x');");
    EXPECT_EQ(SQLHelperCommands::GetNumberOfRows({"Thing", "Unique1"}), 3u);
    EXPECT_EQ(SQLHelperCommands::GetNumberOfRows({}), 0u);
    // A name that carries a second statement must be refused; the count below shows that Thing
    // still exists and has its two rows.
    EXPECT_THROW(SQLHelperCommands::GetNumberOfRows({"Thing; DROP TABLE Thing"}), DBServerException);
    EXPECT_EQ(Committed().Count("Thing"), 2);
}

TEST_F(TransactionTest, ALostServerConnectionRollsBackIsReportedAndTheNextCallReconnects)
{
    if (TestServer().empty())
        GTEST_SKIP() << "an SQLite file has no connection to lose";
    const std::string alSession = DBServer::ExecuteSQL("SELECT pg_backend_pid() AS P", "").GetValue("P");
    {
        TransactionGuardSQL alGuard;
        DBServer::ExecuteSQLNoResult("INSERT INTO Thing (Name) VALUES ('lost')", false);
        // The second connection ends the server process of the first and waits up to 5000 ms for
        // it to go, so the next write meets a dead connection.
        Committed().Scalar("SELECT pg_terminate_backend(" + alSession + ", 5000)");
        try
        {
            DBServer::ExecuteSQLNoResult("INSERT INTO Thing (Name) VALUES ('after')", false);
            ADD_FAILURE() << "a write on a lost connection";
        }
        catch (const DBServerException& rlError)
        {
            EXPECT_NE(std::string(rlError.what()).find("was lost"), std::string::npos) << rlError.what();
        }
        // Nothing goes on half-way on a new connection.
        EXPECT_THROW(DBServer::ExecuteSQLNoResult("INSERT INTO Thing (Name) VALUES ('later')", false),
                     DBServerException);
        EXPECT_FALSE(alGuard.Commit());
    }
    EXPECT_EQ(Committed().Count("Thing"), 0);
    DBServer::ExecuteSQLNoResult("INSERT INTO Thing (Name) VALUES ('again')", false);
    EXPECT_EQ(Committed().Count("Thing"), 1);
}

// Another process in a write transaction: a write here waits for it as long
// as the lock wait and then fails, on either engine; opening the database
// and a listing do not wait at all.
TEST_F(TransactionTest, AWriterElsewhereHoldsOffAWriteForTheLockWaitAndAListingNotAtAll)
{
    Insert("before");
    // Closed before fork, so that parent and child do not share one connection.
    DBServer::Close();
    int alToChild[2];
    int alFromChild[2];
    ASSERT_EQ(pipe(alToChild), 0);
    ASSERT_EQ(pipe(alFromChild), 0);
    const pid_t alPid = fork();
    if (alPid == 0)
    {
        char alAnswer = 'n';
        try
        {
            OpenTestDatabase(DatabasePath());
            TransactionGuardSQL alHeld;
            Insert("held");
            alAnswer = 'y';
            // Tells the parent that the write transaction is open, then holds it until the parent
            // sends a byte.
            if (write(alFromChild[1], &alAnswer, 1) != 1 || read(alToChild[0], &alAnswer, 1) != 1)
                _exit(2);
        }
        catch (...)
        {
            if (write(alFromChild[1], &alAnswer, 1) != 1)
                _exit(2);
        }
        // Leaving the try block has already committed the row 'held'. _exit ends the child without
        // running the test framework's remaining code or exit handlers a second time.
        _exit(0);
    }
    char alAnswer = 0;
    // Blocks until the child has its row pending, so the steps below surely meet a held lock.
    ASSERT_EQ(read(alFromChild[0], &alAnswer, 1), 1);
    ASSERT_EQ(alAnswer, 'y');
    struct LockWait
    {
        LockWait() { DBServer::SetLockWaitMs(300); }
        // Restored by the destructor, so a failed ASSERT that returns early does not leave later
        // tests with the short wait.
        ~LockWait() { DBServer::SetLockWaitMs(10000); }
    } alShortWait;

    OpenTestDatabase(DatabasePath());
    {
        // A reading guard does not ask for the write lock, so it gets past the other writer and
        // sees only what was committed.
        TransactionGuardSQL alListing{TransactionGuardSQL::ForReading()};
        RecordSet alRows = DBServer::ExecuteSQL("SELECT Name FROM Thing", "");
        ASSERT_TRUE(alRows.MoveFirst());
        EXPECT_EQ(alRows.GetValue(0), "before");
        EXPECT_FALSE(alRows.MoveNext()) << "the other's work is not seen before it ends";
    }
    // The write waits 300 ms for the other process and then throws.
    EXPECT_THROW(
        {
            TransactionGuardSQL alWrite;
            Insert("mine");
        },
        DBServerException);

    const char alGo = 'g';
    ASSERT_EQ(write(alToChild[1], &alGo, 1), 1);
    int alStatus = 0;
    // The child must have ended, and so committed, before the write below, or that one could run
    // into the lock again.
    ASSERT_EQ(waitpid(alPid, &alStatus, 0), alPid);
    EXPECT_TRUE(WIFEXITED(alStatus) && WEXITSTATUS(alStatus) == 0);
    for (int alEnd : {alToChild[0], alToChild[1], alFromChild[0], alFromChild[1]})
        close(alEnd);
    {
        TransactionGuardSQL alWrite;
        Insert("mine");
        EXPECT_TRUE(alWrite.Commit());
    }
    // The rows are 'before', 'held' from the child, and 'mine'.
    EXPECT_EQ(Committed().Count("Thing"), 3);
}
