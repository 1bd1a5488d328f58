// The user change of the running program: a login that fails after the old
// user was logged out leaves a bar of no user, built anew; the panel follows
// the new user's rights, and every command a right guards checks it again
// when it runs, wherever it is started from. The commands that rebuild the
// bar, chosen in its menus with the mouse and the keys, leave the menu of
// the choice standing until Qt has finished with it.

#include "ChooseInMenu.h"
#include "InProcessStart.h"
#include "OpenQuickCompareJob.h"
#include "tests/platform/gui/EventSurvival.h"

#include "app/AppFrameServices.h"

#include "app/AppWindow.h"
#include "app/TintWardenApplicationController.h"
#include "model/CommandRights.h"
#include "model/FrameServices.h"
#include "platform/base/AccessControl.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/gui/DragServer.h"
#include "platform/gui/MenuImpl.h"
#include "platform/objdb/DBServer.h"
#include "platform/objui/Database.h"
#include "platform/objui/RadioSelectionDialog.h"
#include "platform/users/AccessRights.h"
#include "platform/users/PasswordHash.h"
#include "platform/users/UserAccessControl.h"
#include "platform/users/UserAdministration.h"
#include "platform/users/UserStore.h"
#include "tests/platform/users/MemoryUserStore.h"
#include "ui/menu/AuftragMenu.h"
#include "ui/menu/DatabaseMenu.h"
#include "ui/menu/FileMenu.h"
#include "ui/menu/JobMenuPopups.h"
#include "ui/menu/MainMenu.h"
#include "ui/menu/SettingsMenu.h"
#include "ui/panel/BarAccess.h"
#include "ui/panel/ControlPannel.h"

#include <boost/make_shared.hpp>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QKeySequence>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <map>
#include <memory>

