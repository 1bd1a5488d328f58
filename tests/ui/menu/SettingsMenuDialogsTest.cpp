// The settings dialogs opened from the settings menu and answered on their
// buttons: the check area, the displays and the program settings, each with
// its help binding, OK refreshing the open displays and Cancel storing nothing.

#include "DisplayWindowDoubles.h"
#include "MenuTestSupport.h"

#include "dialogs/TolSetVisual.h"
#include "domain/AppServices.h"
#include "domain/Auftrag.h"
#include "domain/Einstellung.h"
#include "domain/GrundEinstellung.h"
#include "domain/TolSet.h"
#include "model/ApplicationModel.h"
#include "model/ModelAppServices.h"
#include "model/TintWardenModel.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/NumericField.h"
#include "platform/instrument/Toleranz.h"
#include "platform/util/UserConfig.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"
#include "ui/menu/SettingsMenu.h"
#include "ui/settings/ModalDialogEinstellungAnzeige.h"
#include "ui/settings/ModalDialogEinstellungCheck.h"
#include "ui/settings/ProgrammEinstellungen.h"

#include <boost/make_shared.hpp>

#include <QApplication>
#include <QTimer>

#include <functional>
#include <string>

namespace
{
class SettingsMenuDialogsTest : public DisplayWindowsTest
{
protected:
    void SetUp() override
    {
        DisplayWindowsTest::SetUp();
        // Exactly the three rights of the settings items are granted, and they are in place before
        // Answer builds its menu.
        AccessControl::Install(boost::make_shared<GrantedRights>(std::set<std::string>{
            "TW_Settings_Displays", "TW_Settings_CheckArea", "TW_Settings_Program"}));
        for (const char* plKey : {"DisplaysSET", "CheckAreaSET", "ProgramSET"})
            SetKey(plKey, "0");
    }

    // Chooses the item in the settings menu and hands the dialog it opens to
    // rxAnswer, which must close it; false when no such dialog came up.
    template <class Dialog> bool Answer(uint16_t axItem, const std::function<void(Dialog&)>& rxAnswer)
    {
        bool alSeen = false;
        // The timer is set before the click because the click does not return until the dialog is
        // closed; the callback runs in the dialog's own event loop. Set afterwards, it would never
        // get the chance to press a button.
        QTimer::singleShot(0, [&] {
            // One cast covers both failures: no modal window at all and a window of another type.
            // Either way alSeen stays false and the caller's EXPECT_TRUE reports it.
            auto* plDialog = dynamic_cast<Dialog*>(guiqt::WindowOf(QApplication::activeModalWidget()));
            if (!plDialog)
                return;
            alSeen = true;
            rxAnswer(*plDialog);
        });
        SettingsMenu alMenu;
        // Blocks while the dialog is open. The locals captured by reference are therefore still
        // alive when the callback uses them, and alSeen is final once this returns.
        EXPECT_TRUE(ClickMenuItem(alMenu, axItem)) << axItem;
        return alSeen;
    }
    static void Press(TOBottomBitmapButtonBar& rxBar, uint32_t axKind)
    {
        PushButton* plButton = rxBar.GetButton(axKind);
        // A fatal assertion needs a function returning void and leaves only Press, not the test.
        // If the button were missing, the dialog would stay open.
        ASSERT_TRUE(plButton) << axKind;
        plButton->Click();
    }
    // An open window of the job, in the list, counting its refreshes.
    boost::shared_ptr<RecordWindow> ListedWindow(int axDisplay)
    {
        auto plWindow =
            boost::make_shared<RecordWindow>(pmMain.get(), boost::make_shared<OpenWindow>(axDisplay, 0));
        // The list and the caller share the window, so the test can read its counters after a
        // dialog has refreshed it through the list.
        GetWindowList().Windows().push_back(plWindow);
        return plWindow;
    }
    Einstellung& Basic() { return AppServices::Get().GetGrundEinstellung()->GetEinstellung(); }
    // Keeps the stored order, so the comparisons below check the sequence of the displays as well
    // as their presence.
    static std::vector<int> Ids(Einstellung& rxSettings)
    {
        std::vector<int> alIds;
        const int alCount = rxSettings.GetNrOfOpenDisplays();
        for (int i = 0; i < alCount; ++i)
            alIds.push_back(rxSettings.GetOpenDisplay(i));
        return alIds;
    }
};
} // namespace

