// The job menu and its popups: items by rights, the "DisabledFunctions" keys,
// enabling as the menu opens and closes, one command at a time and the
// commands that throw.

#include "JobHandlerFixture.h"
#include "MenuTestSupport.h"
#include "WizardDriver.h"

#include "dialogs/DialogEditors.h"
#include "dialogs/SelectAuftrag.h"
#include "domain/Auftrag.h"
#include "model/ApplicationModel.h"
#include "model/MenuCommandActive.h"
#include "model/ModelAppServices.h"
#include "domain/AppServices.h"
#include "model/TintWardenModel.h"
#include "platform/base/AccessControl.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/util/UserConfig.h"
#include "ui/menu/AuftragMenu.h"
#include "ui/menu/MainMenu.h"
#include "ui/menu/RepeatJob.h"
#include "model/JobWizardSteps.h"
#include "domain/AuftragId.h"
#include "domain/Kunde.h"
#include "domain/Serie.h"
#include "platform/gui/WorkWindow.h"
#include "platform/gui/Application.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/PtDate.h"
#include "tests/domain/LockingChild.h"
#include "tests/support/BusyClock.h"
#include "platform/util/TextSegment.h"
#include "platform/users/AccessRights.h"

#include <boost/make_shared.hpp>

#include <QTimer>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// A frame whose print commands can throw or choose another print command
// while they run, as a nested event loop would.
class PrintFrame : public RecordingFrame
{
public:
    // Records the call before it can throw, so a failed print still leaves its "active" entry.
    // With pmNested set it then chooses another print command while this one is still running.
    void PrintActiveWindow() override
    {
        RecordingFrame::PrintActiveWindow();
        if (amThrow)
            throw std::runtime_error("printer gone");
        if (pmNested)
            pmNested->SelectItem(DruckenMenu::AllWindows);
    }
    // Chooses a delete command from within the running print, to show that the lock reaches across
    // the two menus.
    void PrintAllWindows() override
    {
        RecordingFrame::PrintAllWindows();
        if (pmNestedSample)
            pmNestedSample->SelectItem(SampleMenu::DeleteLast);
    }
    // Counts the request before throwing, so failed requests are included in amColourRequests.
    bool RequestColourData(std::vector<boost::shared_ptr<TPtMesswert>>&) override
    {
        ++amColourRequests;
        if (amThrow)
            throw std::runtime_error("colour data gone");
        return false;
    }
    // Counts only after the throw, so amActivations holds just the runs that got through, unlike
    // the colour requests.
    bool RunDisplayActivationDialog() override
    {
        if (amThrow)
            throw std::runtime_error("dialog gone");
        ++amActivations;
        return false;
    }

    // One switch makes the active-window print, the colour request and the activation dialog fail.
    bool amThrow = false;
    // Both menu pointers are borrowed from the test's own menu. Null means that nothing nested is
    // chosen.
    Menu* pmNested = nullptr;
    Menu* pmNestedSample = nullptr;
    int amActivations = 0;
    int amColourRequests = 0;
};
} // namespace

// Installs the print frame, the model and the application services around each test. The menus
// find all of these through global access points, so a test must put back whatever it replaces
// there before its own local objects go away.
class JobMenuTest : public JobHandlerTest
{
protected:
    void SetUp() override
    {
        JobHandlerTest::SetUp();
        // The fixture keeps its own pointer, so that tests can read the recorded calls and
        // reinstall this frame after using another one.
        pmPrintFrame.reset(new PrintFrame);
        FrameServices::Install(pmPrintFrame);
        // The menus reach the job handler of the installed model.
        ApplicationModel::Install(boost::shared_ptr<TintWardenModel>(pmModel.get(), [](TintWardenModel*) {}));
        AppServices::Install(boost::make_shared<ModelAppServices>(*pmModel));
    }
    void TearDown() override
    {
        // The running-command flag and the user configuration are global and would carry over into
        // the next test. Building a menu writes keys into "DisabledFunctions", so the group is
        // emptied even when a test set none.
        MenuCommandActive::Set(false);
        UserConfig::Instance()->EmptyGroup(String("DisabledFunctions"));
        AppServices::Install({});
        ApplicationModel::Install({});
        JobHandlerTest::TearDown();
    }
    boost::shared_ptr<PrintFrame> pmPrintFrame;
};

TEST_F(JobMenuTest, ItemsFollowTheUsersRights)
{
    // Item ids as text in menu order, with "-" for a separator.
    const std::vector<std::string> alAllJob{"1", "2", "3", "12", "4", "-", "11", "13", "-", "5", "-", "6", "-", "7", "8", "-", "9"};
    std::set<std::string> alAll;
    // Taken from the program's own list of rights, so a right added there is granted in the "all"
    // case without a change here.
    for (const AccessRight& rlRight : AccessRights::GetAll())
        alAll.insert(rlRight.GetName());
    const struct
    {
        const char* amName;
        std::set<std::string> amRights;
        std::vector<std::string> amJob, amSample;
    } alCases[] = {
        {"none", {}, {"2", "4", "-", "11", "-", "6", "-", "7"}, {"6"}},
        {"all", alAll, alAllJob, {"1", "3", "2", "4", "5", "6"}},
        {"new only", {"TW_Jobs_New"}, {"1", "2", "12", "4", "-", "11", "13", "-", "6", "-", "7"}, {"6"}},
        {"print and delete", {"TW_Jobs_Print", "TW_Samples_Delete"}, {"2", "4", "-", "11", "-", "6", "-", "7", "-", "9"},
         {"2", "4", "5", "6"}},
    };
    for (const auto& rlCase : alCases)
    {
        SCOPED_TRACE(rlCase.amName);
        // The rights go in before the bar is built, and each case builds a new bar, so no items
        // are left from the previous user.
        AccessControl::Install(boost::make_shared<GrantedRights>(rlCase.amRights));
        MainMenu alBar;
        // The bar itself does not depend on rights: the same eight entries are expected in each
        // case.
        EXPECT_EQ(Items(alBar), (std::vector<std::string>{"1", "7", "2", "8", "3", "4", "5", "6"}));
        AuftragMenu& rlMenu = alBar.GetAuftragMenu();
        EXPECT_EQ(Items(rlMenu), rlCase.amJob);
        EXPECT_EQ(Items(rlMenu.GetSampleMenu()), rlCase.amSample);
        EXPECT_EQ(alBar.GetPopupMenu(MainMenu::Job), &rlMenu);
        // In these cases the print entry, when present, is the last one. For "new only" the list
        // ends in "7", so no popup may be attached, although the print menu object itself can
        // still be reached through its getter.
        const bool alPrint = rlCase.amJob.back() == "9";
        EXPECT_EQ(rlMenu.GetPopupMenu(AuftragMenu::Print), alPrint ? &rlMenu.GetDruckenMenu() : nullptr);
    }
}

