#pragma once
// A recursive mutex whose owner may lock it again; a timed lock measures
// its wait on the installed Clock, so tests with a fast clock never wait
// the full time.

#include <condition_variable>
#include <mutex>
#include <thread>

class CMutex
{
public:
    CMutex() = default;
    CMutex(const CMutex&) = delete;
    CMutex& operator=(const CMutex&) = delete;

    // True when the calling thread owns the mutex within the time.
    bool Lock(unsigned axTimeoutMs);
    bool TryLock();
    // Only the owner releases; each Lock needs one Unlock.
    void Unlock();
    bool IsLockedByCaller() const;

private:
    bool TakeLocked(std::thread::id axSelf);

    mutable std::mutex amMutex;
    std::condition_variable amFreed;
    std::thread::id amOwner;
    unsigned amDepth = 0;
};

// Waits for the mutex on construction and releases it on destruction when
// it was taken.
class CSingleLock
{
public:
    CSingleLock(CMutex& rxMutex, unsigned axTimeoutMs) : rmMutex(rxMutex)
    {
        amLocked = rxMutex.Lock(axTimeoutMs);
    }
    ~CSingleLock()
    {
        if (amLocked)
            rmMutex.Unlock();
    }
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;
    bool IsLocked() const { return amLocked; }

private:
    CMutex& rmMutex;
    bool amLocked = false;
};
