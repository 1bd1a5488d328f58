/*
 * Checks how SQL templates are filled in and how id lists are built and refused. Search text takes
 * the bound way: its placeholder becomes a numbered parameter and the value travels beside the
 * statement, while names and id lists are pasted in as text and so have to pass a check of their
 * form. The fixture tests store rows in a real database and search them back; the plain ones need
 * none.
 */
#include "TempDatabase.h"

#include "platform/objdb/DBServerException.h"
#include "platform/objdb/SQLHelperCommands.h"
#include "platform/objdb/SQLHelperQuery.h"
#include "platform/objdb/UseFacadeOnly.h"

namespace
{
using SQLHelperTest = DatabaseTest;

// The quotes around each placeholder belong to it: binding replaces them too, so 'O-Name-O'
// becomes a bare ?1.
const char* const cgSearch = "SELECT ID FROM Thing WHERE Name LIKE 'O-Name-O' AND Note LIKE 'O-Description-O'"
                             " ORDER BY ID";

int StoreThing(const std::string& rxName, const std::string& rxNote)
{
    RecordSet alRecord = DBServer::CreateEmptyRecordSet("Thing");
    alRecord.AddNew();
    alRecord.SetValue("Name", rxName);
    alRecord.SetValue("Note", rxNote);
    alRecord.Update();
    return alRecord.GetNewID();
}

// The ids that the search template finds, as a comma list.
std::string Search(const std::string& rxName, const std::string& rxNote)
{
    std::string alStatement = cgSearch;
    SQLParameters alParameters;
    SQLHelperQuery::SQLEscapeForLikeAndReplace(alStatement, "O-Name-O", rxName, alParameters);
    SQLHelperQuery::SQLEscapeForLikeAndReplace(alStatement, "O-Description-O", rxNote, alParameters);
    std::string alIDs;
    RecordSet alRecords = DBServer::ExecuteSQL(alStatement, "", alParameters);
    // The record set already stands on its first row, so MoveNext comes after the reading; with no
    // row found the result stays empty.
    for (bool alValid = alRecords.IsRecordValid(); alValid; alValid = alRecords.MoveNext())
        SQLHelperCommands::ConcatIDs(alRecords.Get<int>("ID"), alIDs);
    return alIDs;
}
} // namespace

TEST_F(SQLHelperTest, TextWithQuotesPercentAndPlaceholdersTravelsUnchanged)
{
    const std::string clTricky = "O'Neil's 100% _mix_ \\ R-IDs-R O-Description-O '); DROP TABLE Thing; --";
    int alTricky = StoreThing(clTricky, "plain");
    // A near miss for each wildcard: 1000 would match 100% if % stayed a wildcard, and Xmix_ would
    // match _mix_ if _ did.
    int alOther = StoreThing("O'Neil's 1000 Xmix_", "plain");

    RecordSet alBack = DBServer::ExecuteSQL("SELECT Name FROM Thing WHERE ID = ?", "", {alTricky});
    EXPECT_EQ(alBack.GetValue("Name"), clTricky);

    // The exact text finds only itself; a placeholder word in the first
    // value is not filled by the second replacement.
    EXPECT_EQ(Search(clTricky, "plain"), std::to_string(alTricky));
    EXPECT_EQ(Search("*", "*"), std::to_string(alTricky) + "," + std::to_string(alOther));
    // "%" and "_" match only themselves, "*" anything.
    EXPECT_EQ(Search("*100%*", "*"), std::to_string(alTricky));
    EXPECT_EQ(Search("*_mix_*", "*"), std::to_string(alTricky));
    EXPECT_EQ(Search("O'Neil's 1000*", "*"), std::to_string(alOther));
    // The pattern is a single backslash between two stars; being the escape character, it has to
    // be escaped itself to match.
    EXPECT_EQ(Search("*\\*", "*"), std::to_string(alTricky));
    EXPECT_EQ(Search("o'neil*", "PLAIN"), std::to_string(alTricky) + "," + std::to_string(alOther));
    EXPECT_EQ(Committed().Count("Thing"), 2);
}

TEST(SQLHelperQueryText, ReplaceFillsEveryOccurrenceOnce)
{
    std::string alStatement = "DELETE FROM T-TableName-T WHERE ID IN(R-IDs-R) OR SerieID IN(R-IDs-R)";
    SQLHelperQuery::SQLReplace(alStatement, "T-TableName-T", "Serie");
    SQLHelperQuery::SQLReplace(alStatement, "R-IDs-R", "1,2");
    EXPECT_EQ(alStatement, "DELETE FROM Serie WHERE ID IN(1,2) OR SerieID IN(1,2)");
    // A value holding its own placeholder is not filled again.
    std::string alLoop = "a R-X-R b";
    // The scan has to go on behind the inserted text; starting over would find R-X-R again without
    // end.
    SQLHelperQuery::SQLReplace(alLoop, "R-X-R", "<R-X-R>");
    EXPECT_EQ(alLoop, "a <R-X-R> b");
}

