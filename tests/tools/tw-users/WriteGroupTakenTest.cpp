// A write group that tintward-users takes from a user while his job of that
// group is open: from his next command on the job's row as stored refuses
// every write into the job, with a box and a log line; a job of no group
// stays his to write.

#include "tests/app/ChooseInMenu.h"
#include "tests/tools/tw-users/ToolBesideTheProgram.h"

#include "app/TintWardenApplicationController.h"
#include "dialogs/AuftragAendernWin.h"
#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Einstellung.h"
#include "domain/JobQuery.h"
#include "domain/Kunde.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "model/CommandRights.h"
#include "model/JobHandler.h"
#include "platform/base/AccessControl.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/instrument/SimulatedSpmBackend.h"
#include "platform/objdb/RecordSet.h"
#include "platform/users/UserAccessControl.h"
#include "ui/menu/AuftragMenu.h"
#include "ui/menu/JobMenuPopups.h"
#include "ui/panel/BarAccess.h"
#include "ui/panel/ControlPannel.h"
#include "ui/panel/NavigationControl.h"

#include <boost/make_shared.hpp>

#include <QTest>
#include <QTimer>

namespace
{
const char* const cgRefused = ": you may no longer write its group lab; nothing was stored or deleted.";

// The jobs, empty, each stored by a user who writes its group ("" for
// none); then the program's own access control again.
void StoreJobs(MyApp& rxApp, const std::vector<std::pair<std::string, std::string>>& rxNamesAndGroups)
{
    AccessControl::Install({});
    auto alCustomer = boost::make_shared<Kunde>();
    alCustomer->SetBezeichnung(String("Everybody's"));
    EXPECT_EQ(alCustomer->Store(), PT_OK);
    for (const auto& [rlName, rlGroup] : rxNamesAndGroups)
    {
        AccessControl::Install(boost::make_shared<FixedAccessControl>(
            "site", std::vector<std::string>{}, rlGroup.empty() ? std::vector<std::string>{} : std::vector{rlGroup},
            std::set<std::string>{}));
        auto alJob = boost::make_shared<AuftragId>(Einstellung(), MeasuringCondition(), alCustomer);
        alJob->SetBezeichnung(String(rlName));
        EXPECT_EQ(alJob->Store(), PT_OK) << rlName;
    }
    AccessControl::Install(boost::make_shared<UserAccessControl>(rxApp.GetController()->GetUserAdministration()));
}

// The key on the main window, made the active one again after a menu.
void PressOnMain(MyApp& rxApp, Qt::Key axKey)
{
    if (AppWindow* plMain = rxApp.GetMainWindow())
    {
        QApplication::setActiveWindow(guiqt::FrameOf(plMain));
        QTest::keyClick(guiqt::OutputOf(plMain), axKey);
    }
}

// Opens the job as the user's command does: with what the tool changed.
void OpenJob(const std::string& rxName)
{
    AccessControl::CommandStarts();
    JobQuery alQuery;
    for (const auto& rlJob : alQuery.Execute(true))
        if (rlJob->GetBezeichnung().ToStdString() == rxName)
            return JobHandler::Instance().OpenJob(rlJob);
    ADD_FAILURE() << rxName << " is not there to open";
}

// The samples' rows and their links to the series, as stored.
std::vector<std::string> SampleRows()
{
    std::vector<std::string> alRows;
    RecordSet alSamples("SELECT ID FROM Measurement ORDER BY ID", "");
    for (bool alValid = alSamples.MoveFirst(); alValid; alValid = alSamples.MoveNext())
        alRows.push_back("sample " + alSamples.GetValue("ID"));
    RecordSet alLinks("SELECT SerieID, SampleID FROM SerieToSample ORDER BY SerieID, SampleID", "");
    for (bool alValid = alLinks.MoveFirst(); alValid; alValid = alLinks.MoveNext())
        alRows.push_back("link " + alLinks.GetValue("SerieID") + "-" + alLinks.GetValue("SampleID"));
    return alRows;
}

// The open job's series, and the samples of its current one (-1: none).
int SeriesCount()
{
    const boost::shared_ptr<Auftrag> plJob = JobHandler::GetCurrentJob();
    return plJob ? plJob->GetNrOfSeries() : -1;
}

int SampleCount()
{
    const boost::shared_ptr<Auftrag> plJob = JobHandler::GetCurrentJob();
    const boost::shared_ptr<Serie> plSerie = plJob ? plJob->GetCurrentSerie() : boost::shared_ptr<Serie>();
    return plSerie ? plSerie->GetNrOfSamples() : -1;
}

// The instrument's button, pressed while the main window is the active one.
void PressAtTheInstrument(MyApp& rxApp)
{
    if (AppWindow* plMain = rxApp.GetMainWindow())
        QApplication::setActiveWindow(guiqt::FrameOf(plMain));
    const auto plInstrument = std::dynamic_pointer_cast<SimulatedSpmBackend>(GetSpmBackend());
    ASSERT_TRUE(plInstrument);
    EXPECT_TRUE(plInstrument->TriggerMeasurement()) << "nobody listens";
}

// The rows of the jobs, their series and window records, as stored.
std::vector<std::string> JobRows()
{
    std::vector<std::string> alRows;
    const auto lAdd = [&](const char* pxStatement, std::initializer_list<const char*> axColumns) {
        RecordSet alSet(pxStatement, "");
        for (bool alValid = alSet.MoveFirst(); alValid; alValid = alSet.MoveNext())
        {
            std::string alRow = pxStatement;
            for (const char* plColumn : axColumns)
                alRow += " | " + alSet.GetValue(plColumn);
            alRows.push_back(alRow);
        }
    };
    lAdd("SELECT ID, Name, OwnerGroup FROM ObjectInfo ORDER BY ID", {"ID", "Name", "OwnerGroup"});
    lAdd("SELECT ID, ObjectInfoID, CurrentSeriesPos, PaperWhiteSerieID FROM Job ORDER BY ID",
         {"ID", "ObjectInfoID", "CurrentSeriesPos", "PaperWhiteSerieID"});
    lAdd("SELECT ID, SampleWithToleranceID FROM Serie ORDER BY ID", {"ID", "SampleWithToleranceID"});
    lAdd("SELECT JobID, SerieID, OrderPosition FROM JobToSerie ORDER BY JobID, SerieID",
         {"JobID", "SerieID", "OrderPosition"});
    lAdd("SELECT JobID, OpenWindowID FROM JobToOpenWindowJob ORDER BY JobID, OpenWindowID", {"JobID", "OpenWindowID"});
    lAdd("SELECT JobID, OpenWindowID FROM JobToOpenWindowSerie ORDER BY JobID, OpenWindowID",
         {"JobID", "OpenWindowID"});
    return alRows;
}

// The open job in memory: its name, that of its identity, its series and
// its window records.
std::string OpenJobState()
{
    const boost::shared_ptr<Auftrag> plJob = JobHandler::GetCurrentJob();
    if (!plJob || !JobHandler::GetCurrentJobId())
        return "no job";
    std::string alState = plJob->GetBezeichnung().ToStdString() + " / "
                          + JobHandler::GetCurrentJobId()->GetBezeichnung().ToStdString() + ":";
    for (const boost::shared_ptr<Serie>& rlSerie : plJob->GetSeries())
        alState += " " + rlSerie->GetBezeichnung().ToStdString() + " " + rlSerie->GetURL();
    alState += "; windows " + std::to_string(plJob->GetOpenWindows(false).size()) + " "
               + std::to_string(plJob->GetOpenWindows(true).size());
    return alState;
}

// The job editor as F4 opens it, run for real: the job is renamed and a
// series "After take" is added, then OK.
class RenamingJobEditor : public DialogEditors
{
public:
    bool EditJob(Window* pxParent, const String& rxTitle, int axHelpId, bool axReadOnly, Auftrag& rxJob) override
    {
        QTimer::singleShot(0, [] {
            auto* plEditor = dynamic_cast<AuftragAendernWin*>(RegisterTopWindow::GetActiveTopWindow());
            ASSERT_TRUE(plEditor) << "the job editor is not the window on top";
            plEditor->GetNameEdit().SetText(String("Renamed"));
            plEditor->NameModifyHdl(nullptr);
            plEditor->NewSeriesHdl(nullptr);
            plEditor->OkHdl(nullptr);
        });
        return DialogEditors::EditJob(pxParent, rxTitle, axHelpId, axReadOnly, rxJob);
    }
    bool EditJobSerie(Window*, const String&, Serie& rxSerie, const boost::shared_ptr<Auftrag>&) override
    {
        rxSerie.SetBezeichnung(String("After take"));
        return true;
    }
};

std::string CurrentSampleURL()
{
    boost::shared_ptr<Sample> plSample;
    const boost::shared_ptr<Auftrag> plJob = JobHandler::GetCurrentJob();
    if (plJob && plJob->GetCurrentSerie())
        plJob->GetCurrentSerie()->GetCurSample(plSample);
    return plSample ? plSample->GetURL() : std::string();
}
} // namespace

