#pragma once
// FIFOs in a test's own folder, and a call that must end at once on one: a
// call still running after 5 s is taken as a hang, and the FIFOs are
// released so that it ends.

#include "tests/platform/util/WaitFor.h"

#include <atomic>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace Fifos
{
// A FIFO with a writer that never writes: a reader that waits on it waits
// until Release.
class HeldFifo
{
public:
    explicit HeldFifo(const std::string& rxPath)
    {
        if (::mkfifo(rxPath.c_str(), 0600) == 0)
            amFd = ::open(rxPath.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    }
    ~HeldFifo() { Release(); }
    bool IsOpen() const { return amFd >= 0; }
    // True when something was written into it.
    bool Unread()
    {
        char alByte;
        return amFd >= 0 && ::read(amFd, &alByte, 1) > 0;
    }
    void Release()
    {
        if (amFd >= 0)
            ::close(amFd);
        amFd = -1;
    }

private:
    int amFd = -1;
};

// A FIFO nobody has open: a writer that opens it waits for a reader, which
// Release brings and keeps until the object goes.
class UnopenedFifo
{
public:
    explicit UnopenedFifo(const std::string& rxPath) : amMade(::mkfifo(rxPath.c_str(), 0600) == 0), amPath(rxPath) {}
    ~UnopenedFifo()
    {
        if (amFd >= 0)
            ::close(amFd);
    }
    bool IsMade() const { return amMade; }
    void Release()
    {
        if (amFd < 0)
            amFd = ::open(amPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }

private:
    bool amMade;
    std::string amPath;
    int amFd = -1;
};

// Runs the call on a thread of its own; false when it was still running
// after 5 s, after which rxRelease let it end.
inline bool EndsAtOnce(const std::function<void()>& rxCall, const std::function<void()>& rxRelease)
{
    std::atomic<bool> alDone{false};
    std::thread alThread([&] {
        rxCall();
        alDone = true;
    });
    const bool alEnded = WaitFor([&] { return alDone.load(); }, std::chrono::seconds(5));
    if (!alEnded)
        rxRelease();
    alThread.join();
    return alEnded;
}
} // namespace Fifos
