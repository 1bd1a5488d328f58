/*
 * Pins down how record sets write, read and refuse. A new row goes through CreateEmptyRecordSet,
 * AddNew, SetValue and Update, and GetNewID then gives its key; with keys named by AddPrimaryKey,
 * Update rewrites an existing row instead. What was written is mostly checked through Committed(),
 * so a value that stands only in the record set does not pass. The tests of FromText need no
 * database, and one test closes the connection to see the calls refused.
 */
#include "TempDatabase.h"

#include "platform/objdb/DBServerException.h"
#include "platform/objdb/RecordSet.h"

#include <boost/lexical_cast/bad_lexical_cast.hpp>

namespace
{
using RecordSetTest = DatabaseTest;

// Writes a row with nothing but a name, so its other columns hold null or the table's default, and
// returns its key.
int InsertThing(const std::string& rxName)
{
    RecordSet alRecord = DBServer::CreateEmptyRecordSet("Thing");
    alRecord.AddNew();
    alRecord.SetValue("Name", rxName);
    alRecord.Update();
    return alRecord.GetNewID();
}
} // namespace

TEST_F(RecordSetTest, InsertThenUpdateWritesOneRowAndReadsValuesBackAtOnce)
{
    RecordSet alRecord = DBServer::CreateEmptyRecordSet("Thing");
    alRecord.AddNew();
    EXPECT_TRUE(alRecord.IsNULL("Name"));
    EXPECT_TRUE(alRecord.IsNULL("Amount"));
    alRecord.SetValue("Name", "first");
    // Read before Update, so the value comes from the record set and not from the table.
    EXPECT_EQ(alRecord.Get<std::string>("Name"), "first");
    alRecord.Update();
    int alID = alRecord.GetNewID();
    ASSERT_NE(alID, 0);
    // The table's default shows once the row is inserted.
    EXPECT_EQ(alRecord.GetValue("Kind"), "plain");

    // Naming the key turns the next Update into a rewrite of this row. The count of 1 below would
    // be 2 if it inserted again.
    alRecord.AddPrimaryKey("ID", alID);
    alRecord.SetValue<int>("Amount", 42);
    EXPECT_EQ(alRecord.Get<int>("Amount"), 42);
    alRecord.SetValue("Name", "second");
    alRecord.Update();

    EXPECT_EQ(Committed().Count("Thing"), 1);
    EXPECT_EQ(Committed().Scalar("SELECT Name || '/' || Amount FROM Thing WHERE ID = " + std::to_string(alID)),
              "second/42");
}

TEST_F(RecordSetTest, AColumnSetAfterTheInsertKeepsItsValueBesideTheTableDefaults)
{
    RecordSet alRecord = DBServer::CreateEmptyRecordSet("Thing");
    alRecord.AddNew();
    alRecord.SetValue("Name", "first");
    alRecord.Update();
    // Set before anything of the inserted row was read.
    alRecord.SetValue("Name", "renamed");
    // Reading has to combine two sources: the name set after the insert wins over the stored
    // "first", while Kind, which was not set, comes from the inserted row.
    EXPECT_EQ(alRecord.GetValue("Name"), "renamed");
    EXPECT_EQ(alRecord.GetValue("Kind"), "plain");
    alRecord.AddPrimaryKey("ID", alRecord.GetNewID());
    alRecord.Update();
    EXPECT_EQ(Committed().Scalar("SELECT Name || '/' || Kind FROM Thing"), "renamed/plain");
}

