// A card index that is open when a right of one of its buttons is taken
// elsewhere: the button, pressed, refuses with its box and changes nothing;
// with the right kept it runs. The user is read again from his store at the
// click, as the program does.

#include "DialogFixture.h"
#include "tests/platform/users/MemoryUserStore.h"

#include "dialogs/JobDBModel.h"
#include "dialogs/SelectAndEditKunde.h"
#include "dialogs/SelectAndEditStandard.h"
#include "dialogs/SelectAuftrag.h"
#include "dialogs/StandardDBModel.h"
#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/CustomerQuery.h"
#include "domain/JobQuery.h"
#include "domain/Kunde.h"
#include "domain/Standard.h"
#include "domain/StandardQuery.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/colour/ReflectanceSpectrum.h"
#include "platform/gui/Button.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/WindowImpl.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/objui/CardIndexRights.h"
#include "platform/users/PasswordHash.h"
#include "platform/users/UserAccessControl.h"
#include "platform/users/UserAdministration.h"
#include "platform/util/TextSegment.h"

#include <QListWidget>
#include <QTest>

#include <boost/make_shared.hpp>

#include <algorithm>

namespace
{
// Every editor asked is counted and cancelled.
class CountingEditors : public FakeEditors
{
public:
    // A customer's New and Change buttons both come to this editor, so one counter serves both
    // rows. The false it returns is the cancel, which is why a button that runs still leaves the
    // stored names as they were.
    bool EditKunde(Window*, const String&, Kunde&, bool) override
    {
        ++amAsked;
        return false;
    }
    int amAsked = 0;
};

// Chooses the card index Open builds and the query Stored runs. Both treat a value other than
// Customers and Standards as jobs, so a new value needs its own branch in each of them.
enum class Index
{
    Customers,
    Standards,
    Jobs
};

// How a row's button is pressed.
enum class Press
{
    Click,
    // PressAsAPerson returns after the double click and does not look up the button, so amFlag
    // plays no part in this kind of press.
    DoubleClickInTheList
};

// One button of one card index with the object it is pressed on. Rows are filled by position, here
// and in the tests further down that build their own, so a field moved or inserted shifts the
// values of each of them.
struct Row
{
    const char* pmName;
    Index amIndex;
    // The flag that finds the button with GetButton. The test with the right kept also compares it
    // with SELECTFLAG_DELETE to know whether to expect a confirmation or an editor.
    long amFlag;
    Press amPress;
    // The name as it stands in the user's amRights; SetUp grants it, and the refusal test erases
    // it and puts it back.
    const char* pmRight;
    // Position of the refusal's text in the text segment "CardIndexRights".
    int amRefusal;
    // The object chosen in the list.
    const char* pmObject;
};

// The rows run in this order over one database, and with the right kept the deletions are real. So
// each deletion has an object of its own, and ACME must stay, because the standards and jobs card
// indexes are opened for it.
const Row ROWS[] = {
    {"customer made", Index::Customers, SELECTFLAG_NEW, Press::Click, "TW_Customers_New", 0, "ACME"},
    {"customer opened for a change", Index::Customers, SELECTFLAG_MODIFY, Press::DoubleClickInTheList,
     "TW_Customers_Modify", 1, "ACME"},
    {"customer deleted", Index::Customers, SELECTFLAG_DELETE, Press::Click, "TW_Customers_Delete", 6, "Free"},
    {"standard deleted", Index::Standards, SELECTFLAG_DELETE, Press::Click, "TW_Standards_Delete", 13,
     "Old standard"},
    {"job deleted", Index::Jobs, SELECTFLAG_DELETE, Press::Click, "TW_Jobs_Delete", 20, "Old job"},
};

// Gives each test a database with two customers, a standard and a job, and anna logged in with the
// rights of all ROWS. Tests change her rights in pmStore directly, while the program reaches them
// through pmUsers.
class CardIndexRightsTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        pmEditorsAsked = boost::make_shared<CountingEditors>();
        Editors::Install(pmEditorsAsked);
        // Stored open to everybody, before anna logs in.
        const auto alAcme = StoreCustomer("ACME");
        // A customer without a standard or a job, for the row that deletes a customer; ACME owns
        // both of those stored below.
        StoreCustomer("Free");
        auto alStandard = boost::make_shared<Standard>(TPtMesswert(ReflectanceSpectrum(0.5)), alAcme);
        alStandard->SetBezeichnung(String("Old standard"));
        ASSERT_EQ(alStandard->Store(PT_DEPTH_ALL), PT_OK);
        StoreJob("Old job", alAcme);

