// The preset dialogs offscreen: the default bullet, deleting and setting the
// default, OK and Cancel against the presets file, the save dialog's list
// and name field, and saving the arrangement through the save dialog.

#include "JobHandlerFixture.h"

#include "domain/Auftrag.h"
#include "domain/OpenWindow.h"
#include "model/ApplicationModel.h"
#include "model/ManagePresetsDialog.h"
#include "model/SavePresetsDialog.h"
#include "platform/util/UserConfig.h"
#include "tests/platform/util/ui/UiTest.h"

#include <boost/make_shared.hpp>

#include <filesystem>
#include <iterator>
#include <vector>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
// The frame that makes the real save dialog, without a parent.
class SaveDialogFrame : public RecordingFrame
{
public:
    // Keeps the dialog it hands out, so that a queued call can reach it while
    // SaveArrangementAsPreset is still waiting for it to close.
    boost::shared_ptr<ModalDialog> MakeSavePresetsDialog(String* pxName, bool* pxDefault) override
    {
        ++amMade;
        pmDialog = boost::make_shared<SavePresetsDialog>(nullptr, pxName, pxDefault);
        return pmDialog;
    }
    boost::shared_ptr<SavePresetsDialog> pmDialog;
    int amMade = 0;
};

// Starts each test with the presets "one", "two" and "three" at index 0 to 2. The manage dialog
// puts the window arrangement first, so there they are entries 1 to 3; the save dialog lists them
// at 0 to 2.
class PresetDialogsTest : public JobHandlerTest
{
protected:
    void SetUp() override
    {
        // The base goes first, because the lines below use pmModel.
        JobHandlerTest::SetUp();
        // The dialogs work on the installed model; the fixture keeps it.
        ApplicationModel::Install(boost::shared_ptr<TintWardenModel>(pmModel.get(), [](TintWardenModel*) {}));
        for (const char* pxName : {"one", "two", "three"})
        {
            auto plPreset = boost::make_shared<Preset>();
            plPreset->SetName(String(pxName));
            plPreset->AddJobViewSetting(JobViewSetting(5, 1));
            Presets().GetPresets().push_back(plPreset);
        }
        Presets().Store();
        Presets().SetDefaultPreset({});
        // Read last, after the presets are stored, so that a later comparison shows whether a test
        // has written the file.
        amStored = ReadAll(Presets().GetFilePath());
    }
    void TearDown() override
    {
        // The installed pointer does not own the model, so it is taken out before the base fixture
        // cleans up.
        ApplicationModel::Install({});
        JobHandlerTest::TearDown();
    }
    PresetCollection& Presets() { return pmModel->GetPresets(); }
    static String DefaultSetting()
    {
        // The fallback "unset" tells a missing key from a stored empty name, which is what the
        // window arrangement as default leaves behind.
        return UserConfig::Instance()->ReadKey(String("Settings"), String("DefaultPreset"), String("unset"));
    }
    // The entries that carry the yellow bullet.
    static std::vector<int> Bullets(ManagePresetsDialog& rxDialog)
    {
        std::vector<int> alEntries;
        ListBox& rlList = rxDialog.GetList();
        for (uint16_t alPos = 0; alPos < rlList.GetEntryCount(); ++alPos)
        {
            // Pixel (4, 4) lies in the middle of the 8 by 8 bullet, inside the grey ring; an entry
            // without the bullet shows the background colour there.
            const Bitmap alBitmap = rlList.GetEntryBitmap(alPos);
            if (alBitmap.GetPixels() && alBitmap.GetPixels()->GetPixel(4, 4) == Color(COL_YELLOW))
                alEntries.push_back(alPos);
        }
        return alEntries;
    }
    // Queues the call for the event loop. Execute does not return until the dialog closes, so the
    // click that closes it must be queued before Execute is called.
    static void Later(std::function<void()> axCall) { QTimer::singleShot(0, std::move(axCall)); }
    // Runs the call once, as soon as the state holds.
    static void When(std::function<bool()> axState, std::function<void()> axCall)
    {
        // On the heap because it outlives this function. The two callables are copied into the
        // connection, but what they capture by reference must live until the call has run.
        auto* plTimer = new QTimer;
        plTimer->setInterval(0);
        QObject::connect(plTimer, &QTimer::timeout, [plTimer, axState, axCall] {
            if (!axState())
                return;
            // Stopped before the call, since the call may run an event loop of its own in which
            // the timer would fire a second time. It is deleted later because its own signal is
            // still being handled.
            plTimer->stop();
            plTimer->deleteLater();
            axCall();
        });
        plTimer->start();
    }
    static void Type(SavePresetsDialog& rxDialog, const char* pxName)
    {
        // The text is set from code, so Modify follows to run what typing would run.
        rxDialog.GetNameField().SetText(String(pxName));
        rxDialog.GetNameField().Modify();
    }
    static void Choose(ListBox& rxList, uint16_t axPos)
    {
        // Moving the selection and announcing it are two steps; the second makes the dialog react
        // as to a click.
        rxList.SelectEntryPos(axPos);
        rxList.Select();
    }
    static void Press(ManagePresetsDialog& rxDialog, uint16_t axButton)
    {
        rxDialog.GetButtonBar().SearchButton(axButton)->Click();
    }
    static bool DeleteEnabled(ManagePresetsDialog& rxDialog)
    {
        return rxDialog.GetButtonBar().SearchButton(ManagePresetsDialog::DeleteButton)->IsEnabled();
    }