TEST_F(RecordSetTest, CompositeKeyUpdateWritesOnlyTheRowOfBothKeys)
{
    // Both rows share JobID 1, so an update that went by the first key alone would change the two
    // together.
    Committed().Execute("INSERT INTO Link VALUES (1, 2, '0'); INSERT INTO Link VALUES (1, 3, '1');");
    {
        // No row has the keys (1, 4): nothing changes and nothing is added.
        RecordSet alRecord = DBServer::CreateEmptyRecordSet("Link");
        alRecord.AddPrimaryKey("JobID", 1);
        alRecord.AddPrimaryKey("SerieID", 4);
        alRecord.SetValue("OrderPosition", "7");
        // Without AddNew this is an update and not an insert, and one that matches no row passes
        // without an exception.
        alRecord.Update();
    }
    EXPECT_EQ(Committed().Count("Link"), 2);
    EXPECT_EQ(Committed().Count("Link", "OrderPosition = '7'"), 0);

    RecordSet alRecord = DBServer::CreateEmptyRecordSet("Link");
    alRecord.AddPrimaryKey("JobID", 1);
    alRecord.AddPrimaryKey("SerieID", 3);
    alRecord.SetValue<int>("OrderPosition", 7);
    alRecord.Update();
    // Only the row (1, 3) has the new position; (1, 2) keeps its "0".
    EXPECT_EQ(Committed().Scalar("SELECT group_concat(SerieID || ':' || OrderPosition) FROM Link"), "2:0,3:7");
}

TEST_F(RecordSetTest, EachAddNewWritesThePendingRowBeforeTheFinalUpdate)
{
    RecordSet alRecord = DBServer::CreateEmptyRecordSet("Link");
    for (int alSerie = 1; alSerie <= 3; ++alSerie)
    {
        // The first call finds nothing pending, the second writes serie 1 and the third serie 2.
        // Serie 3 is still pending when the loop ends, hence the count of 2 before the final
        // Update.
        alRecord.AddNew();
        alRecord.SetValue<int>("JobID", 9);
        alRecord.SetValue<int>("SerieID", alSerie);
    }
    EXPECT_EQ(Committed().Count("Link"), 2);
    alRecord.Update();
    EXPECT_EQ(Committed().Scalar("SELECT group_concat(SerieID) FROM Link WHERE JobID = 9"), "1,2,3");
}

TEST_F(RecordSetTest, SelectedRowIsRewrittenByItsOwnIdOnly)
{
    int alFirst = InsertThing("a");
    int alSecond = InsertThing("b");
    // The table name makes the result writable, and the selected ID tells Update which row to
    // rewrite.
    RecordSet alRecord = DBServer::ExecuteSQL("SELECT ID, Name FROM Thing WHERE ID = ?", "Thing", {alSecond});
    ASSERT_TRUE(alRecord.IsRecordValid());
    alRecord.SetValue("Name", "changed");
    // A column that the statement did not select can still be written.
    alRecord.SetValue("Note", "noted");
    alRecord.Update();
    EXPECT_EQ(Committed().Scalar("SELECT Name FROM Thing WHERE ID = " + std::to_string(alFirst)), "a");
    EXPECT_EQ(Committed().Scalar("SELECT Name || Note FROM Thing WHERE ID = " + std::to_string(alSecond)),
              "changednoted");
}

TEST_F(RecordSetTest, RowsAreWalkedInOrderAndReadByNameOrPosition)
{
    InsertThing("a");
    InsertThing("b");
    RecordSet alRecord = DBServer::ExecuteSQL("SELECT Name AS ThingName, Note FROM Thing ORDER BY ID", "");
    std::string alNames;
    for (bool alValid = alRecord.MoveFirst(); alValid; alValid = alRecord.MoveNext())
    {
        EXPECT_EQ(alRecord.GetValue(0), alRecord.GetValue("thingname"));
        // A null reads as an empty text, so only IsNULL can tell the two apart.
        EXPECT_TRUE(alRecord.IsNULL("Note"));
        EXPECT_EQ(alRecord.GetValue("Note"), "");
        alNames += alRecord.GetValue("ThingName");
    }
    EXPECT_EQ(alNames, "ab");
    // The walk has gone past the last row. Moving on stays harmless, and the columns can still be
    // asked for without a current row.
    EXPECT_FALSE(alRecord.IsRecordValid());
    EXPECT_FALSE(alRecord.MoveNext());
    EXPECT_TRUE(alRecord.IsAvailable("Note"));
    EXPECT_FALSE(alRecord.IsAvailable("Amount"));
}

