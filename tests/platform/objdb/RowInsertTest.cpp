/*
 * Measures RowInsert against the record set: the same values sent both ways have to give equal
 * rows, successive keys and the same error messages. InsertByRecordSet writes the row to compare
 * with, Bound turns the same texts into parameters, and Failure reduces a refused call to its
 * message. Further tests take one RowInsert through transactions, savepoints, another database and
 * changed tables, since what it keeps between calls must not go stale. The last ones send many
 * rows at once, where the keys, the order and a refused row have to come out as with single
 * inserts.
 */
#include "TempDatabase.h"

#include "platform/objdb/DBServerException.h"
#include "platform/objdb/RecordSet.h"
#include "platform/objdb/RowInsert.h"
#include "platform/objdb/SavepointGuardSQL.h"
#include "platform/objdb/TransactionGuardSQL.h"

#include <optional>
#include <string>
#include <vector>

namespace
{
using RowInsertTest = DatabaseTest;

using Texts = std::vector<std::optional<std::string>>;
// The values of each insert made with this list follow its order. Kind is left out on purpose, so
// that the table's default can be checked.
const std::vector<std::string> cgColumns = {"Name", "Note", "Amount"};

// The same row written by a record set, as the mappers write it; its ID.
int InsertByRecordSet(const std::string& rxTable, const std::vector<std::string>& rxColumns, const Texts& rxValues)
{
    RecordSet alRecord = DBServer::CreateEmptyRecordSet(rxTable);
    alRecord.AddNew();
    // A null is not set at all, whereas an empty text is set as such; the two must stay different
    // in the table.
    for (std::size_t i = 0; i < rxColumns.size(); ++i)
        if (rxValues[i])
            alRecord.SetValue(rxColumns[i], *rxValues[i]);
    alRecord.Update();
    return alRecord.GetNewID();
}

// A null becomes an empty SQLValue instead of being left out, because the number of values has to
// match the number of columns.
SQLParameters Bound(const Texts& rxValues)
{
    SQLParameters alValues;
    for (const auto& rlValue : rxValues)
        alValues.push_back(rlValue ? SQLValue(*rlValue) : SQLValue());
    return alValues;
}

// The message of what a call throws, "" when it throws nothing.
template <typename F> std::string Failure(F axCall)
{
    // Only DBServerException is turned into a message. Any other exception goes through and fails
    // the test.
    try
    {
        axCall();
    }
    catch (const DBServerException& rlError)
    {
        return rlError.what();
    }
    return "";
}
} // namespace