        // Collected from the table, so a new row's right is granted to anna without a change here.
        std::set<std::string> alRights;
        for (const Row& rlRow : ROWS)
            alRights.insert(rlRow.pmRight);
        // An administrator with a password makes access control active.
        const std::string alHash = PasswordHash::Create("pw");
        pmStore->amUsers["admin"] = {"admin", alHash, true, {}, {}, {}};
        // Not an administrator, so what she may do comes from alRights alone. She has no groups
        // yet; ChangeAcrossATakeTest adds them.
        pmStore->amUsers["anna"] = {"anna", alHash, false, alRights, {}, {}};
        // The callback plays the login box: it fills in the credentials, and true stands for its
        // OK. A failed login ends SetUp with a fatal failure, and the test body is then not run.
        ASSERT_TRUE(pmUsers->Login("TW", [](const LoginPrompt&, Credentials& rxCredentials) {
            rxCredentials.amUser = "anna";
            rxCredentials.amPassword = "pw";
            return true;
        }));
        // Comes after the storing and the login, so the objects above are stored without this
        // access control and it starts with anna as the user.
        AccessControl::Install(boost::make_shared<UserAccessControl>(pmUsers));
    }
    void TearDown() override
    {
        // The access control is installed for the whole program, not for this fixture, so it is
        // taken out before the base class clears up and the next test begins.
        AccessControl::Install({});
        DialogTest::TearDown();
    }

    // The card index as the database menu opens it with every button of the row's kind.
    std::unique_ptr<SelectObjects> Open(Index axIndex)
    {
        std::unique_ptr<SelectObjects> alIndex;
        if (axIndex == Index::Customers)
        {
            // This card index runs its own query, whereas the other two are given a model that is
            // already set to ACME.
            auto alCustomers = std::make_unique<SelectAndEditKunde>(
                pmParent.get(), String("Customers"), HelpIndex(), 1,
                SELECTFLAG_CLOSE | SELECTFLAG_SEARCH | SELECTFLAG_NEW | SELECTFLAG_MODIFY | SELECTFLAG_DELETE, 0);
            alCustomers->SetClassType(ClassIDs::Kunde, true);
            alCustomers->DoQuery();
            alIndex = std::move(alCustomers);
        }
        else if (axIndex == Index::Standards)
        {
            // Held in a member so that the model outlives this function together with the returned
            // card index. A second Open of the same kind replaces it, so the earlier card index
            // should be gone by then; the tests open one per loop pass.
            pmStandards = std::make_unique<StandardDBModel>();
            pmStandards->SetSelectionMode(0);
            pmStandards->EnableFunction(SELECT_DELETE);
            if (amWithChange)
                pmStandards->EnableFunction(SELECT_MODIFY);
            pmStandards->SetSelectedFilter("ACME");
            alIndex = std::make_unique<SelectAndEditStandard>(nullptr, *pmStandards);
        }
        else
        {
            pmJobs = JobModelFor("ACME");
            pmJobs->EnableFunction(SELECT_DELETE);
            if (amWithChange)
                pmJobs->EnableFunction(SELECT_MODIFY);
            alIndex = std::make_unique<SelectAuftrag>(nullptr, *pmJobs, MeasuringCondition());
        }
        // Filled first and then shown: PressAsAPerson clicks at the place where an entry is drawn,
        // which needs both the entries and a visible window.
        alIndex->Refresh(false);
        guiqt::FrameOf(alIndex.get())->show();
        return alIndex;
    }
    // Reads the names from the database by a new query, independent of any open card index. They
    // are sorted so that two calls can be compared whatever order the query gives, and equal names
    // stay in as often as they are stored.
    static std::vector<std::string> Stored(Index axIndex)
    {
        std::vector<boost::shared_ptr<objectId>> alObjects;
        if (axIndex == Index::Customers)
            alObjects = CustomerQuery().Execute(true);
        else if (axIndex == Index::Standards)
            alObjects = StandardQuery().Execute(true);
        else
            alObjects = JobQuery().Execute(true);
        std::vector<std::string> alNames;
        for (const auto& rlObject : alObjects)
            alNames.push_back(rlObject->GetBezeichnung().ToStdString());
        std::sort(alNames.begin(), alNames.end());
        return alNames;
    }
    // Chooses the row's object in the list and presses the row's button as a person does.
    static void PressAsAPerson(SelectObjects& rxIndex, const Row& rxRow)
    {
        // Relies on the list box being drawn by a QListWidget whose rows stand in the order of
        // GetShownObjects: an object found at position 2 there is clicked as item(2).
        auto* plList = static_cast<QListWidget*>(guiqt::OutputOf(&rxIndex.GetObjectListBox()));
        const auto& rlShown = rxIndex.GetShownObjects();
        const auto alAt = std::find_if(rlShown.begin(), rlShown.end(), [&](const auto& rxObject) {
            return rxObject->GetBezeichnung().ToStdString() == rxRow.pmObject;
        });
        // A fatal check leaves just this function, and the calling test goes on. If the object is
        // not listed, the caller's later checks, such as the one for the answered box, are likely
        // to fail as well.
        ASSERT_NE(alAt, rlShown.end());
        QListWidgetItem* plItem = plList->item(int(alAt - rlShown.begin()));
        ASSERT_TRUE(plItem);
        const QPoint alPoint = plList->visualItemRect(plItem).center();
        // The single click selects the entry, which the button pressed below needs in order to act
        // on it. The position is relative to the viewport, so the event is sent there and not to
        // the list widget itself.
        QTest::mouseClick(plList->viewport(), Qt::LeftButton, Qt::NoModifier, alPoint);
        if (rxRow.amPress == Press::DoubleClickInTheList)
        {
            QTest::mouseDClick(plList->viewport(), Qt::LeftButton, Qt::NoModifier, alPoint);
            return;
        }
        PushButton* plButton = rxIndex.GetButton(rxRow.amFlag);
        ASSERT_TRUE(plButton);
        // In the refusal test the right is already gone from the store at this point. The button
        // must still be enabled, so that the refusal comes from the click and not from a greyed
        // button.
        ASSERT_TRUE(guiqt::OutputOf(plButton)->isEnabled());
        QTest::mouseClick(guiqt::OutputOf(plButton), Qt::LeftButton);
    }

    // Declared before pmUsers, whose initializer uses it; members are initialized in the order of
    // their declaration.
    boost::shared_ptr<MemoryUsers> pmStore = boost::make_shared<MemoryUsers>();
    boost::shared_ptr<UserAdministration> pmUsers = boost::make_shared<UserAdministration>(pmStore);
    boost::shared_ptr<CountingEditors> pmEditorsAsked;
    std::unique_ptr<StandardDBModel> pmStandards;
    std::unique_ptr<JobDBModel> pmJobs;
    // The standards and jobs card indexes offer Change as well.
    bool amWithChange = false;
};
} // namespace

