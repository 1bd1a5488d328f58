#pragma once
// What the data objects ask of the application above them: the open job, the
// current customer, the window list, refreshes of the main window. The
// program installs its own; the default has no job open and refreshes nothing.

#include <boost/shared_ptr.hpp>

class Auftrag;
class AuftragId;
class Kunde;
class GrundEinstellung;
class MeasuringCondition;
class Window;

class AppServices
{
public:
    virtual ~AppServices() = default;

    virtual boost::shared_ptr<Auftrag> GetCurrentJob() { return {}; }
    virtual boost::shared_ptr<AuftragId> GetCurrentJobId() { return {}; }
    virtual boost::shared_ptr<Kunde> GetCurrentCustomer() { return {}; }
    virtual void SetCurrentCustomer(boost::shared_ptr<Kunde>) {}
    // Closes the open job; afterwards no job is open.
    virtual void CloseJob() {}
    // Releases every open display window.
    virtual void ClearWindowList() {}
    virtual void RefreshControlPanel() {}
    virtual void RefreshTabBar() {}
    virtual void UpdateMainWindowTitle() {}
    // The basic settings made at start-up; none before.
    virtual GrundEinstellung* GetGrundEinstellung() { return nullptr; }
    // The open job's check factor; 1.0 with no job open.
    virtual double CurrentCheckFactor() { return 1.0; }
    // Whether the program was started with "-S": the main window stays in the background.
    virtual bool IsSilentStart() { return false; }
    // A new job made by the job setup wizard over the measuring condition,
    // for the customer given (empty: the wizard asks); empty when cancelled.
    virtual boost::shared_ptr<AuftragId> CreateJobByWizard(const MeasuringCondition&, const boost::shared_ptr<Kunde>&)
    {
        return {};
    }
    // How much taller a dialog is made for the frame's menu bar, in pixels.
    virtual long GetMenuBarOffset() { return 0; }
    // The main window, which questions about whole objects stand over; none before it exists.
    virtual Window* GetAppWindow() { return nullptr; }

    static AppServices& Get();
    // An empty pointer restores the default.
    static void Install(const boost::shared_ptr<AppServices>& rxServices);
};
