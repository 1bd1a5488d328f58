// The server's prepared statements: a statement that comes back is prepared
// once per connection and reused, and every state of the session that can
// make a kept statement wrong leaves the results as without them.

#include "TempDatabase.h"

#include "platform/base/NumberText.h"
#include "platform/objdb/DBServerException.h"
#include "platform/objdb/PGConnection.h"

#include <memory>
#include <string>

namespace
{
// Each test runs this one text and changes only the bound value, so to the connection it is a
// statement that comes back. The star makes the result depend on the table's columns at the time
// of the run, which the test with the altered table needs.
const char* const cgByName = "SELECT * FROM Thing WHERE Name = ?";

class PreparedStatementTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so no body meets the null pmConnection
        // left behind here.
        if (TestServer().empty())
            GTEST_SKIP() << "SQLite files prepare on their own connection";
        DatabaseTest::SetUp();
        // The tests use a connection object of their own, so the counts below belong to a session
        // that only they drive.
        pmConnection = std::make_unique<PGConnection>(TestServerDatabase(DatabasePath()));
        pmConnection->Query("INSERT INTO Thing (ID, Name, Note) VALUES (1, 'one', 'first')");
    }

    // How many statements the connection's session holds prepared.
    int Prepared() const
    {
        // pg_prepared_statements lists only the statements of the session that asks, so the count
        // has to go through pmConnection itself. The counting query is a repeated text as well and
        // may become part of its own count.
        const std::string alCount =
            pmConnection->Query("SELECT COUNT(*) FROM pg_prepared_statements").amRows.at(0).at(0).value_or("-1");
        return int(NumberText::ToInt(alCount).value_or(-1));
    }

    std::unique_ptr<PGConnection> pmConnection;
};

TEST_F(PreparedStatementTest, AStatementThatComesBackIsPreparedOnceAndGivesTheSameRows)
{
    const int alBefore = Prepared();
    for (int i = 0; i < 4; ++i)
    {
        const SQLResult alRows = pmConnection->Query(cgByName, {"one"});
        ASSERT_EQ(alRows.amRows.size(), 1u) << "run " << i;
        EXPECT_EQ(alRows.amRows[0].at(2).value_or(""), "first");
        // The same text with another value has to give no row; a kept statement must take the new
        // parameter and not repeat the last result.
        EXPECT_TRUE(pmConnection->Query(cgByName, {"none"}).amRows.empty());
    }
    const int alAfter = Prepared();
    // Only a lower bound: Prepared() runs a repeated text too, so more than one statement may have
    // been added between the two counts.
    EXPECT_GE(alAfter, alBefore + 1);
    pmConnection->Query(cgByName, {"one"});
    EXPECT_EQ(Prepared(), alAfter) << "prepared once";
}

TEST_F(PreparedStatementTest, AChangedTableIsReadWithItsNewColumns)
{
    // Runs the text often enough to have it kept with the old column list. PostgreSQL refuses to
    // run a kept SELECT * whose result columns have changed, so the next query passes only if the
    // connection copes with that.
    for (int i = 0; i < 3; ++i)
        pmConnection->Query(cgByName, {"one"});
    pmConnection->ExecuteScript("ALTER TABLE Thing ADD COLUMN Extra TEXT DEFAULT 'new';");
    const SQLResult alRows = pmConnection->Query(cgByName, {"one"});
    ASSERT_EQ(alRows.amRows.size(), 1u);
    // The server folds unquoted names to lower case, so Extra comes back as "extra". An added
    // column stands last in the star's list, hence back().
    EXPECT_EQ(alRows.amColumns.back(), "extra");
    EXPECT_EQ(alRows.amRows[0].back().value_or(""), "new");
}

TEST_F(PreparedStatementTest, AFailureInsideATransactionIsTheServersAndTheStatementRunsAfterTheRollback)
{
    pmConnection->Query(cgByName, {"one"});
    pmConnection->Begin();
    // SetUp has already taken ID 1, so this insert fails on the key and leaves the server's
    // transaction aborted until the rollback.
    EXPECT_THROW(pmConnection->Query("INSERT INTO Thing (ID, Name) VALUES (1, 'twice')"), DBServerException);
    try
    {
        // Seen before, so due to be prepared: the aborted transaction refuses it as it refuses any statement.
        pmConnection->Query(cgByName, {"one"});
        ADD_FAILURE() << "a statement ran in an aborted transaction";
    }
    catch (const DBServerException& rlError)
    {
        EXPECT_NE(std::string(rlError.what()).find("current transaction is aborted"), std::string::npos)
            << rlError.what();
    }
    pmConnection->ExecuteScript("ROLLBACK;");
    // The refusal inside the transaction must leave no mark on the connection: the same text has
    // to run again as soon as the transaction is gone.
    EXPECT_EQ(pmConnection->Query(cgByName, {"one"}).amRows.size(), 1u);
}