TEST_F(JobMenuTest, TheBarEnablesEveryEntryAndTheTextsComeFromTheLanguageFile)
{
    MainMenu alBar;
    alBar.EnableEntries();
    for (uint16_t alId : {1, 7, 2, 8, 3, 4, 5, 6})
        EXPECT_TRUE(alBar.IsItemEnabled(alId)) << alId;
    EXPECT_EQ(alBar.GetItemText(MainMenu::CxF), String("CxF"));
    AuftragMenu& rlMenu = alBar.GetAuftragMenu();
    // KEY_F1 + 3 is F4, and the sample menu's KEY_F1 + 1 below is F2.
    EXPECT_EQ(rlMenu.GetAccelKey(AuftragMenu::EditJob).GetFullCode(), KEY_F1 + 3);
    EXPECT_EQ(rlMenu.GetSampleMenu().GetAccelKey(SampleMenu::Measure).GetFullCode(), KEY_F1 + 1);
    // The print key is defined by its function, not by a key code, so GetFunction is compared
    // here.
    EXPECT_EQ(rlMenu.GetDruckenMenu().GetAccelKey(DruckenMenu::ActiveWindow).GetFunction(), KEYFUNC_PRINT);
    EXPECT_FALSE(rlMenu.IsItemEnabled(AuftragMenu::StoreQuickCompare));
}

// Building the menu reads both keys and writes them back, so each case gives the text before and
// the text after. The two keys differ: "65537" for the job becomes "1", while "2" for the samples
// stays "2". A missing key or one that is no number ends as "0" and disables nothing.
TEST_F(JobMenuTest, DisabledFunctionsKeys)
{
    const struct
    {
        // Null leaves the key out of the configuration altogether.
        const char* amModifyJob;
        const char* amDeleteSample;
        bool amEditEnabled, amDeleteEnabled;
        const char* amModifyAfter;
        const char* amDeleteAfter;
    } alCases[] = {
        // Edit job: offered in the closed menu unless the key disables it.
        {nullptr, nullptr, true, true, "0", "0"},
        {"1", "1", false, false, "1", "1"},
        {"x", "x", true, true, "0", "0"},
        {"65537", "2", false, false, "1", "2"},
        // Any non-zero number bans deleting and stays as it is.
        {nullptr, "-1", true, false, "0", "-1"},
        {nullptr, "99999999999999999999", true, false, "0", "99999999999999999999"},
    };
    for (const auto& rlCase : alCases)
    {
        // The previous round's menu has written its keys, so without this a null case would find
        // them instead of missing ones.
        UserConfig::Instance()->EmptyGroup(String("DisabledFunctions"));
        if (rlCase.amModifyJob)
            SetKey("ModifyJob", rlCase.amModifyJob);
        if (rlCase.amDeleteSample)
            SetKey("DeleteSample", rlCase.amDeleteSample);
        SCOPED_TRACE(std::string(rlCase.amModifyJob ? rlCase.amModifyJob : "missing") + " / " +
                     (rlCase.amDeleteSample ? rlCase.amDeleteSample : "missing"));
        AuftragMenu alMenu;
        EXPECT_EQ(Key("ModifyJob"), String(rlCase.amModifyAfter));
        EXPECT_EQ(Key("DeleteSample"), String(rlCase.amDeleteAfter));
        // A single key governs all three delete commands.
        for (uint16_t alId : {SampleMenu::DeleteCurrent, SampleMenu::DeleteLast, SampleMenu::DeleteFromTo})
            EXPECT_EQ(alMenu.GetSampleMenu().IsItemEnabled(alId), rlCase.amDeleteEnabled) << alId;
        // Opening the menu applies the state of the job, and closing it goes back to what the key
        // allows. Without a job the edit item is therefore disabled in each case while the menu is
        // open, and differs by key again once it is closed.
        alMenu.Activate();
        EXPECT_FALSE(alMenu.IsItemEnabled(AuftragMenu::EditJob)) << "no job open";
        alMenu.Deactivate();
        EXPECT_EQ(alMenu.IsItemEnabled(AuftragMenu::EditJob), rlCase.amEditEnabled);
    }
}

