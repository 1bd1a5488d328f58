#pragma once
// Timing for the bench programs that run their rounds by hand.

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace BenchTiming
{
// The wall time of rxWork, in seconds.
inline double Seconds(const std::function<void()>& rxWork)
{
    const auto alStart = std::chrono::steady_clock::now();
    rxWork();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - alStart).count();
}

inline double Median(std::vector<double> axValues)
{
    std::sort(axValues.begin(), axValues.end());
    return axValues[axValues.size() / 2];
}
} // namespace BenchTiming