TEST_F(PreparedStatementTest, AStatementPreparedInARolledBackTransactionStillRuns)
{
    pmConnection->Query(cgByName, {"one"});
    pmConnection->Begin();
    pmConnection->Query("INSERT INTO Thing (ID, Name) VALUES (2, 'one')");
    // The second run of the text falls inside the transaction. It finds two rows, the one of SetUp
    // and the uncommitted one with ID 2.
    EXPECT_EQ(pmConnection->Query(cgByName, {"one"}).amRows.size(), 2u);
    pmConnection->ExecuteScript("ROLLBACK;");
    // A rollback undoes the row but not the session's prepared statements, so a connection that
    // took the statement for gone, or prepared it again under a name in use, would fail here.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(pmConnection->Query(cgByName, {"one"}).amRows.size(), 1u);
}

TEST_F(PreparedStatementTest, ANewSessionAfterALostConnectionPreparesAgain)
{
    for (int i = 0; i < 3; ++i)
        pmConnection->Query(cgByName, {"one"});
    const std::string alSession = pmConnection->Query("SELECT pg_backend_pid()").amRows.at(0).at(0).value_or("");
    // The session is ended from another connection. The second argument lets the server wait up to
    // 5000 milliseconds for the process to end, so that the next query meets a connection already
    // lost.
    Committed().Scalar("SELECT pg_terminate_backend(" + alSession + ", 5000)");
    EXPECT_THROW(pmConnection->Query(cgByName, {"one"}), DBServerException) << "the lost connection is reported";
    // Prepared statements end with their session. The new one knows none of them, so the text has
    // to be prepared afresh and not called by what the old session held.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pmConnection->Query(cgByName, {"one"}).amRows.size(), 1u) << "run " << i;
    EXPECT_EQ(pmConnection->Reconnects(), 1u);
}

TEST_F(PreparedStatementTest, ACursorRunsPreparedAndBesideQueries)
{
    for (int i = 0; i < 3; ++i)
    {
        std::unique_ptr<DBCursor> plRows = pmConnection->Cursor(cgByName, {"one"});
        ASSERT_TRUE(plRows->Next());
        // The same text runs as a query while the cursor stands on its row; the read after it
        // shows that this row is untouched.
        EXPECT_EQ(pmConnection->Query(cgByName, {"one"}).amRows.size(), 1u);
        EXPECT_EQ(plRows->GetText(2), "first");
        EXPECT_FALSE(plRows->Next());
    }
}

TEST_F(PreparedStatementTest, AKeptStatementIsPlannedForItsValuesUnlessTheServerTextSaysOtherwise)
{
    struct Case
    {
        const char* pmOptions;
        // Whether the session is ended once before the counted runs, so that they take place in
        // the one opened after it.
        bool amNewSession;
        // Whether the server is expected to have used a plan made for any values.
        bool amGeneric;
    };
    // The server takes its plan for any values after five planned runs.
    for (const Case& rlCase : {Case{"", false, false}, Case{"", true, false},
                               Case{" options='-c plan_cache_mode=auto'", false, true}})
    {
        SCOPED_TRACE(std::string(rlCase.pmOptions) + (rlCase.amNewSession ? " after a lost connection" : ""));
        PGConnection alConnection(TestServerDatabase(DatabasePath()) + rlCase.pmOptions);
        if (rlCase.amNewSession)
        {
            const std::string alSession =
                alConnection.Query("SELECT pg_backend_pid()").amRows.at(0).at(0).value_or("");
            Committed().Scalar("SELECT pg_terminate_backend(" + alSession + ", 5000)");
            EXPECT_THROW(alConnection.Query(cgByName, {"one"}), DBServerException);
        }
        // Twelve runs go well past the five planned ones, even if the first runs pass before the
        // statement is kept.
        for (int i = 0; i < 12; ++i)
            ASSERT_EQ(alConnection.Query(cgByName, {"one"}).amRows.size(), 1u) << "run " << i;
        // This query's own text holds "Thing" too, so it would show up as a second row if it were
        // itself prepared on its first run.
        const SQLResult alPlans = alConnection.Query("SELECT generic_plans, custom_plans FROM pg_prepared_statements"
                                                     " WHERE statement LIKE '%Thing%'");
        ASSERT_EQ(alPlans.amRows.size(), 1u);
        EXPECT_EQ(alPlans.amRows[0].at(0).value_or("") != "0", rlCase.amGeneric);
        // Plans made for the values are expected in each case: with the automatic mode the first
        // five runs are still planned that way.
        EXPECT_NE(alPlans.amRows[0].at(1).value_or("0"), "0");
    }
}
} // namespace
