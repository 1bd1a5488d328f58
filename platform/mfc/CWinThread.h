#pragma once
// A worker thread that the owner starts and joins.

#include <condition_variable>
#include <functional>
#include <memory>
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
    // Waits for the body to end, at most axTurns waits of axTurnMs real
    // milliseconds each; a body still running then is let go (detached, it
    // ends on its own) and the answer is false. From the thread itself as
    // Join.
    bool Join(unsigned axTurns, unsigned axTurnMs);

private:
    // Set by the thread when its body has returned.
    struct Ended
    {
        std::mutex amMutex;
        std::condition_variable amChanged;
        bool amEnded = false;
    };

    mutable std::mutex amMutex; // the handle, also against the thread's own Join
    std::thread amThread;
    std::shared_ptr<Ended> pmEnded;
};
