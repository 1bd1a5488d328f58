#pragma once
// A fake clock whose every wait runs what happens elsewhere meanwhile, as
// another workstation changing the database while this one waits.

#include "platform/base/Clock.h"

#include <functional>
#include <utility>

class BusyClock : public FakeClock
{
public:
    explicit BusyClock(std::function<void()> axDuringWait) : amDuringWait(std::move(axDuringWait)) {}
    void Sleep(unsigned axMilliseconds) override
    {
        FakeClock::Sleep(axMilliseconds);
        amDuringWait();
    }

private:
    std::function<void()> amDuringWait;
};
