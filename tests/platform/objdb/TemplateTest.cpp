/*
 * Checks that a mapper built on SQLTemplate keeps a Gadget and its row in table Tolerance in step
 * through inserts, updates, loads, deletes, locks and rolled-back work. Store, Refresh and Delete
 * on the object answer with a result code, whereas the mapper's own Load and Store throw, so tests
 * call the mapper where they need the exact error. Rows are counted, and changed behind the
 * object's back, through Committed(). The fixture records assertion reports, which HasReport looks
 * up.
 */
#include "TestObjects.h"

#include "platform/objdb/DBServerException.h"
#include "platform/objdb/PtBase.h"
#include "platform/objdb/SQLFactory.h"
#include "platform/objdb/SQLHelperCommands.h"
#include "platform/objdb/SavepointGuardSQL.h"
#include "platform/objdb/TransactionGuardSQL.h"
#include "platform/objdb/UseFacadeOnly.h"

#include <boost/lexical_cast/bad_lexical_cast.hpp>
#include <boost/make_shared.hpp>

#include <unordered_map>

namespace
{
using TemplateTest = MapperTest;

// Stores a new gadget and returns it with its id set; a failed Store is only recorded by EXPECT,
// so the caller still gets the object. The ratio is not zero so that a load without the Ratio
// column can be told from one with it.
boost::shared_ptr<Gadget> StoredGadget(const std::string& rxLabel, long axCount)
{
    auto alGadget = boost::make_shared<Gadget>();
    alGadget->amLabel = rxLabel;
    alGadget->amCount = axCount;
    alGadget->amRatio = 0.85f;
    EXPECT_EQ(alGadget->Store(), PT_OK);
    return alGadget;
}

// List loads, list deletes and address lookups take their objects from the call or make them, so
// they use a mapper without one; Load, Store and ExistsInDB act on the object given here.
GadgetSQL Mapper(objectId* pxObject = nullptr)
{
    return GadgetSQL(pxObject);
}
} // namespace

TEST_F(TemplateTest, StoreInsertsOnceThenUpdatesTheSameRow)
{
    Gadget alGadget;
    alGadget.amLabel = "first";
    ASSERT_EQ(alGadget.Store(), PT_OK);
    const int alID = alGadget.GetDbId("Tolerance");
    EXPECT_NE(alID, 0);
    EXPECT_TRUE(alGadget.GetIsStored());
    EXPECT_EQ(alGadget.GetURL(), "Tolerance:" + std::to_string(alID));

    // The object now has an id and the stored mark, so this Store must update: a second insert
    // would show as another id or a count of 2.
    alGadget.amLabel = "second";
    alGadget.amCount = 7;
    ASSERT_EQ(alGadget.Store(), PT_OK);
    EXPECT_EQ(alGadget.GetDbId("Tolerance"), alID);
    EXPECT_EQ(Committed().Count("Tolerance"), 1);
    EXPECT_EQ(Committed().Scalar("SELECT Label || '/' || Count || '/' || Ratio FROM Tolerance"), "second/7/0");
}

TEST_F(TemplateTest, MissingRowsAreReportedNeverPassedOver)
{
    auto alGadget = StoredGadget("gone", 1);
    // The row goes through another connection, so the object still holds its id and stored mark
    // and its next Store takes the update path. That update must not turn into an insert, hence
    // the count of 0 below.
    Committed().Execute("DELETE FROM Tolerance;");

    alGadget->amLabel = "written?";
    EXPECT_NE(alGadget->Store(), PT_OK);
    EXPECT_EQ(Committed().Count("Tolerance"), 0);
    EXPECT_EQ(alGadget->Refresh(), PT_NOT_FOUND);
    try
    {
        Mapper(alGadget.get()).Load();
        FAIL() << "loaded";
    }
    catch (const DBServerException& rlError)
    {
        EXPECT_STREQ(rlError.what(), "Object not found in DB.");
    }
    try
    {
        Mapper(alGadget.get()).Store();
        FAIL() << "stored";
    }
    catch (const DBServerException& rlError)
    {
        EXPECT_STREQ(rlError.what(), "Object is no longer in DB.");
    }
}

TEST_F(TemplateTest, LoadReadsTheRowByIdAndMarksTheObjectStored)
{
    auto alStored = StoredGadget("kept", 12);
    Gadget alLoaded;
    // The id alone is enough to find the row; the stored mark comes from the load.
    alLoaded.SetDbId("Tolerance", alStored->GetDbId("Tolerance"));
    ASSERT_EQ(alLoaded.Refresh(), PT_OK);
    EXPECT_EQ(alLoaded.amLabel, "kept");
    EXPECT_EQ(alLoaded.amCount, 12);
    EXPECT_FLOAT_EQ(alLoaded.amRatio, 0.85f);
    EXPECT_TRUE(alLoaded.GetIsStored());
}

