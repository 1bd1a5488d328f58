// The customer card index: deleting read-only, used, locked and free
// customers, the formats, new and changed names, the import's customer
// question, and the customer pane, also in the job setup wizard.

#include "DialogFixture.h"
#include "tests/platform/objui/ClickCardButton.h"
#include "tests/model/WizardDriver.h"
#include "tests/platform/util/ui/UiTest.h"
#include "tests/domain/LockingChild.h"

#include "dialogs/CustomerObjectInfoDialog.h"
#include "dialogs/DialogEditors.h"
#include "dialogs/SelectAndEditKunde.h"
#include "domain/AppServices.h"
#include "domain/AuftragId.h"
#include "domain/CustomerQuery.h"
#include "domain/JobQuery.h"
#include "domain/Kunde.h"
#include "exchange/ImportCustomerChoice.h"
#include "model/JobSetupWizard.h"
#include "model/ModelAppServices.h"
#include "model/TintWardenModel.h"
#include "model/JobWizardSteps.h"
#include "platform/gui/Application.h"
#include "platform/gui/Button.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/WindowImpl.h"
#include "platform/base/AccessControl.h"
#include "platform/objdb/DBServer.h"
#include "platform/storage/ImportExportFormat.h"
#include "platform/storage/ObjectImportCheckInterface.h"
#include "platform/util/TextSegment.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QWidget>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <set>

namespace
{
// The customer editor as scripted: each call takes the next name (none
// left: cancel).
class CustomerEditors : public FakeEditors
{
public:
    // Title and read-only flag are recorded before the name list is looked at, so a cancelled call
    // leaves its trace too. With amNames {"", "ACME"} the first two calls return true and set
    // those names; a third returns false and leaves the customer untouched.
    bool EditKunde(Window*, const String& rxTitle, Kunde& rxCustomer, bool axReadOnly) override
    {
        amTitles.push_back(rxTitle.ToStdString());
        amReadOnly.push_back(axReadOnly);
        if (amNames.empty())
            return false;
        // The name is set even if axReadOnly is true. That lets a test offer "Changed" for a
        // read-only customer and then prove that the card index did not store it.
        rxCustomer.SetBezeichnung(String(amNames.front()));
        amNames.erase(amNames.begin());
        return true;
    }
    // Used up from the front, one name for each accepted call. Tests assign a new list before the
    // step that opens the editor; an empty string counts as a name, not as a cancel.
    std::vector<std::string> amNames;
    std::vector<std::string> amTitles;
    // Runs parallel to amTitles, one entry for each call, so back() is the mode of the latest
    // opening. Calling back() needs at least one recorded call.
    std::vector<bool> amReadOnly;
};

// The rights of the customer card index's buttons.
const std::set<std::string> CUSTOMER_RIGHTS = {"TW_Customers_New",    "TW_Customers_Modify", "TW_Customers_Import",
                                               "TW_Customers_Export", "TW_Customers_Send",   "TW_Customers_Print",
                                               "TW_Customers_Delete"};

class SelectAndEditKundeTest : public DialogTest
{
protected:
    // The base fixture is set up first; the user and the scripted editor are then installed over
    // it. Tests that need another user or the program's own editors install theirs later, in the
    // test body.
    void SetUp() override
    {
        DialogTest::SetUp();
        // Ann reads the groups "Lab" and "Other" but writes only "Lab". The tests rest on this
        // gap: a customer in "Other" is listed for her and yet read-only, and one in a third group
        // is hidden from her.
        pmUser = boost::make_shared<FixedAccessControl>("ann", std::vector<std::string>{"Lab", "Other"},
                                                        std::vector<std::string>{"Lab"}, CUSTOMER_RIGHTS);
        AccessControl::Install(pmUser);
        pmCustomerEditors = boost::make_shared<CustomerEditors>();
        Editors::Install(pmCustomerEditors);
    }
    void TearDown() override
    {
        // Access control and customer choice are installed through static calls and would outlive
        // the test object, so both are emptied here, before the base fixture is taken down. The
        // customer choice is set by the import test.
        AccessControl::Install({});
        ImportCustomerChoice::Install({});
        DialogTest::TearDown();
    }
    // Each call builds a fresh card index over the customers stored at that moment. Store the
    // test's customers first, or run DoQuery and Refresh again afterwards as the lock test does.
    // The caller owns the index.
    std::unique_ptr<SelectAndEditKunde> MakeIndex() const
    {
        auto alIndex = std::make_unique<SelectAndEditKunde>(pmParent.get(), String("Customers"), HelpIndex(), 1,
                                                            0x7fffffff, 0);
        alIndex->SetClassType(ClassIDs::Kunde, true);
        alIndex->DoQuery();
        alIndex->Refresh(false);
        return alIndex;
    }
    // A customer of a group the user may read but not change.
    boost::shared_ptr<Kunde> StoreForeign() const
    {
        // Ann may not write the group "Other", so the customer is stored with no access control
        // installed.
        AccessControl::Install({});
        auto alForeign = boost::make_shared<Kunde>();
        alForeign->SetBezeichnung(String("Foreign"));
        alForeign->SetOwnerGroup("Other");
        // EXPECT and not ASSERT, because a googletest ASSERT returns without a value and does not
        // compile in a function that returns one.
        EXPECT_EQ(alForeign->Store(), PT_OK);
        // This puts back pmUser, not whichever user was installed before the call. A test that
        // works as another user must call StoreForeign first and install that user afterwards.
        AccessControl::Install(pmUser);
        return alForeign;
    }
    static void SelectAll(SelectAndEditKunde& rxIndex)
    {
        // Selects entry after entry without clearing the earlier ones, and does not call the
        // list's Select(). The deletion tests call DoDelete directly afterwards, so they need no
        // button to follow the selection.
        for (uint16_t i = 0; i < rxIndex.GetObjectListBox().GetEntryCount(); ++i)
            rxIndex.GetObjectListBox().SelectEntryPos(i);
    }
    // Asks the database with a new query, so it shows what was really stored and not what a card
    // index still lists. The query runs under the installed user: customers in groups that user
    // cannot read are missing from the result, as "Foreign" is for the user with only a write
    // group.
    static std::vector<std::string> StoredCustomers()
    {
        std::vector<std::string> alNames;
        for (const auto& rlObject : CustomerQuery().Execute(true))
            alNames.push_back(rlObject->GetBezeichnung().ToStdString());
        // Sorted so that the comparisons do not hang on the query's order. The order is by
        // character code: "Brand new" comes before "Free", and capitals come before small letters.
        std::sort(alNames.begin(), alNames.end());
        return alNames;
    }
    static bool Shows(const std::vector<std::string>& rxTexts, const std::string& rxPart)
    {
        return std::any_of(rxTexts.begin(), rxTexts.end(),
                           [&](const std::string& rxText) { return rxText.find(rxPart) != std::string::npos; });
    }

