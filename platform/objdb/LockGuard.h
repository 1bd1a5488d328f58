#pragma once
// A row lock of an object, across workstations, given up when the guard ends.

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
    // The object the guard was made for.
    objectId& GetObject() const { return rmObject; }

private:
    objectId& rmObject;
    bool amLocked = false;
};
