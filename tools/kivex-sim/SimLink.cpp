#include "tools/kivex-sim/SimLink.h"

#include "tools/kivex-sim/SimFrame.h"

#include <cerrno>
#include <utility>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

namespace
{
bool WriteAll(int axFd, const std::string& rxBytes)
{
    std::size_t alDone = 0;
    while (alDone < rxBytes.size())
    {
        ssize_t alWritten = ::write(axFd, rxBytes.data() + alDone, rxBytes.size() - alDone);
        if (alWritten < 0 && (errno == EINTR || errno == EAGAIN))
        {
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
    pollfd alPoll{axStopFd, POLLIN, 0};
    return ::poll(&alPoll, 1, int(axMs)) == 0;
}
} // namespace

namespace SimLink
{
End Serve(SimEngine& rxEngine, int axFd, int axStopFd)
{
    SimFrame::Reader alReader;
    char alBuffer[4096];
    for (;;)
    {
        pollfd alPolls[2] = {{axFd, POLLIN, 0}, {axStopFd, POLLIN, 0}};
        if (::poll(alPolls, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            return End::PEER_GONE;
        }
        if (alPolls[1].revents)
            return End::STOPPED;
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
                    if (rlOut.amDelayMs && !WaitUnlessStopped(axStopFd, rlOut.amDelayMs))
                        return End::STOPPED;
                    if (!rlOut.amBytes.empty() && !WriteAll(axFd, rlOut.amBytes))
                        return End::PEER_GONE;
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
    termios alMode{};
    ::tcgetattr(alMaster, &alMode);
    ::cfmakeraw(&alMode);
    ::tcsetattr(alMaster, TCSANOW, &alMode);
    ::fcntl(alMaster, F_SETFD, FD_CLOEXEC);
    ::fcntl(alSlave, F_SETFD, FD_CLOEXEC);
    std::lock_guard alLock(amMutex);
    amMaster = alMaster;
    amSlaveKeep = alSlave;
    amSlavePath = alName;
    if (!amLinkPath.empty())
    {
        std::string alTemp = amLinkPath + ".new";
        ::unlink(alTemp.c_str());
        if (::symlink(alName, alTemp.c_str()) != 0 || ::rename(alTemp.c_str(), amLinkPath.c_str()) != 0)
            return false;
    }
    return true;
}

bool SimPty::Start()
{
    if (::pipe2(amStop, O_CLOEXEC) != 0 || !OpenPty())
        return false;
    amThread = std::thread([this] { Run(); });
    return true;
}

void SimPty::Run()
{
    for (;;)
    {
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
