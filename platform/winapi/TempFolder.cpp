/*
 * Provides a scratch folder that lives as long as its object, and helpers to create files and to
 * read or set their times. If the folder cannot be made, amPath stays empty; IsValid and the
 * destructor both go by that.
 */
#include "platform/winapi/TempFolder.h"

#include "platform/winapi/ModuleFolders.h"

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TempFolder::TempFolder(const std::string& rxPrefix)
{
    std::string alBase = EnvironmentValue("TMPDIR");
    // A relative path would change its meaning with the current directory.
    if (alBase.empty() || alBase[0] != '/' || !IsFolder(alBase))
        alBase = "/tmp";
    // mkdtemp needs the six X at the end and replaces them in place, so alTemplate holds the real
    // name afterwards.
    std::string alTemplate = alBase + "/" + rxPrefix + "-XXXXXX";
    if (::mkdtemp(alTemplate.data()))
        amPath = alTemplate;
}

TempFolder::~TempFolder()
{
    if (amPath.empty())
        return;
    // Only plain files are made in it; nothing below is followed.
    if (DIR* plDir = ::opendir(amPath.c_str()))
    {
        while (dirent* plEntry = ::readdir(plDir))
        {
            std::string alName = plEntry->d_name;
            // unlink does not remove a subfolder; rmdir would then fail and the folder would stay.
            if (alName != "." && alName != "..")
                ::unlink(File(alName).c_str());
        }
        ::closedir(plDir);
    }
    ::rmdir(amPath.c_str());
}

int CreateExclusiveFile(const std::string& rxPath, bool axReplace)
{
    // The result need not be checked: if the old file is still there, O_EXCL makes the open fail.
    if (axReplace)
        ::unlink(rxPath.c_str());
    return ::open(rxPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

bool GetLastWriteTime(const std::string& rxPath, std::time_t& rxTime)
{
    struct stat alStat{};
    if (::stat(rxPath.c_str(), &alStat) != 0)
    {
        rxTime = 0;
        return false;
    }
    rxTime = alStat.st_mtime;
    return true;
}

bool SetLastWriteTime(const std::string& rxPath, std::time_t axTime)
{
    // The last-access time stays as it is.
    const timespec alTimes[2] = {{0, UTIME_OMIT}, {axTime, 0}};
    return ::utimensat(AT_FDCWD, rxPath.c_str(), alTimes, 0) == 0;
}

bool IsFolder(const std::string& rxPath)
{
    struct stat alStat{};
    // stat follows links, so a link to a folder counts as one.
    return ::stat(rxPath.c_str(), &alStat) == 0 && S_ISDIR(alStat.st_mode);
}