    std::string amStored;
};
} // namespace

// Moves the default from the window arrangement to "two" and back, and checks each time that the
// setting and the bullet agree.
TEST_F(PresetDialogsTest, TheBulletMarksTheDefaultAndMovesWithIt)
{
    ManagePresetsDialog alDialog(nullptr);
    // Three presets and the window arrangement.
    ASSERT_EQ(alDialog.GetList().GetEntryCount(), 4);
    EXPECT_EQ(alDialog.GetList().GetEntry(0), String("Window arrangement"));
    EXPECT_EQ(Bullets(alDialog), std::vector<int>{0});
    EXPECT_EQ(alDialog.GetList().GetSelectEntryPos(), 0);
    EXPECT_FALSE(DeleteEnabled(alDialog));

    Choose(alDialog.GetList(), 2);
    EXPECT_TRUE(DeleteEnabled(alDialog));
    // The default button writes the setting at once; no OK is pressed in this test.
    Press(alDialog, ManagePresetsDialog::DefaultButton);
    EXPECT_EQ(DefaultSetting(), String("two"));
    EXPECT_EQ(Bullets(alDialog), std::vector<int>{2});

    // The bullet is yellow with a grey ring; the blank is the list's background.
    const Bitmap alBullet = alDialog.GetList().GetEntryBitmap(2);
    ASSERT_TRUE(alBullet.GetPixels());
    EXPECT_EQ(alBullet.GetPixels()->GetSizePixel(), Size(8, 8));
    EXPECT_EQ(alBullet.GetPixels()->GetPixel(1, 3), Color(COL_GRAY));
    EXPECT_EQ(alDialog.GetList().GetEntryBitmap(0).GetPixels()->GetPixel(4, 4),
              alDialog.GetList().GetBackgroundBrush().GetColor());
    const std::string alGrab = GrabPicture(alDialog, "ManagePresetsDialog");
    EXPECT_FALSE(alGrab.empty());

    Choose(alDialog.GetList(), 0);
    Press(alDialog, ManagePresetsDialog::DefaultButton);
    EXPECT_EQ(DefaultSetting(), String(""));
    EXPECT_EQ(Bullets(alDialog), std::vector<int>{0});
}