// Names are found without regard to case; a name that stands twice gives
// its first column, whatever was read before it.
TEST_F(RecordSetTest, ColumnNamesAreCaseBlindAndTheFirstOfTwinsWins)
{
    InsertThing("a");
    // Name and NAME are twins when case is ignored. The column "x@" is there for the folding: in
    // ASCII "@" and "`" differ by the same bit as a capital and its small letter, so folding by
    // that bit alone would take "x`" for "x@".
    RecordSet alRecord =
        DBServer::ExecuteSQL("SELECT ID, Name, Note, 'second' AS NAME, Amount, 'at' AS \"x@\" FROM Thing", "Thing");
    ASSERT_TRUE(alRecord.MoveFirst());
    // The reads change between columns before and after the twin, so a search that went on from
    // the last column read would find 'second' at some point.
    EXPECT_EQ(alRecord.GetValue("NOTE"), "");
    EXPECT_EQ(alRecord.GetValue("name"), "a");
    EXPECT_EQ(alRecord.GetValue("Note"), "");
    EXPECT_EQ(alRecord.GetValue("Name"), "a");
    EXPECT_EQ(alRecord.GetValue("X@"), "at");
    EXPECT_FALSE(alRecord.IsAvailable("x`"));
    // The beginning of a name is not the name.
    EXPECT_FALSE(alRecord.IsAvailable("Nam"));
    // A column that SetValue adds is found as well.
    alRecord.SetValue("Kind", "x");
    EXPECT_EQ(alRecord.GetValue("KIND"), "x");
}

TEST_F(RecordSetTest, MisuseIsRefusedWithDBServerException)
{
    InsertThing("a");
    RecordSet alReadOnly = DBServer::ExecuteSQL("SELECT ID, Name FROM Thing", "");
    // Setting a value is accepted even without a table to write to; the refusal comes with Update.
    alReadOnly.SetValue("Name", "x");
    EXPECT_THROW(alReadOnly.Update(), DBServerException);
    EXPECT_THROW(alReadOnly.GetValue("Missing"), DBServerException);
    // The statement has two columns, so position 5 lies outside.
    EXPECT_THROW(alReadOnly.GetValue(5), DBServerException);

    RecordSet alRecord = DBServer::CreateEmptyRecordSet("Thing");
    // No AddNew has been called, so there is no row to read from.
    EXPECT_THROW(alRecord.GetValue("Name"), DBServerException);
    // The name is refused as soon as it is set, before a statement is built from it.
    EXPECT_THROW(alRecord.SetValue("Name\" = 1; --", "x"), DBServerException);
    EXPECT_THROW(DBServer::CreateEmptyRecordSet("NoSuchTable"), DBServerException);
    // Two statements in one text are refused as a whole: the count of 1 below shows that the
    // DELETE did not run.
    EXPECT_THROW(DBServer::ExecuteSQL("SELECT 1; DELETE FROM Thing", ""), DBServerException);
    EXPECT_EQ(Committed().Count("Thing"), 1);
}

TEST(RecordSetClosed, EveryCallWithoutConnectionThrows)
{
    // This test has no fixture, so it closes whatever connection an earlier test may have left
    // open.
    DBServer::Close();
    EXPECT_THROW(DBServer::ExecuteSQL("SELECT 1", ""), DBServerException);
    EXPECT_THROW(DBServer::CreateEmptyRecordSet("Thing"), DBServerException);
    EXPECT_THROW(DBServer::Lock("Job", {1}), DBServerException);
}

