#pragma once
// The communication settings: the folder of incoming job files, the
// application setting "Communication"/"JobInputPath" (empty: none). The
// folder must exist and be readable.

#include "platform/gui/FolderSettingDialog.h"

class CommunicationSettingsDialog : public FolderSettingDialog
{
public:
    explicit CommunicationSettingsDialog(Window* pxParent);
    ~CommunicationSettingsDialog() override;

protected:
    bool TakeFolder(const std::string& rxFolder) override;
};

class CommunicationSettingsDialogController
{
public:
    explicit CommunicationSettingsDialogController(Window* pxParent = nullptr) : pmParent(pxParent) {}

    // Runs the dialog; true when the user confirmed and the setting was written.
    bool DisplaySettings();

private:
    Window* pmParent;
};