TEST_F(TemplateTest, AnUnreadableColumnFailsTheLoadAndIsNotSwallowed)
{
    auto alStored = StoredGadget("bad count", 3);
    // Count is a text column, so the database accepts the word and the failure comes only when
    // ReadFields converts it to long.
    Committed().Execute("UPDATE Tolerance SET Count = 'three';");
    Gadget alLoaded;
    alLoaded.SetDbId("Tolerance", alStored->GetDbId("Tolerance"));
    EXPECT_THROW(Mapper(&alLoaded).Load(), boost::bad_lexical_cast);
    EXPECT_TRUE(HasReport("\"Exception\" == 0"));
    // The object's Refresh turns the same exception into PT_ERROR, unlike the PT_NOT_FOUND of a
    // missing row.
    EXPECT_EQ(alLoaded.Refresh(), PT_ERROR);
}

TEST_F(TemplateTest, AssertionInAMapperReportsAndStopsTheWrite)
{
    Gadget alGadget;
    alGadget.amReadOnly = true;
    EXPECT_EQ(alGadget.Store(), PT_ERROR);
    EXPECT_TRUE(HasReport("pmObject->IsReadOnly() == false"));
    EXPECT_EQ(Committed().Count("Tolerance"), 0);

    Gadget alNeverStored;
    // Its id is still 0, so there is no row that Delete could name.
    EXPECT_EQ(alNeverStored.Delete(), PT_ERROR);
    EXPECT_TRUE(HasReport("pmObject->GetDbId(amTableName) != 0"));
}

TEST_F(TemplateTest, RolledBackInsertLeavesTheObjectNew)
{
    Gadget alGadget;
    {
        TransactionGuardSQL alOuter;
        // Joined to the open transaction, which may still commit.
        EXPECT_EQ(alGadget.Store(), PT_OK);
        EXPECT_NE(alGadget.GetDbId("Tolerance"), 0);
        alOuter.Rollback();
    }
    // Had the id outlived the rollback, the Store below would try to update a row that does not
    // exist instead of inserting it.
    EXPECT_EQ(alGadget.GetDbId("Tolerance"), 0);
    EXPECT_FALSE(alGadget.GetIsStored());
    ASSERT_EQ(alGadget.Store(), PT_OK);
    EXPECT_EQ(Committed().Count("Tolerance"), 1);

    // A committed insert keeps its id whatever happens later.
    const int alID = alGadget.GetDbId("Tolerance");
    {
        TransactionGuardSQL alLater;
        alLater.Rollback();
    }
    EXPECT_EQ(alGadget.GetDbId("Tolerance"), alID);
    EXPECT_TRUE(alGadget.GetIsStored());
}

TEST_F(TemplateTest, InsertInARolledBackSavepointLeavesTheObjectNew)
{
    Gadget alUndone;
    Gadget alKept;
    {
        TransactionGuardSQL alOuter;
        {
            SavepointGuardSQL alSavepoint;
            EXPECT_EQ(alUndone.Store(), PT_OK);
            alSavepoint.Rollback();
        }
        // The id is gone as soon as the savepoint is undone, while the outer transaction is still
        // open and goes on to commit.
        EXPECT_EQ(alUndone.GetDbId("Tolerance"), 0);
        EXPECT_FALSE(alUndone.GetIsStored());
        {
            SavepointGuardSQL alSavepoint;
            EXPECT_EQ(alKept.Store(), PT_OK);
        }
        // Still pending: it falls if the transaction around it does.
        EXPECT_NE(alKept.GetDbId("Tolerance"), 0);
        EXPECT_TRUE(alOuter.Commit());
    }
    EXPECT_TRUE(alKept.GetIsStored());
    EXPECT_EQ(Committed().Count("Tolerance"), 1);
}

