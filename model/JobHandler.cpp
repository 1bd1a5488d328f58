// The job handler: opening, closing and editing jobs, and the refreshes.

#include "model/JobHandler.h"

#include "domain/AppServices.h"
#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Editors.h"
#include "domain/JobBeforeEdit.h"
#include "model/ApplicationModel.h"
#include "model/CommandRights.h"
#include "model/FrameServices.h"
#include "model/TintWardenModel.h"
#include "platform/base/AccessControl.h"
#include "platform/base/Boxes.h"
#include "platform/base/LogFile.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/base/WaitHandler.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/gui/Application.h"
#include "platform/gui/WorkWindow.h"
#include "platform/instrument/MeasureAtSPM.h"
#include "platform/users/AccessRights.h"
#include "platform/util/CommunicationSettings.h"
#include "platform/util/PostOffice.h"
#include "platform/util/TextSegment.h"
#include "platform/util/ui/TORVELApp.h"

#include <boost/scope_exit.hpp>

JobHandler& JobHandler::Instance()
{
    // The handler follows the installed model: a model installed anew gets
    // a handler of its own.
    static std::unique_ptr<JobHandler> plHandler;
    TintWardenModel& rlModel = ApplicationModel::Get();
    // Models are compared by address. Replacing the handler destroys the old one, so a reference
    // from an earlier call is good only until the first call after another model is installed.
    if (!plHandler || &plHandler->rmModel != &rlModel)
        plHandler = std::make_unique<JobHandler>(rlModel);
    return *plHandler;
}

JobHandler::JobHandler(TintWardenModel& rxModel) : rmModel(rxModel) {}

JobHandler::~JobHandler() = default;

// Asks the application services, whereas EditJob takes the job from the model directly.
boost::shared_ptr<Auftrag> JobHandler::GetCurrentJob()
{
    return AppServices::Get().GetCurrentJob();
}

boost::shared_ptr<AuftragId> JobHandler::GetCurrentJobId()
{
    return AppServices::Get().GetCurrentJobId();
}

void JobHandler::SetMeasuringCondition(const MeasuringCondition& rxCondition)
{
    rmModel.SetDefaultMeasuringCondition(rxCondition);
}

MeasuringCondition JobHandler::GetMeasuringCondition()
{
    return rmModel.GetDefaultMeasuringCondition();
}

void JobHandler::SetViewMode(int axMode)
{
    rmModel.SetViewMode(axMode);
}

void JobHandler::SetActiveView(unsigned short axView)
{
    rmModel.SetActiveView(axView);
}

unsigned short JobHandler::GetActiveDisplayKind() const
{
    return rmModel.GetActiveDisplayKind();
}

void JobHandler::OpenJob(const boost::shared_ptr<objectId>& rxJob)
{
    WaitHandler alWait(true);
    rmModel.OpenJob(rxJob);
    // Measuring starts only once the model has opened the job; an exception from the open skips
    // it.
    StartInstrumentMeasuring();
}

void JobHandler::SelectAndOpenJob()
{
    if (rmModel.IsQuickCompareJob())
        StartQuickCompareSetupWizard();
    std::vector<boost::shared_ptr<objectId>> alChosen;
    // A cancelled dialog or an empty choice ends here without opening anything. Of several chosen
    // jobs only the first is opened.
    if (!Editors::Get().SelectJobs(Application::GetAppWindow(), GetMeasuringCondition(), alChosen) || alChosen.empty())
        return;
    // The model's open closes the open job.
    OpenJob(alChosen.front());
}

// Answers 0 to close without storing, 1 to store first and 2 to keep the job open. A user without
// the right to new jobs is not asked and gets 0, so CloseJobCommand then drops the job unstored.
int JobHandler::AskStoreQuickCompareJob()
{
    if (!AccessControl::UserHasAccessRight(AccessRights::TW_Jobs_New()))
        return 0;
    const TextSegment alTexts(String("JobOptions"));
    QueryBox alBox(RegisterTopWindow::GetActiveTopWindow(), WB_YES_NO_CANCEL, alTexts[7]);
    alBox.SetText(alTexts[6]);
    switch (alBox.Execute())
    {
    case RET_YES:
        return 1;
    case RET_NO:
        return 0;
    // Any result other than yes or no keeps the job open, so leaving the box in another way loses
    // nothing.
    default:
        return 2;
    }
}

