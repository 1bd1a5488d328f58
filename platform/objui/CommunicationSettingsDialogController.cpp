/*
 * Edits a single folder setting. The dialog starts with the current job input path and stores the
 * accepted folder in the application configuration; the controller runs it and reports the
 * outcome.
 */
#include "platform/objui/CommunicationSettingsDialogController.h"

#include "platform/base/Boxes.h"
#include "platform/util/AppConfig.h"
#include "platform/util/CommunicationSettings.h"
#include "platform/util/TextSegment.h"

namespace
{
String DialogText(int axIndex)
{
    return TextSegment(String("CommunicationSettingsDialog"))[axIndex];
}

// The seven texts are assigned by position, so their order must match the fields of
// FolderSettingDialog::Texts.
FolderSettingDialog::Texts DialogTexts()
{
    return {DialogText(0), DialogText(1), DialogText(2), DialogText(3), DialogText(4), DialogText(5), DialogText(6)};
}
} // namespace

CommunicationSettingsDialog::CommunicationSettingsDialog(Window* pxParent)
    : FolderSettingDialog(pxParent, 0, DialogTexts(), false, 0)
{
    GetFolderEdit().SetText(String(CommunicationSettings::GetCommunicationSettings().GetJobInputPath(false)));
}

CommunicationSettingsDialog::~CommunicationSettingsDialog() = default;

bool CommunicationSettingsDialog::TakeFolder(const std::string& rxFolder)
{
    // The result of storing goes back to the caller unchanged.
    return StoreSetting(*AppConfig::Instance(), "Communication", "JobInputPath", rxFolder);
}

bool CommunicationSettingsDialogController::DisplaySettings()
{
    CommunicationSettingsDialog alDialog(pmParent);
    return alDialog.Execute() == RET_OK;
}