    boost::shared_ptr<CustomerEditors> pmCustomerEditors;
    // Kept as a member so that tests which take access control away for a moment can put the same
    // user back.
    boost::shared_ptr<AccessControl> pmUser;
};
} // namespace

// Three customers take three ways through one deletion: "Foreign" is read-only, "Used" has a job,
// "Free" has neither obstacle. The job that uses "Used" belongs to a group ann cannot read, so the
// test also proves that a hidden job still protects its customer.
TEST_F(SelectAndEditKundeTest, DeletesOnlyTheFreeCustomerAndNamesTheOthers)
{
    const auto alForeign = StoreForeign();
    const auto alUsed = StoreCustomer("Used");
    auto alHidden = NewJob("Hidden");
    alHidden->SetKunde(alUsed);
    alHidden->SetOwnerGroup("Secret");
    {
        // Neither is "Secret" a group ann may write, so the job too is stored without access
        // control. Her rights are back before the index is built, since the deletion has to run as
        // her.
        AccessControl::Install({});
        ASSERT_EQ(alHidden->Store(), PT_OK);
        AccessControl::Install(pmUser);
    }
    StoreCustomer("Free");

    auto alIndex = MakeIndex();
    // "Foreign" counts among the three, because ann may read its group.
    EXPECT_EQ(alIndex->GetShownObjects().size(), 3u);
    SelectAll(*alIndex);
    // Answers are given in the order the boxes appear: read-only customers are sorted out first,
    // then the rest is confirmed, and the customers in use are reported last.
    pmBoxes->Expect(RET_OK);  // the read-only warning
    pmBoxes->Expect(RET_YES); // the confirmation
    // Shown once the deletions' transaction has ended.
    pmBoxes->Expect(RET_OK, [] { EXPECT_EQ(DBServer::GetCurrentTransaction(), 0u) << "a box in a write transaction"; });
    alIndex->DoDelete();
    EXPECT_TRUE(pmBoxes->AllAnswered());
    const std::vector<std::string> alTexts = pmBoxes->ShownTexts();
    // Stops the test here if a box is missing, since the lines below index the texts up to 2.
    ASSERT_EQ(alTexts.size(), 3u);
    // Compared as a whole, so the warning must name "Foreign" and nobody else. The later box is
    // searched for parts: the name "Used" and the reason.
    EXPECT_EQ(alTexts[0], TextSegment("SelectObject")[41].ToStdString() + ":\n- Foreign\n");
    EXPECT_NE(alTexts[2].find("Used"), std::string::npos);
    EXPECT_NE(alTexts[2].find(TextSegment("Kunde")[11].ToStdString()), std::string::npos);
    // "Free" is gone although the two others could not be deleted: an obstacle for one customer
    // does not stop the deletion of the rest.
    EXPECT_EQ(StoredCustomers(), (std::vector<std::string>{"Foreign", "Used"}));
    EXPECT_EQ(alIndex->GetShownObjects().size(), 2u);
}

