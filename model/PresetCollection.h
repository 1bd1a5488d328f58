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
    // Replaces the list by the presets of the file. A file that is missing
    // gives none; reading stops quietly where the file breaks off or turns
    // odd, keeping the presets read completely before.
    void Load();
    // Writes every preset, replacing the file (temporary file, rename); a
    // file that existed but did not load is first kept as "<file>.bak".
    // Throws XMLException when the file cannot be written.
    void Store();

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
    // The file exists but did not load completely.
    bool amLoadFailed = false;
};
