#include "model/PresetCollection.h"

#include "platform/util/UserConfig.h"

#include <algorithm>

namespace
{
const String cgGroup("Settings");
const String cgDefaultKey("DefaultPreset");
} // namespace

std::string PresetCollection::GetFilePath() const
{
    const UserConfig* plConfig = UserConfig::Instance();
    const std::string alFolder = plConfig->GetPathName().IsEmpty() ? UserConfig::GetDefaultDirectory()
                                                                   : plConfig->GetConfigDirectoryPath().ToStdString();
    return alFolder + "/" + amFileName;
}

boost::shared_ptr<Preset> PresetCollection::FindPreset(const String& rxName) const
{
    for (const boost::shared_ptr<Preset>& plPreset : amPresets)
        if (plPreset && plPreset->GetName() == rxName)
            return plPreset;
    return {};
}

boost::shared_ptr<Preset> PresetCollection::GetDefaultPreset() const
{
    const String alName = UserConfig::Instance()->ReadKey(cgGroup, cgDefaultKey, String());
    if (alName.IsEmpty())
        return {};
    return FindPreset(alName);
}

void PresetCollection::SetDefaultPreset(const boost::shared_ptr<Preset>& rxPreset)
{
    UserConfig::Instance()->WriteKey(cgGroup, cgDefaultKey, rxPreset ? rxPreset->GetName() : String());
}

void PresetCollection::RemovePreset(const boost::shared_ptr<Preset>& rxPreset)
{
    std::erase(amPresets, rxPreset);
}
