#pragma once
// A virtual X screen of the test's own with openbox managing it. The server
// must take X connections and be the one that answers on its display before
// the window manager starts; a start that fails (the server ended or lost its
// display, openbox ended or never named itself) is ended and tried again on a
// new display. Every wait is bounded and every child ends with the screen.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// What an X utility printed; amDone only when it ended with 0 within its bound.
struct ScreenQuery
{
    bool amDone = false;
    std::string amOut;
    std::string amErr;
};

// Started with its standard input from /dev/null and no other descriptor of
// the test but axKeep (as descriptor 3); its output into rxLog and its errors
// into rxErrors or beside the output, or into the test's own streams when
// rxLog is empty. The environment is rxSet, with axInherit the test's own
// besides, less the names rxSet gives and any X or session state. It is
// asked to end when the test ends without ending it. -1 when it cannot be started;
// a program that cannot be run ends with exit code 127.
pid_t SpawnProcess(const std::vector<std::string>& rxArguments, const std::vector<std::string>& rxSet,
                   bool axInherit, const std::filesystem::path& rxLog, const std::filesystem::path& rxErrors = {},
                   int axKeep = -1);

// Asked to end, killed when it has not ended within a few seconds, reaped; -1 afterwards.
void EndProcess(pid_t& rxPid);

class PrivateScreen
{
public:
    // axFolder holds the logs and the window manager's own home.
    explicit PrivateScreen(std::filesystem::path axFolder);
    ~PrivateScreen();
    PrivateScreen(const PrivateScreen&) = delete;
    PrivateScreen& operator=(const PrivateScreen&) = delete;

    // The first of Xvfb, openbox and the X utilities not on the path; empty when all are.
    static std::string Missing();

    // A screen of rxSize ("1024x768x24"), true once openbox names itself on its
    // root window; at most three starts within two minutes. rxProblem tells
    // what failed in each start that was tried.
    bool Start(const std::string& rxSize, std::string& rxProblem);
    // Ends the window manager, then the server.
    void Stop();

    const std::string& Display() const { return amDisplay; }
    pid_t Server() const { return amServer; }
    pid_t Manager() const { return amManager; }

    // An X utility ("xprop", its words) on this screen, ended past its bound.
    ScreenQuery Query(std::vector<std::string> axArguments) const;

    // Called once a started server gave its display, before it is checked.
    std::function<void(pid_t axServer, const std::string& rxDisplay)> amOnDisplay;

private:
    // Empty when the screen runs, else what failed.
    std::string TryStart(const std::string& rxSize, int axAttempt);
    std::string TakesConnections(const std::string& rxNumber, const std::filesystem::path& rxLog);
    std::string ManagerRuns(const std::filesystem::path& rxServerLog, const std::filesystem::path& rxLog);
    std::vector<std::string> Environment() const;
    // A step's deadline: its own bound, or the end of all starts if sooner.
    std::chrono::steady_clock::time_point StepEnd() const;

    std::filesystem::path amFolder;
    std::string amDisplay;
    pid_t amServer = -1;
    pid_t amManager = -1;
    std::chrono::steady_clock::time_point amUntil;
};
