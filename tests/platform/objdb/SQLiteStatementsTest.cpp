// The prepared statements an SQLite connection keeps: reused, yet never a
// broken one after a failed step, a schema change or an open cursor.

#include "TempDatabase.h"

#include "platform/objdb/DBServerException.h"
#include "platform/objdb/SQLiteConnection.h"
#include "platform/objdb/SQLiteStatements.h"

namespace
{
class SQLiteStatementsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        amConnection = std::make_unique<SQLiteConnection>(amFolder.File("kept.db"), 2000);
        amConnection->ExecuteScript("CREATE TABLE Item (ID INTEGER PRIMARY KEY, Name TEXT NOT NULL);");
    }
    std::string Names()
    {
        const SQLResult alRows = amConnection->Query("SELECT group_concat(Name) FROM Item");
        return alRows.amRows.at(0).at(0).value_or("");
    }

    TempFolder amFolder;
    std::unique_ptr<SQLiteConnection> amConnection;
};

const char* const cgInsert = "INSERT INTO Item (ID, Name) VALUES (?, ?)";
} // namespace

TEST_F(SQLiteStatementsTest, AStatementRunForEveryRowIsPreparedOnce)
{
    const std::size_t alBefore = amConnection->KeptStatements();
    for (int i = 1; i <= 50; ++i)
        amConnection->Query(cgInsert, {i, "n" + std::to_string(i)});
    EXPECT_EQ(amConnection->KeptStatements(), alBefore + 1);
    EXPECT_EQ(amConnection->Query("SELECT COUNT(*) FROM Item").amRows.at(0).at(0), "50");
}

TEST_F(SQLiteStatementsTest, AFailedStepLeavesNoBrokenStatementBehind)
{
    amConnection->Query(cgInsert, {1, "one"});
    // A second row with the same key, then a NULL that the table refuses.
    EXPECT_THROW(amConnection->Query(cgInsert, {1, "again"}), DBServerException);
    EXPECT_THROW(amConnection->Query(cgInsert, {2, SQLValue()}), DBServerException);
    amConnection->Query(cgInsert, {2, "two"});
    EXPECT_EQ(Names(), "one,two");
}

TEST_F(SQLiteStatementsTest, WrongParameterCountsAreRefusedAndTheStatementStaysUsable)
{
    try
    {
        amConnection->Query(cgInsert, {1});
        FAIL() << "one value for two parameters was taken";
    }
    catch (const DBServerException& rlError)
    {
        EXPECT_EQ(std::string(rlError.what()), "SQL error: 1 values for the parameters of \"" + std::string(cgInsert) + "\"");
    }
    amConnection->Query(cgInsert, {1, "one"});
    EXPECT_EQ(Names(), "one");
}

TEST_F(SQLiteStatementsTest, KeptStatementsAndColumnsFollowSchemaChanges)
{
    amConnection->Query(cgInsert, {1, "one"});
    EXPECT_EQ(amConnection->Query("SELECT * FROM Item").amColumns.size(), 2u);
    EXPECT_EQ(amConnection->TableColumns("Item"), (std::vector<std::string>{"ID", "Name"}));

    // Our own change of the schema.
    amConnection->Query("ALTER TABLE Item ADD COLUMN Kind TEXT DEFAULT 'plain'");
    const SQLResult alRows = amConnection->Query("SELECT * FROM Item");
    ASSERT_EQ(alRows.amColumns.size(), 3u);
    EXPECT_EQ(alRows.amRows.at(0).at(2), "plain");
    EXPECT_EQ(amConnection->TableColumns("Item"), (std::vector<std::string>{"ID", "Name", "Kind"}));

    // Another connection's: the table is made anew with other columns.
    {
        SQLiteConnection alOther(amFolder.File("kept.db"), 2000);
        alOther.ExecuteScript("DROP TABLE Item; CREATE TABLE Item (ID INTEGER PRIMARY KEY, Label TEXT);");
    }
    EXPECT_EQ(amConnection->TableColumns("Item"), (std::vector<std::string>{"ID", "Label"}));
    EXPECT_THROW(amConnection->Query(cgInsert, {1, "one"}), DBServerException);
    amConnection->Query("INSERT INTO Item (ID, Label) VALUES (?, ?)", {1, "label"});
    EXPECT_EQ(amConnection->Query("SELECT * FROM Item").amRows.at(0).at(1), "label");
}

TEST_F(SQLiteStatementsTest, AStatementOfAnOpenCursorIsNotLentTwice)
{
    for (int i = 1; i <= 3; ++i)
        amConnection->Query(cgInsert, {i, "n" + std::to_string(i)});
    const std::string alSelect = "SELECT Name FROM Item WHERE ID >= ? ORDER BY ID";
    std::unique_ptr<DBCursor> plOuter = amConnection->Cursor(alSelect, {1});
    std::string alSeen;
    while (plOuter->Next())
    {
        alSeen += std::string(plOuter->GetText(0)) + ":";
        // The same text again while the outer cursor stands on a row.
        for (const SQLRow& rlRow : amConnection->Query(alSelect, {2}).amRows)
            alSeen += rlRow.at(0).value_or("");
        alSeen += " ";
    }
    EXPECT_EQ(alSeen, "n1:n2n3 n2:n2n3 n3:n2n3 ");
    // Once the cursor is done with, its statement serves again from the start.
    plOuter.reset();
    std::unique_ptr<DBCursor> plAgain = amConnection->Cursor(alSelect, {3});
    ASSERT_TRUE(plAgain->Next());
    EXPECT_EQ(plAgain->GetText(0), "n3");
    EXPECT_FALSE(plAgain->Next());
}