// The setting holds the default as a name, and that name now fits entries 2 and 4. Marking each
// match would give {2, 4}.
TEST_F(PresetDialogsTest, OfTwoPresetsOfOneNameOnlyTheFirstCarriesTheBullet)
{
    auto plSecond = boost::make_shared<Preset>();
    plSecond->SetName(String("two"));
    Presets().GetPresets().push_back(plSecond);
    Presets().SetDefaultPreset(Presets().GetPresets()[1]);
    ManagePresetsDialog alDialog(nullptr);
    EXPECT_EQ(Bullets(alDialog), std::vector<int>{2});
}

// The Cancel round runs first and must bring back all three presets, since the OK round starts
// from the same list and counts from three down to two.
TEST_F(PresetDialogsTest, DeletingIsUndoneByCancelAndStoredByOk)
{
    for (bool alOk : {false, true})
    {
        ManagePresetsDialog alDialog(nullptr);
        // Entry 1 is "one" at index 0, so "two" moves to the front once it is deleted.
        Choose(alDialog.GetList(), 1);
        Press(alDialog, ManagePresetsDialog::DeleteButton);
        EXPECT_EQ(alDialog.GetList().GetEntryCount(), 3);
        // The collection itself shrinks at the button press, so Cancel has to put the preset back.
        EXPECT_EQ(Presets().GetPresets().size(), 2u);
        // Nothing reaches the file before OK.
        EXPECT_EQ(ReadAll(Presets().GetFilePath()), amStored);
        Later([&] { alDialog.GetBottomBar().GetButton(alOk ? BOTTOMBUTTON_OK : BOTTOMBUTTON_CANCEL)->Click(); });
        EXPECT_EQ(alDialog.Execute(), alOk ? 1 : 0);
        if (!alOk)
        {
            EXPECT_EQ(Presets().GetPresets().size(), 3u);
            EXPECT_EQ(ReadAll(Presets().GetFilePath()), amStored);
            continue;
        }
        // Read from the file again, so that the checks below see what OK stored and not what
        // memory still holds.
        Presets().Load();
        ASSERT_EQ(Presets().GetPresets().size(), 2u);
        EXPECT_EQ(Presets().GetPresets()[0]->GetName(), String("two"));
    }
}

// Entry 0 has no preset behind it. If it were looked up by an empty name, the nameless preset
// added here would be found and become active, which the last check would show.
TEST_F(PresetDialogsTest, OkOnEntryZeroClosesTheWindowsAndLeavesNoPresetActive)
{
    // A preset of no name, as an older file may hold, is not entry 0.
    Presets().GetPresets().push_back(boost::make_shared<Preset>());
    OpenJobWithSamples("Job", {1});
    // Index 2 is "three", hence entry 3 in the dialog; the nameless preset comes after it.
    pmModel->ApplyPreset(Presets().GetPresets()[2]);
    ManagePresetsDialog alDialog(nullptr);
    // The active preset is selected and may be deleted.
    EXPECT_EQ(alDialog.GetList().GetSelectEntryPos(), 3);
    EXPECT_TRUE(DeleteEnabled(alDialog));
    Choose(alDialog.GetList(), 0);
    EXPECT_FALSE(DeleteEnabled(alDialog));
    Later([&] { alDialog.GetBottomBar().GetButton(BOTTOMBUTTON_OK)->Click(); });
    EXPECT_EQ(alDialog.Execute(), 1);
    EXPECT_EQ(pmFrame->amWindowRemovals, 1);
    EXPECT_FALSE(pmModel->IsPresetActive());
}

// With no job open there is no active preset to select, so selection and bullet both fall on the
// default, index 0 and entry 1.
TEST_F(PresetDialogsTest, WithoutAJobTheDefaultPresetIsSelected)
{
    Presets().SetDefaultPreset(Presets().GetPresets()[0]);
    ManagePresetsDialog alDialog(nullptr);
    EXPECT_EQ(alDialog.GetList().GetSelectEntryPos(), 1);
    EXPECT_EQ(Bullets(alDialog), std::vector<int>{1});
}

