#include "platform/objdb/SQLiteFileLocks.h"

#include <sqlite3.h>

#include <cstdarg>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace
{
using FileKey = std::pair<dev_t, ino_t>;

// The description a file's locks are held on, opened at the first lock, and
// how many of SQLite's descriptors of the file are open.
struct LockHolder
{
    // Not yet opened; or none to be had, and the file's locks stay record
    // locks: a file's locks never come in both kinds, which would meet as
    // another holder's.
    static constexpr int cmNotOpened = -1;
    static constexpr int cmRecordLocks = -2;
    int amDescriptor = cmNotOpened;
    int amOpen = 0;
};

using OpenCall = int (*)(const char*, int, int);
using CloseCall = int (*)(int);
using FcntlCall = int (*)(int, int, ...);

OpenCall pgOpen = nullptr;
CloseCall pgClose = nullptr;
FcntlCall pgFcntl = nullptr;

std::mutex agMutex;
std::map<FileKey, LockHolder> agHolders;
std::map<int, FileKey> agOpened;

int OpenFile(const char* pxPath, int axFlags, int axMode)
{
    const int alFd = pgOpen(pxPath, axFlags, axMode);
    struct stat alStat;
    if (alFd < 0 || fstat(alFd, &alStat) != 0 || !S_ISREG(alStat.st_mode))
        return alFd;
    std::lock_guard alLock(agMutex);
    const FileKey alKey{alStat.st_dev, alStat.st_ino};
    agOpened[alFd] = alKey;
    ++agHolders[alKey].amOpen;
    return alFd;
}

int CloseFile(int axFd)
{
    {
        std::lock_guard alLock(agMutex);
        const auto alOpened = agOpened.find(axFd);
        if (alOpened != agOpened.end())
        {
            const auto alHolder = agHolders.find(alOpened->second);
            agOpened.erase(alOpened);
            // The last descriptor ends the file's locks, as a record lock's
            // close does.
            if (alHolder != agHolders.end() && --alHolder->second.amOpen <= 0)
            {
                if (alHolder->second.amDescriptor >= 0)
                    pgClose(alHolder->second.amDescriptor);
                agHolders.erase(alHolder);
            }
        }
    }
    return pgClose(axFd);
}

// The description that holds the locks of SQLite's descriptor, opened anew
// so that it is no description of another process; -1 for a descriptor
// SQLite did not open here, or a file whose locks stay record locks (it
// cannot be opened again, or the system has no such locks).
int HolderOf(int axFd)
{
    const auto alOpened = agOpened.find(axFd);
    if (alOpened == agOpened.end())
        return -1;
    LockHolder& rlHolder = agHolders[alOpened->second];
    if (rlHolder.amDescriptor == LockHolder::cmNotOpened)
    {
        rlHolder.amDescriptor = LockHolder::cmRecordLocks;
        const int alFlags = pgFcntl(axFd, F_GETFL);
        const std::string alPath = "/proc/self/fd/" + std::to_string(axFd);
        const int alHolder = alFlags < 0 ? -1 : pgOpen(alPath.c_str(), (alFlags & O_ACCMODE) | O_CLOEXEC, 0);
        struct flock alProbe = {};
        alProbe.l_type = F_RDLCK;
        alProbe.l_whence = SEEK_SET;
        if (alHolder >= 0 && pgFcntl(alHolder, F_OFD_GETLK, &alProbe) == 0)
            rlHolder.amDescriptor = alHolder;
        else if (alHolder >= 0)
            pgClose(alHolder);
    }
    return rlHolder.amDescriptor;
}

int LockCall(int axFd, int axCommand, struct flock* pxLock)
{
    std::lock_guard alLock(agMutex);
    const int alHolder = HolderOf(axFd);
    if (alHolder < 0)
        return pgFcntl(axFd, axCommand, pxLock);
    struct flock alLockOfDescription = *pxLock;
    alLockOfDescription.l_pid = 0;
    const int alCommand = axCommand == F_GETLK ? F_OFD_GETLK : axCommand == F_SETLKW ? F_OFD_SETLKW : F_OFD_SETLK;
    const int alResult = pgFcntl(alHolder, alCommand, &alLockOfDescription);
    if (axCommand == F_GETLK && alResult == 0)
        *pxLock = alLockOfDescription;
    return alResult;
}

int FileControl(int axFd, int axCommand, ...)
{
    va_list alArguments;
    va_start(alArguments, axCommand);
    int alResult;
    if (axCommand == F_SETLK || axCommand == F_SETLKW || axCommand == F_GETLK)
        alResult = LockCall(axFd, axCommand, va_arg(alArguments, struct flock*));
    else
        alResult = pgFcntl(axFd, axCommand, va_arg(alArguments, int));
    va_end(alArguments);
    return alResult;
}

// A child of fork shares the parent's descriptions: it lets them go, so that
// the parent's locks end when the parent ends them, and takes record locks
// on the descriptors it inherited.
void LockBeforeFork() { agMutex.lock(); }
void UnlockInParent() { agMutex.unlock(); }
void ForgetInChild()
{
    for (const auto& [rlKey, rlHolder] : agHolders)
        if (rlHolder.amDescriptor >= 0)
            pgClose(rlHolder.amDescriptor);
    agHolders.clear();
    agOpened.clear();
    agMutex.unlock();
}

} // namespace

void HoldSQLiteLocksOnOwnDescriptions()
{
    static std::once_flag agOnce;
    std::call_once(agOnce, [] {
        sqlite3_vfs* plVfs = sqlite3_vfs_find("unix");
        if (!plVfs || plVfs->iVersion < 3 || !plVfs->xSetSystemCall)
            return;
        pgOpen = reinterpret_cast<OpenCall>(plVfs->xGetSystemCall(plVfs, "open"));
        pgClose = reinterpret_cast<CloseCall>(plVfs->xGetSystemCall(plVfs, "close"));
        pgFcntl = reinterpret_cast<FcntlCall>(plVfs->xGetSystemCall(plVfs, "fcntl"));
        if (!pgOpen || !pgClose || !pgFcntl)
            return;
        pthread_atfork(LockBeforeFork, UnlockInParent, ForgetInChild);
        const auto lReplace = [plVfs](const char* pxName, auto pxBy) {
            return plVfs->xSetSystemCall(plVfs, pxName, reinterpret_cast<sqlite3_syscall_ptr>(pxBy)) == SQLITE_OK;
        };
        // The opens are counted only where every close is: a description
        // may not outlive the file's last descriptor.
        if (lReplace("fcntl", &FileControl) && lReplace("close", &CloseFile))
            lReplace("open", &OpenFile);
    });
}