TEST_F(TemplateTest, AnIdReadWhileItsRowWasPendingFollowsTheLaterEndOfItsSavepointAndTransaction)
{
    // How the savepoint and then the transaction around the insert end, after
    // the id was read while both were open.
    struct Case
    {
        const char* amName;
        bool amReleaseSavepoint;
        bool amCommit;
        bool amKept;
    };
    // The columns are name, savepoint released, transaction committed, insert kept. The insert is
    // kept only when both of the middle two are true.
    const Case clCases[] = {
        {"savepoint rolled back", false, true, false},
        {"released, transaction rolled back", true, false, false},
        {"released, committed", true, true, true},
    };
    for (const Case& rlCase : clCases)
    {
        Gadget alGadget;
        {
            TransactionGuardSQL alOuter;
            {
                SavepointGuardSQL alSavepoint;
                EXPECT_EQ(alGadget.Store(), PT_OK);
                EXPECT_NE(alGadget.GetDbId("Tolerance"), 0) << rlCase.amName;
                if (rlCase.amReleaseSavepoint)
                    EXPECT_TRUE(alSavepoint.Release());
                else
                    alSavepoint.Rollback();
            }
            // After the savepoint only its own end counts: the second case still has an id here
            // and loses it when the transaction rolls back.
            EXPECT_EQ(alGadget.GetDbId("Tolerance") != 0, rlCase.amReleaseSavepoint) << rlCase.amName;
            if (rlCase.amCommit)
                EXPECT_TRUE(alOuter.Commit());
            else
                alOuter.Rollback();
        }
        EXPECT_EQ(alGadget.GetDbId("Tolerance") != 0, rlCase.amKept) << rlCase.amName;
        EXPECT_EQ(alGadget.GetIsStored(), rlCase.amKept) << rlCase.amName;
    }
    EXPECT_EQ(Committed().Count("Tolerance"), 1);
}

TEST_F(TemplateTest, CreateObjectTakesOnlyAddressesOfItsOwnTable)
{
    auto alStored = StoredGadget("addressed", 5);
    const std::string alID = std::to_string(alStored->GetDbId("Tolerance"));
    struct Case { std::string amURL; bool amFound; };
    // With id 1 the refused addresses are the empty text, ToleranceSet:1 (the table name is only a
    // prefix), Tolerance1 (no colon), Job:1 (another table) and Tolerance:999 (well formed, but
    // without a row).
    const Case clCases[] = {
        {"Tolerance:" + alID, true}, {"", false}, {"ToleranceSet:" + alID, false}, {"Tolerance" + alID, false},
        {"Job:" + alID, false}, {"Tolerance:999", false},
    };
    for (const Case& rlCase : clCases)
    {
        auto alObject = Mapper().CreateObject(rlCase.amURL);
        EXPECT_EQ(bool(alObject), rlCase.amFound) << rlCase.amURL;
        if (alObject)
        {
            EXPECT_EQ(boost::dynamic_pointer_cast<Gadget>(alObject)->amLabel, "addressed");
            EXPECT_TRUE(alObject->GetIsStored());
        }
    }
    // A number that cannot be read is an error, not an absent object, so the mapper throws;
    // DB::Load below gives an empty pointer for the same address.
    EXPECT_THROW(Mapper().CreateObject("Tolerance:five"), boost::bad_lexical_cast);
    EXPECT_EQ(DB::Instance().Load("Tolerance:" + alID, Gadget::ClassID)->GetBezeichnung(), String("addressed"));
    EXPECT_FALSE(DB::Instance().Load("Tolerance:five", Gadget::ClassID));
}

TEST_F(TemplateTest, LoadAllAppendsEveryRowAndNamesTheRowThatFails)
{
    std::vector<boost::shared_ptr<objectId>> alObjects;
    EXPECT_EQ(Mapper().LoadAll(alObjects, false), 0);
    EXPECT_TRUE(alObjects.empty());

    StoredGadget("a", 1);
    StoredGadget("b", 2);
    EXPECT_EQ(DB::Instance().GetAllCurrentObjects(alObjects, Gadget::ClassID, false), 0);
    ASSERT_EQ(alObjects.size(), 2u);
    EXPECT_TRUE(alObjects[1]->GetIsStored());
    EXPECT_EQ(boost::dynamic_pointer_cast<Gadget>(alObjects[1])->amCount, 2);

    auto alBad = StoredGadget("!", 3);
    // LoadAll appends, so the two objects from before must go or the size check below would count
    // them too.
    alObjects.clear();
    try
    {
        Mapper().LoadAll(alObjects, false);
        FAIL() << "loaded";
    }
    catch (const DBServerException& rlError)
    {
        // The text is put together from the label, the reason thrown by ReadFields and the table
        // with the row's id, as in "!" - Bad label (Tolerance 3).
        EXPECT_EQ(std::string(rlError.what()),
                  "\"!\" - Bad label (Tolerance " + std::to_string(alBad->GetDbId("Tolerance")) + ")");
    }
    EXPECT_EQ(alObjects.size(), 2u);
}