TEST_F(PresetDialogsTest, OkAppliesTheSelectedPreset)
{
    OpenJobWithSamples("Job", {1});
    ManagePresetsDialog alDialog(nullptr);
    Choose(alDialog.GetList(), 2);
    EXPECT_EQ(alDialog.GetSelectedName(), String("two"));
    Later([&] { alDialog.GetBottomBar().GetButton(BOTTOMBUTTON_OK)->Click(); });
    EXPECT_EQ(alDialog.Execute(), 1);
    ASSERT_TRUE(pmModel->IsPresetActive());
    EXPECT_EQ(pmModel->GetActivePreset()->GetName(), String("two"));
}

TEST_F(PresetDialogsTest, AFileThatCannotBeStoredGivesABoxAndTheDialogStaysOpen)
{
    // A folder in place of the file: the new file cannot be renamed over it.
    const fs::path alPath = Presets().GetFilePath();
    fs::remove(alPath);
    // The inner folder keeps the path from being empty, so that it can be neither replaced by a
    // rename nor removed as an empty folder.
    fs::create_directories(alPath / "blocked");
    ManagePresetsDialog alDialog(nullptr);
    Choose(alDialog.GetList(), 1);
    Press(alDialog, ManagePresetsDialog::DeleteButton);
    pmBoxes->Expect(RET_OK);
    // Both clicks run in one queued call: the first must leave the dialog running after the box,
    // and the second then ends Execute with 0.
    Later([&] {
        alDialog.GetBottomBar().GetButton(BOTTOMBUTTON_OK)->Click();
        EXPECT_TRUE(alDialog.IsInExecute());
        alDialog.GetBottomBar().GetButton(BOTTOMBUTTON_CANCEL)->Click();
    });
    EXPECT_EQ(alDialog.Execute(), 0);
    ASSERT_EQ(pmBoxes->ShownTexts().size(), 1u);
    // rfind from position 0 can match only at the start, so the reason that follows the colon is
    // left open.
    EXPECT_EQ(pmBoxes->ShownTexts()[0].rfind("The presets could not be saved: ", 0), 0u);
    EXPECT_TRUE(fs::is_directory(alPath / "blocked"));
    EXPECT_EQ(pmFrame->amWindowRemovals, 0);
}

TEST_F(PresetDialogsTest, TheSaveDialogMatchesNamesBothWays)
{
    // The dialog writes its result through these two pointers, so both are declared before it and
    // outlive it.
    String alName("start");
    bool alDefault = false;
    SavePresetsDialog alDialog(nullptr, &alName, &alDefault);
    // Just the presets, without an entry for the window arrangement, so "two" is entry 1 here.
    ASSERT_EQ(alDialog.GetList().GetEntryCount(), 3);
    EXPECT_EQ(alDialog.GetNameField().GetText(), String("start"));
    // "start" is the name of no preset, so nothing is selected at first.
    EXPECT_EQ(alDialog.GetList().GetSelectEntryCount(), 0);

    // Typing a known name selects its entry; another name clears the selection.
    alDialog.GetNameField().SetText(String("two"));
    alDialog.GetNameField().Modify();
    EXPECT_EQ(alDialog.GetList().GetSelectEntryPos(), 1);
    // The beginning of a known name is not enough; only the whole name selects an entry.
    alDialog.GetNameField().SetText(String("tw"));
    alDialog.GetNameField().Modify();
    EXPECT_EQ(alDialog.GetList().GetSelectEntryCount(), 0);

    // A click on an entry fills the field.
    Choose(alDialog.GetList(), 2);
    EXPECT_EQ(alDialog.GetNameField().GetText(), String("three"));
    EXPECT_FALSE(GrabPicture(alDialog, "SavePresetsDialog").empty());

    // Cancel writes nothing; OK writes name and flag.
    Later([&] { alDialog.GetBottomBar().GetButton(BOTTOMBUTTON_CANCEL)->Click(); });
    EXPECT_EQ(alDialog.Execute(), 0);
    EXPECT_EQ(alName, String("start"));
    // The same dialog runs a second time after Cancel. The semicolon in the name must come back
    // unchanged.
    alDialog.GetNameField().SetText(String("a;b"));
    alDialog.GetDefaultBox().Check(true);
    Later([&] { alDialog.GetBottomBar().GetButton(BOTTOMBUTTON_OK)->Click(); });
    EXPECT_EQ(alDialog.Execute(), 1);
    EXPECT_EQ(alName, String("a;b"));
    EXPECT_TRUE(alDefault);
}

