// The file, edit, CxF, database, settings, window and help menus: items by
// rights and keys, the edit menu over the active display window, the presets
// popup, the commands and where each reaches.

#include "JobHandlerFixture.h"
#include "MenuTestSupport.h"

#include "domain/AppServices.h"
#include "domain/Auftrag.h"
#include "domain/Kunde.h"
#include "model/ApplicationModel.h"
#include "model/ModelAppServices.h"
#include "model/Preset.h"
#include "model/TintWardenModel.h"
#include "platform/colour/CMetry.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/instrument/SpmSet.h"
#include "platform/objdb/TableInfos.h"
#include "platform/util/TextSegment.h"
#include "platform/gui/WorkWindow.h"
#include "platform/objui/SelectObjectsModel.h"
#include "platform/users/AccessRights.h"
#include "platform/util/WebBrowser.h"
#include "platform/util/AppConfig.h"
#include "platform/util/ui/TORVELApp.h"
#include "ui/menu/CxFMenu.h"
#include "ui/menu/DatabaseMenu.h"
#include "ui/menu/EditMenu.h"
#include "ui/menu/FileMenu.h"
#include "ui/menu/HelpMenu.h"
#include "ui/menu/MainMenu.h"
#include "ui/menu/SettingsMenu.h"
#include "ui/menu/WindowMenu.h"
#include "views/base/MyMDIWindow.h"
#include "views/frame/MyMDIWindowList.h"

#include <boost/make_shared.hpp>

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace
{
// Reads the names from the program's own list of rights, so a right added there is part of the
// "every right" case without a change here.
std::set<std::string> AllRights()
{
    std::set<std::string> alAll;
    for (const AccessRight& rlRight : AccessRights::GetAll())
        alAll.insert(rlRight.GetName());
    return alAll;
}

// A frame that records the commands reaching it instead of carrying them out. amCalls keeps the
// database switch and the title update in one list, so their order can be checked too.
class MenuFrame : public RecordingFrame
{
public:
    bool ChangeUser() override { return ++amUserChanges, true; }
    bool SwitchDatabase() override
    {
        // The state of the job is noted at the moment of the call. Looked at afterwards, a job
        // closed too late would seem the same as one closed in time.
        amCalls.push_back(JobHandler::GetCurrentJob() ? "switch with job" : "switch");
        // Reports that no switch took place; the title is expected to be updated even so.
        return false;
    }
    void UpdateTitle() override { amCalls.push_back("title"); }
    std::vector<std::string> amCalls;
    void ShowAboutBox(bool axBuildStamp) override { amAbout.push_back(axBuildStamp); }
    int amUserChanges = 0;
    std::vector<bool> amAbout;
};

// Takes the place of the card index dialogs and keeps what the menu passed to them. Titles,
// functions and customers hold the last call only, while amFlags grows with each call.
class ManagingEditors : public ScriptedEditors
{
public:
    void ManageJobs(Window*, const std::vector<int>& rxFunctions, const boost::shared_ptr<Kunde>& rxCustomer,
                    const MeasuringCondition&) override
    {
        ++amManaged;
        amFunctions = rxFunctions;
        amCustomer = rxCustomer;
    }
    void ManageStandards(Window*, const String& rxTitle, const std::vector<int>& rxFunctions,
                         const boost::shared_ptr<Kunde>& rxCustomer) override
    {
        amTitle = rxTitle;
        amFunctions = rxFunctions;
        amCustomer = rxCustomer;
        // Sampled inside the call, because the menu puts the open job's condition back once the
        // card index returns.
        amConditionInside = CMetry::Instance().GetMeasuringConditions();
    }
    void ManageCustomers(Window*, const String& rxTitle, long axFlags) override
    {
        amTitle = rxTitle;
        amFlags.push_back(axFlags);
    }
    int amManaged = 0;
    String amTitle;
    std::vector<long> amFlags;
    MeasuringCondition amConditionInside;
    std::vector<int> amFunctions;
    boost::shared_ptr<Kunde> amCustomer;
};

// A display window that copies in the modes it is given.
class CopyWindow : public MyMDIWindow
{
public:
    CopyWindow(WorkWindow* pxParent, std::set<int> axModes)
        : MyMDIWindow(pxParent, nullptr, 2, String("Copy"), {}), amModes(std::move(axModes))
    {
    }
    Size GetMinSize() const override { return Size(100, 100); }
    void UpdateView() override {}
    void UpdateTitle(const boost::shared_ptr<Serie>&) override {}
    bool CanCopy(int axMode) const override { return amModes.count(axMode) > 0; }
    void Copy(int axMode, int axOption) override
    {
        // Packs mode and option into one number: mode 2 with option 0 gives 20, mode 0 with option
        // 0 gives 0. The entry is made before the throw, so a failed copy is still on record.
        amCopies.push_back(axMode * 10 + axOption);
        if (amThrow)
            throw std::runtime_error("clipboard gone");
    }
    std::set<int> amModes;
    std::vector<int> amCopies;
    bool amThrow = false;
};

// Records backup and restore in the order they arrive, without touching a database.
class BackupApp : public TORVELApp
{
public:
    void Main(int, char*[]) override {}
    void BackupDatabase() override { amCalls.push_back("backup"); }
    void RestoreDatabase() override { amCalls.push_back("restore"); }
    std::vector<std::string> amCalls;
};
} // namespace

