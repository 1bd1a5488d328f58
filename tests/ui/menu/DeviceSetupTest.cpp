// The measuring-device setup: what it shows of the instrument library, the
// property store and the language, what OK writes and Cancel does not, the
// restart question of a new language, and what the settings menu does with
// the result (messages 45 and 46, the default condition, restart or refresh).

#include "JobHandlerFixture.h"

#include "model/ApplicationModel.h"
#include "model/TintWardenModel.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/colour/IlluminantRepository.h"
#include "platform/colour/THSetting.h"
#include "platform/gui/WorkWindow.h"
#include "platform/instrument/SPMLib.h"
#include "platform/instrument/SpmSet.h"
#include "platform/instrument/ui/IlluminantListBox.h"
#include "platform/instrument/ui/SpmSetVisual.h"
#include "platform/util/AppConfig.h"
#include "platform/util/Language.h"
#include "platform/util/TextSegment.h"
#include "platform/util/UserConfig.h"
#include "platform/util/ui/NumEditor.h"
#include "tests/platform/util/ui/UiTest.h"
#include "ui/menu/SettingsMenu.h"
#include "ui/settings/TORVELSetup.h"
#include "views/base/MyMDIWindow.h"
#include "views/frame/MyMDIWindowList.h"
#include "tests/support/TestPaths.h"

#include <boost/make_shared.hpp>

