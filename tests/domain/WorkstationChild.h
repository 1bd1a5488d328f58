#pragma once
// A second workstation that runs a task on command: a child process, forked
// before the parent opens its own connection, that opens the database at its
// first task and keeps it open. Tasks may run while the parent works.

#include <sys/types.h>

#include <functional>
#include <string>

class WorkstationChild
{
public:
    // The task runs in the child; its result is the answer of Wait.
    WorkstationChild(const std::string& rxPath, std::function<bool()> axTask);
    ~WorkstationChild();
    WorkstationChild(const WorkstationChild&) = delete;
    WorkstationChild& operator=(const WorkstationChild&) = delete;

    // Starts the task and returns at once.
    bool Start();
    // Waits for the end of the task started; false when it failed or the child died.
    bool Wait();
    bool Run() { return Start() && Wait(); }

private:
    int amToChild[2];
    int amFromChild[2];
    pid_t amPid = 0;
};
