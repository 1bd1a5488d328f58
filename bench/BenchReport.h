#pragma once
// The benchmarks' report: the median real time of each benchmark, and a
// ratio of two medians printed against its goal.

#include "bench/BenchGoal.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Keeps the median real time of each benchmark ("name" or "name/argument").
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& rxRuns) override
    {
        ConsoleReporter::ReportRuns(rxRuns);
        for (const Run& rlRun : rxRuns)
            if (rlRun.run_type == Run::RT_Aggregate && rlRun.aggregate_name == "median")
                amMedians[rlRun.run_name.args.empty() ? rlRun.run_name.function_name
                                                      : rlRun.run_name.function_name + "/" + rlRun.run_name.args] =
                    rlRun.GetAdjustedRealTime();
    }
    double Median(const std::string& rxName) const
    {
        auto alFound = amMedians.find(rxName);
        return alFound == amMedians.end() ? 0.0 : alFound->second;
    }

private:
    std::map<std::string, double> amMedians;
};

// The ratio of two medians against its goal; a ratio over it fails the program.
inline bool PrintRatio(const MedianReporter& rxReporter, const char* pxWhat, const char* pxA, const char* pxB, double axGoal)
{
    const double alA = rxReporter.Median(pxA), alB = rxReporter.Median(pxB);
    if (alA <= 0.0 || alB <= 0.0) // filtered out
        return true;
    std::printf("%s: %.2f ms / %.2f ms\n", pxWhat, alA, alB);
    return BenchGoal::AtMost(pxWhat, alA / alB, axGoal);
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

// Runs the benchmarks of the program the given number of times each, rounds
// interleaved so that a busy machine tilts no ratio, the command line's own
// arguments after these, reporting the aggregates only.
inline void RunBenchmarks(int argc, char** argv, int axRepetitions, MedianReporter& rxReporter)
{
    std::vector<char*> alArguments(argv, argv + argc);
    std::string alRepetitions = "--benchmark_repetitions=" + std::to_string(axRepetitions);
    std::string alInterleave = "--benchmark_enable_random_interleaving=true";
    std::string alAggregates = "--benchmark_report_aggregates_only=true";
    alArguments.insert(alArguments.begin() + 1, {alRepetitions.data(), alInterleave.data(), alAggregates.data()});
    int alCount = int(alArguments.size());
    benchmark::Initialize(&alCount, alArguments.data());
    benchmark::RunSpecifiedBenchmarks(&rxReporter);
}
