/*
 * Checks that a RowCursor hands out its rows one at a time and stays right while the same
 * connection does other work. SetUp fills Thing with numbered rows; a test moves on with Next,
 * reads the current row by position, and may leave the remainder to Rest. Integers are compared
 * with what a RecordSet reads from the same rows, since both have to agree. The last test takes
 * cursors straight from connections of its own, to let one outlive its connection.
 */
#include "TempDatabase.h"

#include "platform/objdb/DBServerException.h"
#include "platform/objdb/PGConnection.h"
#include "platform/objdb/RecordSet.h"
#include "platform/objdb/RowCursor.h"
#include "platform/objdb/TransactionGuardSQL.h"

#include <optional>
#include <string>
#include <vector>

namespace
{
class RowCursorTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // One transaction around the inserts spares a commit for each row.
        TransactionGuardSQL alGuard;
        // Each seventh amount is "x" instead of a number: rows 7, 14 and so on up to 497. The test
        // of the server error depends on row 7 being the first of them.
        for (int i = 1; i <= cmRows; ++i)
            DBServer::ExecuteSQLNoResult("INSERT INTO Thing (ID, Name, Amount) VALUES (?, ?, ?)", false,
                                         {i, "thing " + std::to_string(i), i % 7 == 0 ? "x" : std::to_string(i)});
        ASSERT_TRUE(alGuard.Commit());
    }

    // The names of the cursor's remaining rows.
    static std::vector<std::string> Rest(RowCursor& rxRows)
    {
        // Goes on from where the cursor stands, so rows already passed are not in the list, and
        // the cursor is at its end afterwards.
        std::vector<std::string> alNames;
        while (rxRows.Next())
            alNames.emplace_back(rxRows.GetText(rxRows.ColumnPosition("Name")));
        return alNames;
    }

    static constexpr int cmRows = 500;
};

TEST_F(RowCursorTest, RowsStayWhileOtherStatementsRunOnTheConnection)
{
    RowCursor alRows("SELECT ID, Name FROM Thing ORDER BY ID");
    ASSERT_TRUE(alRows.Next());
    EXPECT_EQ(alRows.GetInt(0), 1);
    // A read and a write between two rows of the cursor.
    EXPECT_EQ(RecordSet("SELECT COUNT(*) AS N FROM Thing", "").Get<int>("N"), cmRows);
    // Changes the row that the cursor has just read; the cursor has to go on with row 2 as if
    // nothing had happened.
    DBServer::ExecuteSQLNoResult("UPDATE Thing SET Note = 'seen' WHERE ID = 1", false);
    ASSERT_TRUE(alRows.Next());
    EXPECT_EQ(alRows.GetInt(0), 2);
    EXPECT_EQ(alRows.GetText(1), "thing 2");
    const std::vector<std::string> alRest = Rest(alRows);
    // Two calls of Next have used up rows 1 and 2, so 498 of the 500 are left.
    ASSERT_EQ(alRest.size(), std::size_t(cmRows - 2));
    EXPECT_EQ(alRest.front(), "thing 3");
    EXPECT_EQ(alRest.back(), "thing " + std::to_string(cmRows));
    EXPECT_FALSE(alRows.Next()) << "the end stays the end";
    EXPECT_EQ(Committed().Scalar("SELECT Note FROM Thing WHERE ID = 1"), "seen");
}

TEST_F(RowCursorTest, TwoCursorsReadSideBySide)
{
    RowCursor alFirst("SELECT Name FROM Thing ORDER BY ID");
    // IDs above 497 leave 498, 499 and 500. The first is read below, which leaves two for Rest.
    RowCursor alSecond("SELECT Name FROM Thing WHERE ID > ? ORDER BY ID", {cmRows - 3});
    ASSERT_TRUE(alFirst.Next());
    ASSERT_TRUE(alSecond.Next());
    EXPECT_EQ(alFirst.GetText(0), "thing 1");
    EXPECT_EQ(alSecond.GetText(0), "thing " + std::to_string(cmRows - 2));
    // Reading the first cursor to its end must not move or end the second.
    EXPECT_EQ(Rest(alFirst).size(), std::size_t(cmRows - 1));
    EXPECT_EQ(Rest(alSecond).size(), 2u);
}

TEST_F(RowCursorTest, ACursorLeftEarlyFreesTheConnection)
{
    {
        // The cursor ends with the block while 499 rows are unread. If it still held the
        // connection, the transaction and the DELETE after it could not go through.
        RowCursor alRows("SELECT Name FROM Thing ORDER BY ID");
        ASSERT_TRUE(alRows.Next());
    }
    TransactionGuardSQL alGuard;
    DBServer::ExecuteSQLNoResult("DELETE FROM Thing WHERE ID = 1", false);
    EXPECT_TRUE(alGuard.Commit());
    EXPECT_EQ(Committed().Count("Thing"), cmRows - 1);
}

TEST_F(RowCursorTest, AStatementWithoutRowsGivesItsColumns)
{
    RowCursor alRows("SELECT ID, Name FROM Thing WHERE ID < 0");
    // The columns are known before the first Next, and even when no row follows. Names are matched
    // without regard to case here too.
    EXPECT_EQ(alRows.ColumnPosition("name"), 1);
    EXPECT_FALSE(alRows.Next());
    // Without a current row there is nothing to read, which is an error and not an empty text.
    EXPECT_THROW(alRows.GetText(0), DBServerException);
}