TEST_F(CardIndexRightsTest, AButtonWhoseRightWasTakenWhileTheIndexWasOpenRefusesAndChangesNothing)
{
    for (const Row& rlRow : ROWS)
    {
        SCOPED_TRACE(rlRow.pmName);
        // Taken anew for each row, so that the comparison after the press shows what this one
        // press did.
        const std::vector<std::string> alBefore = Stored(rlRow.amIndex);
        const int alAskedBefore = pmEditorsAsked->amAsked;
        auto alIndex = Open(rlRow.amIndex);
        ASSERT_TRUE(alIndex->GetButton(rlRow.amFlag)) << "offered while the right is held";

        // Erased in the store behind the open card index, with no new login and no refresh, so the
        // click is the first occasion to notice it.
        pmStore->amUsers.at("anna").amRights.erase(rlRow.pmRight);
        // The box texts pile up over the rows. In the third row two texts are already there, so
        // the comparison below starts at index 2 and sees this row's box alone.
        const size_t alShownBefore = pmBoxes->ShownTexts().size();
        // The answer has to be waiting before the press, because the box opens and is answered
        // while the click is still being handled.
        pmBoxes->Expect(RET_OK);
        PressAsAPerson(*alIndex, rlRow);
        EXPECT_TRUE(pmBoxes->AllAnswered());
        const std::vector<std::string> alShown = pmBoxes->ShownTexts();
        // Compares the whole list, so a second box fails the test just as a wrong text does. For
        // the row "customer deleted" it must hold exactly text 6 of the segment.
        EXPECT_EQ(std::vector<std::string>(alShown.begin() + std::ptrdiff_t(alShownBefore), alShown.end()),
                  std::vector<std::string>{TextSegment("CardIndexRights")[rlRow.amRefusal].ToStdString()});
        EXPECT_EQ(Stored(rlRow.amIndex), alBefore);
        EXPECT_EQ(pmEditorsAsked->amAsked, alAskedBefore) << "no editor opened";
        // Given back so that the next row again starts with all rights and differs in its own one
        // alone.
        pmStore->amUsers.at("anna").amRights.insert(rlRow.pmRight);
    }
}