TEST_F(JobMenuTest, OpeningAndClosingTheMenuFollowsTheJob)
{
    AuftragMenu alMenu;
    alMenu.Activate();
    for (uint16_t alId : {AuftragMenu::CloseJob, AuftragMenu::Samples, AuftragMenu::ViewMode, AuftragMenu::Activation,
                          AuftragMenu::Print, AuftragMenu::EditJob})
        EXPECT_FALSE(alMenu.IsItemEnabled(alId)) << "no job: " << alId;
    EXPECT_FALSE(alMenu.GetSampleMenu().IsItemEnabled(SampleMenu::FromHueRelay));

    // Closing enables these entries again although there is still no job. The commands themselves
    // have to cope with that, as the print test below shows for a screen copy.
    alMenu.Deactivate();
    for (uint16_t alId : {AuftragMenu::CloseJob, AuftragMenu::Samples, AuftragMenu::ViewMode, AuftragMenu::Print})
        EXPECT_TRUE(alMenu.IsItemEnabled(alId)) << "closed: " << alId;
    for (uint16_t alId : {AuftragMenu::NewJob, AuftragMenu::EditJob, AuftragMenu::NewJobFromCxF})
        EXPECT_TRUE(alMenu.IsItemEnabled(alId)) << "closed: " << alId;
    EXPECT_TRUE(alMenu.IsItemEnabled(AuftragMenu::RepeatJob));
    // QuickCompare is offered; storing its job only while there is one.
    EXPECT_TRUE(alMenu.IsItemEnabled(AuftragMenu::QuickCompare));
    EXPECT_FALSE(alMenu.IsItemChecked(AuftragMenu::QuickCompare));
    EXPECT_FALSE(alMenu.IsItemEnabled(AuftragMenu::StoreQuickCompare));
    // Changing the model is followed by an explicit update, which sets both the check mark and the
    // store item. The same pair of steps is repeated after the job is closed.
    pmModel->SetQuickCompareJob(boost::make_shared<Auftrag>());
    alMenu.UpdateQuickCompareItems();
    EXPECT_TRUE(alMenu.IsItemChecked(AuftragMenu::QuickCompare));
    EXPECT_TRUE(alMenu.IsItemEnabled(AuftragMenu::StoreQuickCompare));
    pmModel->CloseJob();
    alMenu.UpdateQuickCompareItems();
    EXPECT_FALSE(alMenu.IsItemChecked(AuftragMenu::QuickCompare));
    EXPECT_FALSE(alMenu.IsItemEnabled(AuftragMenu::StoreQuickCompare));

    OpenJobWithSamples("A", {1});
    alMenu.Activate();
    for (uint16_t alId : {AuftragMenu::CloseJob, AuftragMenu::Samples, AuftragMenu::ViewMode, AuftragMenu::EditJob})
        EXPECT_TRUE(alMenu.IsItemEnabled(alId)) << "job open: " << alId;
    EXPECT_FALSE(alMenu.IsItemEnabled(AuftragMenu::Print)) << "no display window";
    EXPECT_TRUE(alMenu.GetSampleMenu().IsItemEnabled(SampleMenu::FromHueRelay));

    // The open menu lists the recent jobs after its open command.
    alMenu.GetOpenJobMenu().Activate();
    // The submenu has its own Activate, which is called separately from that of the job menu.
    EXPECT_TRUE(alMenu.GetOpenJobMenu().IsItemEnabled(JobHandler::OpenJobItem));
}

TEST_F(JobMenuTest, TheViewModeMenuChecksTheJobsMode)
{
    AuftragMenu alMenu;
    AnzeigeModusMenu& rlModes = alMenu.GetAnzeigeModusMenu();
    rlModes.Activate();
    EXPECT_FALSE(rlModes.IsItemChecked(AnzeigeModusMenu::JobMode)) << "no job changes nothing";
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("A", {1, 1});
    rlModes.Activate();
    // The expectation is computed from the job's own mode, so the test does not depend on the mode
    // a new job starts in. Mode 0 is shown as job mode and mode 1 as series mode.
    EXPECT_EQ(rlModes.IsItemChecked(AnzeigeModusMenu::JobMode), int(plJob->GetEditingMode()) == 0);
    rlModes.SelectItem(AnzeigeModusMenu::SeriesMode);
    // The popup is activated again before its check marks are read, as they are to show the mode
    // the job has at that moment.
    rlModes.Activate();
    EXPECT_EQ(int(plJob->GetEditingMode()), 1);
    EXPECT_TRUE(rlModes.IsItemChecked(AnzeigeModusMenu::SeriesMode));
    EXPECT_FALSE(rlModes.IsItemChecked(AnzeigeModusMenu::JobMode));
}

// Commands of the print menu and the sample menu share one global flag. While it is set, a further
// command from either menu returns without doing anything, and it has to be clear again when the
// first command ends.
TEST_F(JobMenuTest, PrintAndSampleCommandsNeedAJobAndRunOneAtATime)
{
    AuftragMenu alMenu;
    DruckenMenu& rlPrint = alMenu.GetDruckenMenu();
    rlPrint.SelectItem(DruckenMenu::ScreenCopy);
    EXPECT_TRUE(pmPrintFrame->amPrints.empty()) << "no job open";

    OpenJobWithSamples("A", {3});
    rlPrint.SelectItem(DruckenMenu::ScreenCopy);
    EXPECT_EQ(pmPrintFrame->amPrints, (std::vector<std::string>{"screen"}));

    // Chosen while the first one runs: the second print and a sample command do nothing.
    pmPrintFrame->amPrints.clear();
    // The active-window print chooses "all windows" on the same menu while it runs. Had that been
    // accepted, the list would read "active", "all" and the nested delete would have been reached
    // as well.
    pmPrintFrame->pmNested = &rlPrint;
    pmPrintFrame->pmNestedSample = &alMenu.GetSampleMenu();
    rlPrint.SelectItem(DruckenMenu::ActiveWindow);
    EXPECT_EQ(pmPrintFrame->amPrints, (std::vector<std::string>{"active"}));
    EXPECT_FALSE(MenuCommandActive::IsActive());
    pmPrintFrame->pmNested = nullptr;
    // With pmNested cleared this print runs as an outer command, and now it is the delete command
    // that is chosen from inside it.
    rlPrint.SelectItem(DruckenMenu::AllWindows);
    EXPECT_EQ(pmPrintFrame->amPrints, (std::vector<std::string>{"active", "all"}));
    EXPECT_TRUE(pmBoxes->Shown().empty()) << "the nested delete asked nothing";

    // A disabled item does nothing.
    rlPrint.EnableItem(DruckenMenu::ScreenCopy, false);
    rlPrint.SelectItem(DruckenMenu::ScreenCopy);
    EXPECT_EQ(pmPrintFrame->amPrints.size(), 2u);
}

