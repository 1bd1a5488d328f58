// The application model: the presets file prepared and loaded, the open
// windows saved as a preset.

#include "model/TintWardenModel.h"

#include "domain/OpenWindow.h"
#include "model/FrameServices.h"
#include "platform/base/Boxes.h"
#include "platform/base/LogFile.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/gui/Dialog.h"
#include "platform/util/StringHelpers.h"
#include "platform/util/TextSegment.h"
#include "platform/util/XMLException.h"

#include <filesystem>

namespace
{
// Brings the presets file into place and saves the present window arrangement as a named preset.
// LoadPresets copies the default file when the user has none and then loads the collection.
// SaveArrangementAsPreset first builds a preset from the open windows, then asks for a name until
// it is free or its replacement is confirmed, and only after that changes the collection and
// stores it. Names identify presets, so saving under a taken name removes the former holder.
bool HasPresetName(const boost::shared_ptr<Preset>& rxPreset, const String& rxName)
{
    return rxPreset && rxPreset->GetName() == rxName;
}

void AddSerieViewSettingFromWindow(const boost::shared_ptr<OpenWindow>& rxWindow, Preset& rxPreset)
{
    rxPreset.AddSerieViewSetting(
        SerieViewSetting(uint32_t(rxWindow->GetDisplay()), rxWindow->GetPosition(), rxWindow->GetSize()));
}

String ReplaceQuestion(const String& rxName)
{
    String alText = TextSegment(String("SelectObject"))[43] + String("\n") + TextSegment(String("AskDBBackup"))[7] +
                    String("?");
    // The type is filled in before the name, so a preset name that itself contains %TYPE% stays as
    // typed.
    StringHelpers::Replace(alText, String("%TYPE%"), TextSegment(String("Presets"))[9]);
    StringHelpers::Replace(alText, String("%NAME%"), String("\"") + rxName + String("\""));
    return alText;
}
} // namespace

// An existing user file is never overwritten by the default one. The file calls report through an
// error code instead of throwing, and Load runs even after a failed copy.
void TintWardenModel::LoadPresets(const std::string& rxDefaultPresetsFile)
{
    const std::filesystem::path alUserFile(amPresets.GetFilePath());
    std::error_code alError;
    if (!std::filesystem::exists(alUserFile, alError) && std::filesystem::exists(rxDefaultPresetsFile, alError))
    {
        std::filesystem::create_directories(alUserFile.parent_path(), alError);
        std::filesystem::copy_file(rxDefaultPresetsFile, alUserFile, alError);
        // This also covers a folder that could not be made: copy_file sets the code anew, and it
        // fails when the target folder is missing.
        if (alError)
            LogFile::Instance().Write("Presets: " + alUserFile.string() + " cannot be made: " + alError.message());
    }
    amPresets.Load();
}

void TintWardenModel::SaveArrangementAsPreset()
{
    const boost::shared_ptr<Preset> plPreset(new Preset);
    const WindowList alJobWindows = GetOpenWindows(0);
    // Job mode is saved as one setting, the display of the first window with the current
    // arrangement mode; series mode below gets one setting for each window.
    if (!alJobWindows.empty())
        plPreset->AddJobViewSetting(JobViewSetting(uint32_t(alJobWindows.front()->GetDisplay()), uint32_t(amArrangeMode)));
    for (const boost::shared_ptr<OpenWindow>& plWindow : GetOpenWindows(1))
        AddSerieViewSettingFromWindow(plWindow, *plPreset);

    // The dialog gets pointers to these two, so they are declared before it and outlive it.
    String alName;
    bool alDefault = false;
    // One dialog for every round: after a No it comes back as the user left it.
    const boost::shared_ptr<ModalDialog> plDialog = FrameServices::Get().MakeSavePresetsDialog(&alName, &alDefault);
    for (;;)
    {
        // Any result but 1 leaves without touching the collection, as does a missing dialog.
        if (!plDialog || plDialog->Execute() != 1)
            return;
        const PresetCollection::PresetList& rlPresets = amPresets.GetPresets();
        const bool alTaken = std::any_of(rlPresets.begin(), rlPresets.end(), [&alName](const boost::shared_ptr<Preset>& rxOther) {
            return HasPresetName(rxOther, alName);
        });
        if (!alTaken)
            break;
        WarningBox alBox(RegisterTopWindow::GetActiveTopWindow(), WB_YES_NO, ReplaceQuestion(alName));
        if (alBox.Execute() == RET_YES)
            break;
    }
    plPreset->SetName(alName);
    PresetCollection::PresetList& rlPresets = amPresets.GetPresets();
    // The old holder of the name is removed before the new preset goes to the end of the list, so
    // a replaced preset also changes its place.
    std::erase_if(rlPresets, [&alName](const boost::shared_ptr<Preset>& rxOther) { return HasPresetName(rxOther, alName); });
    rlPresets.push_back(plPreset);
    if (alDefault)
    {
        amPresets.SetDefaultPreset(plPreset);
        ApplyPreset(plPreset);
    }
    try
    {
        amPresets.Store();
    }
    catch (const XMLException& rlError)
    {
        LogFile::Instance().Write(std::string("Presets: ") + rlError.what());
        ErrorBox(RegisterTopWindow::GetActiveTopWindow(), WB_OK,
                 TextSegment(String("Presets"))[10] + String(rlError.what()))
            .Execute();
    }
}