TEST_F(CardIndexRightsTest, AButtonWhoseRightIsKeptRuns)
{
    for (const Row& rlRow : ROWS)
    {
        SCOPED_TRACE(rlRow.pmName);
        // Starts as the names now stored, which already lack what earlier rows deleted.
        std::vector<std::string> alExpected = Stored(rlRow.amIndex);
        const int alAskedBefore = pmEditorsAsked->amAsked;
        const bool alDeletes = rlRow.amFlag == SELECTFLAG_DELETE;
        if (alDeletes)
        {
            // Removes each entry with that name: from ACME and Free, the row that deletes Free
            // leaves ACME.
            std::erase(alExpected, rlRow.pmObject);
            pmBoxes->Expect(RET_YES); // the confirmation
        }
        auto alIndex = Open(rlRow.amIndex);
        PressAsAPerson(*alIndex, rlRow);
        EXPECT_TRUE(pmBoxes->AllAnswered());
        EXPECT_EQ(Stored(rlRow.amIndex), alExpected);
        // A deletion asks no editor. New and Change ask one each, and its cancel explains why the
        // stored names are expected unchanged for those rows.
        EXPECT_EQ(pmEditorsAsked->amAsked, alAskedBefore + (alDeletes ? 0 : 1));
    }
}

// The rights the buttons ask are their area's; other buttons and other
// classes need none.
TEST(CardIndexRights, EachAreasButtonsNeedTheirOwnRights)
{
    struct Case
    {
        ClassIDTYPE amClassId;
        long amFlag;
        std::string amRight;
    };
    // Class and button are both varied, so a lookup that ignored one of them would fail:
    // SELECTFLAG_NEW gives TW_Jobs_New for AuftragId but no right for Toleranz.
    const Case clCases[] = {
        {ClassIDs::Kunde, SELECTFLAG_SEND, "TW_Customers_Send"},
        {ClassIDs::Kunde, SELECTFLAG_PRINT, "TW_Customers_Print"},
        {ClassIDs::Standard, SELECTFLAG_MODIFY, "TW_Standards_Modify"},
        {ClassIDs::Standard, SELECTFLAG_EXPORT, "TW_Standards_Export"},
        {ClassIDs::AuftragId, SELECTFLAG_IMPORT, "TW_Jobs_Import"},
        {ClassIDs::AuftragId, SELECTFLAG_NEW, "TW_Jobs_New"},
        {ClassIDs::AuftragId, SELECTFLAG_SEARCH, ""},
        {ClassIDs::AuftragId, SELECTFLAG_INFO, ""},
        {ClassIDs::Kunde, SELECTFLAG_OK, ""},
        {ClassIDs::Auftrag, SELECTFLAG_DELETE, ""},
        {ClassIDs::Toleranz, SELECTFLAG_NEW, ""},
    };
    for (const Case& rlCase : clCases)
        EXPECT_EQ(CardIndexRights::RightOf(rlCase.amClassId, rlCase.amFlag).GetName(), rlCase.amRight)
            << rlCase.amClassId << " " << rlCase.amFlag;
}