namespace
{
// Holds a single administrator whose hash matches no password, and ignores every change. FindUser
// leaves the caller's record untouched for any other name, so the store gives a failed login
// nothing to succeed with.
class OneAdministratorStore : public UserStore
{
public:
    OneAdministratorStore()
    {
        amAdmin.amName = "admin";
        amAdmin.amPasswordHash = "not a hash anyone can match";
        amAdmin.amAdministrator = true;
    }
    std::vector<UserRecord> LoadUsers() override { return {amAdmin}; }
    bool FindUser(const std::string& rxName, UserRecord& rxUser) override
    {
        if (rxName != amAdmin.amName)
            return false;
        rxUser = amAdmin;
        return true;
    }
    void StoreUser(const UserRecord&) override {}
    bool DeleteUser(const std::string&) override { return false; }
    UserRecord amAdmin;
};

// Gives a menu as text in the order of its positions, with "-" for a separator, so that one
// comparison covers entries, order and separators: item 6 followed by a separator becomes {"6",
// "-"}. It does not look at whether an item is enabled, so a greyed entry would be listed too.
std::vector<std::string> Ids(const Menu& rxMenu)
{
    std::vector<std::string> alIds;
    for (uint16_t p = 0; p < rxMenu.GetItemCount(); ++p)
        alIds.push_back(rxMenu.GetItemType(p) == MENUITEM_SEPARATOR ? "-" : std::to_string(rxMenu.GetItemId(p)));
    return alIds;
}

// An administrator, a user with every right and one with none, all with the
// password "pw".
class ThreeUserStore : public MemoryUsers
{
public:
    ThreeUserStore()
    {
        // One hash serves all three users, so the provider can answer "pw" for whichever of them
        // is named.
        const std::string alHash = PasswordHash::Create("pw");
        amUsers["admin"] = {"admin", alHash, true, {}, {}, {}};
        std::set<std::string> alAll;
        // The rights are taken from the program's own list rather than spelled out, so "all" also
        // holds a right that is added there later.
        for (const AccessRight& rlRight : AccessRights::GetAll())
            alAll.insert(rlRight.GetName());
        amUsers["all"] = {"all", alHash, false, alAll, {}, {}};
        amUsers["none"] = {"none", alHash, false, {}, {}, {}};
    }
    // The users stay as made.
    void StoreUser(const UserRecord&) override {}
    bool DeleteUser(const std::string&) override { return false; }
};

// The program's logins from the three users: each takes the user named at
// the time, and fails while told to.
void LogInFromThreeUsers(MyApp& rxApp, const std::string& rxUser, const bool& rxSucceeds)
{
    TintWardenApplicationController* plController = rxApp.GetController();
    ASSERT_TRUE(plController);
    plController->SetUserAdministration(boost::make_shared<UserAdministration>(boost::make_shared<ThreeUserStore>()));
    // Both values are captured by reference: the provider reads them at each login, so a test
    // switches user or outcome by assigning its own variable. Those variables must therefore live
    // as long as the controller can still ask for credentials.
    plController->SetCredentialsProvider([&rxUser, &rxSucceeds](const LoginPrompt&, Credentials& rxCredentials) {
        rxCredentials.amUser = rxUser;
        rxCredentials.amPassword = "pw";
        return rxSucceeds;
    });
}

// Rights gone while the bar, the panel and the keys of the user before stay:
// what a command started from a left-over entry meets.
class NoRightsLeft : public AccessControl
{
public:
    // Access control counts as active here while every right is denied whatever its name, so a
    // refusal does not depend on which right a command asks for.
    bool IsActive() const override { return true; }
    bool UserHasAccessRight(const std::string&) const override { return false; }
};

// The panel's buttons that a right guards, and the navigation bar's.
constexpr uint16_t cgGuardedButtons[] = {1, 3, 4, 5, 6, 8, 9};
// Kept apart from the list above because these buttons are searched in the mode bar of the
// navigation control, not in the panel itself.
constexpr uint16_t cgGuardedModeButtons[] = {NavigationControl::DisplaysButton, NavigationControl::PresetsButton};

// Which of the guarded buttons the panel offers.
std::vector<uint16_t> OfferedGuardedButtons()
{
    // The ids come in the order of the two lists, the panel's first and then the mode bar's, which
    // is the order the expected list must have. Without a panel the result is empty, just as when
    // no guarded button is found.
    std::vector<uint16_t> alOffered;
    ControlPannel* plPanel = GetControlPanel();
    if (!plPanel)
        return alOffered;
    for (uint16_t alId : cgGuardedButtons)
        if (plPanel->SearchButton(alId))
            alOffered.push_back(alId);
    for (uint16_t alId : cgGuardedModeButtons)
        if (plPanel->GetNavigationControl().GetModeBar().SearchButton(alId))
            alOffered.push_back(alId);
    return alOffered;
}

// Does nothing when there is no panel or it lacks the button. The step for the user "none" relies
// on this when it clicks the edit button that is expected to be gone.
void ClickPanelButton(uint16_t axId)
{
    if (ControlPannel* plPanel = GetControlPanel())
        if (TOBitmapButton* plButton = plPanel->SearchButton(axId))
            plButton->Click();
}

// Sends the key to the main window's output widget. The frame is activated first because Qt
// matches a window's shortcuts only while that window is the active one.
void PressKey(MyApp& rxApp, Qt::Key axKey, Qt::KeyboardModifiers axModifiers = Qt::NoModifier)
{
    if (AppWindow* plMain = rxApp.GetMainWindow())
    {
        guiqt::FrameOf(plMain)->activateWindow();
        QTest::keyClick(guiqt::OutputOf(plMain), axKey, axModifiers);
    }
}
} // namespace

TEST_F(InProcessStart, AFailedReloginLeavesTheBarOfNoUser)
{
    MyApp alApp;
    MainMenu* plBefore = nullptr;
    MainMenu* plAfter = nullptr;
    // Starts as true, so a command that never ran fails the check for false below.
    bool alChanged = true;
    std::vector<std::string> alSettings, alDatabase, alFile;
    RunWithCommands(
        alApp,
        {[&] {
             TintWardenApplicationController* plController = alApp.GetController();
             ASSERT_TRUE(plController);
             auto plUsers = boost::make_shared<UserAdministration>(boost::make_shared<OneAdministratorStore>());
             plController->SetUserAdministration(plUsers);
             // The login and the checks of rights share one UserAdministration, so both go by the
             // same logged-in user.
             AccessControl::Install(boost::make_shared<UserAccessControl>(plUsers));
             plController->SetCredentialsProvider([](const LoginPrompt&, Credentials&) { return false; });
             // The address is kept only for comparing. The change replaces the bar, so nothing may
             // be read through this pointer afterwards.
             plBefore = alApp.GetMainMenu();
             alChanged = FrameServices::Get().ChangeUser();
             plAfter = alApp.GetMainMenu();
             // The menus are turned into text here, while the program is still running; the
             // expectations after the run then need no menu.
             if (plAfter)
             {
                 alSettings = Ids(plAfter->GetSettingsMenu());
                 alDatabase = Ids(plAfter->GetDatabaseMenu());
                 alFile = Ids(plAfter->GetFileMenu());
             }
         }},
        amBase);
    // The access control is shared by the whole process, so the one installed in the step is taken
    // out again before the next test.
    AccessControl::Install({});
    EXPECT_FALSE(alChanged);
    EXPECT_NE(plBefore, nullptr);
    EXPECT_NE(plAfter, plBefore) << "the bar is built anew";
    EXPECT_EQ(alSettings, (std::vector<std::string>{"6", "-"}));
    EXPECT_EQ(alDatabase, (std::vector<std::string>{"1", "2", "4"}));
    EXPECT_EQ(alFile, (std::vector<std::string>{"6", "-", "1"}));
}