TEST(SQLHelperQueryText, BoundPlaceholdersBecomeNumberedParameters)
{
    std::string alStatement = "WHERE D >= 'O-FromDate-O' AND N LIKE 'O-Name-O' AND D <= 'O-FromDate-O'";
    SQLParameters alParameters;
    SQLHelperQuery::SQLBindAndReplace(alStatement, "O-FromDate-O", "2013-07-01 00:00:00", alParameters);
    SQLHelperQuery::SQLEscapeForLikeAndReplace(alStatement, "O-Name-O", "a*b%", alParameters);
    // O-FromDate-O stands twice but is bound once, so both places share ?1 and the name gets ?2.
    EXPECT_EQ(alStatement, "WHERE D >= ?1 AND N LIKE ?2 ESCAPE '\\' AND D <= ?1");
    ASSERT_EQ(alParameters.size(), 2u);
    // Index 1 holds ?2: the star of a*b% turns into the wildcard %, and the typed % gets a
    // backslash so that it matches only itself.
    EXPECT_EQ(alParameters[1].GetText(), "a%b\\%");
}

TEST(SQLHelperQueryText, IdentifiersAndIdListsAreRecognised)
{
    for (const char* plName : {"Serie", "SampleWithToleranceID", "_x1"})
        EXPECT_TRUE(SQLHelperQuery::IsIdentifier(plName)) << plName;
    for (const char* plName : {"", "1st", "Job;", "Job ID", "a\"b"})
        EXPECT_FALSE(SQLHelperQuery::IsIdentifier(plName)) << plName;
    // A minus may only open a number, so -1,5 passes and 1-2 does not; blanks and empty places
    // between commas are refused too.
    for (const char* plList : {"1", "1,2,3", "-1,5"})
        EXPECT_TRUE(SQLHelperQuery::IsIDList(plList)) << plList;
    for (const char* plList : {"", "1,", ",1", "1,,2", "1 ,2", "1) OR (1=1", "1-2"})
        EXPECT_FALSE(SQLHelperQuery::IsIDList(plList)) << plList;
}

TEST_F(SQLHelperTest, GetIDsGivesTheListOfEachWantedColumn)
{
    Committed().Execute("INSERT INTO Thing (ID, Name, Note) VALUES (1, 'a', '10'), (2, 'b', NULL), (3, 'c', '30');");
    auto alLists = SQLHelperCommands::GetIDs("Thing", "ID", "1,2,9", {"ID", "Note"});
    ASSERT_EQ(alLists.size(), 2u);
    EXPECT_EQ(alLists[0], "1,2");
    // The NULL Note of row 2 is left out, so the lists can differ in length and their places do
    // not pair up by row.
    EXPECT_EQ(alLists[1], "10");
    EXPECT_EQ(SQLHelperCommands::GetIDs("Thing", "ID", "7", {"ID"}).at(0), "");
    EXPECT_THROW(SQLHelperCommands::GetIDs("Thing", "ID", "1) OR (1=1", {"ID"}), DBServerException);
    EXPECT_THROW(SQLHelperCommands::GetIDs("Thing; DROP TABLE Thing", "ID", "1", {"ID"}), DBServerException);
}

TEST(SQLHelperCommandsLists, ListsAndFacadeSwitch)
{
    std::string alList;
    SQLHelperCommands::ConcatIDs(4, alList);
    SQLHelperCommands::ConcatIDs(-1, alList);
    SQLHelperCommands::ConcatStrings("0.5", alList);
    EXPECT_EQ(alList, "4,-1,0.5");
    // An empty id list needs no database at all.
    DBServer::Close();
    EXPECT_EQ(SQLHelperCommands::GetIDs("Thing", "ID", "", {"ID", "Note"}), std::vector<std::string>(2));

    EXPECT_FALSE(SQLHelperCommands::GetUseFacadeOnly());
    {
        // Each guard puts back the value it found, not a fixed one: the inner leaves true behind,
        // the outer false.
        UseFacadeOnly alOuter(true);
        EXPECT_TRUE(SQLHelperCommands::GetUseFacadeOnly());
        {
            UseFacadeOnly alInner(false);
            EXPECT_FALSE(SQLHelperCommands::GetUseFacadeOnly());
        }
        EXPECT_TRUE(SQLHelperCommands::GetUseFacadeOnly());
    }
    EXPECT_FALSE(SQLHelperCommands::GetUseFacadeOnly());
}