TEST_F(RowCursorTest, AWrongStatementThrowsAtOnceAndTheNextOneRuns)
{
    // The exception comes from the constructor, before any call of Next. The statement after it
    // shows that the connection is still usable.
    EXPECT_THROW(RowCursor("SELECT Nothing FROM Thing"), DBServerException);
    RowCursor alRows("SELECT COUNT(*) FROM Thing");
    ASSERT_TRUE(alRows.Next());
    EXPECT_EQ(alRows.GetInt(0), cmRows);
}

TEST_F(RowCursorTest, IntegersReadAsTheRecordSetReadsThem)
{
    DBServer::ExecuteSQLNoResult("CREATE TABLE Numbers (ID INTEGER PRIMARY KEY, Whole INTEGER, Written TEXT)", false);
    struct Case
    {
        // Empty stands for a null in the column, as a null pmWritten does for the text column.
        std::optional<long long> amWhole;
        const char* pmWritten;
        int amWholeRead;
        int amWrittenRead;
    };
    // Beyond int the record set's reading stops at the limit; a text reads
    // by its leading digits.
    const std::vector<Case> alCases = {
        {0, "0", 0, 0},
        {-5, "-5", -5, -5},
        {2147483647, " 12", 2147483647, 12},
        {2147483648LL, "7x", 2147483647, 7},
        {-2147483649LL, "", -2147483648, 0},
        {std::nullopt, nullptr, 0, 0},
    };
    // The index serves as the ID, so that ORDER BY ID brings the rows back in the order of the
    // cases.
    for (std::size_t i = 0; i < alCases.size(); ++i)
        DBServer::ExecuteSQLNoResult(
            "INSERT INTO Numbers (ID, Whole, Written) VALUES (?, ?, ?)", false,
            {int(i), alCases[i].amWhole ? SQLValue(*alCases[i].amWhole) : SQLValue(),
             alCases[i].pmWritten ? SQLValue(std::string(alCases[i].pmWritten)) : SQLValue()});
    RowCursor alRows("SELECT ID, Whole, Written FROM Numbers ORDER BY ID");
    RecordSet alRecords("SELECT ID, Whole, Written FROM Numbers ORDER BY ID", "");
    // The record set is moved in step with the cursor, so both stand on the row of the same case.
    bool alRecord = alRecords.MoveFirst();
    for (const Case& rlCase : alCases)
    {
        ASSERT_TRUE(alRows.Next());
        ASSERT_TRUE(alRecord);
        SCOPED_TRACE(alRows.GetText(1));
        EXPECT_EQ(alRows.GetInt(1), rlCase.amWholeRead);
        EXPECT_EQ(alRows.GetInt(2), rlCase.amWrittenRead);
        // The expected numbers alone would not show a difference between the two readers if the
        // cases were changed; this compares them directly.
        EXPECT_EQ(alRows.GetInt(1), alRecords.Get<int>(1));
        EXPECT_EQ(alRows.GetInt(2), alRecords.Get<int>(2));
        alRecord = alRecords.MoveNext();
    }
    EXPECT_FALSE(alRows.Next());
}

TEST_F(RowCursorTest, AServerErrorAfterSomeRowsThrowsFromNextAndEndsTheRows)
{
    if (TestServer().empty())
        GTEST_SKIP() << "SQLite casts any text to a number";
    // Every seventh amount is no number: the server fails there, after rows.
    RowCursor alRows("SELECT ID, CAST(Amount AS INTEGER) AS A FROM Thing");
    int alRead = 0;
    try
    {
        while (alRows.Next())
            ++alRead;
        ADD_FAILURE() << "no error after " << alRead << " rows";
    }
    catch (const DBServerException& rlError)
    {
        EXPECT_NE(std::string(rlError.what()).find("invalid input syntax"), std::string::npos) << rlError.what();
    }
    // Row 7 holds the first "x", so at most the six rows before it can have been handed out.
    EXPECT_LT(alRead, 7);
    // After the error the cursor is at its end and does not throw a second time, and the
    // connection takes the next statement.
    EXPECT_FALSE(alRows.Next());
    EXPECT_EQ(RecordSet("SELECT COUNT(*) AS N FROM Thing", "").Get<int>("N"), cmRows);
}

TEST_F(RowCursorTest, ACursorKeepsItsRowsWhenItsServerConnectionCloses)
{
    if (TestServer().empty())
        GTEST_SKIP() << "a cursor on a file lives with its connection";
    PGConnection alConnection(TestServerDatabase(DatabasePath()));
    std::unique_ptr<DBCursor> plRows = alConnection.Cursor("SELECT Name FROM Thing WHERE ID <= ? ORDER BY ID", {3});
    ASSERT_TRUE(plRows->Next());
    // Declared outside the block, so that this cursor outlives the connection it came from.
    std::unique_ptr<DBCursor> plMore;
    {
        PGConnection alOther(TestServerDatabase(DatabasePath()));
        // IDs above 498 leave rows 499 and 500, none of which has been asked for when the
        // connection goes.
        plMore = alOther.Cursor("SELECT Name FROM Thing WHERE ID > ? ORDER BY ID", {cmRows - 2});
    }
    ASSERT_TRUE(plMore->Next());
    EXPECT_EQ(plMore->GetText(0), "thing " + std::to_string(cmRows - 1));
    ASSERT_TRUE(plMore->Next());
    EXPECT_FALSE(plMore->Next());
    // The first cursor's connection is still open, and the end of the other one has not touched
    // its rows.
    ASSERT_TRUE(plRows->Next());
    EXPECT_EQ(plRows->GetText(0), "thing 2");
}
} // namespace