#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace
{
// The main window; closing it is counted, not done.
class MainWindow : public WorkWindow
{
public:
    // Created without a parent, it becomes the application window, which the last test asserts
    // before it relies on the close count.
    MainWindow() : WorkWindow(nullptr) {}
    // The comma expression counts the call and then reports success, while the window itself stays
    // as it is.
    bool Close() override { return ++amCloses, true; }
    int amCloses = 0;
};

// Stands in the window list in place of a real view and counts its refreshes, which is how the
// menu tests see whether the windows were updated.
class CountingWindow : public MyMDIWindow
{
public:
    explicit CountingWindow(WorkWindow* pxParent) : MyMDIWindow(pxParent, nullptr, 2, String("Counting"), {}) {}
    Size GetMinSize() const override { return Size(100, 100); }
    void UpdateView() override { ++amUpdates; }
    void UpdateTitle(const boost::shared_ptr<Serie>&) override {}
    int amUpdates = 0;
};

// A snapshot of the settings the dialog can change. Current() fills it by position, so the order
// of the members must match the order of the values there and in the expected value of the first
// test.
struct Shown
{
    int amColorSystem, amMeanCount, amCalibration;
    bool amMessenAmSPM, amAutoZuordnung;
    std::string amIllum1, amIllum2;
    uint16_t amCountryCode;
    MeasuringCondition amCondition;
    // Compares member by member, so a single check covers the whole snapshot, and a new member
    // joins the comparison without further code.
    bool operator==(const Shown&) const = default;
};

// Gives each test the same known settings in the library, the property store and the language.
// These are reached through global instances, so they are set anew in SetUp, and tests compare
// snapshots of them taken before and after a dialog has run.
class DeviceSetupTest : public JobHandlerTest
{
protected:
    void SetUp() override
    {
        JobHandlerTest::SetUp();
        // The fixture keeps ownership of the model. The empty deleter lets it be installed as a
        // shared pointer without being deleted a second time when that pointer goes.
        ApplicationModel::Install(boost::shared_ptr<TintWardenModel>(pmModel.get(), [](TintWardenModel*) {}));
        // The program's language file and a German translation of the question.
        fs::create_directories(amFolder.File("lng"));
        fs::copy_file(TestPaths::Source("resources/TW.LNG"), amFolder.File("lng/TW.LNG"));
        // Entries 10 and 11 form the restart question. The tests expect code 49 once this language
        // is chosen.
        std::ofstream(amFolder.File("lng/TW049.LNG"))
            << "[Language]\n0=Deutsch\n[TORVELSetup]\n10=Neue Sprache nach dem Neustart.\n11=Jetzt beenden?\n";
        // The language files must be in place by now, since the language is created from that
        // folder. Without a language there is no point in going on.
        ASSERT_TRUE(Language::CreateLanguage(amFolder.File("lng/TW.LNG")));
        SPMLib& rlLib = *SPMLib::Instance();
        // The starting values differ from what the tests enter later, so that a stored change can
        // be seen: the mean count goes from 5 to 37, for example, and the calibration from 1 to 0.
        rlLib.SetColorSystem(SPMLib::LABqv);
        rlLib.SetSPMMeanCount(5);
        rlLib.SetCalibration(1);
        rlLib.SetMessenAmSPM(false);
        rlLib.SetAutoZuordnung(1);
        THSetting::Instance().SetIllumClasses(IllumClass(pellucor::cmetry::IlluminantRepository::Get("A")),
                                              IllumClass(pellucor::cmetry::IlluminantRepository::Get("F11")));
    }
    void TearDown() override
    {
        // The list is global, so windows added by a test would otherwise still be there for the
        // next one.
        GetWindowList().Windows().clear();
        AppConfig::Instance()->WriteKey(String("Communication"), String("Orvana"), String());
        Language::DeleteLanguage();
        // The installed pointer does not keep the model alive, so it is withdrawn before the base
        // class tears down.
        ApplicationModel::Install({});
        JobHandlerTest::TearDown();
    }

    // Reads the settings from the places where they are kept and not from a dialog, so it can be
    // called while one is open to show that nothing has been written yet.
    static Shown Current()
    {
        const SPMLib& rlLib = *SPMLib::Instance();
        const THSetting& rlProperties = THSetting::Instance();
        // The automatic assignment is a number in the library and is reduced to a bool here, so
        // that any value other than 0 counts as on.
        return {rlLib.GetColorSystem(),
                rlLib.GetSPMMeanCount(),
                rlLib.GetCalibration(),
                rlLib.GetMessenAmSPM(),
                rlLib.GetAutoZuordnung() != 0,
                rlProperties.GetIllumClass1().GetName().ToStdString(),
                rlProperties.GetIllumClass2().GetName().ToStdString(),
                Language::Instance()->GetCountryCode(),
                SpmSet(UserConfig::Instance(), 0).GetData()};
    }

    // Runs the dialog's Execute with axWhileOpen inside it; the dialog is the
    // active top window then.
    static void WhileOpen(std::function<void(TORVELSetup&)> axWhileOpen)
    {
        // Must be queued before the call that opens the dialog, since that call blocks. Looking
        // the dialog up as the active top window makes this work for the one the settings menu
        // creates too, to which a test has no reference. The function is captured by value because
        // it runs after WhileOpen has returned.
        QTimer::singleShot(0, [axWhileOpen] {
            auto* plDialog = dynamic_cast<TORVELSetup*>(RegisterTopWindow::GetActiveTopWindow());
            ASSERT_NE(plDialog, nullptr);
            axWhileOpen(*plDialog);
        });
    }
    // Clicks the button in the bar instead of calling a handler, so the dialog ends the way it
    // does for a user.
    static void Press(TORVELSetup& rxDialog, uint32_t axKind) { rxDialog.GetBottomBar().GetButton(axKind)->Click(); }
    // Tries the entries in turn until the editor's own condition names the wanted illuminant, so
    // no test depends on the order of the list. If none fits, the last entry stays selected and
    // the closing assertion fails.
    static void ChooseCondition(TORVELSetup& rxDialog, const char* pxIlluminant)
    {
        ListBox& rlList = rxDialog.GetConditionEditor().GetList(SpmSetVisual::IlluminantRow);
        for (uint16_t p = 0; p < rlList.GetEntryCount(); ++p)
        {
            rlList.SelectEntryPos(p);
            rlList.Select();
            if (rxDialog.GetConditionEditor().GetData().GetIllum().GetName().ToStdString() == pxIlluminant)
                break;
        }
        ASSERT_EQ(rxDialog.GetConditionEditor().GetData().GetIllum().GetName().ToStdString(), pxIlluminant);
    }
};
} // namespace

