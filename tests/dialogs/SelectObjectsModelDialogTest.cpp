// The card index over a model: its buttons from the model's functions and
// mode, its filter list, and what goes back to the model.

#include "DialogFixture.h"
#include "tests/platform/objui/ClickCardButton.h"

#include "dialogs/JobDBModel.h"
#include "dialogs/SelectObjectsModelDialog.h"
#include "domain/AuftragId.h"
#include "domain/Auftrag.h"
#include "domain/Kunde.h"
#include "platform/base/AccessControl.h"
#include "platform/objui/ObjectFilter.h"
#include "platform/users/AccessRights.h"
#include "tests/platform/util/ui/UiTest.h"

#include <boost/make_shared.hpp>

namespace
{
// A model over fixed objects with the functions and mode given.
class ListModel : public SelectObjectsModel
{
public:
    // Each call raises the count, so a test can tell a real refresh from a list merely left as it
    // was. The search filter is asked again for every object, so a pattern changed between two
    // calls takes effect on the next query, and the matches keep the order of amObjects.
    Objects QueryObjects() override
    {
        ++amQueries;
        Objects alShown;
        for (const auto& rlObject : amObjects)
            if (GetSearchFilter()->DoesFilterMatch(*rlObject))
                alShown.push_back(rlObject);
        return alShown;
    }
    bool HasFunction(int axId) override { return amFunctions.count(axId) != 0; }
    int GetSelectionMode() override { return amMode; }
    ClassIDTYPE GetClassID() override { return ClassIDs::AuftragId; }

    // The ids HasFunction answers with true; left empty, the model offers no function at all.
    std::set<int> amFunctions;
    int amMode = 0;
    Objects amObjects;
    int amQueries = 0;
};

// Keeps the order of the objects, so a comparison with a list of names checks the order too.
std::vector<std::string> Names(const SelectObjectsModel::Objects& rxObjects)
{
    std::vector<std::string> alNames;
    for (const auto& rlObject : rxObjects)
        alNames.push_back(rlObject->GetBezeichnung().ToStdString());
    return alNames;
}

// The jobs card index, managing, with its Delete button, and its list.
struct DeletingJobModel : JobDBModel
{
    // Mode and function are set in the constructor because DeletingJobIndex builds its dialog from
    // this model straight afterwards.
    DeletingJobModel()
    {
        SetSelectionMode(0);
        EnableFunction(SELECT_DELETE);
    }
};
struct DeletingJobIndex
{
    // The members below are initialised before this body runs, so Refresh meets a complete dialog.
    // Jobs have to be stored before the index is made if they are to be in its list.
    DeletingJobIndex() { amDialog.Refresh(false); }
    // The order of these three members matters: the dialog is built on the model, and rmList
    // refers into the dialog. Destruction runs the other way, so the dialog goes before its model.
    DeletingJobModel amModel;
    SelectObjectsModelDialog amDialog{amModel};
    ListBox& rmList = amDialog.GetObjectListBox();
};

using CardIndexTest = DialogTest;
} // namespace

TEST(SelectObjectsModelDialogFlags, FollowFunctionsAndMode)
{
    struct Case
    {
        const char* pmName;
        std::set<int> amFunctions;
        int amMode;
        long amFlags;
    };
    // One bit for each of the function ids 0 to 8. The smaller cases tie some ids to their bits:
    // id 0 alone adds 256, and ids 5 and 6 add 1024 and 128.
    const long clAllFunctions = 256 | 512 | 64 | 8 | 16 | 1024 | 128 | 32 | 0x1000000;
    const Case clCases[] = {
        {"none, managing", {}, 0, 1},
        {"all nine, choosing", {0, 1, 2, 3, 4, 5, 6, 7, 8}, 1, clAllFunctions | 2 | 4},
        {"choosing in mode 2", {0}, 2, 256 | 2 | 4},
        {"an unknown mode", {5, 6, 0}, 5, 1024 | 128 | 256},
        {"an id beyond the table", {9}, 0, 1},
    };
    // The mode adds its own bits to those of the functions: mode 0 gives 1, modes 1 and 2 give 2
    // and 4, and mode 5 gives none. So id 0 in mode 2 makes 256 + 2 + 4 = 262, while id 9 in mode
    // 0 leaves just the 1.
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        ListModel alModel;
        alModel.amFunctions = rlCase.amFunctions;
        alModel.amMode = rlCase.amMode;
        EXPECT_EQ(SelectObjectsModelDialog::GetButtonFlags(alModel), rlCase.amFlags);
    }
}

