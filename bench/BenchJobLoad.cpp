// Loading stored jobs: one plain load of a job against a raw SELECT of its
// measured values, the plain load of ten times the samples against the
// small one, and the model's OpenJob against one plain load of the same
// job; the ratios are printed after the runs.

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/ClassRegistration.h"
#include "domain/Einstellung.h"
#include "domain/Kunde.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "model/TintWardenModel.h"
#include "platform/colour/LABVector.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/base/LogFile.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/objdb/DBServer.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <boost/make_shared.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{
struct Database
{
    std::string amPath;
    int amJobID = 0;
};

TPtMesswert Value(float axL)
{
    TPtMesswert alValue;
    alValue.SetLab(LABVector(axL, 1.0f, 2.0f, alValue.GetMeasuringCondition()));
    return alValue;
}

// A database file of its own holding one job of the given size.
Database MakeDatabase(const char* pxName, int axSeries, int axSamples)
{
    Database alDatabase;
    const std::filesystem::path alFolder = std::filesystem::temp_directory_path() / "tw-bench";
    std::filesystem::create_directories(alFolder);
    alDatabase.amPath = (alFolder / (std::string(pxName) + ".db")).string();
    for (const char* pxSuffix : {"", "-wal", "-shm", ".locks"})
        std::filesystem::remove(alDatabase.amPath + pxSuffix);
    DBServer::Open(alDatabase.amPath);
    boost::shared_ptr<Kunde> plCustomer = boost::make_shared<Kunde>();
    plCustomer->SetBezeichnung(String("Customer"));
    plCustomer->Store();
    boost::shared_ptr<AuftragId> plJob =
        boost::make_shared<AuftragId>(Einstellung(), MeasuringCondition(), plCustomer);
    plJob->SetBezeichnung(String(pxName));
    for (int s = 0; s < axSeries; ++s)
    {
        boost::shared_ptr<Serie> plSerie = boost::make_shared<Serie>(Value(50.0f));
        for (int i = 0; i < axSamples; ++i)
            plSerie->GetSamples().push_back(boost::make_shared<Sample>(Value(40.0f + float(i % 20))));
        plJob->GetAuftrag()->AddSerie(plSerie);
    }
    if (plJob->Store() != PT_OK)
        std::fprintf(stderr, "The job could not be stored.\n");
    alDatabase.amJobID = plJob->GetDbId("Job");
    DBServer::Close();
    return alDatabase;
}

const Database& Small()
{
    static const Database agDatabase = MakeDatabase("job30x300", 30, 300);
    return agDatabase;
}

const Database& Short()
{
    static const Database agDatabase = MakeDatabase("job100x10", 100, 10);
    return agDatabase;
}

const Database& Large()
{
    static const Database agDatabase = MakeDatabase("job100x100", 100, 100);
    return agDatabase;
}

boost::shared_ptr<AuftragId> Identity(int axJobID)
{
    boost::shared_ptr<AuftragId> alJob = boost::make_shared<AuftragId>();
    alJob->SetDbId("Job", axJobID);
    return alJob;
}

void PlainLoad(benchmark::State& rxState, const Database& rxDatabase)
{
    DBServer::Open(rxDatabase.amPath);
    for (auto _ : rxState)
    {
        boost::shared_ptr<AuftragId> plJob = Identity(rxDatabase.amJobID);
        plJob->Refresh();
        benchmark::DoNotOptimize(plJob->GetAuftrag()->GetNrOfSeries());
    }
    DBServer::Close();
}

void BM_PlainLoad30x300(benchmark::State& rxState)
{
    PlainLoad(rxState, Small());
}

void BM_PlainLoad100x100(benchmark::State& rxState)
{
    PlainLoad(rxState, Large());
}

void BM_PlainLoad100x10(benchmark::State& rxState)
{
    PlainLoad(rxState, Short());
}