// The README's anna writes "lab" only. With the group taken, F2 in her
// empty lab job stores no series; in her lab job Job > Samples > Delete
// current sample, answered "Yes", deletes nothing, and F2 links no new sample
// into its series: each time the box names the job and the group, the log
// the refusal, and the samples' rows and links stay as they were. In a job
// of no group F2 stores the standard and then the sample.
TEST_F(ToolBesideTheProgram, AJobWhoseWriteGroupIsTakenRefusesEveryWriteIntoIt)
{
    ASSERT_TRUE(AddAdminAndAnna({"TW_Jobs_New", "TW_Jobs_Print", "TW_Samples_Measure", "TW_Samples_Delete"}, "write", "lab"));

    MyApp alApp;
    LogInAsAnna(alApp);
    boost::shared_ptr<ScriptedBoxRunner> plBoxes;
    MenuChoice alChoice;
    const auto lF2 = [&] { PressOnMain(alApp, Qt::Key_F2); };
    const auto lMeasured = [] { return !JobHandler::Instance().IsMeasuring(); };
    // Each command has boxes of its own: what one did not show is not
    // answered by the next.
    const auto lNewBoxes = [&] {
        if (plBoxes)
        {
            EXPECT_TRUE(plBoxes->AllAnswered());
        }
        plBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
    };
    const auto lRefusal = [](const char* pxJob) { return std::string(pxJob) + cgRefused; };
    std::vector<std::string> alBefore;
    std::string alJob, alSerie, alSample;

    RunWithCommands(
        alApp,
        {[&] {
             lNewBoxes();
             StoreJobs(alApp, {{"Empty lab job", "lab"}, {"Lab job", "lab"}, {"Open job", ""}});
             OpenJob("Empty lab job");
             alJob = JobHandler::GetCurrentJobId()->GetURL();
             alBefore = SampleRows();
             AsAdmin({"take-group", "anna", "write", "lab"});
             plBoxes->Expect(RET_OK);
             lF2();
         },
         {lMeasured,
          [&] {
              EXPECT_EQ(plBoxes->ShownTexts(), std::vector{lRefusal("Empty lab job")}) << "a new series";
              EXPECT_TRUE(Logged("Store of " + alJob + " refused: the job's group lab is not writeable"));
              EXPECT_EQ(SeriesCount(), 0);
              EXPECT_EQ(SampleRows(), alBefore);
              lNewBoxes();
              AsAdmin({"grant-group", "anna", "write", "lab"});
              OpenJob("Lab job");
              lF2();
          }},
         {[&] { return lMeasured() && SeriesCount() == 1; }, lF2},
         {[&] { return lMeasured() && SampleCount() == 1; },
          [&] {
              alBefore = SampleRows();
              alSerie = JobHandler::GetCurrentJob()->GetCurrentSerie()->GetURL();
              alSample = CurrentSampleURL();
              AsAdmin({"take-group", "anna", "write", "lab"});
              lNewBoxes();
              plBoxes->Expect(RET_YES);
              plBoxes->Expect(RET_OK);
              ChooseInSubmenuLater(alApp, alApp.GetMainMenu()->GetAuftragMenu(),
                                   alApp.GetMainMenu()->GetAuftragMenu().GetSampleMenu(), SampleMenu::DeleteCurrent,
                                   ChosenBy::Mouse, alChoice);
          }},
         {[&] { return alChoice.amDone; },
          [&] {
              EXPECT_TRUE(alChoice.amChosen);
              const std::vector<std::string> alShown = plBoxes->ShownTexts();
              ASSERT_FALSE(alShown.empty()) << "no question";
              EXPECT_EQ(alShown, (std::vector{alShown.front(), lRefusal("Lab job")})) << "the sample deleted";
              EXPECT_TRUE(Logged("Delete of " + alSample + " refused: the job's group lab is not writeable"));
              EXPECT_EQ(SampleCount(), 1);
              EXPECT_EQ(SampleRows(), alBefore);
              lNewBoxes();
              plBoxes->Expect(RET_OK);
              lF2();
          }},
         {lMeasured,
          [&] {
              EXPECT_EQ(plBoxes->ShownTexts(), std::vector{lRefusal("Lab job")}) << "a sample measured";
              EXPECT_TRUE(Logged("Store of " + alSerie + " refused: the job's group lab is not writeable"));
              EXPECT_EQ(SampleCount(), 1);
              EXPECT_EQ(SampleRows(), alBefore);
              lNewBoxes();
              OpenJob("Open job");
              lF2();
          }},
         {[&] { return lMeasured() && SeriesCount() == 1; }, lF2},
         {[&] { return lMeasured() && SampleCount() == 1; },
          [&] {
              EXPECT_EQ(SampleRows().size(), alBefore.size() + 3) << "a standard, a sample and its link";
          }}},
        amSite);
    AccessControl::Install({});
    EXPECT_TRUE(plBoxes->AllAnswered());
    EXPECT_TRUE(plBoxes->Shown().empty()) << "no box in the job of no group";
}

