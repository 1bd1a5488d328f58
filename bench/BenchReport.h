#pragma once
// The benchmarks' report: every benchmark of the program runs once a round,
// the rounds in turn after a warm-up round, so that the two sides of a ratio
// run side by side; a benchmark's figure is the median of its rounds, a
// ratio the median of the rounds' ratios.

#include "bench/BenchGoal.h"
#include "bench/BenchTiming.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// Keeps each round's real time of each benchmark ("name" or "name/argument").
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    bool ReportContext(const Context& rxContext) override
    {
        // Once for the program, not once a round.
        return amContextShown || (amContextShown = ConsoleReporter::ReportContext(rxContext));
    }
    void ReportRuns(const std::vector<Run>& rxRuns) override
    {
        for (const Run& rlRun : rxRuns)
        {
            if (rlRun.run_type != Run::RT_Iteration)
                continue;
            if (rlRun.error_occurred)
                std::fprintf(stderr, "%s: %s\n", Name(rlRun).c_str(), rlRun.error_message.c_str());
            else if (amRecording)
                amTimes.Add(Name(rlRun), rlRun.GetAdjustedRealTime());
        }
    }
    // The rounds after this one are kept; those before are the warm-up.
    void StartRecording() { amRecording = true; }
    // The median real time of the benchmark in its unit; 0 when filtered out.
    double Median(const std::string& rxName) const { return amTimes.Median(rxName); }
    // The median over the rounds of axScale * A / B; 0 when either is filtered out.
    double Ratio(const std::string& rxA, const std::string& rxB, double axScale = 1.0) const
    {
        return amTimes.Ratio(rxA, rxB, axScale);
    }
    // Each benchmark's median, fastest and slowest round.
    void PrintMedians() const
    {
        std::printf("%-56s %12s %12s %12s\n", "benchmark (real time, rounds)", "median", "fastest", "slowest");
        for (const auto& [rlName, rlTimes] : amTimes.All())
            std::printf("%-56s %12.3f %12.3f %12.3f\n", (rlName + " (" + std::to_string(rlTimes.size()) + ")").c_str(),
                        BenchTiming::Median(rlTimes), *std::min_element(rlTimes.begin(), rlTimes.end()),
                        *std::max_element(rlTimes.begin(), rlTimes.end()));
    }

private:
    static std::string Name(const Run& rxRun)
    {
        return rxRun.run_name.args.empty() ? rxRun.run_name.function_name
                                           : rxRun.run_name.function_name + "/" + rxRun.run_name.args;
    }

    BenchTiming::RoundTimes amTimes;
    bool amRecording = false;
    bool amContextShown = false;
};

// The ratio of two benchmarks against its goal; a ratio over it fails the program.
inline bool PrintRatio(const MedianReporter& rxReporter, const char* pxWhat, const char* pxA, const char* pxB, double axGoal)
{
    const double alRatio = rxReporter.Ratio(pxA, pxB);
    if (alRatio <= 0.0) // filtered out
        return true;
    std::printf("%s: %.2f / %.2f (medians)\n", pxWhat, rxReporter.Median(pxA), rxReporter.Median(pxB));
    return BenchGoal::AtMost(pxWhat, alRatio, axGoal);
}

// The median of one benchmark, in its own unit, against its ceiling.
inline bool PrintMedian(const MedianReporter& rxReporter, const char* pxWhat, const char* pxName, double axCeiling,
                        const char* pxUnit = " ms")
{
    const double alMedian = rxReporter.Median(pxName);
    if (alMedian <= 0.0) // filtered out
        return true;
    return BenchGoal::AtMost(pxWhat, alMedian, axCeiling, pxUnit);
}

// Runs every benchmark of the program once a round: a warm-up round, then
// axRounds rounds (at least seven), the command line's own arguments after
// these; prints each benchmark's median at the end.
inline void RunBenchmarks(int argc, char** argv, int axRounds, MedianReporter& rxReporter)
{
    std::vector<char*> alArguments(argv, argv + argc);
    std::string alOnce = "--benchmark_repetitions=1";
    // A round's time for each benchmark; many short rounds weigh a busy
    // machine on both sides alike. The command line may ask for another.
    std::string alRoundTime = "--benchmark_min_time=0.2";
    alArguments.insert(alArguments.begin() + 1, {alOnce.data(), alRoundTime.data()});
    int alCount = int(alArguments.size());
    benchmark::Initialize(&alCount, alArguments.data());
    benchmark::RunSpecifiedBenchmarks(&rxReporter);
    rxReporter.StartRecording();
    for (int alRound = 0; alRound < std::max(axRounds, BenchTiming::cgRounds); ++alRound)
        benchmark::RunSpecifiedBenchmarks(&rxReporter);
    rxReporter.PrintMedians();
}