// False means that the job stays open, and a caller about to replace it or to quit has to stop.
// Only a QuickCompare job raises the question; another job closes at once.
bool JobHandler::CloseJob()
{
    AutoLog alLog("JobHandler::CloseJob", "View");
    if (!rmModel.IsQuickCompareJob())
    {
        PerformJobClose();
        return true;
    }
    return CloseJobCommand();
}

// Asks without testing the kind of job; CloseJob makes that test before it comes here.
bool JobHandler::CloseJobCommand()
{
    switch (AskStoreQuickCompareJob())
    {
    case 0:
        PerformJobClose();
        return true;
    case 1:
        StartQuickCompareStoreWizard();
        // A QuickCompare job still held was not stored: it is not closed.
        return !rmModel.IsQuickCompareJob();
    default:
        return false;
    }
}

// Puts no question, so the end of the program does not wait for an answer. Jobs of other kinds are
// left as they are.
void JobHandler::CloseQuickCompareJobOnSignal()
{
    if (!rmModel.IsQuickCompareJob())
        return;
    LogFile::Instance().Write("The QuickCompare job was not stored: the program was ended by a signal.", "View");
    PerformJobClose();
}

void JobHandler::PerformJobClose()
{
    AutoLog alLog("JobHandler::PerformJobClose", "View");
    WaitHandler alWait(true);
    // Let go before the model closes the job, so that this handler holds no listener while the job
    // goes.
    pmListener.reset();
    rmModel.CloseJob();
    // The refreshes follow the close, so that the panel and the menu items show the state without
    // the job.
    AppServices::Get().RefreshControlPanel();
    FrameServices::Get().UpdateQuickCompareItems();
}

// Mode 3 repeats a job and any other value edits it; the two differ here in the right checked, the
// title and the help id. The job is locked, recorded and edited in place, and the model stores it
// only after OK. The repeat right is not checked here, so a caller that passes 3 has to see to it.
void JobHandler::EditJob(int axMode)
{
    // A repeated job is edited under the repeat command's right.
    if (axMode != 3 && !CommandRights::MayRun(GuardedCommand::EditJob))
        return;
    if (!rmModel.HasJob())
    {
        // There is nothing to edit, but the views are still brought in line with the model.
        UpdateViews();
        return;
    }
    const TextSegment alTexts(String("MyApp"));
    const bool alRepeat = axMode == 3;
    const String alTitle = alTexts[alRepeat ? 4 : 5];
    const int alHelpId = alRepeat ? 36 : 37;
    // A job that cannot be locked still opens in the editor, read-only, and an OK then stores
    // nothing.
    const bool alReadOnly = !rmModel.LockCurrentJob();
    const boost::shared_ptr<Auftrag> plJob = rmModel.GetCurrentJob();
    // Must be taken before the editor runs, as the editor gets the open job itself and not a copy.
    // The model receives this record together with the changed job.
    const JobBeforeEdit alBefore(*plJob, rmModel.GetCurrentJobId().get());
    if (Editors::Get().EditJob(RegisterTopWindow::GetActiveTopWindow(), alTitle, alHelpId, alReadOnly, *plJob) &&
        !alReadOnly)
    {
        WaitHandler alWait(true);
        rmModel.UpdateCurrentJob(plJob, &alBefore);
    }
    // Reached after a cancel and after a read-only look as well.
    UpdateViews();
}