TEST_F(DeviceSetupTest, TheControlsShowTheSettingsAndOkStoresThem)
{
    TORVELSetup alDialog(nullptr, true);
    WhileOpen([](TORVELSetup& rxDialog) {
        EXPECT_EQ(rxDialog.GetColorSystemList().GetSelectEntry(), String("LABqv"));
        EXPECT_EQ(rxDialog.GetMeanCount().GetValue(), 5.0);
        // The editor is in integer mode at first, which the test turns off further down to get a
        // fraction in.
        EXPECT_TRUE(rxDialog.GetMeanCount().IsIntegerMode());
        EXPECT_EQ(rxDialog.GetCalibrationList().GetSelectEntryPos(), 1);
        EXPECT_FALSE(rxDialog.GetMeasureAtInstrumentBox().IsChecked());
        EXPECT_TRUE(rxDialog.GetAutoAssignmentBox().IsChecked());
        EXPECT_EQ(rxDialog.GetIlluminantList(0).GetSelection()->GetName(), "A");
        EXPECT_EQ(rxDialog.GetIlluminantList(1).GetSelection()->GetName(), "F11");
        ListBox& rlLanguages = rxDialog.GetLanguageList();
        // One entry for each of the two language files that SetUp puts into the folder. The
        // positions are read below, so the count has to be right first.
        ASSERT_EQ(rlLanguages.GetEntryCount(), 2);
        EXPECT_EQ(rlLanguages.GetEntry(0), String("English"));
        EXPECT_EQ(rlLanguages.GetEntry(1), String("Deutsch"));
        EXPECT_EQ(rlLanguages.GetSelectEntryPos(), 0);
        EXPECT_FALSE(GrabPicture(rxDialog, "device-setup").empty());

        // Position 3 stands for LCHqv, as the expected value after Execute shows.
        rxDialog.GetColorSystemList().SelectEntryPos(3);
        // A fraction the editor gives is stored truncated, not rounded.
        rxDialog.GetMeanCount().SetIntegerMode(false);
        // 37.9 must end up as 37 in the library; rounding would give 38.
        rxDialog.GetMeanCount().SetValue(37.9);
        rxDialog.GetCalibrationList().SelectEntryPos(0);
        rxDialog.GetMeasureAtInstrumentBox().Check(true);
        rxDialog.GetAutoAssignmentBox().Check(false);
        // Only the first illuminant is changed. The second must still be F11 afterwards, which
        // would show if the two lists were mixed up.
        rxDialog.GetIlluminantList(0).SetSelection(pellucor::cmetry::IlluminantRepository::Get("D65"));
        ChooseCondition(rxDialog, "D50");
        Press(rxDialog, BOTTOMBUTTON_OK);
    });
    EXPECT_TRUE(alDialog.Execute());
    EXPECT_FALSE(alDialog.amRestartRequested);
    Shown alExpected{SPMLib::LCHqv, 37, 0, true, false, "D65", "F11", 0, {}};
    // The full condition is not spelled out here, so it is taken from the current state and its
    // illuminant is checked separately below.
    alExpected.amCondition = Current().amCondition;
    EXPECT_EQ(Current(), alExpected);
    EXPECT_EQ(Current().amCondition.GetIllum().GetName(), String("D50"));
    // Read from the user configuration as text, which shows that OK reached the stored settings as
    // well as the library object.
    EXPECT_EQ(UserConfig::Instance()->ReadKey(String("SPMLib"), String("ColorSystem"), String()), String("12"));
}

TEST_F(DeviceSetupTest, TheMeanCountKeepsItsLimitsAndOkWithoutChangesAsksNothing)
{
    // Both ends of the range are accepted unchanged. The last pass leaves 100 in the library, and
    // the check of the written key further down counts on that.
    for (double alCount : {1.0, 100.0})
    {
        TORVELSetup alDialog(nullptr, true);
        WhileOpen([alCount](TORVELSetup& rxDialog) {
            rxDialog.GetMeanCount().SetValue(alCount);
            Press(rxDialog, BOTTOMBUTTON_OK);
        });
        EXPECT_TRUE(alDialog.Execute());
        EXPECT_EQ(SPMLib::Instance()->GetSPMMeanCount(), int(alCount));
    }
    const Shown alBefore = Current();
    // Removes the stored keys while the library keeps its values. If OK wrote just the changed
    // settings, MeanCount would still be missing afterwards.
    UserConfig::Instance()->EmptyGroup(String("SPMLib"));
    TORVELSetup alDialog(nullptr, true);
    WhileOpen([](TORVELSetup& rxDialog) { Press(rxDialog, BOTTOMBUTTON_OK); });
    EXPECT_TRUE(alDialog.Execute());
    EXPECT_EQ(Current(), alBefore);
    EXPECT_EQ(UserConfig::Instance()->ReadKey(String("SPMLib"), String("MeanCount"), String()), String("100"))
        << "every value is written again";
    // The language was left alone, so there is no restart question.
    EXPECT_TRUE(pmBoxes->Shown().empty());
}

