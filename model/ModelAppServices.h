#pragma once
// The data core's AppServices over an application model: the open job, its
// identity and check factor come from the model, closing a job closes it
// there, and the current customer is kept here. The window list, the control
// panel, the tab bar and the main window's title go through the frame's
// services.

#include "domain/AppServices.h"

#include <memory>

class GrundEinstellung;
class TintWardenModel;

class ModelAppServices : public AppServices
{
public:
    explicit ModelAppServices(TintWardenModel& rxModel);
    ~ModelAppServices() override;

    boost::shared_ptr<Auftrag> GetCurrentJob() override;
    boost::shared_ptr<AuftragId> GetCurrentJobId() override;
    boost::shared_ptr<Kunde> GetCurrentCustomer() override { return pmCustomer; }
    void SetCurrentCustomer(boost::shared_ptr<Kunde> rxCustomer) override { pmCustomer = rxCustomer; }
    void CloseJob() override;
    void ClearWindowList() override;
    void RefreshControlPanel() override;
    void RefreshTabBar() override;
    void UpdateMainWindowTitle() override;
    double CurrentCheckFactor() override;
    Window* GetAppWindow() override;
    // The basic settings, read from the user configuration at first use.
    GrundEinstellung* GetGrundEinstellung() override;
    // The job setup wizard, its customer preset when one is given.
    boost::shared_ptr<AuftragId> CreateJobByWizard(const MeasuringCondition& rxCondition,
                                                   const boost::shared_ptr<Kunde>& rxCustomer) override;

protected:
    TintWardenModel& rmModel;

private:
    boost::shared_ptr<Kunde> pmCustomer;
    std::unique_ptr<GrundEinstellung> pmBasics;
};
