#pragma once
// Timing for the bench programs: the times of named sides, one of each a
// round, rounds run in turn after a warm-up so that a busy machine weighs on
// every side of a ratio alike; a ratio is the median of the rounds' ratios.

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace BenchTiming
{
// The fewest rounds a figure is the median of.
constexpr int cgRounds = 7;

// The wall time of rxWork, in seconds.
inline double Seconds(const std::function<void()>& rxWork)
{
    const auto alStart = std::chrono::steady_clock::now();
    rxWork();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - alStart).count();
}

inline double Median(std::vector<double> axValues)
{
    if (axValues.empty())
        return 0.0;
    std::sort(axValues.begin(), axValues.end());
    return axValues[axValues.size() / 2];
}

class RoundTimes
{
public:
    void Add(const std::string& rxName, double axTime) { amTimes[rxName].push_back(axTime); }
    // rxWork timed, in seconds, as one round's rxName.
    void Time(const std::string& rxName, const std::function<void()>& rxWork) { Add(rxName, Seconds(rxWork)); }
    bool Has(const std::string& rxName) const { return amTimes.count(rxName) > 0; }
    // The median of rxName's rounds; 0 for a side never timed.
    double Median(const std::string& rxName) const
    {
        auto alFound = amTimes.find(rxName);
        return alFound == amTimes.end() ? 0.0 : BenchTiming::Median(alFound->second);
    }
    // The median over the rounds of axScale * A / B; 0 when a side was never timed.
    double Ratio(const std::string& rxA, const std::string& rxB, double axScale = 1.0) const
    {
        auto alA = amTimes.find(rxA), alB = amTimes.find(rxB);
        if (alA == amTimes.end() || alB == amTimes.end())
            return 0.0;
        std::vector<double> alRatios;
        for (std::size_t i = 0; i < std::min(alA->second.size(), alB->second.size()); ++i)
            if (alB->second[i] > 0.0)
                alRatios.push_back(axScale * alA->second[i] / alB->second[i]);
        return BenchTiming::Median(alRatios);
    }
    const std::map<std::string, std::vector<double>>& All() const { return amTimes; }

private:
    std::map<std::string, std::vector<double>> amTimes;
};

// rxRound once as a warm-up, its times dropped, then axRounds times (at
// least cgRounds) into rxTimes.
inline void RunRounds(RoundTimes& rxTimes, const std::function<void(RoundTimes&)>& rxRound, int axRounds = cgRounds)
{
    RoundTimes alWarmUp;
    rxRound(alWarmUp);
    for (int alRound = 0; alRound < std::max(axRounds, cgRounds); ++alRound)
        rxRound(rxTimes);
}
} // namespace BenchTiming