TEST_F(JobMenuTest, ASampleCommandChosenWhileAnothersBoxStandsDoesNothing)
{
    AuftragMenu alMenu;
    SampleMenu& rlSamples = alMenu.GetSampleMenu();
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("A", {3});
    // The callback runs while the question is up, before RET_NO is returned to the command. Both
    // nested choices therefore meet a command that is still active, one from the same menu and one
    // from the print menu.
    pmBoxes->Expect(RET_NO, [&] {
        rlSamples.SelectItem(SampleMenu::DeleteLast);
        alMenu.GetDruckenMenu().SelectItem(DruckenMenu::ScreenCopy);
    });
    rlSamples.SelectItem(SampleMenu::DeleteCurrent);
    EXPECT_EQ(pmBoxes->Shown().size(), 1u) << "only the first command's question";
    // The answer was no and the nested delete was ignored, so all three samples remain.
    EXPECT_EQ(plJob->GetSeries().front()->GetNrOfSamples(), 3);
    EXPECT_TRUE(pmPrintFrame->amPrints.empty());
    EXPECT_FALSE(MenuCommandActive::IsActive());

    // Once it has ended, the next command runs.
    pmBoxes->Expect(RET_YES);
    rlSamples.SelectItem(SampleMenu::DeleteCurrent);
    // The answer was yes, which takes the count from 3 to 2.
    EXPECT_EQ(plJob->GetSeries().front()->GetNrOfSamples(), 2);
}

// An exception from a command is shown in a box and must still clear the running flag. If it
// stayed set, each later menu command would be ignored. This is tried for the print, activation
// and sample paths, and then each is run once more without the failure.
TEST_F(JobMenuTest, AfterACommandThrowsTheNextOneRuns)
{
    AuftragMenu alMenu;
    OpenJobWithSamples("A", {1});
    pmPrintFrame->amThrow = true;

    pmBoxes->Expect(1);
    alMenu.GetDruckenMenu().SelectItem(DruckenMenu::ActiveWindow);
    EXPECT_FALSE(MenuCommandActive::IsActive());
    ASSERT_EQ(pmBoxes->ShownTexts().size(), 1u);
    EXPECT_NE(pmBoxes->ShownTexts().back().find("printer gone"), std::string::npos);

    pmBoxes->Expect(1);
    // The exception does not leave ExecuteCommand, which returns 0.
    EXPECT_EQ(alMenu.ExecuteCommand(AuftragMenu::Activation), 0);
    EXPECT_FALSE(MenuCommandActive::IsActive());
    EXPECT_EQ(pmBoxes->ShownTexts().size(), 2u);

    pmBoxes->Expect(1);
    alMenu.GetSampleMenu().SelectItem(SampleMenu::FromHueRelay);
    EXPECT_FALSE(MenuCommandActive::IsActive());
    EXPECT_EQ(pmBoxes->ShownTexts().size(), 3u);

    pmPrintFrame->amThrow = false;
    alMenu.GetSampleMenu().SelectItem(SampleMenu::FromHueRelay);
    // Two requests: the one that threw, counted before its throw, and the one just made.
    EXPECT_EQ(pmPrintFrame->amColourRequests, 2);
    alMenu.ExecuteCommand(AuftragMenu::Activation);
    // Only one activation, because the failed run threw before it was counted.
    EXPECT_EQ(pmPrintFrame->amActivations, 1);
    alMenu.GetDruckenMenu().SelectItem(DruckenMenu::ActiveWindow);
    // The first entry comes from the print that threw, which had already been recorded.
    EXPECT_EQ(pmPrintFrame->amPrints, (std::vector<std::string>{"active", "active"}));
}

TEST_F(JobMenuTest, TheDispatcherRunsJobCommandsOnce)
{
    AuftragMenu alMenu;
    OpenJobWithSamples("A", {1});
    // Setting the flag by hand stands for a running command, so closing the job has to be ignored.
    // Once the flag is cleared, the same call closes it.
    MenuCommandActive::Set(true);
    alMenu.ExecuteCommand(AuftragMenu::CloseJob);
    EXPECT_TRUE(JobHandler::GetCurrentJob()) << "a command runs: nothing";
    MenuCommandActive::Set(false);

    // Through the job handler's menu handler, as the bar dispatches it.
    alMenu.ExecuteCommand(AuftragMenu::CloseJob);
    EXPECT_FALSE(JobHandler::GetCurrentJob());
    EXPECT_FALSE(MenuCommandActive::IsActive());
}

TEST_F(JobMenuTest, RepeatingAJobStoresAnEmptyCopyUnderAFreeName)
{
    // Repeated jobs get this text in front of their name. The check keeps the later comparison
    // from passing with an empty prefix.
    const String alPrefix = TextSegment(String("MyApp"))[1];
    ASSERT_FALSE(alPrefix.IsEmpty());
    OpenJobWithSamples("Batch", {2, 1});
    // Read now, because closing the job below also takes away the current job id.
    const int alBatch = pmModel->GetCurrentJobId()->GetDbId("Job");
    // Occupies the name the copy would get first, which forces the " (2)" at the end.
    StoredJob((alPrefix + String("Batch")).ToStdString().c_str(), 1);
    ASSERT_TRUE(pmHandler->CloseJob());
    // Both counts are taken after the preparations, so any difference later comes from the repeat
    // alone.
    const int alSamples = StoredSamples();
    const int alJobs = Committed().Count("Job");

    RepeatJobs({Reloaded(alBatch)});
    const boost::shared_ptr<AuftragId> plCopy = pmModel->GetCurrentJobId();
    ASSERT_TRUE(plCopy);
    EXPECT_EQ(plCopy->GetBezeichnung(), alPrefix + String("Batch (2)"));
    EXPECT_NE(plCopy->GetDbId("Job"), alBatch);
    // Equal to a default-constructed PtDate: the copy does not carry a date over.
    EXPECT_TRUE(plCopy->GetDate() == PtDate());
    const boost::shared_ptr<Auftrag> plJob = pmModel->GetCurrentJob();
    // Both series are copied but their samples are not: the original held 2 and 1, each copy holds
    // 0.
    ASSERT_EQ(plJob->GetNrOfSeries(), 2);
    for (int s = 0; s < 2; ++s)
    {
        boost::shared_ptr<Serie> plSerie;
        plJob->GetSerie(plSerie, s);
        ASSERT_TRUE(plSerie);
        EXPECT_EQ(plSerie->GetNrOfSamples(), 0);
    }
    // No sample row was added, and there is exactly one new job row.
    EXPECT_EQ(StoredSamples(), alSamples);
    EXPECT_EQ(Committed().Count("Job"), alJobs + 1);
}