TEST_F(SelectAndEditKundeTest, TheCustomersAreListedByName)
{
    // The storing order Charlie, Alpha, Delta, Bravo is neither ascending nor descending by name,
    // so a list that merely kept or reversed it would fail.
    for (const char* pxName : {"Charlie", "Alpha", "Delta", "Bravo"})
        StoreCustomer(pxName);
    auto alIndex = MakeIndex();
    std::vector<std::string> alListed;
    for (const auto& rlObject : alIndex->GetShownObjects())
        alListed.push_back(rlObject->GetBezeichnung().ToStdString());
    EXPECT_EQ(alListed, (std::vector<std::string>{"Alpha", "Bravo", "Charlie", "Delta"}));
    ListBox& rlList = alIndex->GetObjectListBox();
    ASSERT_EQ(rlList.GetEntryCount(), 4u);
    // rfind with start position 0 can match only at the beginning, so this is a prefix test: 0
    // means the entry starts with the name, and a miss gives npos. Text after the name is allowed.
    EXPECT_EQ(rlList.GetEntry(0).ToStdString().rfind("Alpha", 0), 0u) << rlList.GetEntry(0).ToStdString();
    EXPECT_EQ(rlList.GetEntry(3).ToStdString().rfind("Delta", 0), 0u) << rlList.GetEntry(3).ToStdString();
}

// New and Delete as a user presses them on the card index.
TEST_F(SelectAndEditKundeTest, NewAndDeleteRunFromTheirButtons)
{
    StoreCustomer("Free");
    auto alIndex = MakeIndex();
    alIndex->Show();
    // The Qt widgets behind the buttons are fetched so that the clicks below pass through Qt's
    // event handling and not through a direct method call.
    QWidget* plNew = guiqt::OutputOf(&CardButton(*alIndex, SELECTFLAG_NEW));
    QWidget* plDelete = guiqt::OutputOf(&CardButton(*alIndex, SELECTFLAG_DELETE));
    ASSERT_TRUE(plNew && plDelete);

    // One name for one opening. Were the editor opened a second time it would cancel, and amTitles
    // would hold two entries.
    pmCustomerEditors->amNames = {"Brand new"};
    QTest::mouseClick(plNew, Qt::LeftButton);
    EXPECT_EQ(pmCustomerEditors->amTitles.size(), 1u) << "the editor opened";
    EXPECT_EQ(StoredCustomers(), (std::vector<std::string>{"Brand new", "Free"}));
    EXPECT_EQ(alIndex->GetShownObjects().size(), 2u);

    ListBox& rlList = alIndex->GetObjectListBox();
    // The second argument switches an entry on or off, so the loop leaves "Free" as the one
    // selected entry, whatever was selected after the new customer was added.
    for (uint16_t i = 0; i < rlList.GetEntryCount(); ++i)
        rlList.SelectEntryPos(i, rlList.GetEntry(i).ToStdString() == "Free");
    // The selection was made from code, so the list's handler is run by hand before Delete is
    // looked at. Qt ignores a click on a disabled button, and without the check below the test
    // would fail later and less clearly.
    rlList.Select();
    ASSERT_TRUE(plDelete->isEnabled());
    pmBoxes->Expect(RET_YES); // the confirmation
    QTest::mouseClick(plDelete, Qt::LeftButton);
    EXPECT_TRUE(pmBoxes->AllAnswered());
    EXPECT_EQ(StoredCustomers(), (std::vector<std::string>{"Brand new"}));
    EXPECT_EQ(alIndex->GetShownObjects().size(), 1u);
}

