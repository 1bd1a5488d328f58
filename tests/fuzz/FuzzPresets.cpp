// The presets file: any file loads without harm, and the presets it gave
// store and load again, all of them, and then alike.
#include "FuzzCheck.h"

#include "model/PresetCollection.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace
{
std::vector<String> Names(const PresetCollection& rxPresets)
{
    std::vector<String> alNames;
    for (const auto& plPreset : rxPresets.GetPresets())
        alNames.push_back(plPreset->GetName());
    return alNames;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pxData, std::size_t axSize)
{
    static const bool clSettings = [] {
        ::setenv("XDG_CONFIG_HOME", (FuzzFolder::Path() + "/config").c_str(), 1);
        return true;
    }();
    (void)clSettings;
    PresetCollection alPresets("TintWardenPresets.xml");
    const std::filesystem::path alPath = alPresets.GetFilePath();
    std::filesystem::create_directories(alPath.parent_path());
    std::filesystem::remove(alPath.string() + ".bak");
    FuzzFolder::Write(alPath.lexically_relative(FuzzFolder::Path()).string(), pxData, axSize);
    alPresets.Load();
    for (const auto& plPreset : alPresets.GetPresets())
        FUZZ_CHECK(plPreset != nullptr);
    // Names are cleaned as they are stored; once stored, they stay.
    alPresets.Store();
    PresetCollection alStored("TintWardenPresets.xml");
    alStored.Load();
    FUZZ_CHECK(alStored.GetPresets().size() == alPresets.GetPresets().size());
    alStored.Store();
    PresetCollection alAgain("TintWardenPresets.xml");
    alAgain.Load();
    FUZZ_CHECK(Names(alAgain) == Names(alStored));
    return 0;
}
