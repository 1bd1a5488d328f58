#pragma once
// The control panel and the tab bar of the main window, with the tab bar's
// model and the handler of post-office message 44 (instrument state).

#include "views/frame/WindowListServices.h"

#include <memory>
#include <string>

class ControlPannel;
class TabControl;
class TabControlModel;
class TintWardenModel;
class Window;

class MainBars
{
public:
    MainBars(Window& rxParent, TintWardenModel& rxModel);
    ~MainBars();

    // The panel across the top, the tabs below it; answers the height both take.
    long Layout();
    void Refresh();
    // Needs the panel: before ReleaseControlPanel.
    ControlPannel& GetControlPanel() { return *pmPanel; }
    bool HasControlPanel() const { return bool(pmPanel); }
    // The closing main window lets its panel go; the tabs stay.
    void ReleaseControlPanel();
    TabControl& GetTabControl() { return *pmTabs; }

private:
    std::unique_ptr<ControlPannel> pmPanel;
    std::unique_ptr<TabControlModel> pmTabModel;
    std::unique_ptr<TabControl> pmTabs;
};

// The window list's display services, the panel's sample information and
// the measured-value information window.
class PanelDisplayServices : public WindowListServices
{
public:
    void UpdateSampleInfo() override;
    void RefreshInformationWindow() override;
};
