// The PostgreSQL back end against the SQLite file in the same run: opening
// a job of 100 series x 100 samples on both, storing one measurement into
// jobs of 1,000 and 10,000 samples on the server, and a lock and unlock
// round trip on both. The server is the one TW_TEST_POSTGRES names (bench.sh
// starts a private one); without it the program says so and ends.

#include "bench/BenchJobDatabase.h"
#include "bench/BenchReport.h"

#include "domain/ClassRegistration.h"
#include "platform/objdb/PGConnection.h"

#include <cstdlib>
#include <map>

namespace
{
std::string Server()
{
    const char* plServer = std::getenv("TW_TEST_POSTGRES");
    return plServer ? plServer : "";
}

// The connection text of a fresh server database of that name.
std::string FreshServerDatabase(const std::string& rxName)
{
    PGConnection alMaintenance(Server());
    alMaintenance.ExecuteScript("DROP DATABASE IF EXISTS " + rxName + "; CREATE DATABASE " + rxName + ";");
    return Server() + " dbname=" + rxName;
}

const Database& Job(bool axServer, int axSeries)
{
    static std::map<std::pair<bool, int>, Database> agDatabases;
    const auto alKey = std::make_pair(axServer, axSeries);
    if (!agDatabases.count(alKey))
    {
        const std::string alName = "bench_server_" + std::to_string(axSeries) + "x100" + (axServer ? "" : "_file");
        agDatabases[alKey] =
            MakeDatabase(alName.c_str(), axSeries, 100, axServer ? FreshServerDatabase(alName) : std::string());
    }
    return agDatabases[alKey];
}

boost::shared_ptr<AuftragId> Identity(int axJobID)
{
    boost::shared_ptr<AuftragId> alJob = boost::make_shared<AuftragId>();
    alJob->SetDbId("Job", axJobID);
    return alJob;
}

void OpenJob(benchmark::State& rxState, bool axServer)
{
    const Database& rlDatabase = Job(axServer, 100);
    OpenDatabase(rlDatabase);
    for (auto _ : rxState)
    {
        boost::shared_ptr<AuftragId> plJob = Identity(rlDatabase.amJobID);
        if (plJob->Refresh() != PT_OK)
            rxState.SkipWithError("the job did not load");
        benchmark::DoNotOptimize(plJob->GetAuftrag()->GetNrOfSeries());
    }
    DBServer::Close();
}

void StoreMeasurement(benchmark::State& rxState, int axSeries)
{
    const Database& rlDatabase = Job(true, axSeries);
    OpenDatabase(rlDatabase);
    {
        boost::shared_ptr<AuftragId> plJob = Identity(rlDatabase.amJobID);
        plJob->Refresh();
        const boost::shared_ptr<Serie> plSerie = plJob->GetAuftrag()->GetSeries().front();
        for (auto _ : rxState)
            if (plSerie->AddSample(boost::make_shared<Sample>(Value(45.0f))) != 0)
                rxState.SkipWithError("the sample was not stored");
    }
    DBServer::Close();
}

void LockRoundTrip(benchmark::State& rxState, bool axServer)
{
    OpenDatabase(Job(axServer, 10));
    for (auto _ : rxState)
        if (!DBServer::Lock("Job", {7}) || !DBServer::UnLock("Job", {7}))
            rxState.SkipWithError("the lock was refused");
    DBServer::Close();
}

void BM_OpenJobFile(benchmark::State& rxState) { OpenJob(rxState, false); }
void BM_OpenJobServer(benchmark::State& rxState) { OpenJob(rxState, true); }
void BM_StoreInto1000Server(benchmark::State& rxState) { StoreMeasurement(rxState, 10); }
void BM_StoreInto10000Server(benchmark::State& rxState) { StoreMeasurement(rxState, 100); }
void BM_LockFile(benchmark::State& rxState) { LockRoundTrip(rxState, false); }
void BM_LockServer(benchmark::State& rxState) { LockRoundTrip(rxState, true); }

BENCHMARK(BM_OpenJobFile)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenJobServer)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StoreInto1000Server)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_StoreInto10000Server)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_LockFile)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_LockServer)->Unit(benchmark::kMillisecond)->Iterations(200);
} // namespace

int main(int argc, char** argv)
{
    if (Server().empty())
    {
        std::printf("bench_server skipped: TW_TEST_POSTGRES names no PostgreSQL server\n");
        return 0;
    }
    RegisterDatabaseClasses();
    MedianReporter alReporter;
    RunBenchmarks(argc, argv, 3, alReporter);
    std::printf("\n");
    PrintRatio(alReporter, "Open 100x100: server / file", "BM_OpenJobServer", "BM_OpenJobFile", 2.0);
    std::printf("Measurement into 10,000 samples on the server: %.2f ms (goal <= 20 ms)\n",
                alReporter.Median("BM_StoreInto10000Server"));
    PrintRatio(alReporter, "Measurement 10,000 / 1,000 samples", "BM_StoreInto10000Server", "BM_StoreInto1000Server",
               1.5);
    std::printf("Lock and unlock on the server: %.3f ms (goal <= 2 ms); file: %.3f ms\n",
                alReporter.Median("BM_LockServer"), alReporter.Median("BM_LockFile"));
    benchmark::Shutdown();
    return BenchGoal::ExitCode();
}
