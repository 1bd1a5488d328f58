/*
 * Holds the program's folders in one object kept by THSingletonOf; the resource folder is derived
 * from the program's place, the other two are taken as given.
 */
#include "platform/util/AppDir.h"

#include "platform/util/THSingleton.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

AppDir::AppDir(std::string axProgram, std::string axConfig, std::string axData)
    : amConfig(std::move(axConfig)), amData(std::move(axData))
{
    std::error_code alError;
    const fs::path alProgram = fs::weakly_canonical(fs::absolute(axProgram, alError), alError);
    amProgram = alProgram.string();
    // Two levels up from the program file: "/opt/tw/bin/tintward" gives "/opt/tw/share/tintward".
    // Links were resolved before, so a link to the program still leads to the real installation.
    amResources = (alProgram.parent_path().parent_path() / "share" / "tintward").string();
}

AppDir* AppDir::CreateAppDir(const std::string& rxProgramPath, const std::string& rxConfigDir,
                             const std::string& rxDataDir)
{
    return THSingletonOf<AppDir>::Set(new AppDir(rxProgramPath, rxConfigDir, rxDataDir));
}

AppDir* AppDir::Instance()
{
    return THSingletonOf<AppDir>::Get();
}

void AppDir::DeleteAppDir()
{
    THSingletonOf<AppDir>::Delete();
}

std::string AppDir::GetBaseName() const
{
    const std::string alName = fs::path(amProgram).filename().string();
    // Without a '.' find answers npos, and substr then takes the whole name.
    return alName.substr(0, alName.find('.'));
}

std::string AppDir::GetHelpDir() const
{
    return (fs::path(amResources) / "help").string();
}
