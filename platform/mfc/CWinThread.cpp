#include "platform/mfc/CWinThread.h"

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
    try
    {
        amThread = std::thread(std::move(axBody));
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