// The question about a customer's jobs and standards stands over the
// program's main window, also while another window is the active one.
TEST_F(SelectAndEditKundeTest, TheCustomersDeleteQuestionStandsOverTheMainWindow)
{
    const boost::shared_ptr<Kunde> alCustomer = StoreCustomer("Used");
    StoreJob("Its job", alCustomer);
    TintWardenModel alModel;
    // The installed services are built on the local alModel. They are uninstalled before the
    // checks with ASSERT begin, so no early return leaves them behind after the model is gone.
    AppServices::Install(boost::make_shared<ModelAppServices>(alModel));
    ASSERT_EQ(Application::GetAppWindow(), pmParent.get());
    auto alIndex = MakeIndex();
    // Makes the card index the active top window for the length of the test. Main window and
    // active window now differ, so the parent check below can tell which of them the question
    // uses.
    const RegisterTopWindow alIndexOnTop(alIndex.get());
    ASSERT_EQ(RegisterTopWindow::GetActiveTopWindow(), alIndex.get());
    // With No as the answer DoDelete must return false and leave the customer stored.
    pmBoxes->Expect(RET_NO);
    EXPECT_FALSE(alCustomer->DoDelete());
    AppServices::Install({});
    ASSERT_EQ(pmBoxes->Shown().size(), 1u);
    const BoxRequest& rlQuestion = pmBoxes->Shown()[0];
    EXPECT_EQ(rlQuestion.amText, TextSegment("Kunde")[3] + "\n\n" + TextSegment("Kunde")[4]);
    EXPECT_EQ(rlQuestion.pmParent, pmParent.get());
    EXPECT_EQ(StoredCustomers(), (std::vector<std::string>{"Used"}));
}

// The pane shows the customer as stored, not as it was listed.
TEST_F(SelectAndEditKundeTest, PaneShowsTheNameStoredSinceTheCustomerWasListed)
{
    const auto alListed = StoreCustomer("ACME");
    {
        // A second object for the same database row: it gets the listed customer's id, reads the
        // row, and stores a new name. The listed object takes no part in this and keeps its old
        // one.
        auto alElsewhere = boost::make_shared<Kunde>();
        alElsewhere->SetDbId("Customer", alListed->GetDbId("Customer"));
        ASSERT_EQ(alElsewhere->Refresh(), PT_OK);
        alElsewhere->SetBezeichnung(String("ACME Paints"));
        ASSERT_EQ(alElsewhere->Store(), PT_OK);
    }
    // Secures the starting point. If the listed object had already picked up the new name, the
    // pane could show it without reading the database, and the test would prove nothing.
    ASSERT_EQ(alListed->GetBezeichnung().ToStdString(), "ACME");
    CustomerObjectInfoDialog alPane(pmParent.get());
    alPane.ShowObject(alListed);
    EXPECT_EQ(alPane.GetName(), "ACME Paints");
}