// Typed reads: int and short as atoi, the others strictly.
TEST(RecordSetText, AtoiLikeReadsNeverThrow)
{
    struct Case { const char* pmText; int amInt; short amShort; };
    // Leading blanks are skipped and reading stops at the first character that is no digit: " 7x"
    // gives 7 and "abc" gives 0. Beyond the range the result stays at the limit, so "-99999" is
    // kept as an int but becomes -32768 as a short.
    const Case clCases[] = {
        {"12", 12, 12}, {"-3", -3, -3}, {" 7x", 7, 7}, {"abc", 0, 0}, {"", 0, 0}, {"+5", 5, 5},
        {"99999999999", 2147483647, 32767}, {"-99999", -99999, -32768},
    };
    for (const Case& rlCase : clCases)
    {
        EXPECT_EQ(RecordSet::FromText<int>(rlCase.pmText), rlCase.amInt) << rlCase.pmText;
        EXPECT_EQ(RecordSet::FromText<short>(rlCase.pmText), rlCase.amShort) << rlCase.pmText;
    }
}

TEST(RecordSetText, StrictReadsThrowBadLexicalCast)
{
    EXPECT_EQ(RecordSet::FromText<long>("-12"), -12L);
    EXPECT_EQ(RecordSet::FromText<unsigned short>("65535"), 65535);
    EXPECT_EQ(RecordSet::FromText<unsigned int>("4294967295"), 4294967295u);
    EXPECT_FLOAT_EQ(RecordSet::FromText<float>("0.85"), 0.85f);
    // Unlike the reads above, nothing may be left over: blanks on either side, a fraction and an
    // empty text are each an error.
    for (const char* plText : {"", "12 ", " 12", "1x", "abc", "1.5"})
        EXPECT_THROW(RecordSet::FromText<long>(plText), boost::bad_lexical_cast) << plText;
    // lexical_cast by itself would take "-1" for an unsigned type and wrap it to a large number;
    // here it has to throw, as must 65536, one past the limit.
    for (const char* plText : {"-1", "+1", "65536", "", "1e3"})
        EXPECT_THROW(RecordSet::FromText<unsigned short>(plText), boost::bad_lexical_cast) << plText;
    for (const char* plText : {"-1", "4294967296"})
        EXPECT_THROW(RecordSet::FromText<unsigned int>(plText), boost::bad_lexical_cast) << plText;
    // A decimal comma, "nan" and a number beyond the range of double are refused too.
    for (const char* plText : {"", " 1", "0,5", "nan", "1e999"})
        EXPECT_THROW(RecordSet::FromText<double>(plText), boost::bad_lexical_cast) << plText;
}

TEST_F(RecordSetTest, FloatsAreStoredWithSevenSignificantDigits)
{
    struct Case { float amValue; const char* pmText; };
    // Rounded to seven digits, 1.2345678 becomes 1.234568. The value 1e7 would need eight digits
    // and is written with an exponent, and so is 1e-5.
    const Case clCases[] = {
        {1.0f, "1"}, {0.5f, "0.5"}, {0.85f, "0.85"}, {0.2f, "0.2"}, {1.2345678f, "1.234568"},
        {1e-5f, "1e-05"}, {1e7f, "1e+07"},
    };
    for (const Case& rlCase : clCases)
    {
        RecordSet alRecord = DBServer::CreateEmptyRecordSet("Thing");
        alRecord.AddNew();
        alRecord.SetValue<float>("Amount", rlCase.amValue);
        alRecord.Update();
        RecordSet alBack = DBServer::ExecuteSQL("SELECT Amount FROM Thing WHERE ID = ?", "", {alRecord.GetNewID()});
        EXPECT_EQ(alBack.GetValue("Amount"), rlCase.pmText);
        // The rounded text reads back within the few units in the last place that EXPECT_FLOAT_EQ
        // allows, even for 1.234568.
        EXPECT_FLOAT_EQ(alBack.Get<float>("Amount"), rlCase.amValue) << rlCase.pmText;
    }
}