// Adds the recording frame and editors to the job fixture and makes its model the application's
// model, so menus, services and tests look at the same state.
class MenusTest : public JobHandlerTest
{
protected:
    void SetUp() override
    {
        JobHandlerTest::SetUp();
        pmMenuFrame = boost::make_shared<MenuFrame>();
        FrameServices::Install(pmMenuFrame);
        pmManaging = boost::make_shared<ManagingEditors>();
        Editors::Install(pmManaging);
        // The fixture keeps ownership of the model. The empty deleter stops the shared pointer
        // from deleting it a second time when the installed model is released.
        ApplicationModel::Install(boost::shared_ptr<TintWardenModel>(pmModel.get(), [](TintWardenModel*) {}));
        AppServices::Install(boost::make_shared<ModelAppServices>(*pmModel));
    }
    void TearDown() override
    {
        // The menus write their keys back, so even a test that sets none can leave some behind.
        UserConfig::Instance()->EmptyGroup(String("DisabledFunctions"));
        AccessControl::Install({});
        // The opener and the query installed by the help menu test capture local variables of that
        // test, which no longer exist at this point.
        WebBrowser::SetOpener({});
        HelpMenu::SetCtrlAltQuery({});
        unsetenv("XRDP_SESSION");
        // The services and the installed model refer to pmModel without owning it, so they are
        // taken out before the base fixture cleans up.
        AppServices::Install({});
        ApplicationModel::Install({});
        Editors::Install({});
        JobHandlerTest::TearDown();
    }
    // Replaces the whole set of rights instead of adding to it. The tests call it before they
    // build the menu they look at.
    static void Grant(std::set<std::string> axRights, bool axActive = true)
    {
        AccessControl::Install(boost::make_shared<GrantedRights>(std::move(axRights), axActive));
    }
    boost::shared_ptr<MenuFrame> pmMenuFrame;
    boost::shared_ptr<ManagingEditors> pmManaging;
};

