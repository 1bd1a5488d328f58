#pragma once
// Real time running a thousand times faster, for threaded tests: a clock
// millisecond is a real microsecond. Thread-safe.

#include "platform/base/Clock.h"

#include <boost/make_shared.hpp>

#include <chrono>
#include <thread>

class FastClock : public Clock
{
public:
    uint64_t NowMs() override
    {
        using namespace std::chrono;
        return uint64_t(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
    }
    void Sleep(unsigned axMilliseconds) override
    {
        std::this_thread::sleep_for(std::chrono::microseconds(axMilliseconds));
    }
};

// Installs a FastClock for its lifetime.
struct FastClockGuard
{
    FastClockGuard() { Clock::Install(boost::make_shared<FastClock>()); }
    ~FastClockGuard() { Clock::Install({}); }
};
