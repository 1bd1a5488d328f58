/*
 * Starts a program, looked up in PATH when its name has no slash, and blocks until it ends.
 */
#include "platform/util/ProgramRunner.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

bool RunProgram(const std::vector<std::string>& rxArguments)
{
    if (rxArguments.empty())
        return false;
    std::vector<char*> alArgv;
    for (const std::string& rlArgument : rxArguments)
        alArgv.push_back(const_cast<char*>(rlArgument.c_str()));
    // The argument array must end with a null pointer.
    alArgv.push_back(nullptr);
    pid_t alPid = 0;
    if (posix_spawnp(&alPid, alArgv[0], nullptr, nullptr, alArgv.data(), environ) != 0)
        return false;
    int alStatus = 0;
    // A child ended by a signal fails WIFEXITED and counts as a failure.
    return waitpid(alPid, &alStatus, 0) == alPid && WIFEXITED(alStatus) && WEXITSTATUS(alStatus) == 0;
}