TEST_F(MenusTest, ItemsFollowTheUsersRights)
{
    using Ids = std::vector<std::string>;
    // Rights count even while access control is off: the import right alone still brings item 4
    // and its popup entry. Item 6 of the file menu goes the other way and follows access control
    // itself, as the first two rows show with no right at all. The file menu puts separators only
    // between groups that have items, while the settings menu keeps its separator with nothing
    // after it.
    const struct
    {
        const char* amName;
        std::set<std::string> amRights;
        bool amActive;
        Ids amFile, amBackup, amDatabase, amSettings;
    } alCases[] = {
        {"no right", {}, true, {"6", "-", "1"}, {}, {"1", "2", "4"}, {"6", "-"}},
        {"access control off", {}, false, {"1"}, {}, {"1", "2", "4"}, {"6", "-"}},
        {"restore only, access off", {"TW_Database_Import"}, false, {"4", "-", "1"}, {"1"}, {"1", "2", "4"}, {"6", "-"}},
        {"printer only", {"TW_Settings_PrinterSetup"}, false, {"2", "-", "1"}, {}, {"1", "2", "4"}, {"6", "-"}},
        {"every right", AllRights(), true, {"2", "-", "4", "6", "-", "1"}, {"2", "1"}, {"5", "-", "1", "2", "4"},
         {"2", "3", "5", "6", "-", "1", "4"}},
    };
    for (const auto& rlCase : alCases)
    {
        SCOPED_TRACE(rlCase.amName);
        Grant(rlCase.amRights, rlCase.amActive);
        // Built anew in each round, after the rights are in place.
        MainMenu alBar;
        EXPECT_EQ(Items(alBar.GetFileMenu()), rlCase.amFile);
        EXPECT_EQ(Items(alBar.GetFileMenu().GetBackupMenu()), rlCase.amBackup);
        EXPECT_EQ(Items(alBar.GetDatabaseMenu()), rlCase.amDatabase);
        EXPECT_EQ(Items(alBar.GetSettingsMenu()), rlCase.amSettings);
        // These three menus are the same in every case, whatever the rights.
        EXPECT_EQ(Items(alBar.GetEditMenu()), (Ids{"1", "2", "3"}));
        EXPECT_EQ(Items(alBar.GetCxFMenu()), (Ids{"1"}));
        EXPECT_EQ(Items(alBar.GetWindowMenu()), (Ids{"7", "8", "-", "1", "2", "3", "4", "6"}));
        for (uint16_t alId : {MainMenu::File, MainMenu::Edit, MainMenu::CxF, MainMenu::Database, MainMenu::Settings,
                              MainMenu::Window, MainMenu::Help})
            EXPECT_NE(alBar.GetPopupMenu(alId), nullptr) << alId;
        // The popup hangs on its file menu item only if it has an entry; otherwise the lookup
        // gives null.
        const bool alBackup = !rlCase.amBackup.empty();
        EXPECT_EQ(alBar.GetFileMenu().GetPopupMenu(FileMenu::BackupPopup),
                  alBackup ? &alBar.GetFileMenu().GetBackupMenu() : nullptr);
    }
}

TEST_F(MenusTest, EachKeyCountsByItsLowEightBitsAndIsWrittenBack)
{
    Grant(AllRights());
    // 256 is 0x100, whose low byte is 0, so the item stays enabled and "0" is written back. 257 is
    // 0x101 with low byte 1, so it is disabled and "1" is written. Text that is no number counts
    // as 0, and so does a missing key, for which the null value stands.
    const struct
    {
        const char* amValue;
        bool amEnabled;
        const char* amAfter;
    } alCases[] = {{nullptr, true, "0"}, {"1", false, "1"}, {"256", true, "0"}, {"257", false, "1"}, {"abc", true, "0"}};
    for (const auto& rlCase : alCases)
    {
        SCOPED_TRACE(rlCase.amValue ? rlCase.amValue : "missing");
        // Without this, the keys written back in one round would still be there in the next, and
        // the missing case could not be set up.
        UserConfig::Instance()->EmptyGroup(String("DisabledFunctions"));
        const char* const alKeys[] = {"JobDB",      "StandardDB", "ClientDB",    "SetupDB",     "SPMSET",
                                      "GeneralSET", "ProgramSET", "DisplaysSET", "CheckAreaSET"};
        if (rlCase.amValue)
            for (const char* plKey : alKeys)
                SetKey(plKey, rlCase.amValue);
        // Both menus are needed before the keys are compared, since the nine keys are shared
        // between them.
        DatabaseMenu alDatabase;
        SettingsMenu alSettings;
        EXPECT_EQ(alDatabase.IsItemEnabled(DatabaseMenu::Jobs), rlCase.amEnabled);
        EXPECT_EQ(alSettings.IsItemEnabled(SettingsMenu::Server), rlCase.amEnabled);
        for (const char* plKey : alKeys)
            EXPECT_EQ(Key(plKey), String(rlCase.amAfter)) << plKey;
    }
    // The last round left the keys at "0", so nothing is disabled by key and this single right has
    // to be enough for all four items.
    Grant({"TW_Database_Manage"});
    DatabaseMenu alDatabase;
    for (uint16_t alId : {DatabaseMenu::Jobs, DatabaseMenu::Standards, DatabaseMenu::Customers, DatabaseMenu::Switch})
        EXPECT_TRUE(alDatabase.IsItemEnabled(alId)) << alId;
    SetKey("StandardDB", "1");
    // Any low byte other than 0 disables, not just 1.
    SetKey("SetupDB", "2");
    DatabaseMenu alKeyed;
    EXPECT_FALSE(alKeyed.IsItemEnabled(DatabaseMenu::Standards));
    EXPECT_FALSE(alKeyed.IsItemEnabled(DatabaseMenu::Switch));
    EXPECT_TRUE(alKeyed.IsItemEnabled(DatabaseMenu::Customers));
    EXPECT_EQ(alDatabase.GetAccelKey(DatabaseMenu::Jobs).GetFullCode(), KEY_F1 + 4);
}

