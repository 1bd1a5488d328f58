#pragma once
// What the model and the windows ask of the main window: the program's
// FrameServices, on the application object's main window and menu bar.

#include "model/FrameServices.h"

#include <functional>
#include <string>

template <typename T> class RadioSelectionDialog;

class MyApp;

class AppFrameServices : public FrameServices
{
public:
    explicit AppFrameServices(MyApp& rxApp) : rmApp(rxApp) {}

    void RebuildDisplayWindows() override;
    void UpdateDisplayWindows() override;
    Window* ControlPanelWindow() override;
    void SetStatusText(int axItem, const String& rxText) override;
    void ClearStatusTexts() override;
    void RefreshNavigation() override;
    void RefreshControlPanel() override;
    void RefreshTabBar() override;
    boost::shared_ptr<ModalDialog> MakeSavePresetsDialog(String* pxName, bool* pxDefault) override;
    void PrintActiveWindow() override;
    void PrintAllWindows() override;
    void PrintScreenCopy() override;
    void RemoveAllDisplayWindows() override;
    // The windows leave the list now and are deleted once the event that
    // closed one of them has ended.
    void ForgetWindowsOfRecord(const boost::shared_ptr<OpenWindow>& rxRecord) override;
    void DispatchJobMenuItem(int axItem) override;
    void ClearTabs() override;
    void UpdateQuickCompareItems() override;
    // The measured values and standards chosen in the colour-data service,
    // in its order; another kind of object becomes an empty entry.
    bool RequestColourData(std::vector<boost::shared_ptr<TPtMesswert>>& rxValues) override;
    bool ChangeUser() override;
    bool SwitchDatabase() override;
    void UpdateTitle() override;
    bool RunFilterDialog() override;
    bool RunDisplayActivationDialog() override;
    void ShowAboutBox(bool axBuildStamp) override;
    // To the measurement server, when one is configured.
    bool SendPartnerMessage(int axMessage, const MyMemoryBlock& rxBlock, int axWaitMode) override;

    // Who answers the database choice: the dialog unless set; true when a
    // database was chosen.
    using DatabaseChooser = std::function<bool(RadioSelectionDialog<std::string>&)>;
    static void SetDatabaseChooser(const DatabaseChooser& rxChooser);

private:
    MyApp& rmApp;
};