TEST_F(PresetDialogsTest, TheSaveDialogTakesNoEmptyName)
{
    String alName("kept");
    bool alDefault = false;
    SavePresetsDialog alDialog(nullptr, &alName, &alDefault);
    Type(alDialog, "");
    pmBoxes->Expect(RET_OK);
    // The refused OK, the new name and the accepted OK all happen while Execute waits; the
    // scripted answer closes the box in between.
    Later([&] {
        alDialog.GetBottomBar().GetButton(BOTTOMBUTTON_OK)->Click();
        EXPECT_TRUE(alDialog.IsInExecute()) << "OK on an empty name keeps the dialog open";
        // The refused OK must not have written the empty name through the pointer.
        EXPECT_EQ(alName, String("kept"));
        Type(alDialog, "named");
        alDialog.GetBottomBar().GetButton(BOTTOMBUTTON_OK)->Click();
    });
    EXPECT_EQ(alDialog.Execute(), 1);
    EXPECT_EQ(pmBoxes->ShownTexts(), std::vector<std::string>{"Please type a name for the preset."});
    EXPECT_EQ(alName, String("named"));
}

// Saves under a name that two presets already have, answers No to the question, then Yes. The
// queued calls play the user in both rounds, while SaveArrangementAsPreset runs below them.
TEST_F(PresetDialogsTest, ATakenNameAnsweredNoBringsTheSameDialogBackAsTheUserLeftIt)
{
    OpenJobWithSamples("Job", {1});
    // The list is now "same", "two", "same", with the taken name at index 0 and 2.
    Presets().GetPresets()[0]->SetName(String("same"));
    Presets().GetPresets()[2]->SetName(String("same"));
    auto plFrame = boost::make_shared<SaveDialogFrame>();
    FrameServices::Install(plFrame);
    // The answers are used in this order: No leads back to the dialog, Yes lets the preset be
    // replaced.
    pmBoxes->Expect(RET_NO);
    pmBoxes->Expect(RET_YES);
    // Builds the condition for a round: the dialog is running and that many boxes have been shown.
    // Both rounds use the same dialog, so only the count tells them apart; without it the second
    // call could fire before the question was asked. The count is captured by value because the
    // parameter is gone when the condition runs.
    const auto InRound = [&](size_t axBoxes) {
        return [&, axBoxes] { return plFrame->pmDialog && plFrame->pmDialog->IsInExecute() && pmBoxes->Shown().size() == axBoxes; };
    };
    // Must be queued before SaveArrangementAsPreset, which does not return until both rounds are
    // over.
    When(InRound(0), [&] {
        SavePresetsDialog& rlDialog = *plFrame->pmDialog;
        Type(rlDialog, "same");
        rlDialog.GetDefaultBox().Check(true);
        rlDialog.GetBottomBar().GetButton(BOTTOMBUTTON_OK)->Click();
        When(InRound(1), [&] {
            SavePresetsDialog& rlAgain = *plFrame->pmDialog;
            EXPECT_EQ(rlAgain.GetNameField().GetText(), String("same"));
            EXPECT_TRUE(rlAgain.GetDefaultBox().IsChecked()) << "the tick stays as the user left it";
            // Of the two presets with this name the first one is selected.
            EXPECT_EQ(rlAgain.GetList().GetSelectEntryPos(), 0);
            rlAgain.GetBottomBar().GetButton(BOTTOMBUTTON_OK)->Click();
        });
    });
    pmModel->SaveArrangementAsPreset();
    // The fixture's own frame goes back in once the dialog is done.
    FrameServices::Install(pmFrame);

    // One dialog for two rounds: No runs the old one again and makes no new one.
    EXPECT_EQ(plFrame->amMade, 1);
    ASSERT_EQ(pmBoxes->ShownTexts().size(), 2u);
    EXPECT_EQ(pmBoxes->ShownTexts()[0], "The preset \"same\" exists already.\nReplace the preset \"same\"?");
    // Every preset of that name is replaced by the new one, which is the default and active.
    const PresetCollection::PresetList& rlPresets = Presets().GetPresets();
    // Three presets less the two called "same" leave "two", and the new one is added at the end.
    ASSERT_EQ(rlPresets.size(), 2u);
    EXPECT_EQ(rlPresets[0]->GetName(), String("two"));
    EXPECT_EQ(rlPresets[1]->GetName(), String("same"));
    // Compares with the very entry of the list, so a leftover preset of the same name would not
    // do.
    EXPECT_EQ(Presets().GetDefaultPreset(), rlPresets[1]);
    ASSERT_TRUE(pmModel->IsPresetActive());
    EXPECT_EQ(pmModel->GetActivePreset()->GetName(), String("same"));
    // Comes after the checks on rlPresets, because that reference sees the list which Load fills
    // anew.
    Presets().Load();
    EXPECT_EQ(Presets().GetPresets().size(), 2u);
}