TEST_F(DeviceSetupTest, CancelWritesNothing)
{
    const Shown alBefore = Current();
    TORVELSetup alDialog(nullptr, true);
    WhileOpen([](TORVELSetup& rxDialog) {
        // Touches controls of several kinds, the language among them, so that a setting written
        // too early would show in the snapshot.
        rxDialog.GetColorSystemList().SelectEntryPos(0);
        rxDialog.GetMeanCount().SetValue(9);
        rxDialog.GetMeasureAtInstrumentBox().Check(true);
        rxDialog.GetIlluminantList(1).SetSelection(pellucor::cmetry::IlluminantRepository::Get("D65"));
        rxDialog.GetLanguageList().SelectEntryPos(1);
        ChooseCondition(rxDialog, "D50");
        Press(rxDialog, BOTTOMBUTTON_CANCEL);
    });
    EXPECT_FALSE(alDialog.Execute());
    EXPECT_FALSE(alDialog.amRestartRequested);
    EXPECT_EQ(Current(), alBefore);
    // The argument is the fallback for a missing entry. Getting 7 back means that no language code
    // was stored, not even the current one.
    EXPECT_EQ(Language::GetStoredCountryCode(7), 7);
}

TEST_F(DeviceSetupTest, OkEndsWithOneWhateverTheControlsHoldAndWritesNothingItself)
{
    const Shown alBefore = Current();
    TORVELSetup alDialog(nullptr, true);
    WhileOpen([alBefore](TORVELSetup& rxDialog) {
        // None of the three lists offers a value now, while the check box below does carry a
        // change.
        rxDialog.GetColorSystemList().SetNoSelection();
        rxDialog.GetCalibrationList().SetNoSelection();
        rxDialog.GetLanguageList().SetNoSelection();
        rxDialog.GetMeasureAtInstrumentBox().Check(true);
        // Called directly, so the state can be examined between the handler and the end of
        // Execute. The settings are still unchanged here and are written by the time Execute
        // returns.
        EXPECT_EQ(rxDialog.OkHdl(nullptr), 0);
        EXPECT_EQ(Current(), alBefore) << "the handler only ends the dialog";
    });
    EXPECT_TRUE(alDialog.Execute());
    const Shown alAfter = Current();
    EXPECT_EQ(alAfter.amColorSystem, alBefore.amColorSystem) << "a list without a selection keeps its value";
    EXPECT_EQ(alAfter.amCalibration, alBefore.amCalibration);
    EXPECT_EQ(alAfter.amCountryCode, alBefore.amCountryCode);
    // Shows that writing did take place, so the kept values above are not simply the result of OK
    // doing nothing.
    EXPECT_TRUE(alAfter.amMessenAmSPM);
}

TEST_F(DeviceSetupTest, ANewLanguageIsAskedInThatLanguageAndOnlyYesRequestsARestart)
{
    for (short alAnswer : {RET_NO, RET_YES})
    {
        // The previous pass leaves the German language set. Without going back to 0, choosing
        // entry 1 would be no change and the question would not come.
        ASSERT_TRUE(Language::Instance()->SetLanguage(0));
        pmBoxes->Expect(alAnswer);
        TORVELSetup alDialog(nullptr, true);
        WhileOpen([](TORVELSetup& rxDialog) {
            rxDialog.GetLanguageList().SelectEntryPos(1);
            Press(rxDialog, BOTTOMBUTTON_OK);
        });
        EXPECT_TRUE(alDialog.Execute());
        // The answer affects the restart request alone; the language is stored in both passes, as
        // the next two checks show.
        EXPECT_EQ(alDialog.amRestartRequested, alAnswer == RET_YES);
        EXPECT_EQ(Language::Instance()->GetCountryCode(), 49) << "No keeps the new language";
        EXPECT_EQ(Language::GetStoredCountryCode(), 49);
        ASSERT_FALSE(pmBoxes->Shown().empty());
        // The two translated entries are joined by a blank line. The German text shows that the
        // new language is already in use when the question is asked.
        EXPECT_EQ(pmBoxes->Shown().back().amText, String("Neue Sprache nach dem Neustart.\n\nJetzt beenden?"));
        // The box belongs to the setup dialog, which therefore has to be still there when the
        // question is shown.
        EXPECT_EQ(pmBoxes->Shown().back().pmParent, &alDialog);
    }
}

