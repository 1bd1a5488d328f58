#pragma once
// A second workstation: a child process with a connection of its own that
// locks a job (or a customer) and unlocks it when told to.

#include <sys/types.h>

#include <string>

class LockingChild
{
public:
    // Fork before the parent opens its own connection.
    enum Kind { Job, Customer };
    LockingChild(const std::string& rxPath, int axID, Kind axKind = Job);
    ~LockingChild();
    LockingChild(const LockingChild&) = delete;
    LockingChild& operator=(const LockingChild&) = delete;
    bool Locked() const { return amLocked; }
    bool UnLock();

private:
    char Answer();

    int amToChild[2];
    int amFromChild[2];
    pid_t amPid = 0;
    bool amLocked = false;
};