// What a saved arrangement holds: one job-mode setting of the first job-mode
// window's kind and the arrangement mode, one series-mode setting per
// series-mode window with its kind, place and size; none for job mode when
// it has no windows. Without the default tick the active preset stays.
TEST_F(PresetDialogsTest, ASavedArrangementHoldsEachWindowsSettingAndLeavesTheActivePreset)
{
    auto plFrame = boost::make_shared<SaveDialogFrame>();
    FrameServices::Install(plFrame);
    // The first case has two windows of one kind, which must end up as a single setting; the
    // second has none and must give no setting at all.
    const struct
    {
        const char* pmName;
        std::vector<int> amJobKinds;
    } alCases[] = {{"with job windows", {4, 4}}, {"without job windows", {}}};
    // Grows by a "+" after each case, giving "saved" and "saved+", so that no name is taken and no
    // question comes up.
    std::string alName = "saved";
    for (const auto& rlCase : alCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("Job", {1, 1});
        // Starts from no active preset, so that the check after saving shows the effect of the
        // save alone.
        pmModel->SetActivePreset({});
        // Records of kinds the job shows.
        plJob->GetEinstellung().ClearOpenDisplays();
        for (short alKind : {1, 3, 4, 16})
            plJob->GetEinstellung().AddOpenDisplay(alKind);
        plJob->SetCurrentDisplay(4);
        plJob->ClearJobModeWindows();
        for (size_t i = 0; i < rlCase.amJobKinds.size(); ++i)
            plJob->AddJobModeWindow(rlCase.amJobKinds[i], int(i));
        plJob->ClearSerieModeWindows();
        // The two windows differ in kind, place and size, so a mixed-up order or a value taken
        // from the other window would show.
        const struct
        {
            int amKind;
            Point amAt;
            Size amSize;
        } alSeriesWindows[] = {{3, Point(10, 20), Size(300, 200)}, {16, Point(320, 20), Size(250, 180)}};
        for (const auto& rlWindow : alSeriesWindows)
        {
            auto plRecord = boost::make_shared<OpenWindow>(rlWindow.amKind, 0);
            plRecord->SetPosition(rlWindow.amAt);
            plRecord->SetSize(rlWindow.amSize);
            plJob->AddSerieModeWindow(plRecord);
        }
        // Comes back below as the arrangement of the job-mode setting.
        pmModel->SetArrangeMode(2);
        // Lets go of the dialog from the round before, so that the wait can only meet the new one.
        plFrame->pmDialog.reset();
        When([&] { return plFrame->pmDialog && plFrame->pmDialog->IsInExecute(); }, [&] {
            Type(*plFrame->pmDialog, alName.c_str());
            plFrame->pmDialog->GetBottomBar().GetButton(BOTTOMBUTTON_OK)->Click();
        });
        pmModel->SaveArrangementAsPreset();

        EXPECT_FALSE(pmModel->IsPresetActive()) << "without the default tick none becomes active";
        // A new preset is added at the end of the list.
        const boost::shared_ptr<Preset> plSaved = Presets().GetPresets().back();
        ASSERT_EQ(plSaved->GetName(), String(alName));
        const auto& rlJobSettings = plSaved->GetJobViewSettings();
        if (rlCase.amJobKinds.empty())
            EXPECT_TRUE(rlJobSettings.empty());
        else
        {
            // ASSERT, because front() below needs an entry.
            ASSERT_EQ(rlJobSettings.size(), 1u);
            EXPECT_EQ(rlJobSettings.front().GetDisplay(), 4u);
            EXPECT_EQ(rlJobSettings.front().GetArrangement(), 2u);
        }
        const auto& rlSerieSettings = plSaved->GetSerieViewSettings();
        // The sizes must agree before the loop uses one index for both lists.
        ASSERT_EQ(rlSerieSettings.size(), std::size(alSeriesWindows));
        for (size_t i = 0; i < rlSerieSettings.size(); ++i)
        {
            EXPECT_EQ(rlSerieSettings[i].GetDisplay(), uint32_t(alSeriesWindows[i].amKind)) << i;
            EXPECT_EQ(rlSerieSettings[i].GetPosition(), alSeriesWindows[i].amAt) << i;
            EXPECT_EQ(rlSerieSettings[i].GetSize(), alSeriesWindows[i].amSize) << i;
        }
        // As stored in the presets file.
        Presets().Load();
        ASSERT_FALSE(Presets().GetPresets().empty());
        EXPECT_EQ(Presets().GetPresets().back()->GetSerieViewSettings().size(), std::size(alSeriesWindows));
        EXPECT_EQ(Presets().GetPresets().back()->GetJobViewSettings().size(), rlCase.amJobKinds.empty() ? 0u : 1u);
        // Closed here, as the next round opens a job of its own.
        pmModel->CloseJob();
        alName += "+";
    }

    // An active preset stays active when the new one is saved without the tick.
    OpenJobWithSamples("Job", {1});
    // Taken from the list only now, because Load has read the presets anew; index 1 is still
    // "two", since the saved ones were added behind it.
    pmModel->SetActivePreset(Presets().GetPresets()[1]);
    // Kept as a name before saving, to compare with the active preset afterwards.
    const String alActive = pmModel->GetActivePreset()->GetName();
    plFrame->pmDialog.reset();
    When([&] { return plFrame->pmDialog && plFrame->pmDialog->IsInExecute(); }, [&] {
        Type(*plFrame->pmDialog, "another");
        plFrame->pmDialog->GetBottomBar().GetButton(BOTTOMBUTTON_OK)->Click();
    });
    pmModel->SaveArrangementAsPreset();
    EXPECT_EQ(Presets().GetPresets().back()->GetName(), String("another"));
    ASSERT_TRUE(pmModel->IsPresetActive());
    EXPECT_EQ(pmModel->GetActivePreset()->GetName(), alActive);
    FrameServices::Install(pmFrame);
}