TEST_F(DeviceSetupTest, TheMenuReportsAChangedMeasuringModeOnceAndHandsOnTheCondition)
{
    // Names a measurement server, without which the menu sends no messages, as the last part of
    // this test shows.
    AppConfig::Instance()->WriteKey(String("Communication"), String("Orvana"), String("Orvana"));
    MainWindow alMain;
    auto plWindow = boost::make_shared<CountingWindow>(&alMain);
    GetWindowList().Windows().push_back(plWindow);
    SettingsMenu alMenu;
    ASSERT_TRUE(alMenu.IsItemEnabled(SettingsMenu::Device));
    // amMessages is the whole list expected so far, not what a step adds. Starting from off, the
    // first step switches on and sends 45, the second changes nothing, the third is cancelled, and
    // the fourth switches off and sends 46.
    const struct
    {
        bool amOk, amMeasureAtInstrument;
        std::vector<int> amMessages;
    } alSteps[] = {{true, true, {45}}, {true, true, {45}}, {false, false, {45}}, {true, false, {45, 46}}};
    int alStep = 0;
    for (const auto& rlStep : alSteps)
    {
        // The trace shows the number from 0, and the increment makes alStep the count of menu
        // calls so far. That is why it can be compared with the refresh count below.
        SCOPED_TRACE(alStep++);
        WhileOpen([&rlStep](TORVELSetup& rxDialog) {
            rxDialog.GetMeasureAtInstrumentBox().Check(rlStep.amMeasureAtInstrument);
            if (rlStep.amOk)
                ChooseCondition(rxDialog, "D50");
            Press(rxDialog, rlStep.amOk ? BOTTOMBUTTON_OK : BOTTOMBUTTON_CANCEL);
        });
        // Returns after the dialog has ended, so the queued steps have run by the time the
        // messages are checked.
        alMenu.SelectItem(SettingsMenu::Device);
        EXPECT_EQ(pmFrame->amMessages, rlStep.amMessages);
        EXPECT_EQ(plWindow->amUpdates, alStep) << "the windows are refreshed, also after Cancel";
    }
    EXPECT_EQ(pmHandler->GetMeasuringCondition().GetIllum().GetName(), String("D50"));
    // No step changed the language, so nothing asked for the main window to close.
    EXPECT_EQ(alMain.amCloses, 0);

    // Without a measurement server nothing is sent.
    AppConfig::Instance()->WriteKey(String("Communication"), String("Orvana"), String());
    WhileOpen([](TORVELSetup& rxDialog) {
        // The fourth step left the mode off, so this is a real change. With a server it would have
        // added another 45.
        rxDialog.GetMeasureAtInstrumentBox().Check(true);
        Press(rxDialog, BOTTOMBUTTON_OK);
    });
    alMenu.SelectItem(SettingsMenu::Device);
    EXPECT_EQ(pmFrame->amMessages, (std::vector<int>{45, 46}));
}

TEST_F(DeviceSetupTest, ANewLanguageWithYesClosesTheMainWindowInsteadOfRefreshing)
{
    MainWindow alMain;
    // The menu closes the application window, so the count proves nothing unless that is this
    // object.
    ASSERT_EQ(Application::GetAppWindow(), &alMain);
    auto plWindow = boost::make_shared<CountingWindow>(&alMain);
    GetWindowList().Windows().push_back(plWindow);
    pmBoxes->Expect(RET_YES);
    WhileOpen([](TORVELSetup& rxDialog) {
        rxDialog.GetLanguageList().SelectEntryPos(1);
        Press(rxDialog, BOTTOMBUTTON_OK);
    });
    SettingsMenu alMenu;
    alMenu.SelectItem(SettingsMenu::Device);
    EXPECT_EQ(alMain.amCloses, 1);
    // With a restart on the way the refresh is left out, unlike in the menu test above, where each
    // call refreshes once.
    EXPECT_EQ(plWindow->amUpdates, 0);
    EXPECT_TRUE(pmBoxes->AllAnswered());
}