TEST_F(RowInsertTest, RowsAndKeysAreThoseOfARecordSetWritingTheSameColumns)
{
    // The cases keep empty texts apart from nulls and put quotes, a semicolon and question marks
    // into values, where they must stay plain text. Others have characters beyond ASCII, a text of
    // 5000 characters and a row of nothing but nulls.
    const std::vector<Texts> alCases = {
        {"plain", "a note", "42"},
        {"", "", ""},
        {std::nullopt, "only a note", std::nullopt},
        {"it's \"quoted\"; DROP TABLE Thing;--", "?, ?2", "-0.000125"},
        {"Grün ∆E 表", std::string(5000, 'x'), "1e300"},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    RowInsert alInsert("Thing", cgColumns);
    for (const Texts& rlCase : alCases)
    {
        // The record set writes first and the insert follows at once, so the two rows of a case
        // are neighbours and their keys differ by one.
        const int alByRecordSet = InsertByRecordSet("Thing", cgColumns, rlCase);
        const std::optional<long long> alKey = alInsert.Insert(Bound(rlCase));
        ASSERT_TRUE(alKey);
        EXPECT_EQ(*alKey, alByRecordSet + 1) << "the key of the row just written";
    }
    const SQLResult alRows = Committed().Rows("SELECT ID, Name, Note, Amount, Kind FROM Thing ORDER BY ID");
    // Two rows for each of the six cases make twelve.
    ASSERT_EQ(alRows.amRows.size(), 2 * alCases.size());
    for (std::size_t i = 0; i < alRows.amRows.size(); i += 2)
    {
        const SQLRow& rlOld = alRows.amRows[i];
        const SQLRow& rlNew = alRows.amRows[i + 1];
        // Starts at 1, because column 0 is the ID and differs between the two rows.
        for (std::size_t c = 1; c < rlOld.size(); ++c)
            EXPECT_EQ(rlNew[c], rlOld[c]) << "case " << i / 2 << ", column " << c;
        EXPECT_EQ(rlNew[4].value_or(""), "plain") << "the table's default";
    }
}

TEST_F(RowInsertTest, ATableWithoutIdGivesTheKeyARecordSetGives)
{
    const std::vector<std::string> alColumns = {"JobID", "SerieID", "OrderPosition"};
    const int alByRecordSet = InsertByRecordSet("Link", alColumns, {"1", "2", "first"});
    RowInsert alInsert("Link", alColumns);
    const std::optional<long long> alKey = alInsert.Insert({1, 3, "second"});
    // SQLite gives a row of such a table a number of its own, which serves as the key. PostgreSQL
    // has nothing like it, so the insert gives no key there.
    if (TestServer().empty())
        EXPECT_EQ(alKey, alByRecordSet + 1) << "the file's own row number";
    else
        EXPECT_FALSE(alKey) << "the server has no row number";
    EXPECT_EQ(Committed().Scalar("SELECT OrderPosition FROM Link WHERE JobID = 1 AND SerieID = 3"), "second");
}

TEST_F(RowInsertTest, ErrorsAreThoseOfTheRecordSet)
{
    InsertByRecordSet("Unique1", {"Code"}, {"taken"});
    struct Case
    {
        const char* pmName;
        std::string amTable;
        std::vector<std::string> amColumns;
        Texts amValues;
    };
    const std::vector<Case> alCases = {
        {"no such table", "NoSuchTable", {"Name"}, {"x"}},
        {"no such column", "Thing", {"Name", "Colour"}, {"x", "red"}},
        {"a value the table refuses", "Unique1", {"Code"}, {"taken"}},
    };
    for (const Case& rlCase : alCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        const std::string alOld = Failure([&] { InsertByRecordSet(rlCase.amTable, rlCase.amColumns, rlCase.amValues); });
        // Without this check two calls that both succeed would give "" twice and pass as equal.
        ASSERT_FALSE(alOld.empty());
        // Made outside Failure, so a wrong table or column must not throw here; the error belongs
        // to the insert.
        RowInsert alInsert(rlCase.amTable, rlCase.amColumns);
        EXPECT_EQ(Failure([&] { alInsert.Insert(Bound(rlCase.amValues)); }), alOld);
        // Refused once, refused again: nothing kept from the failed step.
        EXPECT_EQ(Failure([&] { alInsert.Insert(Bound(rlCase.amValues)); }), alOld);
    }
    // Only the row written at the start is left, and none of the refused inserts has added one.
    EXPECT_EQ(Committed().Count("Unique1"), 1);
    EXPECT_EQ(Committed().Count("Thing"), 0);
    RowInsert alInsert("Thing", cgColumns);
    // One value for three columns is refused instead of being filled up with nulls.
    EXPECT_NE(Failure([&] { alInsert.Insert({"too few"}); }), "");
    EXPECT_EQ(Committed().Count("Thing"), 0);
}

TEST_F(RowInsertTest, RowsJoinTheOpenTransactionAndSavepoint)
{
    // Made before a transaction is open, and used inside and outside of several: each row belongs
    // to whatever is open at the time of the insert.
    RowInsert alInsert("Thing", cgColumns);
    {
        TransactionGuardSQL alAll;
        alInsert.Insert({"kept", "", ""});
        {
            SavepointGuardSQL alPart;
            alInsert.Insert({"undone", "", ""});
            // Undoes the one row written since the savepoint; "kept" was written before it and
            // stays.
            alPart.Rollback();
        }
        {
            SavepointGuardSQL alPart;
            alInsert.Insert({"released", "", ""});
            EXPECT_TRUE(alPart.Release());
        }
        EXPECT_EQ(Committed().Count("Thing"), 0) << "nothing seen before the commit";
        EXPECT_TRUE(alAll.Commit());
    }
    // "kept" and "released" have arrived; "undone" went with its savepoint.
    EXPECT_EQ(Committed().Count("Thing"), 2);
    EXPECT_EQ(Committed().Count("Thing", "Name = 'undone'"), 0);
    {
        TransactionGuardSQL alAll;
        alInsert.Insert({"rolled back", "", ""});
        alAll.Rollback();
    }
    EXPECT_EQ(Committed().Count("Thing"), 2);
}

TEST_F(RowInsertTest, EachConnectionGetsAStatementMadeForItsOwnTable)
{
    RowInsert alInsert("Thing", cgColumns);
    alInsert.Insert({"first file", "", ""});
    // The second database has a table of the same name, but with its columns in another order and
    // without Note. A statement carried over from the first one would not fit it.
    const std::string alOther = amFolder.File("other.db");
    OpenTestDatabase(alOther);
    DBServer::ExecuteSQLNoResult("CREATE TABLE Thing (Amount TEXT, ID INTEGER PRIMARY KEY, Name TEXT)", false);
    EXPECT_EQ(Failure([&] { alInsert.Insert({"second file", "", "7"}); }), "Table \"Thing\" has no column \"Note\"");
    // The column is added after the failed attempt, so the insert has to look at the table again
    // and not hold on to its earlier finding.
    DBServer::ExecuteSQLNoResult("ALTER TABLE Thing ADD COLUMN Note TEXT", false);
    // The key is 1 because this is the first row of the other database. Back in the first one the
    // next key is 2, after "first file".
    EXPECT_EQ(alInsert.Insert({"second file", "n", "7"}), 1);
    EXPECT_EQ(CommittedView(alOther).Scalar("SELECT Name || '/' || Note || '/' || Amount FROM Thing"), "second file/n/7");
    OpenTestDatabase(DatabasePath());
    EXPECT_EQ(alInsert.Insert({"first file again", "", ""}), 2);
    EXPECT_EQ(Committed().Count("Thing"), 2);
}

TEST_F(RowInsertTest, OneInsertServesOnAcrossRollbacksAndSchemaChanges)
{
    RowInsert alInsert("Thing", cgColumns);
    {
        // The very first use is rolled back. What the insert prepared or remembered in that
        // transaction must still serve the one that follows.
        TransactionGuardSQL alAll;
        alInsert.Insert({"rolled back", "", ""});
        alAll.Rollback();
    }
    const std::optional<long long> alFirst = alInsert.Insert({"first", "", "1"});
    ASSERT_TRUE(alFirst);
    // A refused row in between, on the same statement.
    InsertByRecordSet("Unique1", {"Code"}, {"taken"});
    RowInsert alUnique("Unique1", {"Code"});
    EXPECT_NE(Failure([&] { alUnique.Insert({"taken"}); }), "");
    // The same object whose last row was refused takes a good one straight away.
    EXPECT_TRUE(alUnique.Insert({"free"}));
    // Changes the table between two uses of alInsert. The column is not among those it writes, so
    // the next row goes in as before, with the next key.
    DBServer::ExecuteSQLNoResult("ALTER TABLE Thing ADD COLUMN Extra TEXT", false);
    const std::optional<long long> alSecond = alInsert.Insert({"after the change", "n", "2"});
    ASSERT_TRUE(alSecond);
    EXPECT_EQ(*alSecond, *alFirst + 1);
    EXPECT_EQ(Committed().Count("Thing"), 2);
    EXPECT_EQ(Committed().Scalar("SELECT Name || '/' || Amount FROM Thing WHERE ID = " + std::to_string(*alSecond)),
              "after the change/2");
    EXPECT_EQ(Committed().Count("Unique1"), 2);
}

// Rows written many at once, in blocks of several rows and one by one
// after them: each counts as an insert of its own.
TEST_F(RowInsertTest, RowsInsertedTogetherAreThoseOfOneInsertEach)
{
    RowInsert alInsert("Thing", cgColumns);
    ASSERT_TRUE(alInsert.Insert({"before", "", ""}));
    // A gap: new rows go on after the largest key.
    DBServer::ExecuteSQLNoResult("INSERT INTO Thing (ID, Name) VALUES (100, 'far')", false);
    // The row with ID 100 is now the largest, so the first of the rows below has to get 101.
    long long alLargest = 100;
    // The sizes lie around the block size: far below it, one less, exactly one block, and two
    // blocks with seven rows over.
    for (const std::size_t alCount : {std::size_t(1), std::size_t(2), RowInsert::cgRowsAtOnce - 1,
                                      RowInsert::cgRowsAtOnce, 2 * RowInsert::cgRowsAtOnce + 7})
    {
        SCOPED_TRACE(alCount);
        SQLParameters alValues;
        // The values of the rows follow one another in one flat list, three for each row. The name
        // holds the size and the index, such as "2/1", so a row in the wrong place shows; the note
        // is null in rows 0, 3, 6 and so on.
        for (std::size_t i = 0; i < alCount; ++i)
            for (const SQLValue& rlValue : Bound({std::to_string(alCount) + "/" + std::to_string(i),
                                                  i % 3 == 0 ? std::optional<std::string>() : "note", "7"}))
                alValues.push_back(rlValue);
        const std::vector<long long> alKeys = alInsert.InsertRows(alValues);
        ASSERT_EQ(alKeys.size(), alCount);
        const SQLResult alRows =
            Committed().Rows("SELECT ID, Name, Note, Kind FROM Thing WHERE ID > " + std::to_string(alLargest) +
                             " ORDER BY ID");
        ASSERT_EQ(alRows.amRows.size(), alCount);
        for (std::size_t i = 0; i < alCount; ++i)
        {
            // The keys go on without a gap and in the order of the rows: the single row gets 101,
            // the next two get 102 and 103.
            EXPECT_EQ(alKeys[i], alLargest + 1 + static_cast<long long>(i)) << "row " << i;
            EXPECT_EQ(alRows.amRows[i][0].value_or(""), std::to_string(alKeys[i])) << "row " << i;
            EXPECT_EQ(alRows.amRows[i][1].value_or(""), std::to_string(alCount) + "/" + std::to_string(i));
            EXPECT_EQ(alRows.amRows[i][2], i % 3 == 0 ? std::optional<std::string>() : "note") << "row " << i;
            EXPECT_EQ(alRows.amRows[i][3].value_or(""), "plain");
        }
        // The next size continues from here, and its query leaves out the rows already checked.
        alLargest = alKeys.back();
    }
    // No values means no rows, no keys and no error.
    EXPECT_TRUE(alInsert.InsertRows({}).empty());
    // Four values do not make whole rows of three columns, so the call is refused.
    EXPECT_NE(Failure([&] { alInsert.InsertRows({"one", "row", "and", "a half"}); }), "");

    // Keys the rows give themselves are theirs, in any order.
    RowInsert alKeyed("Thing", {"ID", "Name"});
    SQLParameters alKeyedValues;
    for (int i = 0; i < int(RowInsert::cgRowsAtOnce) + 3; ++i)
    {
        // The IDs fall by seven, 5000, 4993, 4986 and so on, over one block and three more rows.
        // Keys that were counted up from the first or last of a block would come out wrong.
        alKeyedValues.push_back(SQLValue(5000 - 7 * i));
        alKeyedValues.push_back(SQLValue("keyed"));
    }
    const std::vector<long long> alGiven = alKeyed.InsertRows(alKeyedValues);
    ASSERT_EQ(alGiven.size(), RowInsert::cgRowsAtOnce + 3);
    // The keys come back in the order in which the rows were given, not sorted.
    for (std::size_t i = 0; i < alGiven.size(); ++i)
        EXPECT_EQ(alGiven[i], 5000 - 7 * static_cast<long long>(i));
    EXPECT_EQ(Committed().Count("Thing", "Name = 'keyed'"), int(alGiven.size()));
}

TEST_F(RowInsertTest, ARowRefusedAmongManyLeavesNoneAfterItAndTheTransactionUndoesAll)
{
    InsertByRecordSet("Unique1", {"Code"}, {"taken"});
    // The message of a single refused insert is the measure for the one that comes out of a block.
    const std::string alRefused = Failure([] { RowInsert("Unique1", {"Code"}).Insert({"taken"}); });
    ASSERT_FALSE(alRefused.empty());
    RowInsert alInsert("Unique1", {"Code"});
    // The refused value has index 2 within the second block, so one full block comes before it and
    // more rows come after it.
    const std::size_t alCount = 2 * RowInsert::cgRowsAtOnce + 3, alAt = RowInsert::cgRowsAtOnce + 2;
    SQLParameters alValues;
    for (std::size_t i = 0; i < alCount; ++i)
        alValues.push_back(SQLValue(i == alAt ? std::string("taken") : "code " + std::to_string(i)));
    {
        TransactionGuardSQL alAll;
        EXPECT_EQ(Failure([&] { alInsert.InsertRows(alValues); }), alRefused);
        // The rows of the inserts before the refused row's stay until the
        // transaction ends. (A server's transaction reads nothing after a
        // failure.)
        if (TestServer().empty())
        {
            RecordSet alRows("SELECT Code FROM Unique1 WHERE Code <> 'taken' ORDER BY ID", "");
            std::vector<std::string> alCodes;
            for (bool alValid = alRows.MoveFirst(); alValid; alValid = alRows.MoveNext())
                alCodes.push_back(alRows.Get<std::string>("Code"));
            // The first block is complete, so its rows must be there. How many of the second
            // block's rows before the refused one also remain is left open; a row after it would
            // break the upper bound.
            ASSERT_GE(alCodes.size(), RowInsert::cgRowsAtOnce);
            ASSERT_LE(alCodes.size(), alAt);
            // The rows that stay are the first ones without a gap, so the order of the list was
            // kept up to the failure.
            for (std::size_t i = 0; i < alCodes.size(); ++i)
                EXPECT_EQ(alCodes[i], "code " + std::to_string(i));
        }
        alAll.Rollback();
    }
    // Only the row written at the start is left; the rollback has taken the first block as well.
    EXPECT_EQ(Committed().Count("Unique1"), 1);
    // The statements serve on.
    alValues[alAt] = SQLValue(std::string("free"));
    // The same object and the same list, with only the refused value replaced, now write all their
    // rows, which makes one more together with "taken".
    EXPECT_EQ(alInsert.InsertRows(alValues).size(), alCount);
    EXPECT_EQ(Committed().Count("Unique1"), int(alCount) + 1);
}
