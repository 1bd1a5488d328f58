#pragma once
// A worker thread that the owner starts and joins.

#include <functional>
#include <mutex>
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
    bool IsRunning() const;
    bool IsCaller() const;
    // Waits for the body to end. Called from the thread itself it only lets
    // the thread go (detached) and answers false.
    bool Join();

private:
    mutable std::mutex amMutex; // the handle, also against the thread's own Join
    std::thread amThread;
};
