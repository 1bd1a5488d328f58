#include "driver/DriverSettings.h"

#include "driver/LocalFiles.h"
#include "platform/winapi/ProfileString.h"

#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace Kivex
{
namespace
{
// What tells one state of the file from another.
struct FileStamp
{
    bool amExists = false;
    dev_t amDevice = 0;
    ino_t amInode = 0;
    off_t amSize = 0;
    timespec amModified{};
    bool operator==(const FileStamp& rxOther) const
    {
        return amExists == rxOther.amExists && amDevice == rxOther.amDevice && amInode == rxOther.amInode &&
               amSize == rxOther.amSize && amModified.tv_sec == rxOther.amModified.tv_sec &&
               amModified.tv_nsec == rxOther.amModified.tv_nsec;
    }
};

FileStamp StampOf(const std::string& rxPath)
{
    FileStamp alStamp;
    struct stat alStat{};
    if (::stat(rxPath.c_str(), &alStat) != 0)
        return alStamp;
    alStamp.amExists = true;
    alStamp.amDevice = alStat.st_dev;
    alStamp.amInode = alStat.st_ino;
    alStamp.amSize = alStat.st_size;
    alStamp.amModified = alStat.st_mtim;
    return alStamp;
}

std::mutex agMutex;
std::string agPath;
bool agCached = false;
FileStamp agStamp;
std::string agBytes;

// The file's bytes, read again only when it changed; agMutex is held.
const std::string& CurrentBytes()
{
    const FileStamp alStamp = StampOf(agPath);
    if (agCached && alStamp == agStamp)
        return agBytes;
    // A file that is no regular file or too large reads as empty: the
    // defaults hold, and nothing waits on a FIFO or reads a device.
    agBytes.clear();
    if (alStamp.amExists)
        ReadLocalFile(agPath, LocalKind::SETTINGS, agBytes);
    agStamp = alStamp;
    agCached = true;
    return agBytes;
}
} // namespace

void SetDriverSettingsPath(const std::string& rxPath)
{
    std::lock_guard alLock(agMutex);
    agPath = rxPath;
    agCached = false;
}

std::string DriverSettingsPath()
{
    std::lock_guard alLock(agMutex);
    return agPath;
}

std::string ReadDriverSetting(const std::string& rxSection, const std::string& rxKey,
                              const std::string& rxDefault)
{
    std::lock_guard alLock(agMutex);
    if (agPath.empty())
        return rxDefault;
    std::string alValue = ProfileStringOfBytes(rxSection, rxKey, rxDefault, CurrentBytes(), std::string::npos);
    if (alValue.size() > 259)
        alValue.resize(259);
    return alValue;
}

bool WriteDriverSetting(const std::string& rxSection, const std::string& rxKey, const std::string& rxValue)
{
    std::lock_guard alLock(agMutex);
    agCached = false;
    // Only a regular file within the bound, or none, is read and replaced.
    if (agPath.empty() || !IsReplaceableTarget(agPath))
        return false;
    std::string alBytes;
    const LocalInput::Result alRead = ReadLocalFile(agPath, LocalKind::SETTINGS, alBytes);
    if ((alRead != LocalInput::OK && alRead != LocalInput::OPEN_FAILED) ||
        !WritePrivateProfileString(rxSection, rxKey, rxValue, agPath))
        return false;
    // The file was made anew by the write; the data folder is private, so
    // nobody reached it before its mode is narrowed.
    const int alFd = ::open(agPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    const bool alPrivate = alFd >= 0 && ::fchmod(alFd, 0600) == 0;
    if (alFd >= 0)
        ::close(alFd);
    return alPrivate;
}
} // namespace Kivex