TEST_F(SettingsMenuDialogsTest, CheckAreaOkSetsTheJobsFactorAndRefreshesTheDisplays)
{
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("A", {1});
    // A start value other than the 1.25 typed below, so that the later check can succeed only
    // through OK.
    plJob->GetEinstellung().SetCheckFactor(1.0f);
    const auto plWindow = ListedWindow(0);
    std::pair<uint32_t, std::string> alHelp;
    EXPECT_TRUE(Answer<ModalDialogEinstellungCheck>(SettingsMenu::CheckArea, [&](ModalDialogEinstellungCheck& rxDialog) {
        // Help id and page are copied out while the dialog is open and compared after it has
        // closed.
        alHelp = {rxDialog.GetHelpId(), rxDialog.GetHelpPage().ToStdString()};
        rxDialog.GetFactorEdit().SetText(String("1.25"));
        Press(rxDialog.GetBottomBar(), BOTTOMBUTTON_OK);
    }));
    EXPECT_FLOAT_EQ(plJob->GetEinstellung().GetCheckFactor(), 1.25f);
    EXPECT_EQ(plWindow->amUpdates, 1);
    EXPECT_EQ(alHelp, (std::pair<uint32_t, std::string>{102, "Settings_check_area.html"}));
}

TEST_F(SettingsMenuDialogsTest, CheckAreaCancelKeepsTheFactorAndTheDefaultButtonStoresTheBasicOne)
{
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("A", {1});
    plJob->GetEinstellung().SetCheckFactor(1.0f);
    Basic().SetCheckFactor(1.0f);
    const auto plWindow = ListedWindow(0);
    // Meant for the box raised by the default button. It is queued before the dialog opens, since
    // the click happens deep inside Answer.
    pmBoxes->Expect(RET_OK);
    EXPECT_TRUE(Answer<ModalDialogEinstellungCheck>(SettingsMenu::CheckArea, [&](ModalDialogEinstellungCheck& rxDialog) {
        // Two values keep the two paths apart: 1.75 must reach the basic settings through the
        // default button, while 0.8, typed afterwards, must vanish with Cancel.
        rxDialog.GetFactorEdit().SetText(String("1.75"));
        rxDialog.GetDefaultButton().Click();
        EXPECT_TRUE(rxDialog.IsVisible()) << "the default button leaves the dialog open";
        rxDialog.GetFactorEdit().SetText(String("0.8"));
        Press(rxDialog.GetBottomBar(), BOTTOMBUTTON_CANCEL);
    }));
    EXPECT_TRUE(pmBoxes->AllAnswered()) << "the default is confirmed";
    EXPECT_FLOAT_EQ(Basic().GetCheckFactor(), 1.75f);
    // The default button touched the basic settings only; the open job still has the 1.0 it began
    // with.
    EXPECT_FLOAT_EQ(plJob->GetEinstellung().GetCheckFactor(), 1.0f);
    EXPECT_EQ(plWindow->amUpdates, 0);

    // A value out of range is refused on OK and the dialog stays for a mend.
    pmBoxes->Expect(RET_OK);
    EXPECT_TRUE(Answer<ModalDialogEinstellungCheck>(SettingsMenu::CheckArea, [&](ModalDialogEinstellungCheck& rxDialog) {
        // The reopened dialog starts from the job's factor, neither from the 1.75 now in the basic
        // settings nor from the cancelled 0.8.
        EXPECT_EQ(rxDialog.GetFactorEdit().GetText(), String("1.00"));
        // 2.01 is refused and 2.0 accepted, which pins the upper limit from both sides. The dialog
        // must survive the first OK, or the second value could not be entered.
        rxDialog.GetFactorEdit().SetText(String("2.01"));
        Press(rxDialog.GetBottomBar(), BOTTOMBUTTON_OK);
        EXPECT_TRUE(rxDialog.IsVisible());
        rxDialog.GetFactorEdit().SetText(String("2.0"));
        Press(rxDialog.GetBottomBar(), BOTTOMBUTTON_OK);
    }));
    EXPECT_FLOAT_EQ(plJob->GetEinstellung().GetCheckFactor(), 2.0f);
}

