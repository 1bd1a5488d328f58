#pragma once
// Waits and the time they are measured against go through one clock, so that
// tests can make every wait instant.

#include <boost/shared_ptr.hpp>

#include <cstdint>

class Clock
{
public:
    virtual ~Clock() = default;
    // Milliseconds on a monotonic scale.
    virtual uint64_t NowMs();
    virtual void Sleep(unsigned axMilliseconds);

    static Clock& Get();
    // An empty pointer restores the real clock.
    static void Install(const boost::shared_ptr<Clock>& rxClock);
};

// Sleeping only moves this clock on.
class FakeClock : public Clock
{
public:
    uint64_t NowMs() override { return amNow; }
    void Sleep(unsigned axMilliseconds) override { amNow += axMilliseconds; ++amSleeps; }
    unsigned SleepCount() const { return amSleeps; }

private:
    uint64_t amNow = 0;
    unsigned amSleeps = 0;
};

// The operating system's wait, through the installed clock.
inline void Sleep(unsigned axMilliseconds) { Clock::Get().Sleep(axMilliseconds); }