// Leaves out the navigation, which RefreshAll refreshes first and then comes here. The panel, tabs
// and title go through the application services, the display windows through the frame.
void JobHandler::UpdateViews()
{
    AutoLog alLog("JobHandler::UpdateViews", "View");
    AppServices& rlApp = AppServices::Get();
    rlApp.RefreshControlPanel();
    rlApp.RefreshTabBar();
    FrameServices::Get().UpdateDisplayWindows();
    rlApp.UpdateMainWindowTitle();
}

void JobHandler::RefreshAll()
{
    FrameServices::Get().RefreshNavigation();
    UpdateViews();
}

void JobHandler::ShowSeriesDisplayActivation()
{
    // The right comes before the test for a job, so a user without it sees the refusal even when
    // no job is open.
    if (!CommandRights::MayRun(GuardedCommand::Displays))
        return;
    WaitHandler alWait(true);
    if (!rmModel.HasJob())
        return;
    // Lifts the wait state set above while the dialog takes input. The two handlers are destroyed
    // in reverse order, this one first.
    WaitHandler alNormal(false);
    FrameServices::Get().RunDisplayActivationDialog();
}

void JobHandler::EditMeasurementFilter()
{
    if (!rmModel.HasJob())
        return;
    FrameServices::Get().RunFilterDialog();
    UpdateViews();
}

void JobHandler::TellMeasurementServer(int axMessage, const MyMemoryBlock& rxBlock)
{
    // An empty name means that no server is set up, and the message is dropped without a word. The
    // result of the sending is not passed on either, so a caller cannot tell whether it went out.
    if (!CommunicationSettings::GetCommunicationSettings().GetOrvanaName().empty())
        FrameServices::Get().SendPartnerMessage(axMessage, rxBlock, PO_WAIT_RESCHEDULE);
}

void JobHandler::RaiseActiveTopWindow()
{
    // The window comes to the front without taking the keyboard focus; with no active top window
    // nothing happens.
    if (Window* plTop = RegisterTopWindow::GetActiveTopWindow())
        plTop->ToTop(TOTOP_NOGRABFOCUS);
}

void JobHandler::ShowOrvana()
{
    if (!CommandRights::MayRun(GuardedCommand::MeasurementServer))
        return;
    // Tested before the main window is disabled, although TellMeasurementServer tests it again:
    // without a server no window is touched.
    if (CommunicationSettings::GetCommunicationSettings().GetOrvanaName().empty())
        return;
    // The main window stays in front but takes no input while the server answers.
    if (WorkWindow* plMain = Application::GetAppWindow())
    {
        plMain->ToTop(TOTOP_NOGRABFOCUS);
        plMain->Disable();
    }
    {
        // Fetched again: the events served meanwhile may have closed it.
        BOOST_SCOPE_EXIT_ALL(&)
        {
            if (WorkWindow* plMain = Application::GetAppWindow())
                plMain->Enable();
        };
        // The block ends right after this call, so the main window takes input again before the
        // active window is raised, and also when the call throws.
        TellMeasurementServer(49, MyMemoryBlock());
    }
    RaiseActiveTopWindow();
}

bool JobHandler::IsFormulationAvailable() const
{
    return bool(CommunicationSettings::GetCommunicationSettings().FindRecipeForge());
}

void JobHandler::StartFormulation()
{
    // Looked up anew, so a call without IsFormulationAvailable before it simply returns when there
    // is no partner.
    const boost::shared_ptr<PostOfficeApplication> plPartner =
        CommunicationSettings::GetCommunicationSettings().FindRecipeForge();
    TORVELApp* plApp = TORVELApp::GetApp();
    if (!plPartner || !plApp)
        return;
    try
    {
        plApp->ConnectToApplication(plPartner, "RecipeForge", 500);
    }
    catch (const std::runtime_error& rxError)
    {
        // Only runtime errors end here, logged with the partner's id and then shown; other
        // exceptions go on to the caller.
        LogFile::Instance().Write(std::string("Formulation program ") + plPartner->GetId() + ": " + rxError.what());
        ErrorBox(RegisterTopWindow::GetActiveTopWindow(), WB_OK, String(rxError.what())).Execute();
    }
}