TEST_F(CardIndexTest, FilterListShownOnlyForAModelWithFilters)
{
    ListModel alPlain;
    SelectObjectsModelDialog alPlainDialog(alPlain);
    EXPECT_FALSE(alPlainDialog.GetFilterListBox().IsVisible());
    EXPECT_FALSE(alPlainDialog.GetFilterLabel().IsVisible());
    EXPECT_EQ(alPlain.GetSearchFilter(), alPlainDialog.GetSearchFilter()) << "one shared filter";

    // Stored with beta first, yet Alpha is expected ahead of it, so the entries do not simply
    // follow the order of storing.
    StoreCustomer("beta");
    StoreCustomer("Alpha");
    JobDBModel alJobs;
    alJobs.SetSelectionMode(1);
    SelectObjectsModelDialog alDialog(alJobs);
    ListBox& rlFilters = alDialog.GetFilterListBox();
    // The entry for all customers and the two stored ones. A wrong count ends the test here,
    // before entries are read by position.
    ASSERT_EQ(rlFilters.GetEntryCount(), 3);
    EXPECT_EQ(rlFilters.GetEntry(0).ToStdString(), "(All customers)");
    EXPECT_EQ(rlFilters.GetEntry(1).ToStdString(), "Alpha");
    alDialog.Refresh(false);
    EXPECT_FALSE(GrabPicture(alDialog, "JobCardIndexWithFilters").empty());
    // Choosing a filter entry chooses the customer and refreshes the list.
    rlFilters.SelectEntryPos(2);
    // The line before only marks the entry; this call runs what a user's choice would set off, so
    // the marking has to come first.
    rlFilters.Select();
    ASSERT_TRUE(alJobs.GetCustomer());
    EXPECT_EQ(alJobs.GetCustomer()->GetBezeichnung().ToStdString(), "beta");
}

TEST_F(CardIndexTest, ChoosingTwoJobsAndCancelKeepsTheLastHighlight)
{
    ListModel alModel;
    alModel.amMode = 1;
    for (const char* plName : {"J1", "J2", "J3"})
        alModel.amObjects.push_back(NewJob(plName));
    {
        SelectObjectsModelDialog alDialog(alModel);
        // Queued before ExecuteView, because that call does not return until the dialog is closed,
        // and the clicks in here are what closes it.
        Later([&] {
            ListBox& rlList = alDialog.GetObjectListBox();
            ASSERT_EQ(rlList.GetEntryCount(), 3);
            rlList.SelectEntryPos(0);
            rlList.SelectEntryPos(2);
            rlList.Select();
            // The model already holds the highlighted jobs before OK is pressed.
            EXPECT_EQ(Names(alModel.GetSelectedObjects()), (std::vector<std::string>{"J1", "J3"}));
            EXPECT_TRUE(GrabPicture(alDialog, "SelectObjectsModelDialog").size() > 0);
            ClickCardButton(alDialog, SELECTFLAG_OK);
        });
        EXPECT_TRUE(alDialog.ExecuteView());
        EXPECT_EQ(Names(alModel.GetSelectedObjects()), (std::vector<std::string>{"J1", "J3"}));
    }
    {
        // A second dialog over the same model, which still holds J1 and J3 from the first. Cancel
        // makes ExecuteView return false but does not bring those two back.
        SelectObjectsModelDialog alDialog(alModel);
        Later([&] {
            ListBox& rlList = alDialog.GetObjectListBox();
            rlList.SelectEntryPos(1);
            rlList.Select();
            ClickCardButton(alDialog, SELECTFLAG_CANCEL);
        });
        EXPECT_FALSE(alDialog.ExecuteView());
        EXPECT_EQ(Names(alModel.GetSelectedObjects()), (std::vector<std::string>{"J2"})) << "the last highlight";
    }
}

TEST_F(CardIndexTest, SearchRebuildsTheListEvenWhenCancelled)
{
    ListModel alModel;
    alModel.amFunctions = {5};
    for (const char* plName : {"Red 1", "Blue", "red 2"})
        alModel.amObjects.push_back(NewJob(plName));
    SelectObjectsModelDialog alDialog(alModel);
    alDialog.Refresh(false);
    int alEdits = 0;
    // Takes the place of the filter's editor. The first call sets a pattern and returns true as if
    // accepted; the second changes nothing and returns false as if cancelled.
    ObjectFilter::InstallEditor([&](Window*, ObjectFilter& rxFilter) {
        ++alEdits;
        if (alEdits == 1)
            rxFilter.SetName(String("red*"));
        return alEdits == 1;
    });
    ClickCardButton(alDialog, SELECTFLAG_SEARCH);
    EXPECT_EQ(alDialog.GetObjectListBox().GetEntryCount(), 2);
    // Taken after the first search, so the difference checked below belongs to the second click
    // alone.
    const int alQueries = alModel.amQueries;
    ClickCardButton(alDialog, SELECTFLAG_SEARCH);
    EXPECT_EQ(alModel.amQueries, alQueries + 1) << "refreshed after the cancelled edit";
    // The pattern red* from the first edit still holds: "Red 1" and "red 2" match it, "Blue" does
    // not.
    EXPECT_EQ(alDialog.GetObjectListBox().GetEntryCount(), 2);
    // The editor holds a reference to the local alEdits and is installed through a static call, so
    // it must be taken out before this test returns.
    ObjectFilter::InstallEditor({});
}

