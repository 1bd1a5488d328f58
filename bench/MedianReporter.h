#pragma once
// A console reporter that also keeps the median real time of every
// benchmark run with repetitions, for the ratios printed after the runs.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class MedianReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& rxRuns) override
    {
        ConsoleReporter::ReportRuns(rxRuns);
        for (const Run& rlRun : rxRuns)
            if (rlRun.run_type == Run::RT_Aggregate && rlRun.aggregate_name == "median")
                amMedians[rlRun.run_name.function_name] = rlRun.GetAdjustedRealTime();
    }
    double Median(const std::string& rxName) const
    {
        auto alFound = amMedians.find(rxName);
        return alFound == amMedians.end() ? 0.0 : alFound->second;
    }

private:
    std::map<std::string, double> amMedians;
};

// Runs the benchmarks five times each, reporting the aggregates only.
inline void RunFiveTimes(int argc, char** argv, MedianReporter& rxReporter)
{
    std::vector<char*> alArguments(argv, argv + argc);
    std::string alRepetitions = "--benchmark_repetitions=5";
    std::string alAggregates = "--benchmark_report_aggregates_only=true";
    alArguments.insert(alArguments.begin() + 1, {alRepetitions.data(), alAggregates.data()});
    int alCount = int(alArguments.size());
    benchmark::Initialize(&alCount, alArguments.data());
    benchmark::RunSpecifiedBenchmarks(&rxReporter);
}
