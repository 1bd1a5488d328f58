/*
 * Runs an optional outside library from the driver's folder, at most once per call and only while
 * the atomic switch is on. The path passes the ownership and mode checks before dlopen, since
 * loading alone already runs the library's initialisers.
 */
#include "driver/SkinLibrary.h"

#include "driver/DriverLog.h"
#include "driver/MainApp.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

namespace Kivex
{
namespace
{
std::atomic<bool> agSkin{false};

bool Trusted(const std::string& rxPath, const char* pxWhat, std::string& rxReason)
{
    struct stat alInfo{};
    if (::stat(rxPath.c_str(), &alInfo) != 0)
    {
        rxReason = std::string(pxWhat) + " missing: " + rxPath;
        return false;
    }
    // Mode 0755 passes, 0775 and 0757 do not. stat follows links, so the target's mode and owner
    // count.
    if (alInfo.st_mode & (S_IWGRP | S_IWOTH))
    {
        rxReason = std::string(pxWhat) + " writable by others: " + rxPath;
        return false;
    }
    if (alInfo.st_uid != 0 && alInfo.st_uid != ::getuid())
    {
        rxReason = std::string(pxWhat) + " belongs to another user: " + rxPath;
        return false;
    }
    return true;
}
} // namespace

void EnableSkinSwitch(bool axOn)
{
    agSkin = axOn;
}

bool SkinSwitchOn()
{
    return agSkin;
}

bool SkinLibraryTrusted(const std::string& rxPath, std::string& rxReason)
{
    const std::string alFolder = std::filesystem::path(rxPath).parent_path().string();
    // The folder counts too, as whoever may write there can replace the file. A bare file name has
    // no parent path, so "." is checked.
    return Trusted(rxPath, "Skin library", rxReason) && Trusted(alFolder.empty() ? "." : alFolder, "Its folder", rxReason);
}

void RunSkinLibrary()
{
    if (!SkinSwitchOn())
        return;
    const std::string alPath = GetDriverPaths().amDriverFolder + "/libdurovazu.so";
    std::string alReason;
    if (!SkinLibraryTrusted(alPath, alReason))
    {
        WriteLog(alReason);
        return;
    }
    // RTLD_NOW makes a library with unresolved functions fail here instead of in the middle of
    // Skin.
    void* plLibrary = ::dlopen(alPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!plLibrary)
        return;
    if (auto plSkin = reinterpret_cast<void (*)()>(::dlsym(plLibrary, "Skin")))
        plSkin();
    ::dlclose(plLibrary);
}
} // namespace Kivex