TEST_F(CardIndexTest, DeleteAsksThenDeletesAndRefreshes)
{
    const boost::shared_ptr<Kunde> alCustomer = StoreCustomer("ACME");
    StoreJob("J1", alCustomer);
    StoreJob("J2", alCustomer);
    DeletingJobIndex alIndex;
    SelectObjectsModelDialog& alDialog = alIndex.amDialog;
    ListBox& rlList = alIndex.rmList;
    ASSERT_EQ(rlList.GetEntryCount(), 2);
    rlList.SelectEntryPos(0);
    // The answer is lined up before the click, since the click itself raises the question.
    pmBoxes->Expect(RET_NO);
    ClickCardButton(alDialog, SELECTFLAG_DELETE);
    EXPECT_EQ(rlList.GetEntryCount(), 2) << "not confirmed";
    rlList.SelectEntryPos(0);
    pmBoxes->Expect(RET_YES);
    ClickCardButton(alDialog, SELECTFLAG_DELETE);
    ASSERT_EQ(rlList.GetEntryCount(), 1);
    EXPECT_EQ(rlList.GetEntry(0).ToStdString(), "J2");
    EXPECT_TRUE(pmBoxes->AllAnswered());
}

// A delete that does not go through says why for each object it names: a
// job of a group the user only reads.
TEST_F(CardIndexTest, ARefusedDeleteSaysWhyForTheObjectItNames)
{
    const boost::shared_ptr<Kunde> alCustomer = StoreCustomer("ACME");
    const boost::shared_ptr<AuftragId> plLab = StoreJob("Lab job", alCustomer);
    // Group and Store come before the access control is installed below, because ann may not write
    // objects of the group lab.
    plLab->SetOwnerGroup("lab");
    plLab->GetAuftrag()->SetOwnerGroup("lab");
    ASSERT_EQ(plLab->Store(), PT_OK);
    StoreJob("Open job", alCustomer);
    // The user ann can read lab but has no group to write, and she does hold the right to delete
    // jobs. The refusal therefore comes from the job's group and not from a missing delete right.
    AccessControl::Install(boost::make_shared<FixedAccessControl>(
        "ann", std::vector<std::string>{"lab"}, std::vector<std::string>{},
        std::set<std::string>{AccessRights::TW_Jobs_Delete().GetName()}));
    DeletingJobIndex alIndex;
    SelectObjectsModelDialog& alDialog = alIndex.amDialog;
    ListBox& rlList = alIndex.rmList;
    ASSERT_EQ(rlList.GetEntryCount(), 2);
    // Returns the text of the last box shown. A refused delete shows two boxes, the question and
    // then the reason, so a second answer is lined up and the reason is returned; otherwise it is
    // the question itself.
    const auto lDelete = [&](const char* pxName, bool axFails) {
        rlList.SelectEntry(String(pxName));
        pmBoxes->Expect(RET_YES);
        if (axFails)
            pmBoxes->Expect(RET_OK);
        alDialog.GetButton(SELECTFLAG_DELETE)->Click();
        return pmBoxes->ShownTexts().back();
    };
    EXPECT_EQ(lDelete("Lab job", true), "These objects could not be deleted:\n"
                                  "Lab job: you may not write its group lab; nothing was stored or deleted.");
    EXPECT_EQ(Committed().Count("Job"), 2);
    EXPECT_EQ(lDelete("Open job", false), "Delete these objects?\nOpen job") << "a job of no group goes";
    EXPECT_EQ(Committed().Count("Job"), 1);

    // The access control is installed through a static call, so it is taken out again to keep
    // ann's limits from the tests that follow.
    AccessControl::Install({});
}

TEST(ObjectFilterMatch, PatternsIgnoreCase)
{
    struct Case
    {
        const char* pmPattern;
        const char* pmText;
        bool amMatch;
    };
    // A star may stand for nothing, so r*d matches rd, and the pattern must cover the whole text,
    // so red does not match "red 2". In aXcYb no c follows the b, so a*b*c fails. Quote, percent
    // sign and underscore are matched as plain characters, and an empty pattern lets the text
    // through.
    const Case clCases[] = {
        {"", "anything", true},      {"red*", "Red 1", true},   {"*red", "dark RED", true},
        {"r*d", "rd", true},         {"red", "red 2", false},   {"a*b*c", "aXbYc", true},
        {"a*b*c", "aXcYb", false},   {"*", "", true},           {"x'%_", "X'%_", true},
    };
    for (const Case& rlCase : clCases)
        EXPECT_EQ(ObjectFilter::Matches(String(rlCase.pmPattern), String(rlCase.pmText)), rlCase.amMatch)
            << rlCase.pmPattern << " / " << rlCase.pmText;
}
