#pragma once
// Waits for a state another thread or process brings about, with a deadline
// that a loaded machine stays well within.

#include <chrono>
#include <functional>
#include <thread>

inline bool WaitFor(const std::function<bool()>& rxCondition,
                    std::chrono::milliseconds axDeadline = std::chrono::seconds(60))
{
    const auto alEnd = std::chrono::steady_clock::now() + axDeadline;
    while (!rxCondition())
    {
        if (std::chrono::steady_clock::now() > alEnd)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
