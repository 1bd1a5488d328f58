/*
 * Contents go through a buffering sink into a uniquely named temporary file beside the target,
 * which is synced, closed and only then renamed over the target. Until that rename a failure
 * leaves the old file alone. The sink remembers its first write error, so a producer need not
 * check its pieces: the final flush tells the result. The hook and the name counter are shared by
 * the threads, the hook under a mutex.
 */
#include "platform/base/AtomicFile.h"

#include "platform/base/LogFile.h"
#include "platform/base/RegularFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::mutex agHookMutex;
boost::function<bool(const std::string&)> agBeforeRename;
std::atomic<unsigned> agCounter{0};

// "a/b.txt" gives "a", "/b.txt" gives "/", and a bare "b.txt" gives ".".
std::string FolderOf(const std::string& rxPath)
{
    auto alSlash = rxPath.rfind('/');
    if (alSlash == std::string::npos)
        return ".";
    return alSlash == 0 ? "/" : rxPath.substr(0, alSlash);
}

// Reads errno, so call it before any cleanup such as close or unlink, which may change it.
bool Fail(const std::string& rxWhat, const std::string& rxPath)
{
    LogFile::Instance().Write(rxWhat + " " + rxPath + ": " + std::strerror(errno), "File");
    return false;
}

// Pieces are gathered up to this size before they are written; the block
// stays below the size the heap maps afresh for each block.
constexpr std::size_t cgBlockSize = 64 * 1024;

// A new file in the folder of rxPath that nobody else has opened.
int CreateTemporary(const std::string& rxPath, std::string& rxTempPath)
{
    auto alSlash = rxPath.rfind('/');
    std::string alBase = alSlash == std::string::npos ? rxPath : rxPath.substr(alSlash + 1);
    std::string alFolder = FolderOf(rxPath);
    for (int i = 0; i < 100; ++i)
    {
        // The process id keeps processes apart and the counter keeps threads apart: "/d/a.txt" in
        // process 812 at count 3 gives "/d/.a.txt.tmp-812-3".
        rxTempPath = alFolder + "/." + alBase + ".tmp-" + std::to_string(::getpid()) + "-" +
                     std::to_string(agCounter++);
        int alFd = ::open(rxTempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name already taken is worth another try; any other error goes back at once with
        // errno set.
        if (alFd >= 0 || errno != EEXIST)
            return alFd;
    }
    return -1;
}
} // namespace

namespace AtomicFile
{
Sink::Sink(int axFd) : amFd(axFd) {}

void Sink::Append(std::string_view axPiece)
{
    if (amFailed)
        return;
    // With 60000 bytes held, a piece of 10000 would pass 65536, so the held bytes go out first and
    // the order is kept. A piece of a whole block or more then skips the buffer.
    if (amHeld + axPiece.size() > cgBlockSize)
    {
        if (!Flush())
            return;
        if (axPiece.size() >= cgBlockSize)
        {
            WriteOut(axPiece.data(), axPiece.size());
            return;
        }
    }
    if (amBlock.empty())
        amBlock.resize(cgBlockSize);
    std::memcpy(amBlock.data() + amHeld, axPiece.data(), axPiece.size());
    amHeld += axPiece.size();
}

bool Sink::Flush()
{
    if (amHeld > 0 && !amFailed)
        WriteOut(amBlock.data(), amHeld);
    amHeld = 0;
    // The producer may have made other calls since the write failed, so errno is put back for the
    // caller's log line.
    if (amFailed)
        errno = amError;
    return !amFailed;
}

bool Sink::WriteOut(const char* pxData, std::size_t axSize)
{
    amFailed = !WriteAll(amFd, pxData, axSize);
    // Kept for the log line, whatever the producer does after.
    if (amFailed)
        amError = errno;
    return !amFailed;
}

bool StandsOtherThanAFile(const std::string& rxPath)
{
    struct stat alStat;
    // A path where nothing stands gives false, so a new file can be written.
    return ::stat(rxPath.c_str(), &alStat) == 0 && !S_ISREG(alStat.st_mode);
}

bool Write(const std::string& rxPath, const std::string& rxContent)
{
    return WriteInPieces(rxPath, [&](Sink& rxSink) { rxSink.Append(rxContent); });
}

bool WriteInPieces(const std::string& rxPath, const boost::function<void(Sink&)>& rxProduce, int axMode)
{
    if (StandsOtherThanAFile(rxPath))
    {
        LogFile::Instance().Write("Not a regular file, left as it is: " + rxPath, "File");
        return false;
    }
    std::string alTemp;
    int alFd = CreateTemporary(rxPath, alTemp);
    if (alFd < 0)
        return Fail("Cannot create a temporary file for", rxPath);

    struct stat alOld;
    // fchmod sets the mode regardless of the umask. With KeepMode and no old file neither branch
    // acts, and the mode stays 0666 less the umask.
    if (axMode != KeepMode)
        ::fchmod(alFd, mode_t(axMode));
    else if (::stat(rxPath.c_str(), &alOld) == 0)
        ::fchmod(alFd, alOld.st_mode & 07777);

    bool alWritten = false;
    try
    {
        Sink alSink(alFd);
        rxProduce(alSink);
        alWritten = alSink.Flush();
    }
    catch (...)
    {
        ::close(alFd);
        ::unlink(alTemp.c_str());
        throw;
    }
    // After a failed flush the fsync is skipped, so errno still names the write's error.
    if (!alWritten || ::fsync(alFd) != 0)
    {
        Fail("Cannot write", alTemp);
        ::close(alFd);
        ::unlink(alTemp.c_str());
        return false;
    }
    // Some file systems report a write error only at close, so this is checked before the old file
    // is replaced.
    if (::close(alFd) != 0)
    {
        Fail("Cannot close", alTemp);
        ::unlink(alTemp.c_str());
        return false;
    }

    boost::function<bool(const std::string&)> alHook;
    {
        std::lock_guard alLock(agHookMutex);
        // The hook is copied and runs outside the lock, so it may itself call SetBeforeRenameHook
        // without a deadlock.
        alHook = agBeforeRename;
    }
    if (alHook && !alHook(alTemp))
        return false;
    // What stands there may have changed while the contents were produced.
    if (StandsOtherThanAFile(rxPath))
    {
        LogFile::Instance().Write("Not a regular file, left as it is: " + rxPath, "File");
        ::unlink(alTemp.c_str());
        return false;
    }

    if (::rename(alTemp.c_str(), rxPath.c_str()) != 0)
    {
        Fail("Cannot replace", rxPath);
        ::unlink(alTemp.c_str());
        return false;
    }
    // Make the rename itself durable.
    int alDir = ::open(FolderOf(rxPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place here, so a folder that cannot be opened does not turn the
    // result into a failure.
    if (alDir >= 0)
    {
        ::fsync(alDir);
        ::close(alDir);
    }
    return true;
}

void SetBeforeRenameHook(const boost::function<bool(const std::string&)>& rxHook)
{
    std::lock_guard alLock(agHookMutex);
    agBeforeRename = rxHook;
}
} // namespace AtomicFile
