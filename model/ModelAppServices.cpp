/*
 * Passes the data core's requests on to the model given at construction and to the frame, and runs
 * the job setup wizard on demand. The model is held by reference, so it must outlive this object.
 * The basic settings are loaded once and then shared by all callers.
 */
#include "model/ModelAppServices.h"

#include "domain/GrundEinstellung.h"

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Kunde.h"
#include "model/FrameServices.h"
#include "model/JobHandler.h"
#include "model/JobSetupWizard.h"
#include "model/TintWardenModel.h"
#include "platform/gui/Application.h"
#include "platform/gui/WorkWindow.h"
#include "platform/wizard/Wizard.h"

boost::shared_ptr<Auftrag> ModelAppServices::GetCurrentJob()
{
    return rmModel.GetCurrentJob();
}

boost::shared_ptr<AuftragId> ModelAppServices::GetCurrentJobId()
{
    return rmModel.GetCurrentJobId();
}

void ModelAppServices::CloseJob()
{
    // Through the handler, so that the instrument listener goes with the job.
    JobHandler& rlHandler = JobHandler::Instance();
    // The handler closes the job of its own model only, so the addresses are compared; any other
    // model closes its job directly.
    if (&rlHandler.GetModel() == &rmModel)
        rlHandler.PerformJobClose();
    else
        rmModel.CloseJob();
}

void ModelAppServices::ClearWindowList() { FrameServices::Get().RemoveAllDisplayWindows(); }

void ModelAppServices::RefreshControlPanel() { FrameServices::Get().RefreshControlPanel(); }

void ModelAppServices::RefreshTabBar() { FrameServices::Get().RefreshTabBar(); }

void ModelAppServices::UpdateMainWindowTitle() { FrameServices::Get().UpdateTitle(); }

double ModelAppServices::CurrentCheckFactor()
{
    const boost::shared_ptr<Auftrag> plJob = rmModel.GetCurrentJob();
    // Without an open job the factor is 1.0, so callers need no null check.
    return plJob ? plJob->GetEinstellung().GetCheckFactor() : 1.0;
}

Window* ModelAppServices::GetAppWindow() { return Application::GetAppWindow(); }

ModelAppServices::ModelAppServices(TintWardenModel& rxModel) : rmModel(rxModel) {}

// Defined here because the unique_ptr member needs the complete GrundEinstellung to delete it; the
// header only declares that class.
ModelAppServices::~ModelAppServices() = default;

GrundEinstellung* ModelAppServices::GetGrundEinstellung()
{
    // The object stays owned here, so callers must not delete it. Later calls return the same one
    // without reading the configuration again.
    if (!pmBasics)
    {
        pmBasics = std::make_unique<GrundEinstellung>();
        pmBasics->LoadFromConfig();
    }
    return pmBasics.get();
}

boost::shared_ptr<AuftragId> ModelAppServices::CreateJobByWizard(const MeasuringCondition& rxCondition,
                                                                 const boost::shared_ptr<Kunde>& rxCustomer)
{
    JobSetupWizard alModel(rxCondition);
    // The customer is set before CreateSteps, so the steps are built with it in place.
    if (rxCustomer)
        alModel.SetCustomer(rxCustomer);
    alModel.CreateSteps();
    Wizard alWizard(alModel);
    // A wizard that is not completed gives an empty id.
    return alWizard.Run() ? alModel.GetJobId() : boost::shared_ptr<AuftragId>();
}
