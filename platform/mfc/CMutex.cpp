/*
 * Builds a recursive lock from a plain mutex, an owner id and a depth. amMutex guards just the
 * bookkeeping and is not held while a caller owns the lock, so other threads can look at the state
 * and time out.
 */
#include "platform/mfc/CMutex.h"

#include "platform/base/Clock.h"

#include <chrono>

bool CMutex::TakeLocked(std::thread::id axSelf)
{
    // Call with amMutex held. Depth 0 means free; a second Lock by the owner raises the depth from
    // 1 to 2.
    if (amDepth == 0 || amOwner == axSelf)
    {
        amOwner = axSelf;
        ++amDepth;
        return true;
    }
    return false;
}

bool CMutex::Lock(unsigned axTimeoutMs)
{
    auto alSelf = std::this_thread::get_id();
    Clock& rlClock = Clock::Get();
    uint64_t alStart = rlClock.NowMs();
    std::unique_lock alLock(amMutex);
    while (!TakeLocked(alSelf))
    {
        // Tested after a failed attempt, so a timeout of 0 still tries once.
        if (rlClock.NowMs() - alStart >= axTimeoutMs)
            return false;
        // Short real waits: the elapsed time is the clock's, not ours.
        amFreed.wait_for(alLock, std::chrono::milliseconds(5));
    }
    return true;
}

bool CMutex::TryLock()
{
    std::lock_guard alLock(amMutex);
    return TakeLocked(std::this_thread::get_id());
}

void CMutex::Unlock()
{
    std::lock_guard alLock(amMutex);
    if (amDepth == 0 || amOwner != std::this_thread::get_id())
        return;
    if (--amDepth == 0)
    {
        amOwner = {};
        amFreed.notify_all();
    }
}

bool CMutex::IsLockedByCaller() const
{
    std::lock_guard alLock(amMutex);
    return amDepth > 0 && amOwner == std::this_thread::get_id();
}
