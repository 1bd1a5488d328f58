#pragma once
// Serves the engine on a byte stream: a pseudo-terminal's master side or a
// connected socket. SimPty and SimSocket run it on a thread of their own.

#include "tools/kivex-sim/SimEngine.h"

#include <atomic>
#include <string>
#include <thread>

namespace SimLink
{
enum class End
{
    PEER_GONE, // the other side closed
    CUT,       // a fault cut the link
    STOPPED,   // the stop descriptor became readable
};
// Reads frames from axFd and writes the engine's answers until one of the ends.
End Serve(SimEngine& rxEngine, int axFd, int axStopFd);
} // namespace SimLink

// A pseudo-terminal whose slave side the driver opens; after a cut a new one
// is made and, with a link path, the link is pointed at it.
class SimPty
{
public:
    explicit SimPty(SimEngine& rxEngine, std::string axLinkPath = {});
    ~SimPty();
    bool Start();
    void Stop();
    std::string SlavePath() const;
    unsigned CutCount() const { return amCuts; }

private:
    bool OpenPty();
    void Run();

    SimEngine& rmEngine;
    std::string amLinkPath;
    mutable std::mutex amMutex;
    std::string amSlavePath;
    int amMaster = -1;
    int amSlaveKeep = -1; // holds the slave open between driver sessions
    int amStop[2] = {-1, -1};
    std::atomic<unsigned> amCuts{0};
    std::thread amThread;
};

// A Unix stream socket that accepts one connection at a time.
class SimSocket
{
public:
    SimSocket(SimEngine& rxEngine, std::string axPath);
    ~SimSocket();
    bool Start();
    void Stop();

private:
    void Run();

    SimEngine& rmEngine;
    std::string amPath;
    int amListen = -1;
    int amStop[2] = {-1, -1};
    std::thread amThread;
};
