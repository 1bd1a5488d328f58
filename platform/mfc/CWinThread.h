#pragma once
// A worker thread that the owner starts and joins.

#include <functional>
#include <thread>

class CWinThread
{
public:
    CWinThread() = default;
    ~CWinThread();
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;

    // False when a thread runs already or none can be started.
    bool Start(std::function<void()> axBody);
    bool IsRunning() const { return amThread.joinable(); }
    bool IsCaller() const { return amThread.joinable() && amThread.get_id() == std::this_thread::get_id(); }
    std::thread::id GetId() const { return amThread.get_id(); }
    // Waits for the body to end. Called from the thread itself it only lets
    // the thread go (detached) and answers false.
    bool Join();

private:
    std::thread amThread;
};