TEST_F(SettingsMenuDialogsTest, DisplaysOkWithoutAJobChangesNothing)
{
    // With no job open the dialog takes its ticks from the basic settings, so a known list of 0
    // and 3 is put there first.
    Basic().ClearOpenDisplays();
    for (short alId : {0, 3})
        Basic().AddOpenDisplay(alId);
    std::pair<uint32_t, std::string> alHelp;
    EXPECT_TRUE(Answer<ModalDialogEinstellungAnzeige>(SettingsMenu::Displays, [&](ModalDialogEinstellungAnzeige& rxDialog) {
        alHelp = {rxDialog.GetHelpId(), rxDialog.GetHelpPage().ToStdString()};
        EXPECT_TRUE(rxDialog.GetBox(3)->IsChecked()) << "the basic settings' list";
        rxDialog.GetBox(3)->Check(false);
        rxDialog.GetBox(1)->Check(true);
        Press(rxDialog.GetBottomBar(), BOTTOMBUTTON_OK);
    }));
    // Box 3 was cleared and box 1 ticked before OK, yet the basic list is still 0 and 3: without a
    // job, OK stores the ticks nowhere.
    EXPECT_EQ(Ids(Basic()), (std::vector<int>{0, 3}));
    EXPECT_EQ(alHelp, (std::pair<uint32_t, std::string>{101, "Settings_displays.html"}));
}

TEST_F(SettingsMenuDialogsTest, DisplaysShowAnUnavailableKindUntickedAndDropIt)
{
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("A", {1});
    Einstellung& rlSettings = plJob->GetEinstellung();
    rlSettings.ClearOpenDisplays();
    // Added out of order and with the unavailable kind 2 in the middle. Read back as 0, 3, the
    // list shows both that 2 was dropped and that the rest came into ascending order.
    for (short alId : {3, 2, 0})
        rlSettings.AddOpenDisplay(alId);
    std::vector<int> alWhileOpen;
    EXPECT_TRUE(Answer<ModalDialogEinstellungAnzeige>(SettingsMenu::Displays, [&](ModalDialogEinstellungAnzeige& rxDialog) {
        EXPECT_FALSE(rxDialog.GetBox(2)->IsChecked());
        EXPECT_FALSE(rxDialog.GetBox(2)->IsVisible());
        EXPECT_TRUE(rxDialog.GetBox(0)->IsChecked());
        EXPECT_TRUE(rxDialog.GetBox(3)->IsChecked());
        // Taken before the button is pressed, so it shows that opening the dialog has already
        // changed the job's list. Cancel therefore does not bring kind 2 back.
        alWhileOpen = Ids(rlSettings);
        Press(rxDialog.GetBottomBar(), BOTTOMBUTTON_CANCEL);
    }));
    EXPECT_EQ(alWhileOpen, (std::vector<int>{0, 3}));
    EXPECT_TRUE(Answer<ModalDialogEinstellungAnzeige>(SettingsMenu::Displays, [&](ModalDialogEinstellungAnzeige& rxDialog) {
        Press(rxDialog.GetBottomBar(), BOTTOMBUTTON_OK);
    }));
    EXPECT_EQ(Ids(rlSettings), (std::vector<int>{0, 3}));
}

