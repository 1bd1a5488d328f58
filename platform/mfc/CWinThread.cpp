#include "platform/mfc/CWinThread.h"

#include <system_error>

CWinThread::~CWinThread()
{
    Join();
}

bool CWinThread::Start(std::function<void()> axBody)
{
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

bool CWinThread::Join()
{
    if (!amThread.joinable())
        return true;
    if (amThread.get_id() == std::this_thread::get_id())
    {
        amThread.detach();
        return false;
    }
    amThread.join();
    return true;
}