TEST_F(InProcessStart, TheCommandsOfTheRightsGoneRefuseAndThePanelFollowsTheUser)
{
    MyApp alApp;
    // The credentials provider reads this variable at each login; lChangeUser sets it just before
    // asking for the change.
    std::string alNextUser = "all";
    const bool alLoginSucceeds = true;
    boost::shared_ptr<ScriptedBoxRunner> plBoxes;
    // Fetches the bar anew on every call, because each user change builds another one and a
    // reference kept from before would point to the old bar.
    const auto lBar = [&]() -> MainMenu& { return *alApp.GetMainMenu(); };
    // Takes a function that finds the menu, not the menu itself: the table below is filled before
    // the program runs, when there is no bar yet. The function and the id are copied into the
    // returned lambda, since the parameters are gone by the time it is called.
    const auto lSelect = [&](auto axMenu, uint16_t axId) {
        return [&, axMenu, axId] { EXPECT_TRUE(axMenu().SelectItem(axId)) << "item " << axId << " is there"; };
    };
    const auto lJobMenu = [&]() -> Menu& { return lBar().GetAuftragMenu(); };
    const auto lSampleMenu = [&]() -> Menu& { return lBar().GetAuftragMenu().GetSampleMenu(); };
    const auto lPrintMenu = [&]() -> Menu& { return lBar().GetAuftragMenu().GetDruckenMenu(); };
    const auto lSettingsMenu = [&]() -> Menu& { return lBar().GetSettingsMenu(); };
    const auto lFileMenu = [&]() -> Menu& { return lBar().GetFileMenu(); };
    const auto lDatabaseMenu = [&]() -> Menu& { return lBar().GetDatabaseMenu(); };
    const auto lKey = [&](Qt::Key axKey, Qt::KeyboardModifiers axModifiers = Qt::NoModifier) {
        // Key and modifiers are copied for the same reason as in lSelect; the application is
        // captured by reference and outlives the steps.
        return [&, axKey, axModifiers] { PressKey(alApp, axKey, axModifiers); };
    };
    const auto lPanel = [](uint16_t axId) { return [axId] { ClickPanelButton(axId); }; };
    // Calls Drop directly without asking QueryDrop first, so it meets the check made at the drop
    // itself, as with a drag accepted before the rights changed.
    const auto lDrop = [&] {
        if (AppWindow* plMain = alApp.GetMainWindow())
            plMain->Drop(DropEvent(Point(200, 200)));
    };
    // Each row names a way to start a command, the guarded command whose refusal must appear, and
    // the start itself. One command may have several rows: a new job is started from three menu
    // items, Ctrl+N and panel button 1, and each way must refuse by itself.
    const struct
    {
        const char* amEntry;
        GuardedCommand amCommand;
        std::function<void()> amStart;
    } clStarts[] = {
        {"job menu: new job", GuardedCommand::NewJob, lSelect(lJobMenu, AuftragMenu::NewJob)},
        {"job menu: new job from CxF", GuardedCommand::NewJob, lSelect(lJobMenu, AuftragMenu::NewJobFromCxF)},
        {"job menu: store QuickCompare job", GuardedCommand::NewJob, lSelect(lJobMenu, AuftragMenu::StoreQuickCompare)},
        {"job menu: repeat job", GuardedCommand::RepeatJob, lSelect(lJobMenu, AuftragMenu::RepeatJob)},
        {"job menu: edit job", GuardedCommand::EditJob, lSelect(lJobMenu, AuftragMenu::EditJob)},
        {"job menu: activation", GuardedCommand::Displays, lSelect(lJobMenu, AuftragMenu::Activation)},
        {"sample menu: measure", GuardedCommand::Measure, lSelect(lSampleMenu, SampleMenu::Measure)},
        {"sample menu: HueRelay", GuardedCommand::HueRelay, lSelect(lSampleMenu, SampleMenu::FromHueRelay)},
        {"sample menu: delete current", GuardedCommand::DeleteSamples, lSelect(lSampleMenu, SampleMenu::DeleteCurrent)},
        {"sample menu: delete last", GuardedCommand::DeleteSamples, lSelect(lSampleMenu, SampleMenu::DeleteLast)},
        {"sample menu: delete from to", GuardedCommand::DeleteSamples, lSelect(lSampleMenu, SampleMenu::DeleteFromTo)},
        {"print menu: screen copy", GuardedCommand::Print, lSelect(lPrintMenu, DruckenMenu::ScreenCopy)},
        {"print menu: active window", GuardedCommand::Print, lSelect(lPrintMenu, DruckenMenu::ActiveWindow)},
        {"print menu: all windows", GuardedCommand::Print, lSelect(lPrintMenu, DruckenMenu::AllWindows)},
        {"settings menu: displays", GuardedCommand::DisplaySettings, lSelect(lSettingsMenu, SettingsMenu::Displays)},
        {"settings menu: device", GuardedCommand::DeviceSetup, lSelect(lSettingsMenu, SettingsMenu::Device)},
        {"settings menu: program", GuardedCommand::ProgramSettings, lSelect(lSettingsMenu, SettingsMenu::Program)},
        {"settings menu: check area", GuardedCommand::CheckAreaSettings, lSelect(lSettingsMenu, SettingsMenu::CheckArea)},
        {"settings menu: server", GuardedCommand::MeasurementServer, lSelect(lSettingsMenu, SettingsMenu::Server)},
        {"file menu: printer setup", GuardedCommand::PrinterSetup, lSelect(lFileMenu, FileMenu::PrinterSetup)},
        {"database menu: switch", GuardedCommand::SwitchDatabase, lSelect(lDatabaseMenu, DatabaseMenu::Switch)},
        {"Ctrl+N", GuardedCommand::NewJob, lKey(Qt::Key_N, Qt::ControlModifier)},
        {"F4", GuardedCommand::EditJob, lKey(Qt::Key_F4)},
        {"F2", GuardedCommand::Measure, lKey(Qt::Key_F2)},
        {"F3", GuardedCommand::HueRelay, lKey(Qt::Key_F3)},
        {"Ctrl+P", GuardedCommand::Print, lKey(Qt::Key_P, Qt::ControlModifier)},
        {"F9", GuardedCommand::DeviceSetup, lKey(Qt::Key_F9)},
        {"F10", GuardedCommand::ProgramSettings, lKey(Qt::Key_F10)},
        {"F11", GuardedCommand::MeasurementServer, lKey(Qt::Key_F11)},
        {"panel: new job", GuardedCommand::NewJob, lPanel(1)},
        {"panel: edit job", GuardedCommand::EditJob, lPanel(3)},
        {"panel: measure", GuardedCommand::Measure, lPanel(4)},
        {"panel: HueRelay", GuardedCommand::HueRelay, lPanel(5)},
        {"panel: delete sample", GuardedCommand::DeleteSamples, lPanel(6)},
        {"panel: print", GuardedCommand::Print, lPanel(8)},
        {"panel: instrument", GuardedCommand::MeasurementServer, lPanel(9)},
        {"navigation bar: displays", GuardedCommand::Displays,
         [] {
             // Clicks by hand because ClickPanelButton searches only the panel, while this button
             // sits in the mode bar.
             if (ControlPannel* plPanel = GetControlPanel())
                 if (TOBitmapButton* plButton =
                         plPanel->GetNavigationControl().GetModeBar().SearchButton(NavigationControl::DisplaysButton))
                     plButton->Click();
         }},
        {"drop", GuardedCommand::HueRelay, lDrop},
    };
    // The boxes each start showed, and what the panel offered after each change.
    std::vector<std::vector<std::string>> alBoxes;
    std::vector<uint16_t> alOfferedToAll, alOfferedToNone, alOfferedAgain;
    // Starts as true, so the check for false also fails if the last step never ran.
    bool alDropOfferedToNone = true;
    std::vector<std::string> alNoneJobMenu, alNoneSampleMenu;
    std::vector<std::string> alNoneBoxes, alRefusals;
    const auto lChangeUser = [&](const char* pxUser) {
        alNextUser = pxUser;
        EXPECT_TRUE(FrameServices::Get().ChangeUser()) << pxUser;
    };
    // The order matters: the user with every right logs in first, so the bar and the panel are
    // built in full, and only then are the rights taken away without a rebuild. With the rights
    // gone earlier, the entries to start from might not be there.
    std::vector<CommandStep> alSteps = {[&] {
        plBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
        LogInFromThreeUsers(alApp, alNextUser, alLoginSucceeds);
        lChangeUser("all");
        alOfferedToAll = OfferedGuardedButtons();
        OpenQuickCompareJob(alApp);
        // The table selects StoreQuickCompare later, and lSelect fails if that item is missing, so
        // the items are updated once the job is open.
        lBar().GetAuftragMenu().UpdateQuickCompareItems();
        AccessControl::Install(boost::make_shared<NoRightsLeft>());
    }};
    // The steps run after this loop has ended. rlStart is a reference to a row of clStarts, so the
    // captured name still leads to a living row; a copy made in the loop would be gone.
    for (const auto& rlStart : clStarts)
        alSteps.push_back([&] {
            plBoxes->Expect(RET_OK);
            // The runner's list grows over the steps, so the count taken here marks where this
            // start's boxes begin. With 4 boxes before and 5 after, only the text at index 4 is
            // stored for this row.
            const size_t alBefore = plBoxes->Shown().size();
            rlStart.amStart();
            const std::vector<std::string> alShown = plBoxes->ShownTexts();
            alBoxes.emplace_back(alShown.begin() + long(alBefore), alShown.end());
            alRefusals.push_back(CommandRights::RefusalOf(rlStart.amCommand).ToStdString());
            // A start that showed no box leaves its answer queued, and the next start would use it
            // up. A fresh runner keeps one failing row from spoiling those after it; the next step
            // counts from the new runner's own list.
            if (!plBoxes->AllAnswered())
                plBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
        });
    alSteps.push_back([&] {
        lChangeUser("none");
        alOfferedToNone = OfferedGuardedButtons();
        alNoneJobMenu = Ids(lBar().GetAuftragMenu());
        alNoneSampleMenu = Ids(lBar().GetAuftragMenu().GetSampleMenu());
        DropEvent alEvent(Point(200, 200));
        // Asks whether a drop would be accepted for the user without rights; the later lDrop skips
        // this question on purpose.
        alDropOfferedToNone = alApp.GetMainWindow()->QueryDrop(alEvent);
        const size_t alBefore = plBoxes->Shown().size();
        // One answer for two actions: the click finds no button and shows nothing, so only the
        // drop is expected to bring a box.
        plBoxes->Expect(RET_OK);
        ClickPanelButton(3);
        lDrop();
        const std::vector<std::string> alShown = plBoxes->ShownTexts();
        alNoneBoxes.assign(alShown.begin() + long(alBefore), alShown.end());
        // The expected refusal is put behind the boxes shown, so that the comparison after the run
        // finds both in one list.
        alNoneBoxes.push_back(CommandRights::RefusalOf(GuardedCommand::HueRelay).ToStdString());
        lChangeUser("all");
        alOfferedAgain = OfferedGuardedButtons();
        alApp.GetModel().SetQuickCompareJob({});
    });
    RunWithCommands(alApp, alSteps, amBase);
    AccessControl::Install({});

    // Must keep the order in which OfferedGuardedButtons collects: panel ids first, then the mode
    // bar's.
    const std::vector<uint16_t> clEvery = {1, 3, 4, 5, 6, 8, 9, NavigationControl::DisplaysButton,
                                           NavigationControl::PresetsButton};
    EXPECT_EQ(alOfferedToAll, clEvery);
    // The sizes are asserted because the loop uses one index for the boxes, the refusals and the
    // rows of the table.
    ASSERT_EQ(alBoxes.size(), std::size(clStarts));
    ASSERT_EQ(alRefusals.size(), std::size(clStarts));
    for (size_t i = 0; i < alBoxes.size(); ++i)
    {
        SCOPED_TRACE(clStarts[i].amEntry);
        // With a start position of 0, rfind finds the words only at the very beginning, so this is
        // a test for a prefix. It also rules out an empty refusal matching an empty box.
        EXPECT_EQ(alRefusals[i].rfind("You do not have the right to ", 0), 0u) << alRefusals[i];
        // Exactly one box with exactly this text: a command that went on after refusing and showed
        // another box would fail here.
        EXPECT_EQ(alBoxes[i], std::vector<std::string>{alRefusals[i]});
    }
    EXPECT_TRUE(alOfferedToNone.empty()) << alOfferedToNone.size() << " guarded buttons left";
    EXPECT_EQ(alNoneJobMenu, (std::vector<std::string>{"2", "4", "-", "11", "-", "6", "-", "7"}));
    EXPECT_TRUE(alNoneSampleMenu.empty() || alNoneSampleMenu == std::vector<std::string>{"6"})
        << testing::PrintToString(alNoneSampleMenu);
    EXPECT_FALSE(alDropOfferedToNone);
    // The refusal expected comes last.
    ASSERT_FALSE(alNoneBoxes.empty());
    // One refusal from the drop plus the expected text makes two equal entries. A box from the
    // edit button would make three, and a drop that went through silently would leave one.
    EXPECT_EQ(alNoneBoxes, std::vector<std::string>(2, alNoneBoxes.back()))
        << "the edit button is gone, a drop accepted before the change is refused";
    EXPECT_EQ(alOfferedAgain, clEvery);
}

