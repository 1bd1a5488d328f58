/*
 * Opens, reads and appends to files through descriptors, and judges what a path holds by the
 * descriptor already open rather than by the path. A reader calls Open first, then Seek or Read,
 * which share the descriptor, the size noted by Open and the position amRead. That position never
 * passes amSize, so amSize - amRead cannot wrap. ReadRegularFile runs the sequence for a whole
 * file, and RegularFileFault words its result. OpenRegularFileToAppend hands out a bare descriptor
 * that the caller must close and can pass to WriteAll.
 */
#include "platform/base/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

RegularFileInput::~RegularFileInput()
{
    if (amFd >= 0)
        ::close(amFd);
}

RegularFileInput::Result RegularFileInput::Open(const std::string& rxPath, std::uint64_t axMaxBytes)
{
    // One reader can open several files in turn; size and position go back to 0 so that a failed
    // open leaves nothing to read.
    if (amFd >= 0)
        ::close(amFd);
    amSize = amRead = 0;
    amFd = ::open(rxPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat alStat{};
    if (amFd < 0)
    {
        // A socket cannot be opened at all: still no file, not a missing one.
        const int alError = errno;
        const bool alOther = ::stat(rxPath.c_str(), &alStat) == 0 && !S_ISREG(alStat.st_mode);
        // The stat above may overwrite errno, and callers read it after OPEN_FAILED.
        errno = alError;
        return alOther ? NOT_A_FILE : OPEN_FAILED;
    }
    if (::fstat(amFd, &alStat) != 0)
        return OPEN_FAILED;
    // After this refusal, and after TOO_LARGE, the descriptor stays held until the next Open or
    // the destructor.
    if (!S_ISREG(alStat.st_mode))
        return NOT_A_FILE;
    amSize = std::uint64_t(alStat.st_size);
    return amSize > axMaxBytes ? TOO_LARGE : OK;
}

RegularFileInput::Result RegularFileInput::Seek(std::uint64_t axOffset)
{
    // Position and file offset must agree, so amRead changes only once lseek has succeeded.
    if (amFd < 0 || axOffset > amSize || ::lseek(amFd, off_t(axOffset), SEEK_SET) < 0)
        return READ_FAILED;
    amRead = axOffset;
    return OK;
}

RegularFileInput::Result RegularFileInput::Read(std::string& rxBytes, std::size_t axCount)
{
    const std::size_t alStart = rxBytes.size();
    // The minimum is taken in 64 bits before narrowing: with size 10, position 8 and axCount 5, 2
    // bytes are wanted.
    const std::size_t alWanted = amFd < 0 ? 0 : std::size_t(std::min<std::uint64_t>(axCount, amSize - amRead));
    rxBytes.resize(alStart + alWanted);
    const std::uint64_t alBefore = amRead;
    const Result alResult = Read(rxBytes.data() + alStart, alWanted);
    // Cuts the text back to what arrived; after a failure the bytes read before it stay appended.
    rxBytes.resize(alStart + std::size_t(amRead - alBefore));
    return alResult;
}

RegularFileInput::Result RegularFileInput::Read(char* pxTarget, std::size_t axCount)
{
    if (amFd < 0)
        return READ_FAILED;
    const std::size_t alWanted = std::size_t(std::min<std::uint64_t>(axCount, amSize - amRead));
    for (std::size_t alDone = 0; alDone < alWanted;)
    {
        const ssize_t alGot = ::read(amFd, pxTarget + alDone, alWanted - alDone);
        if (alGot < 0 && errno == EINTR)
            continue;
        // A 0 here means that the file has become shorter than it was at Open, which counts as a
        // failure.
        if (alGot <= 0)
        {
            amRead += alDone;
            return READ_FAILED;
        }
        alDone += std::size_t(alGot);
    }
    amRead += alWanted;
    return OK;
}

RegularFileInput::Result ReadRegularFile(const std::string& rxPath, std::uint64_t axMaxBytes, std::string& rxBytes)
{
    rxBytes.clear();
    RegularFileInput alFile;
    RegularFileInput::Result alResult = alFile.Open(rxPath, axMaxBytes);
    if (alResult == RegularFileInput::OK)
        alResult = alFile.Read(rxBytes, std::size_t(alFile.Size()));
    if (alResult != RegularFileInput::OK)
        rxBytes.clear();
    return alResult;
}

std::string RegularFileFault(RegularFileInput::Result axResult, std::uint64_t axMaxBytes)
{
    switch (axResult)
    {
    case RegularFileInput::OK: return std::string();
    case RegularFileInput::NOT_A_FILE: return "not a regular file";
    case RegularFileInput::TOO_LARGE: break;
    case RegularFileInput::READ_FAILED: return "the file cannot be read";
    case RegularFileInput::OPEN_FAILED: return "the file cannot be opened";
    }
    const struct
    {
        unsigned amShift;
        const char* pmUnit;
    } clUnits[] = {{30, " GiB"}, {20, " MiB"}, {10, " KiB"}};
    // Largest unit first, and only one that divides the bound exactly: 1572864 is no whole number
    // of MiB, so it reads "1536 KiB". Zero would divide by each unit and is left to the bytes
    // line.
    for (const auto& rlUnit : clUnits)
        if (axMaxBytes != 0 && axMaxBytes % (std::uint64_t(1) << rlUnit.amShift) == 0)
            return "larger than " + std::to_string(axMaxBytes >> rlUnit.amShift) + rlUnit.pmUnit;
    return "larger than " + std::to_string(axMaxBytes) + " bytes";
}

int OpenRegularFileToAppend(const std::string& rxPath, mode_t axMode)
{
    // O_NONBLOCK: a FIFO without a reader fails at once instead of waiting
    // for one; one with a reader is refused below.
    constexpr int FLAGS = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // O_EXCL makes success mean that the file was made here, so fchmod below changes the mode of a
    // new file only.
    int alFd = ::open(rxPath.c_str(), FLAGS | O_CREAT | O_EXCL, axMode);
    const bool alCreated = alFd >= 0;
    if (alFd < 0 && errno == EEXIST)
        alFd = ::open(rxPath.c_str(), FLAGS);
    if (alFd < 0)
        return -1;
    struct stat alStat{};
    if (::fstat(alFd, &alStat) != 0 || !S_ISREG(alStat.st_mode) || (alCreated && ::fchmod(alFd, axMode) != 0))
    {
        ::close(alFd);
        return -1;
    }
    // Writes to a regular file never wait; the flag only kept the open from it.
    ::fcntl(alFd, F_SETFL, O_APPEND);
    return alFd;
}

bool WriteAll(int axFd, const char* pxData, std::size_t axSize)
{
    std::size_t alLeft = axSize;
    while (alLeft > 0)
    {
        const ssize_t alDone = ::write(axFd, pxData, alLeft);
        if (alDone < 0 && errno == EINTR)
            continue;
        // A write that takes nothing counts as failed, so the loop cannot spin without progress.
        if (alDone <= 0)
            return false;
        pxData += alDone;
        alLeft -= std::size_t(alDone);
    }
    return true;
}
