// kivex-sim: a simulated Kivex instrument on a pseudo-terminal or a socket.
//   --pty --link PATH   a pseudo-terminal; PATH links to its slave side
//                       (pointed at a new one after a cut link)
//   --socket PATH       a Unix stream socket (as an RFCOMM link)
//   --control PATH      a Unix socket taking control lines (see SimEngine)
//   --seed N            the variation's seed (0 to 4294967295); without it
//                       the seed comes from the clock, and is printed
// Every command received is written to stderr. The sample under the
// instrument is a mid-tone terracotta, measured a little differently each time.

#include "tools/kivex-sim/SimEngine.h"
#include "tools/kivex-sim/SimInstrument.h"
#include "tools/kivex-sim/SimLink.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace
{
std::atomic<bool> agStop{false};

int Usage()
{
    std::cerr << "usage: kivex-sim (--pty --link PATH | --socket PATH) [--control PATH] [--seed N]\n"
                 "The sample measured is a mid-tone terracotta (reflectances in percent, about L* 50),\n"
                 "a little different at each measurement; \"setdata <set> <values>\" replaces a set.\n"
                 "The variation starts from the seed N (0 to 4294967295), the same for the same N;\n"
                 "without --seed it comes from the clock and the seed taken is printed. The control\n"
                 "line \"seed <n>\" starts it again from n.\n";
    return 2;
}

int ListenOn(const std::string& rxPath)
{
    sockaddr_un alAddress{};
    alAddress.sun_family = AF_UNIX;
    if (rxPath.size() >= sizeof alAddress.sun_path)
        return -1;
    rxPath.copy(alAddress.sun_path, rxPath.size());
    int alFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ::unlink(rxPath.c_str());
    if (alFd < 0 || ::bind(alFd, reinterpret_cast<sockaddr*>(&alAddress), sizeof alAddress) != 0 ||
        ::listen(alFd, 4) != 0)
        return -1;
    return alFd;
}

// One line in, one answer out, per connection.
void ServeControl(SimEngine& rxEngine, int axListen)
{
    while (!agStop)
    {
        pollfd alPoll{axListen, POLLIN, 0};
        if (::poll(&alPoll, 1, 100) <= 0)
            continue;
        int alPeer = ::accept4(axListen, nullptr, nullptr, SOCK_CLOEXEC);
        if (alPeer < 0)
            continue;
        std::string alLine;
        char c;
        while (::read(alPeer, &c, 1) == 1 && c != '\n')
            alLine += c;
        std::string alAnswer = rxEngine.Control(alLine) + "\n";
        [[maybe_unused]] auto alIgnored = ::write(alPeer, alAnswer.data(), alAnswer.size());
        ::close(alPeer);
    }
}
} // namespace

int main(int argc, char** argv)
{
    bool alPty = false;
    std::string alLink, alSocket, alControl;
    std::optional<unsigned> alSeed;
    for (int i = 1; i < argc; ++i)
    {
        std::string alArg = argv[i];
        if (alArg == "--pty")
            alPty = true;
        else if (alArg == "--link" && i + 1 < argc)
            alLink = argv[++i];
        else if (alArg == "--socket" && i + 1 < argc)
            alSocket = argv[++i];
        else if (alArg == "--control" && i + 1 < argc)
            alControl = argv[++i];
        else if (alArg == "--seed" && i + 1 < argc)
        {
            alSeed = SimInstrument::SeedFromText(argv[++i]);
            if (!alSeed)
                return Usage();
        }
        else
            return Usage();
    }
    if (alPty == !alSocket.empty() || (alPty && alLink.empty()))
        return Usage();

    std::signal(SIGPIPE, SIG_IGN);
    // Blocked before any thread starts, so that the threads inherit the mask and
    // only the wait at the end takes SIGINT and SIGTERM: a stop signal handled on
    // a link thread would leave the main thread waiting for ever.
    sigset_t alStopSignals;
    sigemptyset(&alStopSignals);
    sigaddset(&alStopSignals, SIGINT);
    sigaddset(&alStopSignals, SIGTERM);
    ::pthread_sigmask(SIG_BLOCK, &alStopSignals, nullptr);

    if (!alSeed)
    {
        alSeed = SimInstrument::ClockSeed();
        std::cerr << "kivex-sim: seed " << *alSeed << " (from the clock)" << std::endl;
    }
    SimEngine alEngine;
    SimInstrument alInstrument(alEngine, *alSeed);
    alEngine.SetEcho(true);
    std::unique_ptr<SimPty> plPty;
    std::unique_ptr<SimSocket> plSocket;
    if (alPty)
    {
        plPty = std::make_unique<SimPty>(alEngine, alLink);
        if (!plPty->Start())
        {
            std::cerr << "kivex-sim: no pseudo-terminal at " << alLink << ": " << std::strerror(errno) << "\n";
            return 1;
        }
    }
    else
    {
        plSocket = std::make_unique<SimSocket>(alEngine, alSocket);
        if (!plSocket->Start())
        {
            std::cerr << "kivex-sim: cannot listen on " << alSocket << ": " << std::strerror(errno) << "\n";
            return 1;
        }
    }
    std::thread alControlThread;
    int alControlFd = -1;
    if (!alControl.empty())
    {
        alControlFd = ListenOn(alControl);
        if (alControlFd < 0)
        {
            std::cerr << "kivex-sim: cannot listen on " << alControl << "\n";
            return 1;
        }
        alControlThread = std::thread([&] { ServeControl(alEngine, alControlFd); });
    }
    std::cerr << "kivex-sim: ready" << std::endl;
    int alSignal = 0;
    ::sigwait(&alStopSignals, &alSignal);
    agStop = true;
    if (alControlThread.joinable())
        alControlThread.join();
    if (alControlFd >= 0)
    {
        ::close(alControlFd);
        ::unlink(alControl.c_str());
    }
    return 0;
}