// The index is built before the lock is taken, so it lists both customers. The first part deletes
// with one of them locked by the child; the second cancels a deletion and then checks that the
// customer can be locked from elsewhere.
TEST_F(SelectAndEditKundeTest, LockedCustomerIsNamedTheRestDeletedAndCancelLeavesNoLock)
{
    const auto alLocked = StoreCustomer("Locked");
    const auto alFree = StoreCustomer("Free");
    auto alIndex = MakeIndex();
    {
        // The database is closed while the locking child is made and opened again before its lock
        // is used. The end of the test keeps the same order.
        DBServer::Close();
        LockingChild alChild(amFolder.File("tw.db"), alLocked->GetDbId("Customer"), LockingChild::Customer);
        OpenTestDatabase(amFolder.File("tw.db"));
        // Without a lock held by the child both customers could be deleted, so the test goes no
        // further if it was not taken.
        ASSERT_TRUE(alChild.Locked());
        SelectAll(*alIndex);
        // The lock error is expected ahead of the confirmation: locks are tried before the user is
        // asked, and the customers that could be locked are what he confirms.
        pmBoxes->Expect(RET_OK, [] { EXPECT_EQ(DBServer::GetCurrentTransaction(), 0u) << "a box in a write transaction"; }); // the lock error
        pmBoxes->Expect(RET_YES); // the confirmation
        alIndex->DoDelete();
        EXPECT_TRUE(pmBoxes->AllAnswered());
        ASSERT_EQ(pmBoxes->ShownTexts().size(), 2u);
        EXPECT_NE(pmBoxes->ShownTexts()[0].find("Locked"), std::string::npos);
        EXPECT_EQ(StoredCustomers(), (std::vector<std::string>{"Locked"}));
        ASSERT_TRUE(alChild.UnLock());
    }
    // Lists the customers afresh once the child has given up its lock, so the second deletion
    // meets no obstacle before its question.
    alIndex->DoQuery();
    alIndex->Refresh(false);
    SelectAll(*alIndex);
    // The confirmation is the one box expected now, and No cancels after the card index has got as
    // far as asking.
    pmBoxes->Expect(RET_NO);
    alIndex->DoDelete();
    EXPECT_EQ(StoredCustomers(), (std::vector<std::string>{"Locked"}));
    DBServer::Close();
    // The child can take this lock if the cancelled deletion has released its own; a row still
    // marked as locked would make Locked() false.
    LockingChild alChild(amFolder.File("tw.db"), alLocked->GetDbId("Customer"), LockingChild::Customer);
    OpenTestDatabase(amFolder.File("tw.db"));
    EXPECT_TRUE(alChild.Locked()) << "the cancelled deletion left a lock";
}

TEST_F(SelectAndEditKundeTest, OffersTwoExportFormatsAndOneImportFormat)
{
    auto alIndex = MakeIndex();
    const ImportExportFormats alExport = alIndex->GetExportFormats();
    ASSERT_EQ(alExport.GetFormats().size(), 2u);
    const std::string alName = TextSegment("KundenKartei")[0].ToStdString();
    // Together with the next check this pins the default to index 0. There are two formats and
    // index 1 is "V5", so a default index of 1 could not show "V6".
    EXPECT_EQ(alExport.GetFormats()[alExport.GetDefaultIndex()]->GetDisplayText(), alName + " V6");
    EXPECT_EQ(alExport.GetFormats()[1]->GetDisplayText(), alName + " V5");
    for (const auto& rlFormat : alExport.GetFormats())
        EXPECT_EQ(rlFormat->GetExtension(), "twcx");
    ASSERT_EQ(alIndex->GetImportFormats().GetFormats().size(), 1u);
    // The import format bears the bare name without a version, unlike the two export formats.
    EXPECT_EQ(alIndex->GetImportFormats().GetFormats()[0]->GetDisplayText(), alName);
    EXPECT_EQ(alIndex->GetMailExportExtension().ToStdString(), "twcx");
}

TEST_F(SelectAndEditKundeTest, NewAndChangedNamesAreNeverEmptyAndMadeFree)
{
    StoreCustomer("ACME");
    auto alIndex = MakeIndex();
    // The empty name is refused with a box and the editor opens again, which takes "ACME" from the
    // script. That name is already stored, so the customer gets another name that starts with
    // "ACME".
    pmCustomerEditors->amNames = {"", "ACME"};
    pmBoxes->Expect(RET_OK); // the empty name
    boost::shared_ptr<objectId> alNew;
    ASSERT_TRUE(alIndex->BuildNewObject(alNew));
    // Two equal titles prove that the editor opened twice and that the second opening was still
    // for a new customer.
    EXPECT_EQ(pmCustomerEditors->amTitles,
              (std::vector<std::string>(2, TextSegment("Kunde")[1].ToStdString())));
    const std::vector<std::string> alNames = StoredCustomers();
    ASSERT_EQ(alNames.size(), 2u);
    EXPECT_NE(alNew->GetBezeichnung().ToStdString(), "ACME");
    EXPECT_EQ(alNew->GetBezeichnung().ToStdString().rfind("ACME", 0), 0u);

    const auto alForeign = StoreForeign();
    pmCustomerEditors->amNames = {"Changed"};
    // Starts as true so that the false checked below must come from the call.
    bool alChanged = true;
    pmBoxes->Expect(RET_OK);
    // The call itself passes false, and yet the editor receives true for read-only: the customer's
    // group decides, since ann may not write "Other".
    alIndex->ModifyObjectDlg(alForeign, alChanged, false);
    EXPECT_FALSE(alChanged);
    EXPECT_TRUE(pmCustomerEditors->amReadOnly.back()) << "a foreign customer opens read-only";
    EXPECT_EQ(pmBoxes->ShownTexts().back(), "Foreign: you may not write its group Other; it can only be read.");
    const std::vector<std::string> alAfter = StoredCustomers();
    // The scripted editor did set "Changed" on the object and accepted, so this checks that a
    // read-only opening stores nothing even then.
    EXPECT_EQ(std::count(alAfter.begin(), alAfter.end(), "Changed"), 0);
}

