#include "platform/util/AppDir.h"

#include "platform/util/THSingleton.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
std::unique_ptr<AppDir>& Holder()
{
    static std::unique_ptr<AppDir> agInstance;
    return agInstance;
}
} // namespace

AppDir::AppDir(std::string axProgram, std::string axConfig, std::string axData)
    : amConfig(std::move(axConfig)), amData(std::move(axData))
{
    std::error_code alError;
    const fs::path alProgram = fs::weakly_canonical(fs::absolute(axProgram, alError), alError);
    amProgram = alProgram.string();
    amResources = (alProgram.parent_path().parent_path() / "share" / "tintward").string();
}

AppDir* AppDir::CreateAppDir(const std::string& rxProgramPath, const std::string& rxConfigDir,
                             const std::string& rxDataDir)
{
    const bool alFirst = !Holder();
    Holder().reset(new AppDir(rxProgramPath, rxConfigDir, rxDataDir));
    if (alFirst)
        THSingleton::Register(&AppDir::DeleteAppDir);
    return Holder().get();
}

AppDir* AppDir::Instance()
{
    return Holder().get();
}

void AppDir::DeleteAppDir()
{
    Holder().reset();
}

std::string AppDir::GetBaseName() const
{
    const std::string alName = fs::path(amProgram).filename().string();
    return alName.substr(0, alName.find('.'));
}

std::string AppDir::GetHelpDir() const
{
    return (fs::path(amResources) / "help").string();
}