TEST_F(JobMenuTest, TheRepeatCommandRepeatsTheJobsChosenInTheCardIndex)
{
    const int alA = StoredJob("A", 1)->GetDbId("Job");
    const int alB = StoredJob("B", 1)->GetDbId("Job");
    AuftragMenu alMenu;
    const int alJobs = Committed().Count("Job");
    // A job is chosen but the dialog is not accepted, so it is the cancelling that must prevent
    // the copy and not an empty choice.
    pmEditors->amAccept = false;
    pmEditors->amChosenJobs = {Reloaded(alA)};
    alMenu.ExecuteCommand(AuftragMenu::RepeatJob);
    EXPECT_FALSE(pmModel->GetCurrentJobId()) << "cancelled";

    // Asked for over the main window with the model's condition for new jobs.
    WorkWindow alMain(nullptr);
    ASSERT_EQ(Application::GetAppWindow(), &alMain);
    MeasuringCondition alCondition;
    // Differs from a default-constructed condition, as asserted below, so the later comparison
    // cannot pass when the model's condition is not handed on.
    alCondition.SetObserver(ObserverClass(TwoDeg));
    ASSERT_NE(alCondition, MeasuringCondition());
    pmModel->SetDefaultMeasuringCondition(alCondition);
    pmEditors->amAccept = true;
    pmEditors->amChosenJobs = {Reloaded(alA), Reloaded(alB)};
    alMenu.ExecuteCommand(AuftragMenu::RepeatJob);
    EXPECT_EQ(pmEditors->pmSelectParent, &alMain);
    EXPECT_EQ(pmEditors->amSelectCondition, alCondition);
    ASSERT_TRUE(pmModel->GetCurrentJobId());
    // The jobs are repeated in the order they were chosen, so the copy of the second one is the
    // job left open.
    EXPECT_EQ(pmModel->GetCurrentJobId()->GetBezeichnung(), TextSegment(String("MyApp"))[1] + String("B"));
    // The count was taken before the cancelled run, so that run must not have added a row either.
    EXPECT_EQ(Committed().Count("Job"), alJobs + 2) << "one new job for each chosen one";
    EXPECT_FALSE(MenuCommandActive::IsActive());
}