// The user reads "Lab" and "Other": a name only a customer of a group he may
// not read holds is taken, and the import stores under a free one; a name he
// reads stays refused.
TEST_F(SelectAndEditKundeTest, AnImportedNameThatOnlyAHiddenCustomerHoldsTakesAFreeName)
{
    StoreForeign();
    // StoreForeign has just put ann back, and she may not write "Hidden", so access control is
    // taken away once more. It returns before the index is built, because the import check must
    // work with her view.
    AccessControl::Install({});
    auto alHidden = boost::make_shared<Kunde>();
    alHidden->SetBezeichnung(String("Secret"));
    alHidden->SetOwnerGroup("Hidden");
    ASSERT_EQ(alHidden->Store(), PT_OK);
    AccessControl::Install(pmUser);
    auto alIndex = MakeIndex();
    const boost::shared_ptr<ObjectImportCheckInterface> alCheck = alIndex->CreateObjectImportCheck();
    ASSERT_TRUE(alCheck);
    Kunde alSecret;
    // Differs from the stored "Secret" in case alone and still counts as taken. The free name
    // keeps the spelling of the import and adds a counter: "secret" becomes "secret (2)".
    alSecret.SetBezeichnung(String("secret"));
    EXPECT_TRUE(alCheck->CheckObject(alSecret));
    EXPECT_EQ(alSecret.GetBezeichnung().ToStdString(), "secret (2)");
    Kunde alForeign;
    alForeign.SetBezeichnung(String("Foreign"));
    // Ann can see "Foreign", so here the check returns false and the name must stay unchanged.
    EXPECT_FALSE(alCheck->CheckObject(alForeign));
    EXPECT_EQ(alForeign.GetBezeichnung().ToStdString(), "Foreign");
}

TEST_F(SelectAndEditKundeTest, ImportAsksWithTheCardIndex)
{
    StoreCustomer("ACME");
    SelectAndEditKunde::InstallImportCustomerChoice();
    std::string alTitle;
    // Queued before Choose is called, because Choose does not return until its dialog is closed.
    // If no modal dialog is up, alTitle stays empty and the title check fails.
    Later([&alTitle] {
        if (QWidget* plDialog = QApplication::activeModalWidget())
        {
            alTitle = plDialog->windowTitle().toStdString();
            // Closing the window without a choice counts as cancelling: Choose returns false and
            // alChosen stays empty.
            plDialog->close();
        }
    });
    std::vector<boost::shared_ptr<objectId>> alChosen;
    EXPECT_FALSE(ImportCustomerChoice::Choose(pmParent.get(), TextSegment("CuGroImport")[0], alChosen));
    EXPECT_EQ(alTitle, TextSegment("CuGroImport")[0].ToStdString());
    EXPECT_TRUE(alChosen.empty());
}

