#include "platform/winapi/ModuleFolders.h"

#include <cstdlib>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

std::string ModuleFilePath(const void* pxAddress)
{
    Dl_info alInfo{};
    if (::dladdr(pxAddress, &alInfo) == 0 || !alInfo.dli_fname)
        return {};
    char* plReal = ::realpath(alInfo.dli_fname, nullptr);
    std::string alPath = plReal ? plReal : alInfo.dli_fname;
    std::free(plReal);
    return alPath;
}

std::string EnvironmentValue(const char* pxName)
{
    const char* plValue = std::getenv(pxName);
    return plValue ? plValue : "";
}

std::string CommonDataFolder()
{
    std::string alFolder = EnvironmentValue("XDG_DATA_HOME");
    if (alFolder.empty() || alFolder[0] != '/')
        alFolder = EnvironmentValue("HOME") + "/.local/share";
    while (alFolder.size() > 1 && alFolder.back() == '/')
        alFolder.pop_back();
    return alFolder;
}

bool CreatePrivateFolder(const std::string& rxPath)
{
    std::string alPath = rxPath;
    while (alPath.size() > 1 && alPath.back() == '/')
        alPath.pop_back();
    if (::mkdir(alPath.c_str(), 0700) == 0)
    {
        // Made here: for the user alone, whatever the umask made of it.
        ::chmod(alPath.c_str(), 0700);
        return true;
    }
    // A folder that was there keeps its mode: one shared by the driver set
    // or one the user chose a mode for.
    struct stat alStat{};
    return ::stat(alPath.c_str(), &alStat) == 0 && S_ISDIR(alStat.st_mode);
}
