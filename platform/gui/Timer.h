#pragma once
// Timers run Timeout (and its handler) on the GUI thread: a Timer once per
// Start, an AutoTimer again and again until Stop.

#include "platform/gui/Link.h"

struct TimerImpl;

class Timer
{
public:
    Timer();
    virtual ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    virtual void Timeout();
    void SetTimeoutHdl(const Link& rxLink) { amTimeoutHdl = rxLink; }
    void ChangeTimeoutHdl(const Link& rxLink) { amTimeoutHdl = rxLink; }
    const Link& GetTimeoutHdl() const { return amTimeoutHdl; }

    // Milliseconds; a running timer starts again with the new time.
    void SetTimeout(unsigned long axMilliseconds);
    void ChangeTimeout(unsigned long axMilliseconds) { SetTimeout(axMilliseconds); }
    unsigned long GetTimeout() const;
    void Start();
    void Stop();
    bool IsActive() const;

protected:
    explicit Timer(bool axRepeat);

private:
    TimerImpl* pmImpl;
    Link amTimeoutHdl;
};

class AutoTimer : public Timer
{
public:
    AutoTimer();
};