TEST_F(SelectAndEditKundeTest, PaneListsTheCustomersJobsInQueryOrder)
{
    const auto alAcme = StoreCustomer("ACME");
    const auto alEmpty = StoreCustomer("Empty");
    // "Second" is stored before "First", so order of storing and order by name differ. The
    // expected lines come from a JobQuery of the test's own, which ties the pane to the query and
    // not to a fixed order.
    StoreJob("Second", alAcme);
    StoreJob("First", alAcme);
    CustomerObjectInfoDialog alPane(pmParent.get());
    alPane.ShowObject(alAcme);
    EXPECT_EQ(alPane.GetName(), "ACME");
    EXPECT_EQ(alPane.GetContentTitle(), TextSegment("AuftragIdKartei")[0].ToStdString() + ":");
    std::vector<std::string> alExpected;
    // The lambda is called on the spot and returns its result by value. The range-for keeps that
    // temporary alive for the whole loop, while alQuery is already gone.
    for (const auto& rlJob : [&] {
             JobQuery alQuery;
             alQuery.SetCustomer(*alAcme);
             return alQuery.Execute(true);
         }())
        alExpected.push_back(rlJob->GetBezeichnung().ToStdString());
    EXPECT_EQ(alPane.GetContentLines(), alExpected);
    // Keeps the comparison above from passing with two empty lists.
    EXPECT_EQ(alExpected.size(), 2u);
    // The same pane is used again, so the two lines of "ACME" must disappear for a customer
    // without jobs, while the title over them stays.
    alPane.ShowObject(alEmpty);
    EXPECT_EQ(alPane.GetName(), "Empty");
    EXPECT_EQ(alPane.GetContentTitle(), TextSegment("AuftragIdKartei")[0].ToStdString() + ":");
    EXPECT_TRUE(alPane.GetContentLines().empty());
}

// The customer panes that stand visible.
std::vector<CustomerObjectInfoDialog*> ShownCustomerPanes()
{
    // Goes through Qt's top-level widgets and maps each back to its window; the cast gives null
    // for other kinds and drops them. The pointers are not owned, so ask again after a step that
    // may replace or close a pane.
    std::vector<CustomerObjectInfoDialog*> alPanes;
    for (QWidget* plWidget : QApplication::topLevelWidgets())
        if (auto* plPane = dynamic_cast<CustomerObjectInfoDialog*>(guiqt::WindowOf(plWidget)))
            if (plWidget->isVisible())
                alPanes.push_back(plPane);
    return alPanes;
}

TEST_F(SelectAndEditKundeTest, TheJobSetupWizardsCustomerStepShowsThePane)
{
    const auto alAcme = StoreCustomer("ACME");
    StoreCustomer("Brightline Paints");
    StoreJob("Spring line", alAcme);
    // Replaces the scripted editors from SetUp by the program's own for this test.
    Editors::Install(boost::make_shared<DialogEditors>());
    // Braces are needed: with round brackets the line would declare a function named alModel. The
    // steps are created before the wizard is built on the model.
    JobSetupWizard alModel{MeasuringCondition()};
    alModel.CreateSteps();
    Wizard alWizard(alModel);
    // The script is handed over before Run, because Run returns only when the wizard ends. It
    // chooses one customer after the other and then presses Cancel, which is why Run is expected
    // to return false.
    InWizard([](Wizard& rxWizard) {
        auto* plStep = CurrentStep<CustomerSelectionStep>(rxWizard);
        ASSERT_TRUE(plStep);
        EXPECT_TRUE(ShownCustomerPanes().empty()) << "nothing chosen yet";
        ListBox& rlList = *plStep->GetListBox();
        rlList.SelectEntryPos(0);
        rlList.Select();
        std::vector<CustomerObjectInfoDialog*> alPanes = ShownCustomerPanes();
        ASSERT_EQ(alPanes.size(), 1u);
        EXPECT_EQ(alPanes[0]->GetName(), "ACME");
        EXPECT_EQ(alPanes[0]->GetContentLines(), (std::vector<std::string>{"Spring line"}));
        EXPECT_EQ(alPanes[0]->GetParent(), static_cast<Window*>(&rxWizard)) << "over the wizard";
        EXPECT_FALSE(GrabPicture(*alPanes[0], "WizardCustomerPane").empty());
        rlList.SelectEntryPos(1);
        rlList.Select();
        // The panes are collected anew, since the second choice may have replaced the first pane.
        // One visible pane is right in either case; two would mean that the old one was left
        // standing.
        alPanes = ShownCustomerPanes();
        ASSERT_EQ(alPanes.size(), 1u) << "one pane follows the choice";
        EXPECT_EQ(alPanes[0]->GetName(), "Brightline Paints");
        EXPECT_TRUE(alPanes[0]->GetContentLines().empty());
        rxWizard.GetCancelButton().Click();
    });
    EXPECT_FALSE(alWizard.Run());
    EXPECT_TRUE(ShownCustomerPanes().empty()) << "the pane goes with the step";
}