TEST_F(MenusTest, TheJobCardIndexGetsTheFunctionsOfTheRightsAndTheCustomerOfTheClosedJob)
{
    // Three rights lead to four functions: SELECT_COMMON comes without a right of its own. The
    // expected order is the one in which the menu collects them, not the order of this list.
    Grant({"TW_Jobs_Delete", "TW_Jobs_Send", "TW_Jobs_New"});
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("A", {1});
    // Fetched before the item is selected, because selecting it closes the job the customer
    // belongs to.
    const boost::shared_ptr<Kunde> alCustomer = AppServices::Get().GetCurrentCustomer();
    DatabaseMenu alMenu;
    alMenu.SelectItem(DatabaseMenu::Jobs);
    EXPECT_EQ(pmManaging->amManaged, 1);
    EXPECT_EQ(pmManaging->amFunctions, (std::vector<int>{SELECT_COMMON, SELECT_SEND, SELECT_DELETE, SELECT_NEW}));
    // Compares pointers, so the very same customer object must arrive. The standards card index,
    // by contrast, is checked by the customer's stored values.
    EXPECT_EQ(pmManaging->amCustomer, alCustomer);
    EXPECT_FALSE(JobHandler::GetCurrentJob()) << "the job is closed first";
}

TEST_F(MenusTest, TheStandardsCardIndexWorksInTheDefaultConditionAndGivesTheJobsBack)
{
    Grant({"TW_Standards_Modify", "TW_Standards_Send", "TW_Standards_Print"});
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("A", {1});
    // Differs from the default through its observer. The assertion further down makes sure of
    // that; with equal conditions, neither the change to the default nor the way back could be
    // seen.
    MeasuringCondition alJobCondition;
    alJobCondition.SetObserver(ObserverClass(TwoDeg));
    plJob->SetMeasuringCondition(alJobCondition);
    CMetry::Instance().SetMeasuringConditions(alJobCondition);
    const MeasuringCondition alDefault = SpmSet(UserConfig::Instance(), 0).GetData();
    ASSERT_FALSE(alDefault == alJobCondition);

    DatabaseMenu alMenu;
    alMenu.SelectItem(DatabaseMenu::Standards);
    EXPECT_EQ(pmManaging->amTitle, TextSegment("DBMenuTitel")[1]);
    // The order differs from that of the job card index, so the two lists cannot be compared with
    // each other.
    EXPECT_EQ(pmManaging->amFunctions, (std::vector<int>{SELECT_SEND, SELECT_PRINT, SELECT_MODIFY, SELECT_COMMON}));
    // The job's customer as it is stored.
    const boost::shared_ptr<Kunde> plCustomer = AppServices::Get().GetCurrentCustomer();
    ASSERT_TRUE(plCustomer && pmManaging->amCustomer);
    // Two customers without a URL would also compare equal, and the next check would then prove
    // nothing.
    EXPECT_FALSE(plCustomer->GetURL().empty());
    EXPECT_EQ(pmManaging->amCustomer->GetURL(), plCustomer->GetURL());
    EXPECT_EQ(pmManaging->amCustomer->GetBezeichnung(), plCustomer->GetBezeichnung());
    EXPECT_TRUE(pmManaging->amConditionInside == alDefault);
    EXPECT_TRUE(CMetry::Instance().GetMeasuringConditions() == alJobCondition) << "the open job's condition is back";
    EXPECT_TRUE(JobHandler::GetCurrentJob()) << "the job stays open";

    // The second pass runs without a job, so there is no condition to return to. The job's
    // condition is set again first, to make the change to the default visible.
    ASSERT_TRUE(pmHandler->CloseJob());
    CMetry::Instance().SetMeasuringConditions(alJobCondition);
    alMenu.SelectItem(DatabaseMenu::Standards);
    EXPECT_TRUE(CMetry::Instance().GetMeasuringConditions() == alDefault) << "no job: the default stays";
}

