#pragma once
// Real time running faster, a thousand times unless told otherwise, for
// threaded tests: a clock millisecond is then a real microsecond. A test that
// bounds a long wait tightly takes a slower pace, so that a stall of the
// host weighs less. Thread-safe.

#include "platform/base/Clock.h"

#include <boost/make_shared.hpp>

#include <chrono>
#include <thread>

class FastClock : public Clock
{
public:
    explicit FastClock(unsigned axPace = 1000) : amPace(axPace) {}
    uint64_t NowMs() override
    {
        using namespace std::chrono;
        const auto alNs = duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
        return uint64_t(alNs) / 1000000u * amPace + uint64_t(alNs) % 1000000u * amPace / 1000000u;
    }
    void Sleep(unsigned axMilliseconds) override
    {
        std::this_thread::sleep_for(std::chrono::nanoseconds(uint64_t(axMilliseconds) * 1000000u / amPace));
    }

private:
    const uint64_t amPace;
};

// Installs a FastClock for its lifetime.
struct FastClockGuard
{
    explicit FastClockGuard(unsigned axPace = 1000) { Clock::Install(boost::make_shared<FastClock>(axPace)); }
    ~FastClockGuard() { Clock::Install({}); }
};