TEST_F(SelectAndEditKundeTest, Picture)
{
    const auto alAcme = StoreCustomer("ACME");
    StoreCustomer("Brightline Paints");
    StoreJob("Spring line", alAcme);
    auto alIndex = MakeIndex();
    alIndex->GetObjectListBox().SelectEntryPos(0);
    alIndex->ShowInfo();
    alIndex->Show();
    // Looks only at the area of the customer list, so a drawn frame around an empty list would not
    // be enough.
    EXPECT_TRUE(IsDrawn(GrabImage(*alIndex, "CustomerCardIndex"), BoxIn(*alIndex, alIndex->GetObjectListBox())));
    DBObjectInfoDialog* plPane = alIndex->GetObjectInfoDialog();
    ASSERT_TRUE(plPane);
    EXPECT_TRUE(IsDrawn(GrabImage(*plPane, "CustomerObjectInfoDialog")));
}

// A user given only a write group reads what he stores in it: the card index
// lists it, opens it for a change and shows the change; another group's
// customer stays hidden.
TEST_F(SelectAndEditKundeTest, AUserWithOnlyAWriteGroupListsOpensAndChangesWhatHeStored)
{
    // Must come before the next line, because StoreForeign ends by installing ann again. The
    // customer it stores is the one that has to stay hidden from the new user.
    StoreForeign();
    AccessControl::Install(boost::make_shared<FixedAccessControl>("tom", std::vector<std::string>{},
                                                                  std::vector<std::string>{"lab"},
                                                                  CUSTOMER_RIGHTS));
    auto alIndex = MakeIndex();
    // "Foreign" is in the database by now, so an empty list shows that the user's groups filter it
    // out. It also makes the later sizes of 1 meaningful.
    ASSERT_TRUE(alIndex->GetShownObjects().empty());
    guiqt::FrameOf(alIndex.get())->show();
    // Looks the button up again at each click by its flag, so no pointer is kept across a refresh
    // of the index. The ASSERT works here because the lambda returns nothing.
    const auto lClick = [&](long axFlag) {
        PushButton* plButton = alIndex->GetButton(axFlag);
        ASSERT_TRUE(plButton) << axFlag;
        QTest::mouseClick(guiqt::OutputOf(plButton), Qt::LeftButton);
    };
    // Joins name and owner group, so one comparison shows both the stored name and that the new
    // customer landed in the user's write group, as in "Mine in lab".
    const auto lShown = [&] {
        std::vector<std::string> alNames;
        for (const auto& rlObject : alIndex->GetShownObjects())
            alNames.push_back(rlObject->GetBezeichnung().ToStdString() + " in " + rlObject->GetOwnerGroup());
        return alNames;
    };

    pmCustomerEditors->amNames = {"Mine"};
    lClick(SELECTFLAG_NEW);
    EXPECT_EQ(lShown(), std::vector<std::string>{"Mine in lab"});

    // Chosen in the list as a person chooses it: the modify button follows.
    auto* plList = static_cast<QListWidget*>(guiqt::OutputOf(&alIndex->GetObjectListBox()));
    ASSERT_TRUE(plList && plList->item(0));
    // Items of a Qt list live in its viewport, and visualItemRect gives viewport coordinates, so
    // the click must go there and not to the list widget itself.
    QTest::mouseClick(plList->viewport(), Qt::LeftButton, Qt::NoModifier,
                      plList->visualItemRect(plList->item(0)).center());
    pmCustomerEditors->amNames = {"Mine changed"};
    lClick(SELECTFLAG_MODIFY);
    // Guards the back() in the next check, which is undefined on an empty vector.
    ASSERT_FALSE(pmCustomerEditors->amReadOnly.empty());
    EXPECT_FALSE(pmCustomerEditors->amReadOnly.back()) << "his own customer opens for a change";
    EXPECT_EQ(lShown(), std::vector<std::string>{"Mine changed in lab"});

    EXPECT_EQ(MakeIndex()->GetShownObjects().size(), 1u) << "a new card index lists it too";
    EXPECT_EQ(StoredCustomers(), std::vector<std::string>{"Mine changed"});
    // The whole way of creating, choosing and changing ran without a single box; the message
    // prints the texts if one did appear.
    EXPECT_TRUE(pmBoxes->ShownTexts().empty()) << testing::PrintToString(pmBoxes->ShownTexts());
}
