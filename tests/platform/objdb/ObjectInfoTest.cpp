/*
 * Checks how an object spread over two rows, one in Job and a linked one in ObjectInfo, is stored,
 * loaded, copied and guarded by access groups. The tests build their widgets with NewWidget, send
 * them through Store, Load or Delete, and then read the tables through Committed() instead of
 * relying on what the object says of itself. The column ObjectInfoID in Job ties the two rows
 * together, and the object remembers an id for each. UseAccess replaces the access control in use,
 * so it matters which widgets are stored before it is called.
 */
#include "TestObjects.h"

#include "platform/base/AccessControl.h"
#include "platform/objdb/PtBase.h"

#include <boost/make_shared.hpp>

namespace
{
using ObjectInfoTest = MapperTest;

// Returns a filled widget that is not stored yet. The quotes and apostrophes in its text would
// break a statement that pasted values in without escaping them, and the group "Lab" is what the
// access test builds on.
boost::shared_ptr<Widget> NewWidget(const std::string& rxName, long axAmount)
{
    auto alWidget = boost::make_shared<Widget>();
    alWidget->SetBezeichnung(String(rxName));
    alWidget->SetZusatzInfo(String("Information, with \"quotes\" and 'apostrophes'"));
    alWidget->SetOwner("ann");
    alWidget->SetOwnerGroup("Lab");
    alWidget->SetDate(PtDate(2013, 7, 1));
    alWidget->SetTime(PtTime(8, 5, 9));
    alWidget->amAmount = axAmount;
    alWidget->amNote = "note";
    return alWidget;
}

// Compares the information and the two own columns. Ids and the stored flag are left out, so a
// test that cares about them checks them itself.
void ExpectSameWidget(const Widget& rxActual, const Widget& rxExpected)
{
    EXPECT_EQ(rxActual.GetBezeichnung(), rxExpected.GetBezeichnung());
    EXPECT_EQ(rxActual.GetZusatzInfo(), rxExpected.GetZusatzInfo());
    EXPECT_EQ(rxActual.GetOwner(), rxExpected.GetOwner());
    EXPECT_EQ(rxActual.GetOwnerGroup(), rxExpected.GetOwnerGroup());
    EXPECT_EQ(rxActual.GetDate(), rxExpected.GetDate());
    EXPECT_EQ(rxActual.GetTime(), rxExpected.GetTime());
    EXPECT_EQ(rxActual.amAmount, rxExpected.amAmount);
    EXPECT_EQ(rxActual.amNote, rxExpected.amNote);
}

// Makes "bob" the current user with the given groups. NewWidget sets the owner "ann", so bob is
// not the owner of those widgets and their groups decide.
void UseAccess(const std::vector<std::string>& rxReadable, const std::vector<std::string>& rxWriteable)
{
    AccessControl::Install(boost::make_shared<FixedAccessControl>("bob", rxReadable, rxWriteable,
                                                                  std::set<std::string>()));
}
} // namespace

TEST_F(ObjectInfoTest, StoredObjectReloadsEquallyThroughANewConnection)
{
    auto alWidget = NewWidget("Gr\u00fcn 100%", 42);
    ASSERT_EQ(alWidget->Store(), PT_OK);
    // The ObjectInfo row comes first and is linked from the own row.
    const int alInfoID = alWidget->GetDbId("ObjectInfo");
    ASSERT_NE(alInfoID, 0);
    EXPECT_EQ(Committed().Scalar("SELECT ObjectInfoID FROM Job"), std::to_string(alInfoID));
    EXPECT_EQ(Committed().Scalar("SELECT CreationDateTime FROM ObjectInfo"), "2013-07-01 08:05:09");

    const std::string alURL = alWidget->GetURL();
    // Closing and opening again makes the load work from the file or server, not from anything the
    // old connection held.
    DBServer::Close();
    OpenTestDatabase(DatabasePath());
    auto alReloaded = boost::dynamic_pointer_cast<Widget>(DB::Instance().Load(alURL, Widget::ClassID));
    ASSERT_TRUE(alReloaded);
    ExpectSameWidget(*alReloaded, *alWidget);
    EXPECT_EQ(alReloaded->GetDbId("ObjectInfo"), alInfoID);
    EXPECT_EQ(alReloaded->GetURL(), alURL);
    EXPECT_TRUE(alReloaded->GetIsStored());

    // Storing again updates both rows in place.
    alReloaded->SetBezeichnung(String("renamed"));
    ASSERT_EQ(alReloaded->Store(), PT_OK);
    // One row means the second store updated the ObjectInfo row; an insert would have made it two.
    EXPECT_EQ(Committed().Count("ObjectInfo"), 1);
    EXPECT_EQ(Committed().Scalar("SELECT Name FROM ObjectInfo"), "renamed");
}