// The current customer as a restore or a deletion left it: its id may name
// another customer now, or none. The standards card index starts from the
// customer stored now: by the id while it names the customer, else by the
// name, else none.
TEST_F(MenusTest, TheStandardsCardIndexStartsFromTheCurrentCustomerAsStoredNow)
{
    // Stores a customer and hands it back with the id it got. A failed store is reported with
    // EXPECT, as the ASSERT macros return without a value and cannot be used in a lambda that
    // returns one.
    const auto lStored = [](const char* pxName) {
        auto alCustomer = boost::make_shared<Kunde>();
        alCustomer->SetBezeichnung(String(pxName));
        EXPECT_EQ(alCustomer->Store(), PT_OK);
        return alCustomer;
    };
    const boost::shared_ptr<Kunde> plAcme = lStored("ACME"), plBeta = lStored("Beta");
    const std::string alTable = TableInfos::GetTableName(ClassIDs::Kunde);
    // Builds a customer that exists in memory only, with name and id chosen independently of each
    // other. That is how a mismatch between the two is made; without rxIdOf it has no id.
    const auto lHeld = [&](const char* pxName, const boost::shared_ptr<Kunde>& rxIdOf) {
        auto alCustomer = boost::make_shared<Kunde>();
        alCustomer->SetBezeichnung(String(pxName));
        if (rxIdOf)
            alCustomer->SetDbId(alTable, rxIdOf->GetDbId(alTable));
        return alCustomer;
    };
    // "Stored anew" carries the name ACME with Beta's id: the id leads to Beta, the names differ,
    // and the search by name finds ACME. "Gone" also has Beta's id, but no customer of its name is
    // stored, so the result is none and not Beta. "Never stored" has no id and is found by name
    // alone.
    const struct
    {
        const char* amCase;
        boost::shared_ptr<Kunde> amCurrent;
        boost::shared_ptr<Kunde> amExpected;
    } clCases[] = {
        {"as stored", plAcme, plAcme},
        {"stored anew under another id", lHeld("ACME", plBeta), plAcme},
        {"never stored", lHeld("Beta", nullptr), plBeta},
        {"gone, its id another's", lHeld("Gone", plBeta), nullptr},
        {"none", nullptr, nullptr},
    };
    // One menu serves all cases, so the current customer has to be looked up at each selection and
    // not when the menu is built.
    DatabaseMenu alMenu;
    for (const auto& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amCase);
        AppServices::Get().SetCurrentCustomer(rlCase.amCurrent);
        // A marker that the call must overwrite. Without it, a null left by an earlier round would
        // pass for a card index opened without a customer.
        pmManaging->amCustomer = lHeld("not called", nullptr);
        alMenu.SelectItem(DatabaseMenu::Standards);
        if (!rlCase.amExpected)
        {
            EXPECT_FALSE(pmManaging->amCustomer);
            continue;
        }
        ASSERT_TRUE(pmManaging->amCustomer);
        EXPECT_EQ(pmManaging->amCustomer->GetURL(), rlCase.amExpected->GetURL());
        EXPECT_EQ(pmManaging->amCustomer->GetBezeichnung(), rlCase.amExpected->GetBezeichnung());
    }
    AppServices::Get().SetCurrentCustomer({});
}

TEST_F(MenusTest, TheCustomerCardIndexGetsTheFlagsOfTheRights)
{
    // 0x401 is there without any right, and each right adds a bit. Sending adds 0x1000000; import
    // and delete together add 0x48, giving 0x449. The remaining four rights add 0x330, which makes
    // 0x1000779 for all seven.
    const struct
    {
        std::set<std::string> amRights;
        long amFlags;
    } alCases[] = {
        {{}, 0x401},
        {{"TW_Customers_Send"}, 0x1000401},
        {{"TW_Customers_Import", "TW_Customers_Delete"}, 0x449},
        {{"TW_Customers_Send", "TW_Customers_Import", "TW_Customers_Export", "TW_Customers_Delete",
          "TW_Customers_Print", "TW_Customers_New", "TW_Customers_Modify"},
         0x1000779},
    };
    for (const auto& rlCase : alCases)
    {
        Grant(rlCase.amRights);
        DatabaseMenu alMenu;
        alMenu.SelectItem(DatabaseMenu::Customers);
        // The flags of earlier rounds stay in the list, so the last entry is the one that belongs
        // to this case.
        EXPECT_EQ(pmManaging->amFlags.back(), rlCase.amFlags) << std::hex << rlCase.amFlags;
    }
    EXPECT_EQ(pmManaging->amTitle, TextSegment("DBMenuTitel")[3]);
}

