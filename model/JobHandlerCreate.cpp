// The job handler: new jobs from their wizards, QuickCompare mode.

#include "model/JobHandler.h"

#include "domain/AppServices.h"
#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Editors.h"
#include "model/CommandRights.h"
#include "model/FrameServices.h"
#include "model/JobSetupWizard.h"
#include "model/QuickCompareWizards.h"
#include "model/TintWardenModel.h"
#include "platform/base/LogFile.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/base/WaitHandler.h"
#include "platform/wizard/Wizard.h"

#include <boost/make_shared.hpp>

namespace
{
// The controls that show the mode follow it.
void ShowQuickCompareMode()
{
    // The mode is read from the model by what is refreshed here, so callers change the job first
    // and call this afterwards.
    AppServices::Get().RefreshControlPanel();
    FrameServices::Get().ClearTabs();
    FrameServices::Get().UpdateQuickCompareItems();
}
} // namespace

// Runs in stages that each may end the command: right, wizard, editor, store. The open job is
// replaced only after the store has succeeded, so the order of these stages must be kept.
void JobHandler::CreateNewJob(bool axFromCxF)
{
    if (!CommandRights::MayRun(GuardedCommand::NewJob))
        return;
    AutoLog alLog("JobHandler::CreateNewJob", "View");
    // The called method toggles the mode. As a QuickCompare job is known to be open here, it takes
    // its closing branch and shows no setup wizard.
    if (rmModel.IsQuickCompareJob())
        StartQuickCompareSetupWizard();
    const MeasuringCondition alCondition = rmModel.GetDefaultMeasuringCondition();
    boost::shared_ptr<JobSetupWizard> plModel;
    if (axFromCxF)
    {
        // Held by its own type until AllowLabValues has been called; from then on both kinds of
        // wizard run through the base pointer.
        const auto plCxF = boost::make_shared<CxFJobSetupWizard>(alCondition);
        plCxF->AllowLabValues(true);
        plModel = plCxF;
    }
    else
        plModel = boost::make_shared<JobSetupWizard>(alCondition);
    plModel->CreateSteps();
    {
        // The block destroys the wizard before the job editor opens. The job is read from plModel,
        // which outlives it.
        Wizard alWizard(*plModel);
        if (!alWizard.Run())
            return;
    }
    // Either pointer may be empty; a missing id gives a missing job, and the one test below
    // catches both.
    const boost::shared_ptr<AuftragId> plJobId = plModel->GetJobId();
    const boost::shared_ptr<Auftrag> plJob = plJobId ? plJobId->GetAuftrag() : boost::shared_ptr<Auftrag>();
    // An empty title: the editor shows the job's condition alone.
    if (!plJob || !Editors::Get().EditJob(RegisterTopWindow::GetActiveTopWindow(), String(), 0, false, *plJob))
        return;
    // The casts select the assignment of the objectId part alone. The id is what gets stored and
    // opened below, so it first takes over what the editor left in the job.
    static_cast<objectId&>(*plJobId) = static_cast<const objectId&>(*plJob);
    // A job that was not stored is not opened: the open job stays.
    if (plJobId->Store(PT_DEPTH_ALL) != PT_OK)
    {
        rmModel.ReportStoreFailure(plJobId->GetBezeichnung());
        return;
    }
    CloseJob();
    {
        WaitHandler alWait(true);
        // The id goes in first, then the job that was just edited; the lock applies to the current
        // job and therefore comes last.
        rmModel.SetCurrentJob(plJobId);
        rmModel.UpdateCurrentJob(plJob);
        rmModel.LockCurrentJob();
    }
    // The listener takes its condition from the current job, so it is rebuilt only once the new
    // job is in place.
    StartInstrumentMeasuring();
    UpdateViews();
}

// A toggle: the open QuickCompare job decides the direction. The answer is true on both paths,
// even when the wizard yields no job.
bool JobHandler::StartQuickCompareSetupWizard()
{
    AutoLog alLog("JobHandler::StartQuickCompareSetupWizard", "View");
    if (rmModel.IsQuickCompareJob())
    {
        PerformJobClose();
        // Leaving the mode leaves no job open: a stored job held underneath
        // is closed as well.
        if (rmModel.HasJob())
            PerformJobClose();
    }
    else
    {
        QuickCompareSetupWizard alModel(rmModel.GetDefaultMeasuringCondition());
        {
            Wizard alWizard(alModel);
            // The wizard's answer is not read: whether the model holds a job afterwards decides if
            // the mode is entered.
            alWizard.Run();
        }
        if (const boost::shared_ptr<Auftrag> plJob = alModel.GetJob())
            rmModel.SetQuickCompareJob(plJob);
    }
    ShowQuickCompareMode();
    // With no job left open this drops the listener instead of starting one, so the call fits both
    // directions.
    StartInstrumentMeasuring();
    UpdateViews();
    return true;
}

void JobHandler::StartQuickCompareStoreWizard()
{
    if (!CommandRights::MayRun(GuardedCommand::NewJob))
        return;
    AutoLog alLog("JobHandler::StartQuickCompareStoreWizard", "View");
    QuickCompareStoreWizard alModel(rmModel.GetCurrentJob());
    bool alFinished = false;
    {
        Wizard alWizard(alModel);
        alFinished = alWizard.Run();
    }
    // Title, tab bar and QuickCompare items change only with a finished wizard; the views are
    // refreshed after a cancelled one too.
    if (alFinished)
    {
        rmModel.StoreQuickCompareJob(alModel.GetCustomer());
        AppServices& rlApp = AppServices::Get();
        rlApp.RefreshControlPanel();
        rlApp.RefreshTabBar();
        rlApp.UpdateMainWindowTitle();
        FrameServices::Get().UpdateQuickCompareItems();
    }
    UpdateViews();
}
