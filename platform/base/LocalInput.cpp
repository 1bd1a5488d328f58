/*
 * Opens a regular file of bounded size and hands out its bytes in successive pieces. Open records
 * the size and resets the read position; Read moves that position on, so a file growing meanwhile
 * yields no extra bytes.
 */
#include "platform/base/LocalInput.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

LocalInput::~LocalInput()
{
    if (amFd >= 0)
        ::close(amFd);
}

LocalInput::Result LocalInput::Open(const std::string& rxPath, std::uint64_t axMaxBytes)
{
    if (amFd >= 0)
        ::close(amFd);
    amSize = amRead = 0;
    amFd = ::open(rxPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat alStat{};
    // A socket cannot be opened at all: still no file, not a missing one.
    if (amFd < 0)
        return ::stat(rxPath.c_str(), &alStat) == 0 && !S_ISREG(alStat.st_mode) ? NOT_A_FILE : OPEN_FAILED;
    // Asks the descriptor, not the path, so the answer concerns the very file that was opened.
    if (::fstat(amFd, &alStat) != 0)
        return OPEN_FAILED;
    if (!S_ISREG(alStat.st_mode))
        return NOT_A_FILE;
    amSize = std::uint64_t(alStat.st_size);
    return amSize > axMaxBytes ? TOO_LARGE : OK;
}

LocalInput::Result LocalInput::Read(std::string& rxBytes, std::size_t axCount)
{
    if (amFd < 0)
        return READ_FAILED;
    // With size 10 and 6 bytes already read, a request for 6 is cut to 4.
    std::size_t alWanted = std::size_t(std::min<std::uint64_t>(axCount, amSize - amRead));
    const std::size_t alStart = rxBytes.size();
    rxBytes.resize(alStart + alWanted);
    for (std::size_t alDone = 0; alDone < alWanted;)
    {
        const ssize_t alGot = ::read(amFd, rxBytes.data() + alStart + alDone, alWanted - alDone);
        if (alGot < 0 && errno == EINTR)
            continue;
        // A result of 0 means the file has shrunk; the bytes that did arrive stay appended.
        if (alGot <= 0)
        {
            rxBytes.resize(alStart + alDone);
            return READ_FAILED;
        }
        alDone += std::size_t(alGot);
    }
    amRead += alWanted;
    return OK;
}