namespace
{
// Every editor asked renames its object and, while it stands, the object's
// group is taken from anna; its OK reads her rights again, as every click
// does. A read-only editor only counts.
class EditorsAcrossATake : public FakeEditors
{
public:
    explicit EditorsAcrossATake(MemoryUsers& rxStore) : rmStore(rxStore) {}
    bool EditKunde(Window*, const String&, Kunde& rxCustomer, bool axReadOnly) override
    {
        return Edit(rxCustomer, axReadOnly);
    }
    // This editor is asked without a read-only choice, so it is treated as one that may write. The
    // refusal test therefore expects no second standard editor once the group is gone.
    bool EditStandard(Window*, const String&, Standard& rxStandard) override { return Edit(rxStandard, false); }
    bool EditJob(Window*, const String&, int, bool axReadOnly, Auftrag& rxJob) override
    {
        return Edit(rxJob, axReadOnly);
    }
    // Common to the three editors. A read-only call changes nothing and returns false, a cancel;
    // any other call renames the object, takes the group if amTake is set, and returns true, an OK
    // that makes the caller store.
    bool Edit(objectId& rxObject, bool axReadOnly)
    {
        ++amAsked;
        if (axReadOnly)
        {
            ++amReadOnly;
            return false;
        }
        // Changes the object the caller handed over, in memory. The tests then check that this
        // name reaches neither the database nor the card index once the store has failed.
        rxObject.SetBezeichnung(String("Changed"));
        // Only the right to write is taken. The group stays in amReadableGroups, so anna can still
        // see the object and have it opened read-only.
        if (amTake)
            std::erase(rmStore.amUsers.at("anna").amWriteableGroups, "lab");
        // Has to follow the erase, so that the rights read again here already lack the group when
        // the caller stores.
        AccessControl::CommandStarts();
        return true;
    }
    // A reference without ownership: the store must live as long as these editors can be asked.
    MemoryUsers& rmStore;
    // Switched off by the test of a failing database, so that the store gets past the check of the
    // group and fails in the database.
    bool amTake = true;
    int amAsked = 0;
    int amReadOnly = 0;
};

// Adds a customer, a standard and a job owned by the group lab, and editors that change what they
// are given. The base fixture's rows and rights stay as they are.
class ChangeAcrossATakeTest : public CardIndexRightsTest
{
protected:
    void SetUp() override
    {
        CardIndexRightsTest::SetUp();
        amWithChange = true;
        // Stored in the group lab while anna writes it.
        pmStore->amUsers.at("anna").amReadableGroups = {"lab"};
        // Must be in place before the objects below are stored, since anna is already logged in
        // and access control is active.
        pmStore->amUsers.at("anna").amWriteableGroups = {"lab"};
        // ROWS has no Change row for standards and jobs, so the base class did not grant these
        // two; the customer's is among its rights.
        for (const char* plRight : {"TW_Standards_Modify", "TW_Jobs_Modify"})
            pmStore->amUsers.at("anna").amRights.insert(plRight);
        // Makes access control read anna again; the groups and rights above were written to the
        // store after her login.
        AccessControl::CommandStarts();
        const auto alAcme = CustomerQuery().Execute(true);
        const auto alIt = std::find_if(alAcme.begin(), alAcme.end(),
                                       [](const auto& rxObject) { return rxObject->GetBezeichnung() == String("ACME"); });
        ASSERT_NE(alIt, alAcme.end());
        // The query hands out objectId pointers, while the standard and the job need a Kunde.
        const auto plAcme = boost::dynamic_pointer_cast<Kunde>(*alIt);
        auto alCustomer = boost::make_shared<Kunde>();
        alCustomer->SetBezeichnung(String("Lab customer"));
        alCustomer->SetOwnerGroup("lab");
        ASSERT_EQ(alCustomer->Store(), PT_OK);
        // The standard and the job belong to ACME because Open lists those of ACME; a different
        // customer would keep them out of the card index.
        auto alStandard = boost::make_shared<Standard>(TPtMesswert(ReflectanceSpectrum(0.5)), plAcme);
        alStandard->SetBezeichnung(String("Lab standard"));
        alStandard->SetOwnerGroup("lab");
        ASSERT_EQ(alStandard->Store(PT_DEPTH_ALL), PT_OK);
        auto alJob = NewJob("Lab job");
        alJob->SetKunde(plAcme);
        alJob->SetOwnerGroup("lab");
        ASSERT_EQ(alJob->Store(), PT_OK);
        pmEditors = boost::make_shared<EditorsAcrossATake>(*pmStore);
        // Takes the place of the CountingEditors of the base class, so pmEditorsAsked counts
        // nothing in these tests.
        Editors::Install(pmEditors);
    }
    // The name the card index shows for the object it lists at that place.
    static std::vector<std::string> Shown(SelectObjects& rxIndex)
    {
        // Reads the objects the card index holds in memory, where Stored asks the database.
        // Comparing both shows whether a refused edit was left behind in one of them.
        std::vector<std::string> alNames;
        for (const auto& rlObject : rxIndex.GetShownObjects())
            alNames.push_back(rlObject->GetBezeichnung().ToStdString());
        std::sort(alNames.begin(), alNames.end());
        return alNames;
    }

