/*
 * Carries framed commands from a descriptor to the engine and writes the answers back, following
 * the delay, apart and cut marks on each answer. The pseudo-terminal and the socket share this one
 * loop, each on its own thread, and the returned end tells them whether to go on: after a cut the
 * first opens a new pair and the second accepts the next connection. A stop is one byte in a pipe
 * that nothing reads back, so later waits on it end at once too. The thread must be joined before
 * the descriptors it polls are closed.
 */
#include "tools/kivex-sim/SimLink.h"

#include "tools/kivex-sim/SimFrame.h"

#include <algorithm>
#include <cerrno>
#include <utility>
#include <chrono>
#include <vector>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

namespace
{
// Loops because a write may take only part of the bytes; false means that the peer can't be
// written to.
bool WriteAll(int axFd, const std::string& rxBytes)
{
    std::size_t alDone = 0;
    while (alDone < rxBytes.size())
    {
        ssize_t alWritten = ::write(axFd, rxBytes.data() + alDone, rxBytes.size() - alDone);
        if (alWritten < 0 && (errno == EINTR || errno == EAGAIN))
        {
            // A full buffer on a non-blocking descriptor gives EAGAIN. Waiting up to 100 ms for
            // room avoids a busy loop, and the result doesn't matter as the write is tried again
            // anyway.
            pollfd alPoll{axFd, POLLOUT, 0};
            ::poll(&alPoll, 1, 100);
            continue;
        }
        if (alWritten <= 0)
            return false;
        alDone += std::size_t(alWritten);
    }
    return true;
}

// Sleeps, but ends early when the stop descriptor is readable.
bool WaitUnlessStopped(int axStopFd, unsigned axMs)
{
    // poll gives 0 only when the whole time has passed.
    pollfd alPoll{axStopFd, POLLIN, 0};
    return ::poll(&alPoll, 1, int(axMs)) == 0;
}

using SteadyTime = std::chrono::steady_clock::time_point;

// Copies written at their time, apart from the replies in between.
class LaterWrites
{
public:
    void Add(SteadyTime axDue, std::string axBytes)
    {
        // upper_bound places a copy behind those due at the same time, so equal times go out in
        // the order they were added.
        auto alAt = std::upper_bound(amWrites.begin(), amWrites.end(), axDue,
                                     [](SteadyTime axTime, const auto& rxWrite) { return axTime < rxWrite.first; });
        amWrites.insert(alAt, {axDue, std::move(axBytes)});
    }
    // Writes what is due; false when the peer is gone.
    bool WriteDue(int axFd)
    {
        const SteadyTime alNow = std::chrono::steady_clock::now();
        while (!amWrites.empty() && amWrites.front().first <= alNow)
        {
            if (!WriteAll(axFd, amWrites.front().second))
                return false;
            amWrites.erase(amWrites.begin());
        }
        return true;
    }
    // The ms until the next one is due, at most axUntil's; -1 for none.
    int MsUntilNext(const SteadyTime* pxUntil = nullptr) const
    {
        if (amWrites.empty() && !pxUntil)
            return -1;
        SteadyTime alNext = amWrites.empty() ? *pxUntil : amWrites.front().first;
        if (pxUntil && *pxUntil < alNext)
            alNext = *pxUntil;
        // Rounded up, so that 0.4 ms left waits 1 ms instead of polling with 0 until the time
        // comes. A time already past gives 0, since poll would take a negative value as a wait
        // without end.
        const auto alLeft = std::chrono::ceil<std::chrono::milliseconds>(alNext - std::chrono::steady_clock::now());
        return int(std::max<long long>(alLeft.count(), 0));
    }

private:
    std::vector<std::pair<SteadyTime, std::string>> amWrites;
};

// Waits until axUntil while the copies due meanwhile go out; false, with
// the end set, when the link ends first.
bool WaitWriting(LaterWrites& rxLater, int axFd, int axStopFd, SteadyTime axUntil, SimLink::End& rxEnd)
{
    // Each turn sleeps to the nearer of the next copy and axUntil: with a copy due in 30 ms and
    // axUntil in 100, it wakes at 30, writes the copy and sleeps the other 70.
    for (;;)
    {
        if (!rxLater.WriteDue(axFd))
        {
            rxEnd = SimLink::End::PEER_GONE;
            return false;
        }
        if (std::chrono::steady_clock::now() >= axUntil)
            return true;
        if (!WaitUnlessStopped(axStopFd, unsigned(rxLater.MsUntilNext(&axUntil))))
        {
            rxEnd = SimLink::End::STOPPED;
            return false;
        }
    }
}
} // namespace

