/*
 * Owns the one settings object and works out where its file lies. CreateUserConfig destroys the
 * object before it, so pointers handed out earlier must not be used afterwards.
 */
#include "platform/util/UserConfig.h"

#include <cstdlib>
#include <filesystem>

namespace
{
std::unique_ptr<UserConfig> agInstance;
}

UserConfig* UserConfig::CreateUserConfig(const std::string& rxPath, const String& rxVersionText)
{
    agInstance.reset(new UserConfig(ResolvePath(rxPath), rxVersionText));
    return agInstance.get();
}

UserConfig* UserConfig::Instance()
{
    if (!agInstance)
        agInstance.reset(new UserConfig());
    return agInstance.get();
}

std::string UserConfig::GetDefaultDirectory()
{
    const char* plXdg = std::getenv("XDG_CONFIG_HOME");
    // A relative value is passed over and HOME decides.
    if (plXdg && *plXdg == '/')
        return std::string(plXdg) + "/TintWard";
    const char* plHome = std::getenv("HOME");
    return std::string(plHome && *plHome ? plHome : ".") + "/.config/TintWard";
}

std::string UserConfig::ResolvePath(const std::string& rxPath)
{
    if (rxPath.empty() || rxPath.find('/') != std::string::npos)
        return rxPath;
    std::string alFolder = GetDefaultDirectory();
    std::error_code alError;
    // True only when the folder was newly made, so the permissions of an existing one stay
    // untouched. Errors are not reported; the path is returned anyway.
    if (std::filesystem::create_directories(alFolder, alError))
        std::filesystem::permissions(alFolder, std::filesystem::perms::owner_all, alError);
    return alFolder + "/" + rxPath;
}