// A measurement started at the instrument's own button is a command as F2
// is: with anna's write group taken it is refused at the job's row as stored,
// with the box and no row written; with the measuring right taken it is
// refused by that right's box; with both given back it is stored again.
TEST_F(ToolBesideTheProgram, AMeasurementStartedAtTheInstrumentMeetsTheRightsAsStored)
{
    ASSERT_TRUE(AddAdminAndAnna({"TW_Jobs_New", "TW_Samples_Measure"}, "write", "lab"));

    MyApp alApp;
    LogInAsAnna(alApp);
    boost::shared_ptr<ScriptedBoxRunner> plBoxes = ScriptedBoxRunner::InstallNew();
    int alSamplesAtPress = -1;
    // The instrument's button, pressed while the main window is the active one.
    const auto lPress = [&] {
        alSamplesAtPress = SampleCount();
        PressAtTheInstrument(alApp);
    };
    const auto lNewBoxes = [&] {
        EXPECT_TRUE(plBoxes->AllAnswered());
        plBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
        plBoxes->Expect(RET_OK);
    };
    // The press was taken: told in a box, or a sample more in the window.
    const auto lTaken = [&] { return !plBoxes->Shown().empty() || SampleCount() != alSamplesAtPress; };
    std::vector<std::string> alBefore;

    RunWithCommands(
        alApp,
        {[&] {
             StoreJobs(alApp, {{"Lab job", "lab"}});
             OpenJob("Lab job");
             lPress();
         },
         {[] { return SeriesCount() == 1; }, lPress},
         {[] { return SampleCount() == 1; },
          [&] {
              alBefore = SampleRows();
              AsAdmin({"take-group", "anna", "write", "lab"});
              lNewBoxes();
              lPress();
          }},
         {lTaken,
          [&] {
              EXPECT_EQ(plBoxes->ShownTexts(), std::vector<std::string>{std::string("Lab job") + cgRefused});
              EXPECT_EQ(SampleCount(), 1);
              EXPECT_EQ(SampleRows(), alBefore);
              AsAdmin({"grant-group", "anna", "write", "lab"});
              AsAdmin({"take", "anna", "TW_Samples_Measure"});
              lNewBoxes();
              lPress();
          }},
         {lTaken,
          [&] {
              EXPECT_EQ(plBoxes->ShownTexts(),
                        std::vector{CommandRights::RefusalOf(GuardedCommand::Measure).ToStdString()});
              EXPECT_EQ(SampleCount(), 1);
              EXPECT_EQ(SampleRows(), alBefore);
              AsAdmin({"grant", "anna", "TW_Samples_Measure"});
              lNewBoxes();
              lPress();
          }},
         {lTaken,
          [&] {
              EXPECT_EQ(SampleCount(), 2);
              EXPECT_TRUE(plBoxes->Shown().empty());
              EXPECT_EQ(SampleRows().size(), alBefore.size() + 2) << "a sample and its link";
          }}},
        amSite);
    AccessControl::Install({});
}