// A refused write ends the whole run: the first copy is dropped again, a single box tells the
// user, and the second job is not attempted.
TEST_F(JobMenuTest, RepeatingStopsAtAFailedStoreWithNoJobOpen)
{
    const int alA = StoredJob("A", 1)->GetDbId("Job");
    const int alB = StoredJob("B", 1)->GetDbId("Job");
    const int alJobs = Committed().Count("Job");
    // The trigger makes SQLite abort every insert into the Job table, while reading the chosen
    // jobs still works.
    Committed().Execute("CREATE TRIGGER Refuse BEFORE INSERT ON Job BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    pmReports->Clear();
    // Only one answer is prepared, which matches the single box expected for the two jobs.
    pmBoxes->Expect(RET_OK);
    RepeatJobs({Reloaded(alA), Reloaded(alB)});
    EXPECT_FALSE(pmModel->GetCurrentJobId()) << "the unstored copy is dropped";
    EXPECT_TRUE(pmBoxes->AllAnswered());
    ASSERT_EQ(pmBoxes->ShownTexts().size(), 1u) << "one error, and the second job is not tried";
    const TextSegment alTexts("RefusedWrite");
    // The message is put together from the copy's name, prefix included, and two entries of the
    // text segment.
    EXPECT_EQ(pmBoxes->ShownTexts().front(), TextSegment("MyApp")[1].ToStdString() + "A" + alTexts[7].ToStdString()
                                                 + alTexts[13].ToStdString());
    EXPECT_TRUE(pmReports->Reports().empty()) << "told in words, not as an error report";
    EXPECT_EQ(Committed().Count("Job"), alJobs);
    Committed().Execute("DROP TRIGGER Refuse;");
}

// Plays through a lock conflict in a fixed order: the copy is stored, its lock is found taken, the
// first box asks, the lock is released during that box, and the row is deleted during the wait
// that follows. The command must then notice that the job is gone.
TEST_F(JobMenuTest, ARepeatedJobDeletedWhileItWaitsForItsLockIsNotOpened)
{
    const int alA = StoredJob("A", 1)->GetDbId("Job");
    // The copy takes the next id; the other workstation holds it, lets go
    // while the user reads the box and deletes the copy during the wait.
    const int alCopy = std::stoi(Committed().Scalar("SELECT MAX(ID) FROM Job;")) + 1;
    HoldInOtherWorkstation(alCopy);
    // The clock's callback deletes the row during the wait, so the test needs no real second
    // workstation and no real delay.
    const boost::shared_ptr<BusyClock> plClock = boost::make_shared<BusyClock>(
        [&] { Committed().Execute("DELETE FROM Job WHERE ID = " + std::to_string(alCopy) + ";"); });
    Clock::Install(plClock);
    WorkWindow alTop(nullptr, 0);
    // Registered as the top window, so that both boxes can be checked for their parent.
    RegisterTopWindow alRegistered(&alTop);
    // The lock is released while the box is up, and the answer then asks for another try.
    pmBoxes->Expect(RET_RETRY, [this] { EXPECT_TRUE(pmHolder->UnLock()); });
    pmBoxes->Expect(RET_OK);
    AuftragMenu alMenu;
    pmEditors->amChosenJobs = {Reloaded(alA)};
    alMenu.ExecuteCommand(AuftragMenu::RepeatJob);
    // The clock is global and its callback refers to local variables, so it is removed before they
    // go out of scope.
    Clock::Install({});

    // One wait was enough: the lock was already free again when the second try began.
    EXPECT_EQ(plClock->SleepCount(), 1u);
    EXPECT_FALSE(pmModel->GetCurrentJobId()) << "the deleted copy is not opened";
    const String alName = TextSegment(String("MyApp"))[1] + String("A");
    ASSERT_EQ(pmBoxes->Shown().size(), 2u);
    EXPECT_EQ(pmBoxes->Shown()[0].amTitle, String("Job in use"));
    EXPECT_EQ(pmBoxes->Shown()[0].amText, alName + String(" is in use at another workstation. Try again?"));
    EXPECT_EQ(pmBoxes->Shown()[0].pmParent, &alTop);
    EXPECT_EQ(pmBoxes->Shown()[1].amText, alName + String(" no longer exists: it was deleted at another workstation."));
    EXPECT_EQ(pmBoxes->Shown()[1].pmParent, &alTop);
    EXPECT_FALSE(MenuCommandActive::IsActive());
}

TEST_F(JobMenuTest, AnEntryWithoutAJobIsReportedAndTheNextIsRepeated)
{
    const int alA = StoredJob("A", 1)->GetDbId("Job");
    pmBoxes->Expect(1);
    // The first entry is a customer and not a job. It costs one error box, and the loop goes on
    // with the next entry, unlike a failed store, which ends the run.
    RepeatJobs({StoredCustomer("not a job"), Reloaded(alA)});
    ASSERT_EQ(pmBoxes->ShownTexts().size(), 1u);
    EXPECT_EQ(pmBoxes->ShownTexts().front(), "_Fehler beim Wiederholauftrag laden");
    ASSERT_TRUE(pmModel->GetCurrentJobId());
    // A different id shows that a copy is open and not the original job.
    EXPECT_NE(pmModel->GetCurrentJobId()->GetDbId("Job"), alA);
}

TEST_F(JobMenuTest, OpenRunsTheJobCardIndexAndOpensTheChosenJob)
{
    StoredJob("A", 1);
    const int alB = StoredJob("B", 1)->GetDbId("Job");
    // Replaces the scripted editors with the real dialogs, so that the card index is actually
    // shown.
    Editors::Install(boost::make_shared<DialogEditors>());
    AuftragMenu alMenu;
    std::vector<std::string> alListed;
    // ExecuteCommand does not return while the card index is open, so this is queued first and
    // runs inside the dialog's event loop.
    QTimer::singleShot(0, [&alListed] {
        auto* plIndex = dynamic_cast<SelectAuftrag*>(RegisterTopWindow::GetActiveTopWindow());
        ASSERT_TRUE(plIndex);
        ListBox& rlList = plIndex->GetObjectListBox();
        // The stored jobs have one-letter names, so the first character of each row is enough to
        // tell them apart.
        for (uint16_t p = 0; p < rlList.GetEntryCount(); ++p)
            alListed.push_back(rlList.GetEntry(p).ToStdString().substr(0, 1));
        // An iterator that hides the job id of the same name outside the lambda; the check at the
        // end uses the id.
        const auto alB = std::find(alListed.begin(), alListed.end(), "B");
        ASSERT_NE(alB, alListed.end());
        rlList.SelectEntryPos(uint16_t(alB - alListed.begin()));
        rlList.Select();
        // Closes the dialog with the choice made, which lets ExecuteCommand carry on.
        plIndex->GetButton(SELECTFLAG_OK)->Click();
    });
    alMenu.ExecuteCommand(AuftragMenu::OpenJob);
    // The scripted editors of the fixture are put back for whatever runs after this.
    Editors::Install(pmEditors);
    EXPECT_EQ(alListed.size(), 2u);
    ASSERT_TRUE(pmModel->GetCurrentJobId());
    EXPECT_EQ(pmModel->GetCurrentJobId()->GetDbId("Job"), alB);
}

namespace
{
class JobEditRecorder : public ScriptedEditors
{
public:
    // Turns a call into one text, such as "A 37" for job "A" opened for editing with help id 37,
    // or "A read-only 37" if it may not be changed. It returns false, as a cancelled editor would,
    // and leaves the job alone.
    bool EditJob(Window*, const String&, int axHelpId, bool axReadOnly, Auftrag& rxJob) override
    {
        amEdits.push_back(rxJob.GetBezeichnung().ToStdString() + (axReadOnly ? " read-only " : " ") +
                          std::to_string(axHelpId));
        return false;
    }
    std::vector<std::string> amEdits;
};

// Item 5 edits the open job (nothing without one).
TEST_F(JobMenuTest, TheEditItemOpensTheJobEditorOnTheOpenJob)
{
    auto plEditors = boost::make_shared<JobEditRecorder>();
    Editors::Install(plEditors);
    AuftragMenu alMenu;
    alMenu.ExecuteCommand(AuftragMenu::EditJob);
    EXPECT_TRUE(plEditors->amEdits.empty());
    OpenJobWithSamples("A", {1});
    alMenu.ExecuteCommand(AuftragMenu::EditJob);
    // A single entry although the command ran twice: the first run had no job to edit.
    EXPECT_EQ(plEditors->amEdits, (std::vector<std::string>{"A 37"}));
}
} // namespace

namespace
{
// Item 1 runs the job setup wizard and then the job editor on the new job.
TEST_F(JobMenuTest, TheNewJobItemRunsTheWizardThenTheJobEditor)
{
    auto plEditors = boost::make_shared<JobEditRecorder>();
    Editors::Install(plEditors);
    StoredCustomer("Alpha");
    AuftragMenu alMenu;
    // The action has to be arranged before the command, which does not return until the wizard has
    // closed.
    InWizard([](Wizard& rxWizard) { rxWizard.GetCancelButton().Click(); });
    alMenu.ExecuteCommand(AuftragMenu::NewJob);
    EXPECT_TRUE(plEditors->amEdits.empty()) << "the wizard was cancelled";

    // Walks through the three steps: a customer is picked in the first, two clicks on Next lead to
    // the last, and Finish creates the job.
    InWizard([](Wizard& rxWizard) {
        ListBox& rlCustomers = *CurrentStep<CustomerSelectionStep>(rxWizard)->GetListBox();
        rlCustomers.SelectEntryPos(0);
        rlCustomers.Select();
        rxWizard.GetNextButton().Click();
        rxWizard.GetNextButton().Click();
        rxWizard.GetFinishButton().Click();
    });
    alMenu.ExecuteCommand(AuftragMenu::NewJob);
    ASSERT_EQ(plEditors->amEdits.size(), 1u);
    // Only the end of the entry is compared, which leaves the new job's name open. The blank is
    // part of the comparison, so an id such as 10 would not match.
    EXPECT_EQ(plEditors->amEdits[0].substr(plEditors->amEdits[0].size() - 2), " 0") << "help id 0";
}
} // namespace

// Item 11, clicked in the menu, enters QuickCompare mode with the measured
// standard and leaves it again; a new job started meanwhile discards the
// QuickCompare job, also when its wizard is cancelled.
namespace
{
// Hands the job menu's items to the menu and keeps its QuickCompare items
// in step, as the program's frame does.
class JobMenuFrame : public RecordingFrame
{
public:
    // Keeps a plain reference, so the menu must live for as long as this frame is installed.
    explicit JobMenuFrame(AuftragMenu& rxMenu) : rmMenu(rxMenu) {}
    // The frame passes the id as an int, while the menu works with 16-bit item ids.
    void DispatchJobMenuItem(int axItem) override { rmMenu.ExecuteCommand(uint16_t(axItem)); }
    void UpdateQuickCompareItems() override { rmMenu.UpdateQuickCompareItems(); }

private:
    AuftragMenu& rmMenu;
};
} // namespace

TEST_F(JobMenuTest, TheQuickCompareItemEntersAndLeavesTheModeAndANewJobDiscardsIt)
{
    MainMenu alBar;
    AuftragMenu& rlMenu = alBar.GetAuftragMenu();
    FrameServices::Install(boost::make_shared<JobMenuFrame>(rlMenu));
    // Entering the mode needs a measured standard. It is measured again further down before the
    // mode is entered a second time.
    MeasureQuickCompareStandard();
    ASSERT_TRUE(ClickMenuItem(rlMenu, AuftragMenu::QuickCompare));
    ASSERT_TRUE(pmModel->IsQuickCompareJob());
    EXPECT_EQ(pmModel->GetCurrentJob()->GetNrOfSeries(), 1);
    EXPECT_TRUE(rlMenu.IsItemChecked(AuftragMenu::QuickCompare));
    EXPECT_TRUE(rlMenu.IsItemEnabled(AuftragMenu::StoreQuickCompare));

    ASSERT_TRUE(ClickMenuItem(rlMenu, AuftragMenu::QuickCompare));
    EXPECT_FALSE(pmModel->HasJob()) << "chosen again: the QuickCompare job is gone";
    EXPECT_FALSE(rlMenu.IsItemChecked(AuftragMenu::QuickCompare));
    EXPECT_FALSE(rlMenu.IsItemEnabled(AuftragMenu::StoreQuickCompare));

    MeasureQuickCompareStandard();
    ASSERT_TRUE(ClickMenuItem(rlMenu, AuftragMenu::QuickCompare));
    ASSERT_TRUE(pmModel->IsQuickCompareJob());
    // The wizard is cancelled, yet the QuickCompare job must be gone, because it is discarded
    // before the wizard's outcome is known.
    InWizard([](Wizard& rxWizard) { rxWizard.GetCancelButton().Click(); });
    ASSERT_TRUE(ClickMenuItem(rlMenu, AuftragMenu::NewJob));
    EXPECT_FALSE(pmModel->IsQuickCompareJob());
    EXPECT_FALSE(pmModel->HasJob()) << "the new job's wizard was cancelled";
    EXPECT_FALSE(rlMenu.IsItemChecked(AuftragMenu::QuickCompare));
    // The replaced frame refers to the local menu, so the fixture's frame goes back in before the
    // menu is destroyed.
    FrameServices::Install(pmPrintFrame);
}

// Repeat first closes the open job: a QuickCompare job kept at its store
// question ends the command. Otherwise the chosen job's customer becomes the
// current one and the copy opens in the job editor of a repeated job.
TEST_F(JobMenuTest, RepeatingClosesTheOpenJobFirstAndEditsTheCopyUnderTheChosenJobsCustomer)
{
    auto plEditors = boost::make_shared<JobEditRecorder>();
    Editors::Install(plEditors);
    MainMenu alBar;
    AuftragMenu& rlMenu = alBar.GetAuftragMenu();
    FrameServices::Install(boost::make_shared<JobMenuFrame>(rlMenu));
    const int alA = StoredJob("A", 1)->GetDbId("Job");
    const int alJobs = Committed().Count("Job");
    // Starts from a different customer, so that the change to the chosen job's customer can be
    // seen.
    AppServices::Get().SetCurrentCustomer(StoredCustomer("Other"));
    plEditors->amChosenJobs = {Reloaded(alA)};

    MeasureQuickCompareStandard();
    ASSERT_TRUE(ClickMenuItem(rlMenu, AuftragMenu::QuickCompare));
    ASSERT_TRUE(pmModel->IsQuickCompareJob());
    // Cancelling at the store question keeps the QuickCompare job and ends the command there: no
    // copy, no editor, and the customer stays as it was.
    pmBoxes->Expect(RET_CANCEL);
    ASSERT_TRUE(ClickMenuItem(rlMenu, AuftragMenu::RepeatJob));
    EXPECT_EQ(pmBoxes->ShownTexts(), (std::vector<std::string>{TextSegment(String("JobOptions"))[7].ToStdString()}));
    EXPECT_TRUE(pmModel->IsQuickCompareJob()) << "the QuickCompare job was kept";
    EXPECT_EQ(Committed().Count("Job"), alJobs);
    EXPECT_TRUE(plEditors->amEdits.empty());
    EXPECT_EQ(AppServices::Get().GetCurrentCustomer()->GetBezeichnung(), String("Other"));

    // Answering no drops the QuickCompare job without storing it, so the count below rises by 1
    // for the copy alone.
    pmBoxes->Expect(RET_NO);
    ASSERT_TRUE(ClickMenuItem(rlMenu, AuftragMenu::RepeatJob));
    EXPECT_FALSE(pmModel->IsQuickCompareJob());
    ASSERT_TRUE(pmModel->GetCurrentJobId());
    EXPECT_EQ(pmModel->GetCurrentJobId()->GetBezeichnung(), TextSegment(String("MyApp"))[1] + String("A"));
    EXPECT_EQ(Committed().Count("Job"), alJobs + 1);
    ASSERT_EQ(plEditors->amEdits.size(), 1u);
    // The copy opens with help id 36, where the ordinary edit command passes 37.
    EXPECT_EQ(plEditors->amEdits[0].substr(plEditors->amEdits[0].size() - 3), " 36") << "the repeat editor's help";
    ASSERT_TRUE(AppServices::Get().GetCurrentCustomer());
    // Compared by database id, since the current customer may be another object loaded from the
    // same row.
    EXPECT_EQ(AppServices::Get().GetCurrentCustomer()->GetDbId("Customer"), pmCustomer->GetDbId("Customer"));
    FrameServices::Install(pmPrintFrame);
}

namespace
{
// Replaces the whole list of recent jobs. Position p gets a key made of the database id text, a
// dash and p, with the job id as its value; three ids give the endings -0, -1 and -2. The group is
// deleted first, so a shorter list leaves no entries of a longer one behind.
void WriteRecentJobs(const std::vector<int>& rxIds)
{
    const String alGroup("Recent Projects");
    UserConfig::Instance()->DeleteGroup(alGroup);
    for (size_t p = 0; p < rxIds.size(); ++p)
        UserConfig::Instance()->WriteKey(alGroup, String(DBServer::GetDBIdString() + "-" + std::to_string(p)),
                                         String(std::to_string(rxIds[p])));
}
} // namespace

// The open-job popup lists the recent jobs the user may read; the item
// clicked there opens its job. The start-up reopen holds the same check.
TEST_F(JobMenuTest, TheRecentJobsLeaveOutAnUnreadableJobAndAClickedOneOpens)
{
    const int alA = StoredJob("A", 1)->GetDbId("Job");
    const int alLab = StoredJob("Lab job", 1, "Lab")->GetDbId("Job");
    // Without this owner group the job would be readable, and the rest of the test would show
    // nothing.
    ASSERT_EQ(Reloaded(alLab)->GetOwnerGroup(), "Lab");
    const int alC = StoredJob("C", 1)->GetDbId("Job");
    std::set<std::string> alAll;
    for (const AccessRight& rlRight : AccessRights::GetAll())
        alAll.insert(rlRight.GetName());
    // The user holds every right but belongs only to "Other", so group ownership is the one thing
    // that can hide the Lab job.
    AccessControl::Install(boost::make_shared<FixedAccessControl>("ann", std::vector<std::string>{"Other"},
                                                                  std::vector<std::string>{"Other"}, alAll));
    WriteRecentJobs({alA, alLab, alC});
    MainMenu alBar;
    PopupMenu& rlRecent = alBar.GetAuftragMenu().GetOpenJobMenu();
    // Item ids are 20 plus the position in the stored list, so job C at position 2 is item 22.
    // Leaving out the Lab job at position 1 makes a gap and does not move C up to 21.
    ASSERT_TRUE(ClickMenuItem(rlRecent, 22));
    EXPECT_EQ(Items(rlRecent), (std::vector<std::string>{"2", "-", "20", "22"})) << "the Lab job is left out";
    // The number in the text counts the entries shown, so C is labelled 2 although its id ends the
    // list at 22.
    EXPECT_EQ(rlRecent.GetItemText(22), String("~2 C"));
    ASSERT_TRUE(pmModel->GetCurrentJobId());
    EXPECT_EQ(pmModel->GetCurrentJobId()->GetDbId("Job"), alC);
    ASSERT_TRUE(pmHandler->CloseJob());

    // The unreadable job now comes first, which makes it the one to be reopened.
    WriteRecentJobs({alLab, alA});
    // This key asks for the reopening. Without it, the missing job below would say nothing about
    // the check on reading.
    UserConfig::Instance()->WriteKey(String("Last"), String("JobOpen"), String("true"));
    pmHandler->ReopenLastJob();
    // The readable job in second place is not opened instead.
    EXPECT_FALSE(pmModel->HasJob()) << "the last job may not be read";
    // The fixture's TearDown empties only "DisabledFunctions", so this group is removed here.
    UserConfig::Instance()->DeleteGroup(String("Recent Projects"));
}