    boost::shared_ptr<EditorsAcrossATake> pmEditors;
};
} // namespace

// Customers, Standards or Jobs card index > Change, the object's group
// taken while its editor stands, then OK: the box names the object and the
// group and says nothing was stored, no error report comes, and the card
// index and the database keep the object as stored. Change again opens the
// customer's and the job's editor read-only, and says why first; the
// standard's is not opened, and the box says why.
TEST_F(ChangeAcrossATakeTest, ARefusedStoreIsToldInWordsAndTheObjectStaysAsStored)
{
    const std::string clRefused = ": you may no longer write its group lab; nothing was stored or deleted.";
    const std::string clReadOnly = ": you may no longer write its group lab; it can only be read.";
    const struct
    {
        const char* pmName;
        Index amIndex;
        const char* pmObject;
        // How many editors the second Change adds to the count: one that opens read-only, or none
        // where the box is the whole answer.
        int amReadOnlyEditors;
    } clCases[] = {
        {"customer", Index::Customers, "Lab customer", 1},
        {"standard", Index::Standards, "Lab standard", 0},
        {"job", Index::Jobs, "Lab job", 1},
    };
    for (const auto& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        // The editor of the case before took the group away. Without this the next case would
        // begin with the read-only answer instead of the refused store.
        pmStore->amUsers.at("anna").amWriteableGroups = {"lab"};
        const std::vector<std::string> alStored = Stored(rlCase.amIndex);
        auto alIndex = Open(rlCase.amIndex);
        const std::vector<std::string> alShown = Shown(*alIndex);
        // For a double click PressAsAPerson reads amPress and pmObject, so the right and the
        // refusal text are left blank.
        const Row clRow = {rlCase.pmName, rlCase.amIndex, SELECTFLAG_MODIFY, Press::DoubleClickInTheList, "", 0,
                           rlCase.pmObject};
        const size_t alBoxesBefore = pmBoxes->ShownTexts().size();
        const int alAsked = pmEditors->amAsked;
        pmBoxes->Expect(RET_OK);
        PressAsAPerson(*alIndex, clRow);
        EXPECT_EQ(pmEditors->amAsked, alAsked + 1);
        EXPECT_TRUE(pmBoxes->AllAnswered());
        std::vector<std::string> alBoxes = pmBoxes->ShownTexts();
        alBoxes.erase(alBoxes.begin(), alBoxes.begin() + std::ptrdiff_t(alBoxesBefore));
        // The box must give the name as stored, such as "Lab job", and not "Changed", which the
        // editor had already set.
        EXPECT_EQ(alBoxes, std::vector<std::string>{rlCase.pmObject + clRefused});
        // The message after the check is evaluated when the check fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(pmReports->Reports().empty()) << pmReports->Reports().front();
        EXPECT_EQ(Stored(rlCase.amIndex), alStored);
        EXPECT_EQ(Shown(*alIndex), alShown) << "the card index keeps the refused edit";

        // The group is still gone from the first press, so this time the box comes at the start of
        // the Change and not at the store.
        pmBoxes->Expect(RET_OK);
        PressAsAPerson(*alIndex, clRow);
        EXPECT_TRUE(pmBoxes->AllAnswered());
        ASSERT_FALSE(pmBoxes->ShownTexts().empty()) << "no box";
        EXPECT_EQ(pmBoxes->ShownTexts().back(), rlCase.pmObject + clReadOnly);
        // For the customer this makes two editors over both presses, for the standard one.
        EXPECT_EQ(pmEditors->amAsked, alAsked + 1 + rlCase.amReadOnlyEditors);
        EXPECT_EQ(Stored(rlCase.amIndex), alStored);
    }
}