namespace SimLink
{
End Serve(SimEngine& rxEngine, int axFd, int axStopFd)
{
    // Both live for one link, so a new link starts with a new reader and with no copies waiting
    // from the one before.
    SimFrame::Reader alReader;
    LaterWrites alLater;
    End alEnd = End::PEER_GONE;
    char alBuffer[4096];
    for (;;)
    {
        pollfd alPolls[2] = {{axFd, POLLIN, 0}, {axStopFd, POLLIN, 0}};
        if (::poll(alPolls, 2, alLater.MsUntilNext()) < 0)
        {
            if (errno == EINTR)
                continue;
            return End::PEER_GONE;
        }
        if (alPolls[1].revents)
            return End::STOPPED;
        if (!alLater.WriteDue(axFd))
            return End::PEER_GONE;
        // Tested before the hang-up, so that bytes a closing peer left behind are still read and
        // answered.
        if (alPolls[0].revents & POLLIN)
        {
            ssize_t alRead = ::read(axFd, alBuffer, sizeof alBuffer);
            if (alRead < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (alRead <= 0)
                return End::PEER_GONE;
            alReader.Feed(alBuffer, std::size_t(alRead));
            std::string alPayload;
            while (alReader.Next(alPayload))
                for (const auto& rlOut : rxEngine.Handle(alPayload))
                {
                    // Counted from the moment this answer's turn comes, so delays in a row add up:
                    // 50 ms and then 30 ms send the second about 80 ms after the command. An apart
                    // copy holds up nothing behind it.
                    const SteadyTime alDue = std::chrono::steady_clock::now() + std::chrono::milliseconds(rlOut.amDelayMs);
                    if (rlOut.amApart)
                    {
                        alLater.Add(alDue, rlOut.amBytes);
                        continue;
                    }
                    if (rlOut.amDelayMs && !WaitWriting(alLater, axFd, axStopFd, alDue, alEnd))
                        return alEnd;
                    if (!rlOut.amBytes.empty() && !WriteAll(axFd, rlOut.amBytes))
                        return End::PEER_GONE;
                    // Tested after the write, so the bytes that come with a cut are written first.
                    // Copies still waiting are dropped with alLater.
                    if (rlOut.amCut)
                        return End::CUT;
                }
        }
        else if (alPolls[0].revents & (POLLHUP | POLLERR))
        {
            // A pty master sees a hang-up while no slave is open: wait for one.
            if (!WaitUnlessStopped(axStopFd, 20))
                return End::STOPPED;
        }
    }
}
} // namespace SimLink

SimPty::SimPty(SimEngine& rxEngine, std::string axLinkPath)
    : rmEngine(rxEngine), amLinkPath(std::move(axLinkPath))
{
}

SimPty::~SimPty()
{
    Stop();
}

bool SimPty::OpenPty()
{
    int alMaster = -1, alSlave = -1;
    char alName[256] = {};
    if (::openpty(&alMaster, &alSlave, alName, nullptr, nullptr) != 0)
        return false;
    // Raw mode keeps the terminal layer from echoing input or translating line ends, which would
    // change the framed bytes.
    termios alMode{};
    ::tcgetattr(alMaster, &alMode);
    ::cfmakeraw(&alMode);
    ::tcsetattr(alMaster, TCSANOW, &alMode);
    ::fcntl(alMaster, F_SETFD, FD_CLOEXEC);
    ::fcntl(alSlave, F_SETFD, FD_CLOEXEC);
    // SlavePath may be called from another thread while a cut replaces the pair.
    std::lock_guard alLock(amMutex);
    amMaster = alMaster;
    amSlaveKeep = alSlave;
    amSlavePath = alName;
    if (!amLinkPath.empty())
    {
        // rename replaces the old link in one step, so a driver opening the path never finds it
        // missing. A leftover temporary link goes first because symlink fails on an existing name.
        std::string alTemp = amLinkPath + ".new";
        ::unlink(alTemp.c_str());
        if (::symlink(alName, alTemp.c_str()) != 0 || ::rename(alTemp.c_str(), amLinkPath.c_str()) != 0)
            return false;
    }
    return true;
}

bool SimPty::Start()
{
    // The pipe and the pair must exist before the thread starts, as it polls both at once.
    if (::pipe2(amStop, O_CLOEXEC) != 0 || !OpenPty())
        return false;
    amThread = std::thread([this] { Run(); });
    return true;
}

void SimPty::Run()
{
    for (;;)
    {
        // amMaster is read without the lock because only this thread changes it once it runs.
        SimLink::End alEnd = SimLink::Serve(rmEngine, amMaster, amStop[0]);
        {
            std::lock_guard alLock(amMutex);
            ::close(std::exchange(amMaster, -1));
            ::close(std::exchange(amSlaveKeep, -1));
        }
        if (alEnd != SimLink::End::CUT)
            return;
        if (!OpenPty())
            return;
        // Counted once the new pair and link are in place, so a caller that sees the count rise
        // gets the new path from SlavePath.
        ++amCuts;
    }
}

void SimPty::Stop()
{
    if (amThread.joinable())
    {
        char alByte = 0;
        [[maybe_unused]] auto alIgnored = ::write(amStop[1], &alByte, 1);
        amThread.join();
    }
    for (int& rlFd : amStop)
        if (rlFd >= 0)
            ::close(std::exchange(rlFd, -1));
    if (!amLinkPath.empty())
        ::unlink(amLinkPath.c_str());
}

std::string SimPty::SlavePath() const
{
    std::lock_guard alLock(amMutex);
    return amSlavePath;
}

SimSocket::SimSocket(SimEngine& rxEngine, std::string axPath) : rmEngine(rxEngine), amPath(std::move(axPath))
{
}

SimSocket::~SimSocket()
{
    Stop();
}

bool SimSocket::Start()
{
    if (::pipe2(amStop, O_CLOEXEC) != 0)
        return false;
    amListen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un alAddress{};
    alAddress.sun_family = AF_UNIX;
    if (amListen < 0 || amPath.size() >= sizeof alAddress.sun_path)
        return false;
    // copy adds no terminating zero; the zeroed address supplies it, which is why the size test
    // above demands one spare byte. A socket file left at the path would make bind fail, so it is
    // removed first.
    amPath.copy(alAddress.sun_path, amPath.size());
    ::unlink(amPath.c_str());
    if (::bind(amListen, reinterpret_cast<sockaddr*>(&alAddress), sizeof alAddress) != 0 ||
        ::listen(amListen, 4) != 0)
        return false;
    amThread = std::thread([this] { Run(); });
    return true;
}

void SimSocket::Run()
{
    for (;;)
    {
        pollfd alPolls[2] = {{amListen, POLLIN, 0}, {amStop[0], POLLIN, 0}};
        if (::poll(alPolls, 2, -1) < 0 && errno != EINTR)
            return;
        if (alPolls[1].revents)
            return;
        if (!(alPolls[0].revents & POLLIN))
            continue;
        int alPeer = ::accept4(amListen, nullptr, nullptr, SOCK_CLOEXEC);
        if (alPeer < 0)
            continue;
        // Served on the accepting thread, so further connections wait in the listen queue until
        // this one ends.
        SimLink::End alEnd = SimLink::Serve(rmEngine, alPeer, amStop[0]);
        ::close(alPeer);
        if (alEnd == SimLink::End::STOPPED)
            return;
    }
}

void SimSocket::Stop()
{
    if (amThread.joinable())
    {
        char alByte = 0;
        [[maybe_unused]] auto alIgnored = ::write(amStop[1], &alByte, 1);
        amThread.join();
    }
    for (int* plFd : {&amStop[0], &amStop[1], &amListen})
        if (*plFd >= 0)
            ::close(std::exchange(*plFd, -1));
    ::unlink(amPath.c_str());
}