TEST_F(ObjectInfoTest, ACopyIsStoredAsNewRows)
{
    auto alOriginal = NewWidget("original", 1);
    ASSERT_EQ(alOriginal->Store(), PT_OK);
    Widget alCopy(*alOriginal);
    EXPECT_EQ(alCopy.GetDbId("Job"), 0);
    EXPECT_EQ(alCopy.GetDbId("ObjectInfo"), 0);
    EXPECT_FALSE(alCopy.GetIsStored());
    EXPECT_EQ(alCopy.GetBezeichnung(), String("original"));

    alCopy.SetBezeichnung(String("copy"));
    alCopy.amAmount = 2;
    ASSERT_EQ(alCopy.Store(), PT_OK);
    EXPECT_NE(alCopy.GetDbId("Job"), alOriginal->GetDbId("Job"));
    EXPECT_NE(alCopy.GetDbId("ObjectInfo"), alOriginal->GetDbId("ObjectInfo"));
    // The inner select puts the rows in order of their ids, so the joined text shows the original
    // first and the copy second.
    EXPECT_EQ(Committed().Scalar("SELECT group_concat(Name) FROM (SELECT Name FROM ObjectInfo ORDER BY ID) AS t"),
              "original,copy");
    EXPECT_EQ(Committed().Scalar("SELECT group_concat(Amount) FROM (SELECT Amount FROM Job ORDER BY ID) AS t"), "1,2");

    // Assignment takes the information but keeps the target's own rows.
    Widget alTarget;
    // The target is stored first so that it has rows of its own, which the assignment must not
    // exchange for those of the original.
    ASSERT_EQ(alTarget.Store(), PT_OK);
    const int alTargetID = alTarget.GetDbId("Job");
    alTarget = *alOriginal;
    EXPECT_EQ(alTarget.GetDbId("Job"), alTargetID);
    EXPECT_TRUE(alTarget.GetIsStored());
    EXPECT_EQ(alTarget.GetBezeichnung(), String("original"));
}

TEST_F(ObjectInfoTest, FailedLoadInsideAStoreCommitsNothingAndTheStoreSaysSo)
{
    auto alBroken = NewWidget("broken", 5);
    ASSERT_EQ(alBroken->Store(), PT_OK);
    // The third column of the Job row cannot be read.
    Committed().Execute("UPDATE Job SET Amount = 'five';");
    const int alInfoRows = Committed().Count("ObjectInfo");

    auto alWidget = NewWidget("depends on broken", 6);
    // The store of alWidget loads this object on its way, and that load fails on the text 'five'
    // in a numeric column.
    alWidget->pmCheckFirst = alBroken.get();
    EXPECT_NE(alWidget->Store(), PT_OK);
    EXPECT_EQ(Committed().Count("ObjectInfo"), alInfoRows);
    EXPECT_EQ(Committed().Count("Job"), 1);
    // The ids have to go back to 0 along with the rows. If they stayed, the next store would take
    // the object for an existing one and look for rows that were never committed.
    EXPECT_EQ(alWidget->GetDbId("Job"), 0);
    EXPECT_EQ(alWidget->GetDbId("ObjectInfo"), 0);
    EXPECT_FALSE(alWidget->GetIsStored());

    // Once the row is readable again the same store goes through.
    Committed().Execute("UPDATE Job SET Amount = '5';");
    EXPECT_EQ(alWidget->Store(), PT_OK);
    EXPECT_EQ(Committed().Count("Job"), 2);
}

TEST_F(ObjectInfoTest, TheStoredLinkWinsOverTheObjectsOwnId)
{
    auto alWidget = NewWidget("linked", 1);
    ASSERT_EQ(alWidget->Store(), PT_OK);
    Committed().Execute("INSERT INTO ObjectInfo (ID, Name) VALUES (12, 'twelve');"
                        "UPDATE Job SET ObjectInfoID = 12;");
    // With its own id gone, the object can learn the 12 only from the link in its Job row.
    alWidget->SetDbId("ObjectInfo", 0);
    ASSERT_EQ(alWidget->Store(), PT_OK);
    EXPECT_EQ(alWidget->GetDbId("ObjectInfo"), 12);
    // The name changed from 'twelve' to 'linked', so the linked row was updated and not replaced
    // by a new one.
    EXPECT_EQ(Committed().Scalar("SELECT Name FROM ObjectInfo WHERE ID = 12"), "linked");

    // A row without a link gets one.
    Committed().Execute("UPDATE Job SET ObjectInfoID = NULL;");
    alWidget->SetDbId("ObjectInfo", 0);
    ASSERT_EQ(alWidget->Store(), PT_OK);
    const int alNewInfo = alWidget->GetDbId("ObjectInfo");
    EXPECT_NE(alNewInfo, 12);
    EXPECT_EQ(Committed().Scalar("SELECT ObjectInfoID FROM Job"), std::to_string(alNewInfo));
}