// Change, OK, and the database fails the store: the box names the object
// as stored and says nothing was stored, no error report comes, and the
// card index and the database keep the object as stored.
TEST_F(ChangeAcrossATakeTest, AStoreTheDatabaseFailsIsToldInWordsAndTheObjectStaysAsStored)
{
    // Anna keeps her group here, so nothing but the database stands in the way of the store.
    pmEditors->amTake = false;
    const TextSegment alTexts("RefusedWrite");
    const std::string alFailed = alTexts[7].ToStdString() + alTexts[13].ToStdString();
    const std::pair<Index, const char*> clCases[] = {
        {Index::Customers, "Lab customer"}, {Index::Standards, "Lab standard"}, {Index::Jobs, "Lab job"}};
    // Set after the fixture has stored its objects and kept for all three cases; it makes an
    // UPDATE of ObjectInfo fail, which the rename runs into.
    Committed().AddFailure("FailRename", "UPDATE", "ObjectInfo");
    for (const auto& [rlIndex, rlObject] : clCases)
    {
        SCOPED_TRACE(rlObject);
        const std::vector<std::string> alStored = Stored(rlIndex);
        auto alIndex = Open(rlIndex);
        const std::vector<std::string> alShown = Shown(*alIndex);
        const Row clRow = {rlObject, rlIndex, SELECTFLAG_MODIFY, Press::DoubleClickInTheList, "", 0, rlObject};
        pmBoxes->Expect(RET_OK);
        PressAsAPerson(*alIndex, clRow);
        EXPECT_TRUE(pmBoxes->AllAnswered());
        ASSERT_FALSE(pmBoxes->ShownTexts().empty()) << "no box";
        EXPECT_EQ(pmBoxes->ShownTexts().back(), rlObject + alFailed);
        EXPECT_TRUE(pmReports->Reports().empty()) << pmReports->Reports().front();
        EXPECT_EQ(Stored(rlIndex), alStored);
        EXPECT_EQ(Shown(*alIndex), alShown);
    }
    // Taken out under the same name and table it was added with.
    Committed().DropFailure("FailRename", "ObjectInfo");
}
