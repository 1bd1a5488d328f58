#pragma once
// The main window: the MDI frame of the display windows, with the open job
// in its title and a status line of five texts. As a view of the
// application model it rebuilds the display windows on every change.

#include "platform/base/RegisterTopWindow.h"
#include "platform/base/String.h"
#include "platform/gui/StatusBar.h"
#include "platform/gui/WorkWindow.h"
#include "platform/util/AbstractModel.h"

#include <cstdint>
#include <memory>

class TintWardenModel;
class MainBars;

class AppWindow : public WorkWindow, public AbstractView
{
public:
    // The application icon; every window of the program shows it.
    static constexpr uint16_t IconTORVELICON = 256;

    static constexpr uint16_t StatusItemCount = 5;

    AppWindow(TintWardenModel& rxModel, WinBits axStyle);
    ~AppWindow() override;

    void ModelChanged(const std::string& rxHint) override;
    void Resize() override;
    bool Close() override;
    // Measurements at the instrument are taken only while the window is active.
    void Activate() override;
    void Deactivate() override;
    // Text, files and dropped colours are taken while no dialog is open; a
    // colour goes to the open job, files are imported by their extension.
    bool QueryDrop(DropEvent& rxEvent) override;
    bool Drop(const DropEvent& rxEvent) override;

    void UpdateTitle();
    // Lost while the bar has no items (before the first layout).
    void SetStatusText(uint16_t axItem, const String& rxText);
    void ClearStatusTexts();
    String GetStatusText(uint16_t axItem) const;
    const StatusBar& GetStatusBar() const { return amStatusBar; }

    void SetClosingForExit(bool axOn) { amClosingForExit = axOn; }
    // The close of a run ended by a signal asks nothing.
    void SetEndedBySignal() { amEndedBySignal = true; }
    // The control panel and the tab bar.
    MainBars& GetBars() { return *pmBars; }

private:
    void LayoutStatusBar();

    TintWardenModel& rmTWModel;
    // Boxes open over the main window while no dialog runs.
    RegisterTopWindow amTopWindow{this};
    StatusBar amStatusBar;
    int amLastViewMode = 2;
    bool amClosingForExit = false;
    bool amEndedBySignal = false;
    std::unique_ptr<MainBars> pmBars;
};

// The application's name and version, with which the title starts.
String GetApplicationTitle();
