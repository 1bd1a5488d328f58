/*
 * Holds at most one std::thread handle and lets the owner wait for its body with or without a
 * limit. Start gives each thread its own Ended record, which the thread marks when the body
 * returns and the timed Join waits on. Neither Join holds amMutex while it waits, so the running
 * body can still call IsRunning or IsCaller.
 */
#include "platform/mfc/CWinThread.h"

#include <chrono>
#include <system_error>

CWinThread::~CWinThread()
{
    Join();
}

bool CWinThread::Start(std::function<void()> axBody)
{
    std::lock_guard alLock(amMutex);
    if (amThread.joinable())
        return false;
    const std::shared_ptr<Ended> plEnded = std::make_shared<Ended>();
    try
    {
        amThread = std::thread([plEnded, alBody = std::move(axBody)] {
            // The destructor sets the flag once alBody is done. The captured shared_ptr keeps the
            // record alive for a detached body, even after the CWinThread is gone.
            struct Signal
            {
                Ended& rmEnded;
                ~Signal()
                {
                    std::lock_guard alLock(rmEnded.amMutex);
                    rmEnded.amEnded = true;
                    rmEnded.amChanged.notify_all();
                }
            } alSignal{*plEnded};
            alBody();
        });
        pmEnded = plEnded;
    }
    catch (const std::system_error&)
    {
        return false;
    }
    return true;
}

bool CWinThread::IsRunning() const
{
    std::lock_guard alLock(amMutex);
    return amThread.joinable();
}

bool CWinThread::IsCaller() const
{
    std::lock_guard alLock(amMutex);
    return amThread.joinable() && amThread.get_id() == std::this_thread::get_id();
}

bool CWinThread::Join()
{
    std::thread alThread;
    {
        std::lock_guard alLock(amMutex);
        if (!amThread.joinable())
            return true;
        // A thread cannot join itself, std::thread would throw, so the handle is let go instead.
        if (amThread.get_id() == std::this_thread::get_id())
        {
            amThread.detach();
            return false;
        }
        alThread = std::move(amThread);
    }
    alThread.join();
    return true;
}

bool CWinThread::Join(unsigned axTurns, unsigned axTurnMs)
{
    std::shared_ptr<Ended> plEnded;
    {
        std::lock_guard alLock(amMutex);
        if (!amThread.joinable())
            return true;
        if (amThread.get_id() == std::this_thread::get_id())
        {
            amThread.detach();
            return false;
        }
        plEnded = pmEnded;
    }
    bool alEnded = false;
    if (plEnded)
    {
        std::unique_lock alLock(plEnded->amMutex);
        // The predicate absorbs spurious wake-ups: 3 turns of 100 ms wait about 300 ms at most,
        // and 0 turns just read the flag.
        for (unsigned i = 0; i < axTurns && !plEnded->amEnded; ++i)
            plEnded->amChanged.wait_for(alLock, std::chrono::milliseconds(axTurnMs), [&] { return plEnded->amEnded; });
        alEnded = plEnded->amEnded;
    }
    std::thread alThread;
    {
        std::lock_guard alLock(amMutex);
        // amMutex was free during the wait, so another Join may have taken the handle.
        if (!amThread.joinable())
            return true;
        alThread = std::move(amThread);
    }
    if (!alEnded)
    {
        alThread.detach();
        return false;
    }
    alThread.join();
    return true;
}
