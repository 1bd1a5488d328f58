#pragma once
// Nodes that are no regular file, made at a path a program takes for one of
// its own files: a FIFO nobody writes, a folder, and a link to a character
// device that never ends (made in the same folder as the path).

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace OtherNodes
{
enum Kind
{
    FIFO,
    FOLDER,
    DEVICE_LINK,
};

inline const Kind cgAll[] = {FIFO, FOLDER, DEVICE_LINK};

inline const char* Name(Kind axKind)
{
    switch (axKind)
    {
    case FIFO: return "a FIFO";
    case FOLDER: return "a folder";
    case DEVICE_LINK: return "a link to a device";
    }
    return "?";
}

// The device beside the path that a link of that kind names: a node of the
// endless zero device where the system lets us make one, else a FIFO.
inline std::filesystem::path DeviceOf(const std::filesystem::path& rxPath)
{
    return rxPath.parent_path() / (rxPath.filename().string() + ".device");
}

// Makes the node (its folder first); false when it could not be made.
inline bool Make(const std::filesystem::path& rxPath, Kind axKind)
{
    std::error_code alError;
    std::filesystem::create_directories(rxPath.parent_path(), alError);
    switch (axKind)
    {
    case FIFO: return ::mkfifo(rxPath.c_str(), 0600) == 0;
    case FOLDER: return std::filesystem::create_directory(rxPath, alError);
    case DEVICE_LINK:
    {
        const std::filesystem::path alDevice = DeviceOf(rxPath);
        if (::mknod(alDevice.c_str(), S_IFCHR | 0600, makedev(1, 5)) != 0 && ::mkfifo(alDevice.c_str(), 0600) != 0)
            return false;
        return ::symlink(alDevice.filename().c_str(), rxPath.c_str()) == 0;
    }
    }
    return false;
}

// True when the node is still what Make made there: not replaced, not
// written into (a folder stays empty).
inline bool StillAsMade(const std::filesystem::path& rxPath, Kind axKind)
{
    struct stat alStat;
    if (::lstat(rxPath.c_str(), &alStat) != 0)
        return false;
    switch (axKind)
    {
    case FIFO: return S_ISFIFO(alStat.st_mode);
    case FOLDER:
    {
        std::error_code alError;
        return S_ISDIR(alStat.st_mode) && std::filesystem::is_empty(rxPath, alError);
    }
    case DEVICE_LINK:
    {
        std::error_code alError;
        return S_ISLNK(alStat.st_mode) &&
               std::filesystem::read_symlink(rxPath, alError) == DeviceOf(rxPath).filename() &&
               ::stat(rxPath.c_str(), &alStat) == 0 && (S_ISCHR(alStat.st_mode) || S_ISFIFO(alStat.st_mode));
    }
    }
    return false;
}
} // namespace OtherNodes