TEST_F(TemplateTest, FacadeOnlyLoadsSelectOnlyTheFacadeColumns)
{
    StoredGadget("facade", 4);
    std::vector<boost::shared_ptr<objectId>> alObjects;
    Mapper().LoadAll(alObjects, true);
    ASSERT_EQ(alObjects.size(), 1u);
    // Stored as 0.85, but the facade load does not select Ratio, so ReadFields leaves the member
    // at its initial 0.
    EXPECT_EQ(boost::dynamic_pointer_cast<Gadget>(alObjects[0])->amRatio, 0.0f);
    EXPECT_FALSE(SQLHelperCommands::GetUseFacadeOnly());

    GadgetSQL alMapper = Mapper();
    EXPECT_EQ(alMapper.GetFieldList(true), "Tolerance.ID AS ToleranceID, Tolerance.Label AS ToleranceLabel, "
                                           "Tolerance.Count AS ToleranceCount, Tolerance.Ratio AS ToleranceRatio");
    alMapper.SetFieldNameExtension("");
    UseFacadeOnly alFacade(true);
    EXPECT_EQ(alMapper.GetFieldList(true), "ID, Label, Count");
    EXPECT_EQ(alMapper.GetSelectStatement(), "SELECT ID, Label, Count FROM Tolerance");
}

TEST_F(TemplateTest, ListLoadsAndDeletesWorkOnTheWholeList)
{
    auto alFirst = StoredGadget("one", 1);
    auto alSecond = StoredGadget("two", 2);
    auto alThird = StoredGadget("three", 3);

    Gadget alA, alB;
    alA.SetDbId("Tolerance", alFirst->GetDbId("Tolerance"));
    alB.SetDbId("Tolerance", alThird->GetDbId("Tolerance"));
    Mapper().LoadObjects(std::vector<objectId*>{&alA, &alB});
    EXPECT_EQ(alA.amLabel + alB.amLabel, "onethree");

    // An object of another class in the list is reported and throws.
    objectId alPlain;
    EXPECT_THROW(Mapper().LoadObjects(std::vector<objectId*>{&alA, &alPlain}), AssertionException);

    // An empty list must delete nothing rather than run without a condition on the whole table.
    GadgetSQL(nullptr).DeleteList({});
    EXPECT_EQ(Committed().Count("Tolerance"), 3);
    Mapper().DeleteList({alFirst, alThird});
    EXPECT_EQ(Committed().Count("Tolerance"), 1);

    EXPECT_TRUE(Mapper(alSecond.get()).ExistsInDB());
    ASSERT_EQ(alSecond->Delete(), PT_OK);
    // ExistsInDB asks the database and not the stored mark, which stays true after the delete.
    EXPECT_FALSE(Mapper(alSecond.get()).ExistsInDB());
    // The deleted object keeps its id and its stored mark.
    EXPECT_NE(alSecond->GetDbId("Tolerance"), 0);
    EXPECT_TRUE(alSecond->GetIsStored());
}

TEST_F(TemplateTest, LocksGoThroughTheServerByTheObjectsIds)
{
    auto alFirst = StoredGadget("one", 1);
    auto alSecond = StoredGadget("two", 2);
    // RowLock holds one row for each locked object, kept in a database of its own beside the
    // tested one.
    CommittedView alLocks(DatabasePath() + ".locks");
    EXPECT_TRUE(Mapper().Lock(std::vector<boost::shared_ptr<Gadget>>{}));
    EXPECT_TRUE(Mapper().Lock({alFirst, alSecond}));
    EXPECT_EQ(alLocks.Count("RowLock", "TableName = 'Tolerance'"), 2);
    EXPECT_TRUE(Mapper(alFirst.get()).UnLock());
    EXPECT_EQ(alLocks.Count("RowLock"), 1);
    // The same object twice gives the same id twice, which the assertion on the id map refuses.
    EXPECT_THROW(Mapper().Lock({alSecond, alSecond}), AssertionException);
    EXPECT_TRUE(HasReport("rxIDs.find(alID) == rxIDs.end()"));
}

TEST(TemplateHelpers, AddObjectToIDMapSkipsNewObjectsAndRefusesTwins)
{
    Gadget alFirst, alNew, alSecond, alTwin;
    alFirst.SetDbId("Tolerance", 3);
    alSecond.SetDbId("Tolerance", 8);
    alTwin.SetDbId("Tolerance", 3);
    std::string alIDs;
    std::unordered_map<int, Gadget*> alMap;
    // Traced: id 3 gives "3", the new gadget with id 0 adds nothing, id 8 gives "3,8".
    for (Gadget* plGadget : {&alFirst, &alNew, &alSecond})
        AddObjectToIDMap(plGadget, alIDs, alMap);
    EXPECT_EQ(alIDs, "3,8");
    EXPECT_EQ(alMap.at(8), &alSecond);
    EXPECT_THROW(AddObjectToIDMap(&alTwin, alIDs, alMap), AssertionException);
    EXPECT_EQ(alIDs, "3,8");
}