TEST_F(ObjectInfoTest, JoinedSelectAliasesTheObjectInfoRow)
{
    // The statement depends on the mapper alone, so no object is needed. Each column's alias
    // starts with the alias of its table, which keeps Job.ID and JobObjectInfo.ID apart.
    // JobObjectInfoID appears twice, as link and as joined id, and the join condition makes both
    // equal.
    WidgetSQL alMapper(nullptr);
    EXPECT_EQ(alMapper.GetSelectStatement(),
              "SELECT Job.ID AS JobID, Job.ObjectInfoID AS JobObjectInfoID, Job.Amount AS JobAmount, Job.Note AS"
              " JobNote, JobObjectInfo.ID AS JobObjectInfoID, JobObjectInfo.Name AS JobObjectInfoName,"
              " JobObjectInfo.Description AS JobObjectInfoDescription, JobObjectInfo.CreationDateTime AS"
              " JobObjectInfoCreationDateTime, JobObjectInfo.OwnerGroup AS JobObjectInfoOwnerGroup,"
              " JobObjectInfo.Owner AS JobObjectInfoOwner FROM Job INNER JOIN ObjectInfo JobObjectInfo ON"
              " (Job.ObjectInfoID = JobObjectInfo.ID)");
}

TEST_F(ObjectInfoTest, ATestMapperOnJobRefusesTheAddressOfJobSettings)
{
    auto alWidget = NewWidget("five", 5);
    ASSERT_EQ(alWidget->Store(), PT_OK);
    // The same number is used with both table names, so only the name can cause the refusal. "Job"
    // is also the beginning of "JobSettings", which a comparison of the first letters would
    // accept.
    const std::string alID = std::to_string(alWidget->GetDbId("Job"));
    EXPECT_FALSE(WidgetSQL(nullptr).CreateObject("JobSettings:" + alID));
    EXPECT_TRUE(WidgetSQL(nullptr).CreateObject("Job:" + alID));
}

TEST_F(ObjectInfoTest, DataAccessGroupsDecideWhatIsThereForTheUser)
{
    auto alOpen = NewWidget("open", 1);
    alOpen->SetOwnerGroup("");
    auto alLab = NewWidget("lab", 2);
    auto alOther = NewWidget("other", 3);
    alOther->SetOwnerGroup("Other");
    // All three are stored before UseAccess, since bob may not write to the group "Other".
    for (auto& rlWidget : {alOpen, alLab, alOther})
        ASSERT_EQ(rlWidget->Store(), PT_OK);

    UseAccess({"Lab"}, {"Lab"});
    // A new object gets the user's first writeable group.
    EXPECT_EQ(Widget().GetOwnerGroup(), "Lab");
    EXPECT_EQ(Widget().GetOwner(), "bob");

    EXPECT_TRUE(DB::Instance().Load(alOpen->GetURL(), Widget::ClassID));
    EXPECT_TRUE(DB::Instance().Load(alLab->GetURL(), Widget::ClassID));
    EXPECT_FALSE(DB::Instance().Load(alOther->GetURL(), Widget::ClassID));
    // For reading, a row of a foreign group looks as if it did not exist. Writing to it reports
    // PT_NO_ACCESS instead, as below.
    EXPECT_EQ(alOther->Refresh(), PT_NOT_FOUND);

    std::vector<boost::shared_ptr<objectId>> alAll;
    // The foreign row is left out without an error: the result is 0 and two of the three widgets
    // are returned.
    EXPECT_EQ(DB::Instance().GetAllCurrentObjects(alAll, Widget::ClassID, false), 0);
    EXPECT_EQ(alAll.size(), 2u);

    // Writes: open to all with an empty group, else only the user's groups.
    alOpen->amNote = "changed by bob";
    EXPECT_EQ(alOpen->Store(), PT_OK);
    alOther->amNote = "changed by bob";
    EXPECT_EQ(alOther->Store(), PT_NO_ACCESS);
    EXPECT_EQ(alOther->Delete(), PT_NO_ACCESS);
    // Two widgets carry the new note in memory, but only the one with the empty group reached the
    // table.
    EXPECT_EQ(Committed().Count("Job", "Note = 'changed by bob'"), 1);

    UseAccess({"Other"}, {});
    EXPECT_TRUE(DB::Instance().Load(alOther->GetURL(), Widget::ClassID));
    // "Other" is readable but not writeable for bob, so there is no group to give and the new
    // object's group stays empty.
    EXPECT_EQ(Widget().GetOwnerGroup(), "");
}
