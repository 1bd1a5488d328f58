#include "platform/base/Clock.h"

#include "platform/base/InstalledSlot.h"

#include <chrono>
#include <new>
#include <thread>

namespace
{
InstalledSlot<Clock> agClock;
} // namespace

uint64_t Clock::NowMs()
{
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

void Clock::Sleep(unsigned axMilliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(axMilliseconds));
}

Clock& Clock::Get()
{
    // Never destroyed: statics ended after it (the driver's instrument,
    // which disconnects) still ask the time. Made in static storage rather
    // than on the heap, so that a driver unloaded leaves no block behind.
    alignas(Clock) static unsigned char agStorage[sizeof(Clock)];
    static Clock* const agReal = new (agStorage) Clock;
    return agClock.Get(*agReal);
}

void Clock::Install(const boost::shared_ptr<Clock>& rxClock)
{
    agClock.Install(rxClock);
}