void BM_OpenJob30x300(benchmark::State& rxState)
{
    const Database& rlDatabase = Small();
    DBServer::Open(rlDatabase.amPath);
    {
        TintWardenModel alModel;
        for (auto _ : rxState)
        {
            rxState.PauseTiming();
            alModel.CloseJob();
            boost::shared_ptr<AuftragId> plJob = Identity(rlDatabase.amJobID);
            rxState.ResumeTiming();
            alModel.OpenJob(plJob);
            if (!alModel.HasJob())
            {
                for (const std::string& rlLine : LogFile::Instance().RecentLines())
                    std::fprintf(stderr, "%s\n", rlLine.c_str());
                rxState.SkipWithError("the job did not open");
                break;
            }
        }
        alModel.CloseJob();
    }
    DBServer::Close();
}

// Every column of every measured-value row, read as text.
void BM_RawSelect100x100(benchmark::State& rxState)
{
    sqlite3* plDatabase = nullptr;
    sqlite3_open_v2(Large().amPath.c_str(), &plDatabase, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : rxState)
    {
        sqlite3_stmt* plStatement = nullptr;
        sqlite3_prepare_v2(plDatabase, "SELECT * FROM Measurement", -1, &plStatement, nullptr);
        size_t alBytes = 0;
        while (sqlite3_step(plStatement) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(plStatement); ++c)
            {
                const unsigned char* plText = sqlite3_column_text(plStatement, c);
                alBytes += plText ? std::string(reinterpret_cast<const char*>(plText)).size() : 0;
            }
        sqlite3_finalize(plStatement);
        benchmark::DoNotOptimize(alBytes);
    }
    sqlite3_close(plDatabase);
}

BENCHMARK(BM_PlainLoad30x300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenJob30x300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoad100x100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoad100x10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSelect100x100)->Unit(benchmark::kMillisecond);

// Keeps the median real time of each benchmark.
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

void PrintRatio(const MedianReporter& rxReporter, const char* pxWhat, const char* pxA, const char* pxB, double axGoal)
{
    const double alA = rxReporter.Median(pxA), alB = rxReporter.Median(pxB);
    if (alA > 0.0 && alB > 0.0)
        std::printf("%-40s %8.2f ms / %8.2f ms = %.2fx (goal <= %.1fx)\n", pxWhat, alA, alB, alA / alB, axGoal);
}
// Linear in samples: the time of the ten-fold samples is at most ten-fold.
void PrintLinearity(const MedianReporter& rxReporter)
{
    const double alLarge = rxReporter.Median("BM_PlainLoad100x100"), alShort = rxReporter.Median("BM_PlainLoad100x10");
    if (alLarge > 0.0 && alShort > 0.0)
        std::printf("%-40s %8.2f ms / %8.2f ms = %.2fx (linear: <= 10x)\n", "Plain load 100x100 / 100x10", alLarge,
                    alShort, alLarge / alShort);
}
} // namespace

int main(int argc, char** argv)
{
    RegisterDatabaseClasses();
    Small();
    Short();
    Large();
    std::vector<char*> alArguments(argv, argv + argc);
    std::string alRepetitions = "--benchmark_repetitions=5";
    std::string alAggregates = "--benchmark_report_aggregates_only=true";
    alArguments.insert(alArguments.begin() + 1, {alRepetitions.data(), alAggregates.data()});
    int alCount = int(alArguments.size());
    benchmark::Initialize(&alCount, alArguments.data());
    MedianReporter alReporter;
    benchmark::RunSpecifiedBenchmarks(&alReporter);
    std::printf("\n");
    PrintRatio(alReporter, "OpenJob 30x300 / plain load", "BM_OpenJob30x300", "BM_PlainLoad30x300", 2.5);
    PrintRatio(alReporter, "Plain load 100x100 / raw SELECT", "BM_PlainLoad100x100", "BM_RawSelect100x100", 3.0);
    PrintLinearity(alReporter);
    benchmark::Shutdown();
    return 0;
}
