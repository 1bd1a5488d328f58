#pragma once
// tintward-users started on a site of the test's own, its standard streams
// set by the caller's file actions, or run whole from files; and a program
// started on Qt's offscreen platform.

#include "tests/support/TestPaths.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

// "tintward-users --data-dir <site> <words>"; -1 when it does not start.
inline pid_t SpawnUsersTool(const std::filesystem::path& rxSite, const std::vector<std::string>& rxArguments,
                            const posix_spawn_file_actions_t& rxActions)
{
    std::vector<std::string> alWords = {TestPaths::Of("tintward-users"), "--data-dir", rxSite.string()};
    alWords.insert(alWords.end(), rxArguments.begin(), rxArguments.end());
    std::vector<char*> alArgv;
    for (std::string& rlWord : alWords)
        alArgv.push_back(rlWord.data());
    alArgv.push_back(nullptr);
    pid_t alPid = -1;
    if (posix_spawn(&alPid, alArgv.front(), &rxActions, nullptr, alArgv.data(), environ) != 0)
        return -1;
    return alPid;
}

// The program file started with the words (the first: the name it is run
// by) on Qt's offscreen platform, its standard streams set by the file
// actions (none: the test's); -1 when it does not start.
inline pid_t SpawnOffscreen(const std::string& rxProgram, std::vector<std::string> axWords,
                            const posix_spawn_file_actions_t* pxActions = nullptr)
{
    std::vector<char*> alArgv;
    for (std::string& rlWord : axWords)
        alArgv.push_back(rlWord.data());
    alArgv.push_back(nullptr);
    std::vector<std::string> alEnvironment = {"QT_QPA_PLATFORM=offscreen"};
    for (char** plEntry = environ; *plEntry; ++plEntry)
        if (std::string_view(*plEntry).substr(0, 16) != "QT_QPA_PLATFORM=")
            alEnvironment.emplace_back(*plEntry);
    std::vector<char*> alEnvp;
    for (std::string& rlEntry : alEnvironment)
        alEnvp.push_back(rlEntry.data());
    alEnvp.push_back(nullptr);
    pid_t alPid = -1;
    if (posix_spawn(&alPid, rxProgram.c_str(), pxActions, nullptr, alArgv.data(), alEnvp.data()) != 0)
        return -1;
    return alPid;
}

// The exit code of a started tool once it has ended; -1 when it did not start or end normally.
inline int UsersToolExitCode(pid_t axPid)
{
    int alStatus = 0;
    if (axPid <= 0 || waitpid(axPid, &alStatus, 0) != axPid || !WIFEXITED(alStatus))
        return -1;
    return WEXITSTATUS(alStatus);
}

// True when a started process ends within axBound, killed otherwise; it is
// reaped either way. Without process descriptors it waits unbounded.
inline bool EndsWithin(pid_t axPid, std::chrono::milliseconds axBound, int& rxStatus)
{
    bool alEnded = true;
    if (const int alEnd = int(syscall(SYS_pidfd_open, axPid, 0)); alEnd >= 0)
    {
        pollfd alPoll{alEnd, POLLIN, 0};
        int alReady = 0;
        while ((alReady = poll(&alPoll, 1, int(axBound.count()))) < 0 && errno == EINTR)
        {
        }
        alEnded = alReady > 0;
        close(alEnd);
    }
    if (!alEnded)
        kill(axPid, SIGKILL);
    waitpid(axPid, &rxStatus, 0);
    return alEnded;
}

inline std::string ReadAll(const std::filesystem::path& rxPath)
{
    std::ifstream alIn(rxPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(alIn), std::istreambuf_iterator<char>());
}

// What a run of the tool gave; the code is -1 when it did not start, did not
// end normally or was killed past its bound.
struct ToolRun
{
    bool amEnded = false;
    int amCode = -1;
    std::string amOut;
    std::string amErr;
};

// The tool on the site, rxInput on its standard input, its streams in files
// of rxFolder; a run not ended within axBound (far more than a run takes on a
// loaded machine) is killed.
inline ToolRun RunUsersTool(const std::filesystem::path& rxSite, const std::vector<std::string>& rxArguments,
                            const std::string& rxInput, const std::filesystem::path& rxFolder,
                            std::chrono::milliseconds axBound = std::chrono::minutes(2))
{
    std::filesystem::create_directories(rxFolder);
    const std::filesystem::path alIn = rxFolder / "in", alOut = rxFolder / "out", alErr = rxFolder / "err";
    std::ofstream(alIn, std::ios::binary) << rxInput;
    posix_spawn_file_actions_t alActions;
    posix_spawn_file_actions_init(&alActions);
    posix_spawn_file_actions_addopen(&alActions, 0, alIn.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&alActions, 1, alOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&alActions, 2, alErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const pid_t alPid = SpawnUsersTool(rxSite, rxArguments, alActions);
    posix_spawn_file_actions_destroy(&alActions);
    ToolRun alRun;
    int alStatus = 0;
    if (alPid <= 0)
        return alRun;
    alRun.amEnded = EndsWithin(alPid, axBound, alStatus);
    if (alRun.amEnded && WIFEXITED(alStatus))
        alRun.amCode = WEXITSTATUS(alStatus);
    alRun.amOut = ReadAll(alOut);
    alRun.amErr = ReadAll(alErr);
    return alRun;
}
