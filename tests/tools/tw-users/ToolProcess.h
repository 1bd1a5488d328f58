#pragma once
// tintward-users started on a site of the test's own, its standard streams
// set by the caller's file actions.

#include "tests/support/TestPaths.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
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

// The exit code of a started tool once it has ended; -1 when it did not start or end normally.
inline int UsersToolExitCode(pid_t axPid)
{
    int alStatus = 0;
    if (axPid <= 0 || waitpid(axPid, &alStatus, 0) != axPid || !WIFEXITED(alStatus))
        return -1;
    return WEXITSTATUS(alStatus);
}