TEST_F(SQLiteStatementsTest, ACursorMayOutliveItsConnection)
{
    amConnection->Query(cgInsert, {1, "one"});
    std::unique_ptr<DBCursor> plCursor = amConnection->Cursor("SELECT Name FROM Item", {});
    ASSERT_TRUE(plCursor->Next());
    amConnection.reset();
    EXPECT_EQ(plCursor->GetText(0), "one");
    EXPECT_FALSE(plCursor->Next());
    plCursor.reset();
    // The file is closed and whole.
    SQLiteConnection alAgain(amFolder.File("kept.db"), 2000);
    EXPECT_EQ(alAgain.Query("SELECT Name FROM Item").amRows.at(0).at(0), "one");
}

TEST_F(SQLiteStatementsTest, AKeptInsertIsFoundAgainYetNeverStale)
{
    DBConnection::InsertStatement alInsert = amConnection->MakeInsert("Item", "\"ID\", \"Name\"", 2);
    const std::string alText = alInsert.amText;
    // What the same statement throws when run by its text.
    const auto Failure = [&](const SQLParameters& rxValues, bool axByText) -> std::string {
        try
        {
            if (axByText)
                amConnection->Query(alText, rxValues);
            else
                amConnection->RunInsert(alInsert, rxValues);
        }
        catch (const DBServerException& rlError)
        {
            return rlError.what();
        }
        return "";
    };
    const std::size_t alBefore = amConnection->KeptStatements();
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(amConnection->RunInsert(alInsert, {i, "n"}), i);
    EXPECT_EQ(amConnection->KeptStatements(), alBefore + 1) << "prepared once";

    struct Case
    {
        const char* pmName;
        SQLParameters amValues;
    };
    // A failed step and a failed binding leave no broken statement behind.
    for (const Case& rlCase : {Case{"a key taken", {1, "again"}}, Case{"a NULL refused", {21, SQLValue()}},
                               Case{"too few values", {21}}, Case{"too many values", {21, "x", "y"}}})
    {
        SCOPED_TRACE(rlCase.pmName);
        const std::string alByText = Failure(rlCase.amValues, true);
        ASSERT_FALSE(alByText.empty());
        EXPECT_EQ(Failure(rlCase.amValues, false), alByText);
        EXPECT_EQ(Failure(rlCase.amValues, false), alByText) << "refused again the same way";
    }
    EXPECT_EQ(amConnection->RunInsert(alInsert, {21, "after the failures"}), 21);

    // Rows of a rolled-back transaction are gone; the statement serves on.
    amConnection->Begin();
    EXPECT_EQ(amConnection->RunInsert(alInsert, {22, "rolled back"}), 22);
    amConnection->ExecuteScript("ROLLBACK;");
    EXPECT_EQ(amConnection->RunInsert(alInsert, {22, "kept"}), 22);

    // Lent out to an open cursor of the same text: a statement of its own.
    {
        std::unique_ptr<DBCursor> plCursor = amConnection->Cursor(alText, {23, "by the cursor"});
        EXPECT_EQ(amConnection->RunInsert(alInsert, {24, "beside the cursor"}), 24);
        EXPECT_FALSE(plCursor->Next());
    }

    // Our own change of the schema, then another connection's.
    amConnection->Query("ALTER TABLE Item ADD COLUMN Kind TEXT DEFAULT 'plain'");
    EXPECT_EQ(amConnection->RunInsert(alInsert, {25, "after ALTER"}), 25);
    EXPECT_EQ(amConnection->Query("SELECT Kind FROM Item WHERE ID = 25").amRows.at(0).at(0), "plain");
    {
        SQLiteConnection alOther(amFolder.File("kept.db"), 2000);
        alOther.ExecuteScript("DROP TABLE Item; CREATE TABLE Item (ID INTEGER PRIMARY KEY, Label TEXT);");
    }
    const std::string alNoColumn = Failure({26, "x"}, true);
    ASSERT_FALSE(alNoColumn.empty());
    EXPECT_EQ(Failure({26, "x"}, false), alNoColumn);
    amConnection->Query("ALTER TABLE Item ADD COLUMN Name TEXT");
    EXPECT_EQ(amConnection->RunInsert(alInsert, {26, "in the new table"}), 26);
    EXPECT_EQ(Names(), "in the new table");

    // A connection that forgot its statements makes them anew.
    for (std::size_t i = 0; i <= SQLiteStatements::cgMostKept; ++i)
        amConnection->Query("SELECT " + std::to_string(i));
    EXPECT_EQ(amConnection->RunInsert(alInsert, {27, "after many others"}), 27);
    EXPECT_EQ(Names(), "in the new table,after many others");
}
