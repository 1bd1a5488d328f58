#pragma once
// A row lock of an object, across workstations, given up when the guard ends.

#include <map>
#include <set>
#include <string>

class objectId;

class LockGuard
{
public:
    // Not locked yet.
    explicit LockGuard(objectId& rxObject) : rmObject(rxObject) {}
    ~LockGuard();
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

    // 0 when the object is locked for this workstation.
    int Lock();
    void UnLock();
    bool IsLocked() const { return amLocked; }
    // A lock that another workstation took over (the lost locks by table,
    // see DBServer::KeepLocks) counts as given up, and is not unlocked; true
    // when it was this guard's.
    bool ForgetIfLost(const std::map<std::string, std::set<int>>& rxLost);
    // The object the guard was made for.
    objectId& GetObject() const { return rmObject; }

private:
    objectId& rmObject;
    bool amLocked = false;
};
