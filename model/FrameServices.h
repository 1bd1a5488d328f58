#pragma once
// What the model and the windows above it ask of the main frame beyond
// AppServices. The program installs its frame; the default does nothing and
// its dialogs are cancelled.

#include "platform/base/String.h"
#include "platform/util/MyMemoryBlock.h"

#include <boost/shared_ptr.hpp>

#include <vector>

class ModalDialog;
class OpenWindow;
class TPtMesswert;
class Window;

class FrameServices
{
public:
    virtual ~FrameServices() = default;

    // The display windows made anew from the model's view settings.
    virtual void RebuildDisplayWindows() {}
    // Drops every display window of the window list that shows this record.
    virtual void ForgetWindowsOfRecord(const boost::shared_ptr<OpenWindow>&) {}
    // A numbered message to the partner program with this block, which its
    // answer replaces, and the post office's wait mode; false when not sent.
    virtual bool SendPartnerMessage(int, const MyMemoryBlock&, int) { return false; }
    // With an empty block, waiting for the answer alone.
    bool SendPartnerMessage(int axMessage) { return SendPartnerMessage(axMessage, MyMemoryBlock(), 0); }

    // The control panel, over which measuring tells its failures; null
    // without a main window.
    virtual Window* ControlPanelWindow() { return nullptr; }
    virtual void SetStatusText(int, const String&) {}
    virtual void ClearStatusTexts() {}
    virtual void RefreshNavigation() {}
    // The control panel and the tab bar follow the model's open job.
    virtual void RefreshControlPanel() {}
    virtual void RefreshTabBar() {}

    // The save dialog of a preset over the main window, made once for every
    // round of one save; Execute answers 1 after OK, with the name and the
    // default flag written. Null when there is none: as if cancelled.
    virtual boost::shared_ptr<ModalDialog> MakeSavePresetsDialog(String*, bool*) { return {}; }
    // The active display window, every display window, a copy of the main window.
    virtual void PrintActiveWindow() {}
    virtual void PrintAllWindows() {}
    virtual void PrintScreenCopy() {}
    // Removes every window from the window list, which closes it.
    virtual void RemoveAllDisplayWindows() {}

    // The measurement filter and the series and display activation
    // dialogs; false when cancelled.
    virtual bool RunFilterDialog() { return false; }
    virtual bool RunDisplayActivationDialog() { return false; }

    // Every display window of the window list updates.
    virtual void UpdateDisplayWindows() {}
    // The colour-data service's values; false when it gave none or does not run.
    virtual bool RequestColourData(std::vector<boost::shared_ptr<TPtMesswert>>&) { return false; }
    // A job menu item that is no recent job, run by the current main menu.
    virtual void DispatchJobMenuItem(int) {}
    // The tab bar drops its tabs until its next refresh.
    virtual void ClearTabs() {}
    // The job menu's QuickCompare items follow the model's mode.
    virtual void UpdateQuickCompareItems() {}

    // Logs a user in again; the menu bar and panel follow the user, or no
    // user when the login failed. False then.
    virtual bool ChangeUser() { return false; }
    // Lets the user choose another database of the data folder and connects
    // it; the user logs in to it and the menus follow. A cancelled or failed
    // switch keeps the previous database open. False then.
    virtual bool SwitchDatabase() { return false; }
    // The main window's title names the database and the open job.
    virtual void UpdateTitle() {}
    // The About box; with the build stamp first when asked.
    virtual void ShowAboutBox(bool /*buildStamp*/) {}

    static FrameServices& Get();
    // An empty pointer restores the default.
    static void Install(const boost::shared_ptr<FrameServices>& rxServices);
};
