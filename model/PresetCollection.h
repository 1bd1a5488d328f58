#pragma once
// The window-arrangement presets of the user, backed by the presets file
// in the user settings folder. The default preset is the user setting
// "Settings"/"DefaultPreset", a preset name.

#include "model/Preset.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class PresetCollection
{
public:
    using PresetList = std::vector<boost::shared_ptr<Preset>>;

    // The file lies in the user settings folder.
    explicit PresetCollection(const std::string& rxFileName) : amFileName(rxFileName) {}

    // The folder is the one of the user settings as they are now (the
    // collection may be made before them).
    std::string GetFilePath() const;
    PresetList& GetPresets() { return amPresets; }
    const PresetList& GetPresets() const { return amPresets; }

    // The first preset of exactly this name; empty when none.
    boost::shared_ptr<Preset> FindPreset(const String& rxName) const;
    boost::shared_ptr<Preset> GetDefaultPreset() const;
    void SetDefaultPreset(const boost::shared_ptr<Preset>& rxPreset);
    // Removes every entry that is this very object.
    void RemovePreset(const boost::shared_ptr<Preset>& rxPreset);

private:
    std::string amFileName;
    PresetList amPresets;
};