// In job mode a window of an unticked kind goes; the last window is shown
// before it and one that is left gets the focus.
TEST_F(SettingsMenuDialogsTest, DisplaysInJobModeCloseTheUntickedWindowAndKeepTheOthersShown)
{
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("A", {1, 1});
    Einstellung& rlSettings = plJob->GetEinstellung();
    rlSettings.ClearOpenDisplays();
    for (short alId : {0, 3})
        rlSettings.AddOpenDisplay(alId);
    // Drops the records made while the job was opened, so that the three added below are the only
    // ones.
    plJob->ClearJobModeWindows();
    plJob->SetEditingMode(AuftragModus);
    std::vector<boost::shared_ptr<RecordWindow>> alWindows;
    // Pairs of display and series. Clearing box 3 must remove the middle record {3, 0} and leave
    // {0, 0} and {0, 1}, one window of display 0 for each series.
    const std::pair<int, int> alRecords[] = {{0, 0}, {3, 0}, {0, 1}};
    for (const auto& [alId, alSerie] : alRecords)
    {
        // The job and the window share this record, so closing the window can be followed in both
        // the window list and the job's own list.
        auto plRecord = boost::make_shared<OpenWindow>(alId, alSerie);
        plJob->AddJobModeWindow(plRecord);
        alWindows.push_back(boost::make_shared<RecordWindow>(pmMain.get(), plRecord));
        GetWindowList().Windows().push_back(alWindows.back());
    }
    // Index 2 is {0, 1}, the last window, which stays open.
    GetWindowList().SetActiveIndex(2);
    EXPECT_TRUE(Answer<ModalDialogEinstellungAnzeige>(SettingsMenu::Displays, [&](ModalDialogEinstellungAnzeige& rxDialog) {
        rxDialog.GetBox(3)->Check(false);
        Press(rxDialog.GetBottomBar(), BOTTOMBUTTON_OK);
    }));
    ASSERT_EQ(GetWindowList().GetWindows().size(), 2u);
    for (const auto& rlWindow : GetWindowList().GetWindows())
        EXPECT_EQ(rlWindow->GetDisplayID(), 0u);
    EXPECT_GE(alWindows[2]->amShown, 1) << "the last window is shown before one closes";
    // The window that closes was never brought to the front on its way out.
    EXPECT_EQ(alWindows[1]->amShown, 0);
    // The job's records shrink from three to two together with the window list; the two must not
    // drift apart.
    EXPECT_EQ(plJob->GetOpenWindows(false).size(), 2u);
    EXPECT_EQ(Ids(rlSettings), (std::vector<int>{0}));
}

TEST_F(SettingsMenuDialogsTest, ProgramSettingsOkRefreshesTheDisplaysAndCancelKeepsTheTolerance)
{
    const auto plWindow = ListedWindow(0);
    Toleranz alBefore;
    float alFactor = 0;
    // The stored tolerance is read before the dialog opens. Cancel is then measured against
    // whatever the configuration held, not against an assumed default.
    TolSet(UserConfig::Instance()).GetData(alBefore, alFactor);
    std::pair<uint32_t, std::string> alHelp;
    EXPECT_TRUE(Answer<ProgrammEinstellungen>(SettingsMenu::Program, [&](ProgrammEinstellungen& rxDialog) {
        alHelp = {rxDialog.GetHelpId(), rxDialog.GetHelpPage().ToStdString()};
        // The same 7.5 is typed in both rounds, so the button pressed is the only difference
        // between them.
        rxDialog.GetToleranceEditor().GetField(0).SetText(String("7.5"));
        Press(rxDialog.GetBottomBar(), BOTTOMBUTTON_CANCEL);
    }));
    EXPECT_EQ(alHelp, (std::pair<uint32_t, std::string>{92, "Settings_program.html"}));
    EXPECT_EQ(plWindow->amUpdates, 0);
    Toleranz alAfterCancel;
    TolSet(UserConfig::Instance()).GetData(alAfterCancel, alFactor);
    EXPECT_EQ(alAfterCancel.GetToleranceModus(), alBefore.GetToleranceModus());
    EXPECT_FLOAT_EQ(alAfterCancel[0], alBefore[0]) << "Cancel writes no tolerance";

    EXPECT_TRUE(Answer<ProgrammEinstellungen>(SettingsMenu::Program, [&](ProgrammEinstellungen& rxDialog) {
        rxDialog.GetToleranceEditor().GetField(0).SetText(String("7.5"));
        Press(rxDialog.GetBottomBar(), BOTTOMBUTTON_OK);
    }));
    // The count covers both rounds: Cancel added nothing and OK added one.
    EXPECT_EQ(plWindow->amUpdates, 1) << "the open displays recompute";
    Toleranz alAfterOk;
    TolSet(UserConfig::Instance()).GetData(alAfterOk, alFactor);
    EXPECT_FLOAT_EQ(alAfterOk[0], 7.5f);
}
