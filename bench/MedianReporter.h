#pragma once
// The reporter of the benchmark programs: the console report, and the
// median real time of each benchmark ("name" or "name/argument") kept for the ratios printed after.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Keeps the median real time of each benchmark.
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

inline void PrintRatio(const MedianReporter& rxReporter, const char* pxWhat, const char* pxA, const char* pxB, double axGoal)
{
    const double alA = rxReporter.Median(pxA), alB = rxReporter.Median(pxB);
    if (alA > 0.0 && alB > 0.0)
        std::printf("%-40s %8.2f ms / %8.2f ms = %.2fx (goal <= %.1fx)\n", pxWhat, alA, alB, alA / alB, axGoal);
}

// Five repetitions, reporting their aggregates only, unless told otherwise.
inline void InitializeWithRepetitions(int argc, char** argv)
{
    std::vector<char*> alArguments(argv, argv + argc);
    static std::string slRepetitions = "--benchmark_repetitions=5";
    static std::string slAggregates = "--benchmark_report_aggregates_only=true";
    alArguments.insert(alArguments.begin() + 1, {slRepetitions.data(), slAggregates.data()});
    int alCount = int(alArguments.size());
    benchmark::Initialize(&alCount, alArguments.data());
}
