/*
 * Works out the settings, data and resource folders from the arguments, the environment and the
 * program's path, makes the first two and tries whether files can be made there. OpenAppSettings
 * then opens the settings file in the folders it is handed, so ResolveAppFolders comes first. A
 * folder problem comes back as text, while unreadable settings throw.
 */
#include "platform/util/AppFolders.h"

#include "platform/util/AppConfig.h"
#include "platform/util/UserConfig.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
std::string DefaultDataFolder()
{
    // An empty variable counts as unset. With neither variable the folder hangs on the current
    // one: "./.local/share/TintWard".
    if (const char* plData = std::getenv("XDG_DATA_HOME"); plData && *plData)
        return (fs::path(plData) / "TintWard").string();
    const char* plHome = std::getenv("HOME");
    return (fs::path(plHome ? plHome : ".") / ".local" / "share" / "TintWard").string();
}

// The system's reason for the last failed call, as errno gives it.
std::string SystemReason(int axError) { return std::generic_category().message(axError); }

bool MakeFolder(const std::string& rxPath, std::string& rxError)
{
    std::error_code alMade, alError;
    fs::create_directories(rxPath, alMade);
    // The folder's presence decides, not the result of making it, so a folder that already exists
    // is fine. ENOTDIR serves as the reason when neither call gave one.
    if (!fs::is_directory(rxPath, alError))
    {
        const std::error_code alReason = alMade ? alMade : alError;
        rxError = "The folder " + rxPath + " cannot be created: " +
                  (alReason ? alReason.message() : SystemReason(ENOTDIR)) + ".";
        return false;
    }
    // An existing folder is narrowed to 0700 too, because replace drops the rights of group and
    // others.
    fs::permissions(rxPath, fs::perms::owner_all, fs::perm_options::replace, alError);
    // A file of its own, made new: whatever stands in the folder under any
    // name (a FIFO, a link) is neither opened nor followed.
    std::string alProbe = (fs::path(rxPath) / ".write-test-XXXXXX").string();
    // mkostemp writes the chosen name over the X's in alProbe, so the unlink below removes exactly
    // the file made here.
    if (const int alFd = ::mkostemp(alProbe.data(), O_CLOEXEC); alFd >= 0)
    {
        ::close(alFd);
        ::unlink(alProbe.c_str());
        return true;
    }
    rxError = "No file can be made in the folder " + rxPath + ": " + SystemReason(errno) + ".";
    return false;
}
} // namespace

AppFolders ResolveAppFolders(std::vector<std::string>& rxArguments, const std::string& rxProgramPath,
                             std::string& rxError)
{
    AppFolders alFolders;
    alFolders.amSettings = UserConfig::GetDefaultDirectory();
    alFolders.amData = DefaultDataFolder();
    for (size_t alI = 0; alI < rxArguments.size(); ++alI)
    {
        if (rxArguments[alI] != "--data-dir")
            continue;
        if (alI + 1 >= rxArguments.size() || rxArguments[alI + 1].empty())
        {
            rxError = "--data-dir needs a folder.";
            // Only the option goes, and the default folders are answered without being made.
            rxArguments.erase(rxArguments.begin() + long(alI));
            return alFolders;
        }
        const fs::path alBase = fs::absolute(rxArguments[alI + 1]);
        alFolders.amSettings = (alBase / "config").string();
        alFolders.amData = (alBase / "data").string();
        // The option and its folder go together: "--data-dir", "/x", "a" leaves "a". The loop ends
        // here, so a second "--data-dir" stays among the arguments.
        rxArguments.erase(rxArguments.begin() + long(alI), rxArguments.begin() + long(alI) + 2);
        break;
    }
    std::error_code alError;
    const fs::path alProgram = fs::weakly_canonical(fs::path(rxProgramPath), alError);
    alFolders.amResources = (alProgram.parent_path().parent_path() / "share" / "tintward").string();
    rxError.clear();
    // The data folder is tried only after the settings folder succeeded, so rxError keeps the
    // first reason.
    if (MakeFolder(alFolders.amSettings, rxError))
        MakeFolder(alFolders.amData, rxError);
    return alFolders;
}

void OpenAppSettings(const AppFolders& rxFolders, const std::string& rxBaseName, const String& rxVersion)
{
    const fs::path alIni = fs::path(rxFolders.amSettings) / (rxBaseName + ".ini");
    std::error_code alError;
    // Only where nothing stands: a link to nothing is no missing file.
    if (fs::symlink_status(alIni, alError).type() == fs::file_type::not_found)
        fs::copy_file(fs::path(rxFolders.amResources) / "tintward.ini", alIni, alError);
    // Without its settings the program would take another database than the
    // site's, with no login.
    if (const std::string& rlFault = AppConfig::CreateAppConfig(alIni.string(), rxVersion)->GetReadFault();
        !rlFault.empty())
        throw std::runtime_error("The settings file " + alIni.string() + " cannot be read: " + rlFault + ".");
}