TEST_F(MenusTest, TheDatabaseSwitchClosesTheJobFirstAndUpdatesTheTitle)
{
    Grant({"TW_Database_Manage"});
    OpenJobWithSamples("A", {1});
    DatabaseMenu alMenu;
    alMenu.SelectItem(DatabaseMenu::Switch);
    // Plain "switch" means that no job was open any more when the frame was called. The title
    // follows although the frame answered false.
    EXPECT_EQ(pmMenuFrame->amCalls, (std::vector<std::string>{"switch", "title"}));
    EXPECT_FALSE(JobHandler::GetCurrentJob());
}

TEST_F(MenusTest, TheEditMenuFollowsTheActiveWindowAndACopyThatThrowsIsDropped)
{
    EditMenu alMenu;
    // The state of the items is worked out on activation, so Activate comes before each look at
    // them.
    alMenu.Activate();
    for (uint16_t alId : {1, 2, 3})
        EXPECT_FALSE(alMenu.IsItemEnabled(alId)) << "no window: " << alId;
    // With no window to copy from, the command must simply do nothing.
    alMenu.SelectItem(3);

    WorkWindow alMain(nullptr);
    alMain.SetOutputSizePixel(Size(600, 400));
    alMain.Show();
    // Item ids are one above the copy modes: mode 2 belongs to item 3, so this window enables item
    // 3 and leaves 1 and 2 disabled.
    CopyWindow alWindow(&alMain, {2});
    alWindow.Show();
    alWindow.ToTop();
    // Becoming the active window takes effect through events, and handling these can post more,
    // hence several rounds. The assertion below stops the test if the window is still not active.
    for (int alRound = 0; alRound < 3; ++alRound)
        QCoreApplication::processEvents();
    ASSERT_EQ(MDIApplication::GetActiveWindow(), &alWindow);
    alMenu.Activate();
    EXPECT_FALSE(alMenu.IsItemEnabled(1));
    EXPECT_FALSE(alMenu.IsItemEnabled(2));
    EXPECT_TRUE(alMenu.IsItemEnabled(3));
    EXPECT_EQ(alMenu.GetAccelKey(3).GetFunction(), KEYFUNC_COPY);
    alMenu.SelectItem(3);
    // Mode 0 is added, which belongs to item 1; the menu learns of it with the next Activate.
    alWindow.amModes = {0, 2};
    alMenu.Activate();
    alWindow.amThrow = true;
    EXPECT_NO_THROW(alMenu.SelectItem(1));
    // 20 is the copy of mode 2 and 0 the one of mode 0, which was recorded before it threw. The
    // selection made without a window left no entry.
    EXPECT_EQ(alWindow.amCopies, (std::vector<int>{20, 0}));
}

TEST_F(MenusTest, TheBackupPopupRunsTheApplicationsBackupAndRestore)
{
    Grant({"TW_Database_Export", "TW_Database_Import"});
    // BackupApp has to be the application while the popup is used, so the fixture's own one is
    // released first and built again after the block.
    pmApp.reset();
    {
        BackupApp alApp;
        DBBackupMenu alMenu;
        alMenu.SelectItem(DBBackupMenu::Backup);
        alMenu.SelectItem(DBBackupMenu::Restore);
        EXPECT_EQ(alApp.amCalls, (std::vector<std::string>{"backup", "restore"}));
    }
    pmApp = std::make_unique<TestApplication>();
}

TEST_F(MenusTest, TheUserChangeClosesTheJobFirst)
{
    // The empty set shows that changing the user depends on no right.
    Grant({}, true);
    OpenJobWithSamples("A", {1});
    FileMenu alMenu;
    alMenu.SelectItem(FileMenu::ChangeUser);
    EXPECT_EQ(pmMenuFrame->amUserChanges, 1);
    EXPECT_FALSE(JobHandler::GetCurrentJob());
}