// Changing the user without and with a job, the database switch's fresh
// login and a failed login, each chosen in its menu with the mouse or the
// keys: the bar is built anew, and the menu whose item was chosen is still
// there when its own event is over; the old bar's menu goes after.
TEST_F(InProcessStart, TheCommandsThatRebuildTheBarLeaveTheirMenuUntilItsEventIsOver)
{
    MyApp alApp;
    boost::shared_ptr<ScriptedBoxRunner> plBoxes;
    // Each case sets this before its menu is chosen, and the provider sees the new value at the
    // next login.
    bool alLoginSucceeds = true;
    const std::string alUser = "all";
    std::string alPick;
    // Stands in for the user in the database dialog: checks the choice whose whole text equals
    // alPick, unchecks the others and confirms. It reads alPick by reference, so it must be
    // removed before this test returns.
    AppFrameServices::SetDatabaseChooser([&](RadioSelectionDialog<std::string>& rxDialog) {
        for (std::size_t i = 0; i < rxDialog.GetChoiceCount(); ++i)
            rxDialog.GetChoice(i).Check(rxDialog.GetChoice(i).GetText().ToStdString() == alPick);
        return true;
    });
    const struct
    {
        const char* amName;
        ChosenBy amWay;
        bool amWithJob;
        bool amSwitch;
        bool amLoginSucceeds;
    } clCases[] = {
        {"user change by mouse, no job", ChosenBy::Mouse, false, false, true},
        {"user change by keys, with a job", ChosenBy::Keys, true, false, true},
        {"user change by mouse, with a job", ChosenBy::Mouse, true, false, true},
        {"user change by keys, no job", ChosenBy::Keys, false, false, true},
        {"database switch by mouse", ChosenBy::Mouse, false, true, true},
        {"database switch by keys, with a job", ChosenBy::Keys, true, true, true},
        // The first asks the user logged in about the job; no user is logged in after it.
        {"failed login by keys, with a job", ChosenBy::Keys, true, false, false},
        {"failed login by mouse", ChosenBy::Mouse, false, false, false},
    };
    // Sized once for all cases, as are the boxes below, because the steps keep references to the
    // elements and a growing vector would move them.
    std::vector<MenuChoice> alChoices(std::size(clCases));
    // The boxes each case showed once its menu was chosen.
    std::vector<std::vector<std::string>> alBoxesShown(std::size(clCases));
    // Written by the step that chooses and read by the step that checks the same case.
    size_t alBoxesBefore = 0;
    std::string alNobodyText;
    std::vector<CommandStep> alSteps = {[&] {
        plBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
        LogInFromThreeUsers(alApp, alUser, alLoginSucceeds);
        // The text expected after a failed login is read from the program's own texts while it
        // runs; the end of the test checks that it is not empty.
        alNobodyText = TextSegment(String("UserAdministration"))[1].ToStdString();
        // A failed ASSERT leaves only this lambda, so the steps queued after it still run.
        ASSERT_TRUE(FrameServices::Get().ChangeUser());
        TintWardenApplicationController* plController = alApp.GetController();
        ASSERT_TRUE(Database::Connect(plController->GetUIProvider(), plController->GetDataFolder(), "other"));
    }};
    // Every case adds two steps: one prepares the answers and has the menu item chosen, the other
    // waits until the choice is over and checks the result. The captured references lead to
    // elements that outlive the loop; the index c does not and is not used inside the steps.
    for (size_t c = 0; c < std::size(clCases); ++c)
    {
        const auto& rlCase = clCases[c];
        MenuChoice& rlChoice = alChoices[c];
        std::vector<std::string>& rlShownAfter = alBoxesShown[c];
        alSteps.push_back([&] {
            alLoginSucceeds = rlCase.amLoginSucceeds;
            if (rlCase.amWithJob)
            {
                // The answers are queued in the order the boxes come. A failed login with an open
                // job needs RET_NO for the question about the job, then RET_OK for the message
                // that nobody is logged in.
                OpenQuickCompareJob(alApp);
                plBoxes->Expect(RET_NO);
            }
            // A login that fails says that nobody is logged in.
            if (!rlCase.amLoginSucceeds)
                plBoxes->Expect(RET_OK);
            // Counted after the job was opened, so a box shown while opening it is not taken for
            // one of the case's own.
            alBoxesBefore = plBoxes->Shown().size();
            // Each switch goes to the database it is not on.
            alPick = DBServer::GetPath().find("other") != std::string::npos ? "Twsqlite" : "Other";
            // Fetched in each step, since the case before has replaced the bar.
            MainMenu& rlBar = *alApp.GetMainMenu();
            if (rlCase.amSwitch)
                ChooseLater(alApp, rlBar.GetDatabaseMenu(), DatabaseMenu::Switch, rlCase.amWay, rlChoice);
            else
                ChooseLater(alApp, rlBar.GetFileMenu(), FileMenu::ChangeUser, rlCase.amWay, rlChoice);
        });
        // Both conditions are needed: amDone tells that the choice has run its course, the null
        // pointer that the old bar's menu has gone since. The checks wait for both.
        alSteps.push_back({[&] { return rlChoice.amDone && rlChoice.pmMenu.isNull(); }, [&] {
                               EXPECT_TRUE(plBoxes->AllAnswered()) << rlCase.amName;
                               EXPECT_FALSE(alApp.GetModel().HasJob()) << rlCase.amName;
                               // Compares two truth values: the current user's name must be empty
                               // exactly when the login was meant to fail.
                               EXPECT_EQ(AccessControl::Get().GetCurrentUser().empty(), !rlCase.amLoginSucceeds)
                                   << rlCase.amName;
                               const std::vector<std::string> alShown = plBoxes->ShownTexts();
                               // Past the question about the open job.
                               const size_t alFrom = alBoxesBefore + (rlCase.amWithJob ? 1 : 0);
                               // With 2 boxes before and a job open, the case's own texts start at
                               // index 3, behind the question. If that question never came, the
                               // start could lie past the end of the list, and the check keeps the
                               // iterators in range.
                               if (alFrom <= alShown.size())
                                   rlShownAfter.assign(alShown.begin() + long(alFrom), alShown.end());
                           }});
    }
    RunWithCommands(alApp, alSteps, amBase);
    // The chooser refers to locals of this test and stays installed after the program has ended,
    // so it is removed here.
    AppFrameServices::SetDatabaseChooser({});
    AccessControl::Install({});
    for (size_t c = 0; c < std::size(clCases); ++c)
    {
        SCOPED_TRACE(clCases[c].amName);
        EXPECT_TRUE(alChoices[c].amChosen);
        EXPECT_TRUE(alChoices[c].amBarRebuilt);
        // Together with the next check this frames the menu's life: still there when its event
        // ended, gone by the time the program finished.
        EXPECT_TRUE(alChoices[c].amMenuOutlived) << "the menu of the choice went inside its own event";
        EXPECT_TRUE(alChoices[c].pmMenu.isNull()) << "the old bar's menu is gone after";
        EXPECT_FALSE(alNobodyText.empty());
        const std::vector<std::string> alNobody = {alNobodyText};
        // A successful change shows no box beyond the question about the job; a failed login shows
        // the nobody message and nothing else.
        EXPECT_EQ(alBoxesShown[c], clCases[c].amLoginSucceeds ? std::vector<std::string>{} : alNobody);
    }
}