// With anna's write group taken, the panel offers Edit job and Delete sample
// as F4 and Job > Samples > Delete do, and the sample-name field stays open:
// a name typed into it is refused with the box, stores nothing, and the
// field shows the name as stored again.
TEST_F(ToolBesideTheProgram, ThePanelOffersWhatTheMenuOffersAndARenameIsRefusedInWords)
{
    ASSERT_TRUE(AddAdminAndAnna({"TW_Jobs_New", "TW_Jobs_Modify", "TW_Samples_Measure", "TW_Samples_Delete"}, "write",
                                "lab"));
    MyApp alApp;
    LogInAsAnna(alApp);
    boost::shared_ptr<ScriptedBoxRunner> plBoxes;
    // The panel's buttons Edit job (3) and Delete sample (6).
    const auto lOffered = [](uint16_t axId) {
        TOBitmapButton* plButton = GetControlPanel() ? GetControlPanel()->SearchButton(axId) : nullptr;
        return plButton && plButton->IsEnabled();
    };
    const auto lNameField = [] { return &GetControlPanel()->GetNavigationControl().GetSampleNameField(); };
    std::vector<std::string> alBefore;
    std::string alName;

    RunWithCommands(
        alApp,
        {[&] {
             StoreJobs(alApp, {{"Lab job", "lab"}});
             OpenJob("Lab job");
             PressAtTheInstrument(alApp);
         },
         {[] { return SeriesCount() == 1; }, [&] { PressAtTheInstrument(alApp); }},
         {[] { return SampleCount() == 1; },
          [&] {
              alBefore = SampleRows();
              alName = lNameField()->GetText().ToStdString();
              AsAdmin({"take-group", "anna", "write", "lab"});
              // The panel as the next command leaves it.
              AccessControl::CommandStarts();
              JobHandler::Instance().RefreshAll();
              EXPECT_TRUE(lOffered(3)) << "Edit job";
              EXPECT_TRUE(lOffered(6)) << "Delete sample";
              EXPECT_FALSE(lNameField()->IsReadOnly());
              plBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
              plBoxes->Expect(RET_OK);
              lNameField()->SetSelection(Selection(EDIT_NOLIMIT));
              QTest::keyClicks(guiqt::OutputOf(lNameField()), "x");
              EXPECT_EQ(plBoxes->ShownTexts(), std::vector<std::string>{std::string("Lab job") + cgRefused});
              EXPECT_EQ(SampleRows(), alBefore);
              EXPECT_EQ(lNameField()->GetText().ToStdString(), alName);
          }}},
        amSite);
    AccessControl::Install({});
    ASSERT_TRUE(plBoxes);
    EXPECT_TRUE(plBoxes->AllAnswered());
}