// A QuickCompare job kept at its store question cancels the command.
TEST_F(MenusTest, AUserWhoKeepsTheOpenJobCancelsTheUserChangeAndTheDatabaseSwitch)
{
    Grant({"TW_Database_Manage", "TW_Jobs_New"});
    FileMenu alFile;
    DatabaseMenu alDatabase;
    // Sums up both counters in one text, so a single comparison also shows that the other command
    // did not run. The prefix covers "switch" and "switch with job" but leaves out "title".
    const auto Done = [this] {
        const auto alSwitches = std::count_if(pmMenuFrame->amCalls.begin(), pmMenuFrame->amCalls.end(),
                                              [](const std::string& rxCall) { return rxCall.rfind("switch", 0) == 0; });
        return std::to_string(pmMenuFrame->amUserChanges) + " user changes, " + std::to_string(alSwitches) +
               " switches";
    };
    const struct
    {
        // A reference, so both rows work on the menus built above, which outlive the table.
        Menu& rmMenu;
        uint16_t amItem;
        const char* pmDone;
    } cgCases[] = {
        {alFile, FileMenu::ChangeUser, "1 user changes, 0 switches"},
        {alDatabase, DatabaseMenu::Switch, "0 user changes, 1 switches"},
    };
    for (const auto& rlCase : cgCases)
    {
        SCOPED_TRACE(rlCase.amItem);
        // Counts start from zero in each row; otherwise the user change of the first would show up
        // in the second.
        pmMenuFrame->amUserChanges = 0;
        pmMenuFrame->amCalls.clear();
        // Each row needs a job of its own, since the second half of the row before it has closed
        // the last one.
        pmModel->SetQuickCompareJob(boost::make_shared<Auftrag>());
        ASSERT_TRUE(pmModel->IsQuickCompareJob());
        // The list of shown boxes keeps growing over the test, so the check is for one more than
        // before and not for a fixed number.
        const size_t alShown = pmBoxes->Shown().size();
        // The question comes up inside the click, so its answer has to be waiting. Cancel keeps
        // the job, and neither command may reach the frame.
        pmBoxes->Expect(RET_CANCEL);
        ASSERT_TRUE(ClickMenuItem(rlCase.rmMenu, rlCase.amItem));
        EXPECT_EQ(pmBoxes->Shown().size(), alShown + 1) << "the store question";
        EXPECT_EQ(Done(), "0 user changes, 0 switches");
        EXPECT_TRUE(pmModel->IsQuickCompareJob()) << "kept";

        // No declines to store but lets the job close, so the same click now goes through.
        pmBoxes->Expect(RET_NO);
        ASSERT_TRUE(ClickMenuItem(rlCase.rmMenu, rlCase.amItem));
        EXPECT_EQ(Done(), rlCase.pmDone);
        EXPECT_FALSE(JobHandler::GetCurrentJob());
    }
}

TEST_F(MenusTest, TheWindowMenuNeedsAJobExceptForItsPresets)
{
    WindowMenu alMenu;
    // Activation greys out what needs a job, as the user is about to see the menu.
    alMenu.Activate();
    EXPECT_TRUE(alMenu.IsItemEnabled(WindowMenu::Presets));
    for (uint16_t alId : {8, 1, 2, 3, 4, 6})
        EXPECT_FALSE(alMenu.IsItemEnabled(alId)) << alId;
    EXPECT_EQ(alMenu.GetAccelKey(WindowMenu::Cascade).GetFullCode(), KEY_SHIFT | (KEY_F1 + 4));
    // Closing the menu enables the arrangement items again even without a job, because a shortcut
    // works only on an enabled item. Saving a preset is not among them and stays disabled.
    alMenu.Deactivate();
    EXPECT_TRUE(alMenu.IsItemEnabled(WindowMenu::Cascade)) << "Shift+F5 works once the menu is closed";
    EXPECT_TRUE(alMenu.IsItemEnabled(WindowMenu::Horizontal));
    EXPECT_FALSE(alMenu.IsItemEnabled(WindowMenu::SavePreset));
    OpenJobWithSamples("A", {1});
    // The same ids as above, now with a job open: activation has to enable each of them.
    alMenu.Activate();
    for (uint16_t alId : {8, 1, 2, 3, 4, 6})
        EXPECT_TRUE(alMenu.IsItemEnabled(alId)) << alId;
    alMenu.Deactivate();

    // Each arrangement item, clicked, arranges as its name says.
    const std::pair<uint16_t, int> cgArrangements[] = {
        {WindowMenu::Cascade, 0}, {WindowMenu::Tile, 1}, {WindowMenu::Horizontal, 2}, {WindowMenu::Vertical, 3}};
    for (const auto& [alId, alMode] : cgArrangements)
    {
        // -1 is none of the four modes, so a click that sets nothing cannot pass on the value left
        // by the previous one.
        pmModel->SetArrangeMode(-1);
        ASSERT_TRUE(ClickMenuItem(alMenu, alId)) << alId;
        EXPECT_EQ(pmModel->GetArrangeMode(), alMode) << alId;
    }
}

