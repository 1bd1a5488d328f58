#pragma once
// A console reporter that also keeps the median real time of every
// benchmark run with repetitions, for the ratios printed after the runs.

#include <benchmark/benchmark.h>

#include <map>
#include <string>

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