// With anna's write group taken, F4 in her lab job, the job renamed and a
// series "After take" added, OK: the box names the job and the group, and
// the open job is the job as stored, as the editor's Cancel leaves it. Once
// the group is given back, Job > Close job stores nothing of the edit.
TEST_F(ToolBesideTheProgram, ARefusedJobEditLeavesTheJobAsStoredAndIsNotStoredLater)
{
    ASSERT_TRUE(AddAdminAndAnna({"TW_Jobs_Modify", "TW_Samples_Measure"}, "write", "lab"));

    MyApp alApp;
    LogInAsAnna(alApp);
    const auto lKey = [&](Qt::Key axKey) { PressOnMain(alApp, axKey); };
    const auto lMeasured = [] { return !JobHandler::Instance().IsMeasuring(); };
    boost::shared_ptr<ScriptedBoxRunner> plBoxes;
    MenuChoice alChoice;
    std::vector<std::string> alRows;
    std::string alState;

    RunWithCommands(
        alApp,
        {[&] {
             plBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
             StoreJobs(alApp, {{"Lab job", "lab"}});
             OpenJob("Lab job");
             lKey(Qt::Key_F2);
         },
         {[&] { return lMeasured() && SeriesCount() == 1; },
          [&] {
              alRows = JobRows();
              alState = OpenJobState();
              AsAdmin({"take-group", "anna", "write", "lab"});
              Editors::Install(boost::make_shared<RenamingJobEditor>());
              plBoxes->Expect(RET_OK);
              lKey(Qt::Key_F4);
              Editors::Install({});
              EXPECT_EQ(plBoxes->ShownTexts(), std::vector{std::string("Lab job") + cgRefused});
              EXPECT_EQ(OpenJobState(), alState) << "the edit stays in the open job";
              EXPECT_EQ(JobRows(), alRows);
              AsAdmin({"grant-group", "anna", "write", "lab"});
              ChooseLater(alApp, alApp.GetMainMenu()->GetAuftragMenu(), AuftragMenu::CloseJob, ChosenBy::Mouse,
                          alChoice);
          }},
         {[&] { return alChoice.amDone; },
          [&] {
              EXPECT_TRUE(alChoice.amChosen);
              EXPECT_FALSE(JobHandler::GetCurrentJob());
              EXPECT_EQ(JobRows(), alRows) << "the close stored the refused edit";
          }}},
        amSite);
    Editors::Install({});
    AccessControl::Install({});
    ASSERT_TRUE(plBoxes);
    EXPECT_TRUE(plBoxes->AllAnswered());
}