TEST_F(MenusTest, ThePresetsPopupListsThePresetsAndChecksTheActiveOne)
{
    // A reference into the model's own collection: what is changed here is what the popup lists.
    PresetCollection& rlPresets = pmModel->GetPresets();
    rlPresets.GetPresets().clear();
    for (const char* plName : {"One", "Two", "Three"})
    {
        auto plPreset = boost::make_shared<Preset>();
        plPreset->SetName(String(plName));
        rlPresets.GetPresets().push_back(plPreset);
    }
    MenuPresets alMenu;
    // The presets take the ids from 2 upwards in the order of the collection, so "Two" at index 1
    // has id 3.
    EXPECT_EQ(Items(alMenu), (std::vector<std::string>{"1", "2", "3", "4", "-", "1000"}));
    EXPECT_TRUE(alMenu.IsItemChecked(MenuPresets::NoPreset));
    EXPECT_EQ(alMenu.GetItemText(3), String("Two"));

    OpenJobWithSamples("A", {1});
    // An empty entry is enough to make the list of windows non-empty, which lets the test see that
    // choosing a preset clears it.
    GetWindowList().Windows().push_back({});
    alMenu.SelectItem(3);
    EXPECT_TRUE(GetWindowList().GetWindows().empty()) << "the windows go first";
    ASSERT_TRUE(pmModel->GetActivePreset());
    EXPECT_EQ(pmModel->GetActivePreset()->GetName(), String("Two"));
    // The check marks are set while the popup is filled, so it is filled again after the active
    // preset has changed.
    alMenu.Fill();
    EXPECT_TRUE(alMenu.IsItemChecked(3));
    EXPECT_FALSE(alMenu.IsItemChecked(MenuPresets::NoPreset));

    // The model's active preset is no longer in the collection. The popup drops the separator
    // along with the presets, and NoPreset must stay unchecked too, since a preset is still
    // active.
    rlPresets.GetPresets().clear();
    alMenu.Fill();
    EXPECT_EQ(Items(alMenu), (std::vector<std::string>{"1", "1000"}));
    // Walks by position but asks by id, because check marks are looked up by id.
    for (uint16_t alPos = 0; alPos < alMenu.GetItemCount(); ++alPos)
        EXPECT_FALSE(alMenu.IsItemChecked(alMenu.GetItemId(alPos))) << "a preset gone from the collection checks nothing";
}

TEST_F(MenusTest, TheHelpMenuOpensOnlyWebAddressesAndTheAboutBox)
{
    HelpMenu alMenu;
    EXPECT_EQ(Items(alMenu), (std::vector<std::string>{"3", "1", "2"}));
    // The variable is read when a menu is built: the new HelpMenu below lacks item 3, while alMenu
    // was built before and is used on.
    setenv("XRDP_SESSION", "1", 1);
    EXPECT_EQ(Items(HelpMenu()), (std::vector<std::string>{"1", "2"}));

    std::vector<std::string> alOpened;
    // Keeps the last argument, which is the address, and reports success without starting a
    // browser.
    WebBrowser::SetOpener([&alOpened](const std::vector<std::string>& rxArgs) {
        alOpened.push_back(rxArgs.back());
        return true;
    });
    // The file address comes first and must be dropped without a call to the opener, so one entry
    // remains in alOpened.
    for (const char* plHome : {"file:///etc/passwd", "https://colour.example/start"})
    {
        AppConfig::Instance()->WriteKey(String("URL"), String("Home"), String(plHome));
        alMenu.ExecuteCommand(HelpMenu::HomePage);
    }
    // Clears the address again, as the configuration is shared with later tests.
    AppConfig::Instance()->WriteKey(String("URL"), String("Home"), String());
    EXPECT_EQ(alOpened, (std::vector<std::string>{"https://colour.example/start"}));

    // Stands in for the state of the keyboard. The query captures it by reference, so changing it
    // below alters the next answer without installing a new query.
    bool alCtrlAlt = false;
    HelpMenu::SetCtrlAltQuery([&alCtrlAlt] { return alCtrlAlt; });
    alMenu.ExecuteCommand(HelpMenu::About);
    alCtrlAlt = true;
    alMenu.SelectItem(HelpMenu::About);
    // The held keys turn into the build stamp flag of the about box: false for the first call,
    // true for the second. ExecuteCommand and SelectItem both lead there.
    EXPECT_EQ(pmMenuFrame->amAbout, (std::vector<bool>{false, true}));
}
