// The PostgreSQL back end against the SQLite file in the same run: opening
// a job of 100 series x 100 samples on both (L*a*b* values, and spectra),
// against a raw libpq SELECT of its measured values, storing one measurement into
// jobs of 1,000 and 10,000 samples on the server, and a lock and unlock
// round trip on both. The server is the one TW_TEST_POSTGRES names (bench.sh
// starts a private one); without it the program says so and ends.

#include "bench/BenchJobDatabase.h"
#include "bench/BenchReport.h"

#include "domain/ClassRegistration.h"
#include "platform/objdb/PGConnection.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <map>
#include <tuple>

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

// What a job's database is for: the opens and the raw SELECTs read it as
// it was stored; the stores add to a database of their own.
enum class Use
{
    eRead,
    eStore
};

// On the server the tables are analyzed, as the server's autovacuum does
// within a minute of a bulk store: the rounds would otherwise time the
// planner without statistics or with them, by when it happened to run.
const Database& Job(bool axServer, int axSeries, SampleKind axKind = SampleKind::eLab, Use axUse = Use::eRead)
{
    static std::map<std::tuple<bool, int, SampleKind, Use>, Database> agDatabases;
    const auto alKey = std::make_tuple(axServer, axSeries, axKind, axUse);
    if (!agDatabases.count(alKey))
    {
        const std::string alName = "bench_server_" + std::to_string(axSeries) + "x100"
                                   + (axKind == SampleKind::eSpectral ? "_spectral" : "")
                                   + (axUse == Use::eStore ? "_store" : "") + (axServer ? "" : "_file");
        agDatabases[alKey] = MakeDatabase(alName.c_str(), axSeries, 100,
                                          axServer ? FreshServerDatabase(alName) : std::string(), axKind);
        if (axServer)
            PGConnection(agDatabases[alKey].amServer).ExecuteScript("ANALYZE;");
    }
    return agDatabases[alKey];
}

boost::shared_ptr<AuftragId> Identity(int axJobID)
{
    boost::shared_ptr<AuftragId> alJob = boost::make_shared<AuftragId>();
    alJob->SetDbId("Job", axJobID);
    return alJob;
}

void OpenJob(benchmark::State& rxState, bool axServer, SampleKind axKind)
{
    const Database& rlDatabase = Job(axServer, 100, axKind);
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

// The rows and columns the open reads for the job's measured values (every
// column of Measurement and of its ObjectInfo, the rows the job's series link
// to), read as text through libpq alone.
void RawSelect(benchmark::State& rxState, SampleKind axKind)
{
    const Database& rlDatabase = Job(true, 100, axKind);
    const std::string alJobID = std::to_string(rlDatabase.amJobID);
    const char* const cgParameters[] = {alJobID.c_str()};
    PGconn* plConnection = PQconnectdb(rlDatabase.amServer.c_str());
    if (PQstatus(plConnection) != CONNECTION_OK)
    {
        rxState.SkipWithError(PQerrorMessage(plConnection));
        PQfinish(plConnection);
        return;
    }
    for (auto _ : rxState)
    {
        PGresult* plResult = PQexecParams(plConnection,
                                          "SELECT Measurement.*, ObjectInfo.* FROM Measurement"
                                          " INNER JOIN ObjectInfo ON (Measurement.ObjectInfoID = ObjectInfo.ID)"
                                          " WHERE Measurement.ID IN(SELECT SampleID FROM SerieToSample"
                                          " WHERE SerieID IN(SELECT SerieID FROM JobToSerie WHERE JobID = $1))",
                                          1, nullptr, cgParameters, nullptr, nullptr, 0);
        if (PQresultStatus(plResult) != PGRES_TUPLES_OK)
            rxState.SkipWithError(PQresultErrorMessage(plResult));
        else if (PQntuples(plResult) != 100 * 100)
            rxState.SkipWithError("the raw SELECT did not read the job's 10,000 measured values");
        std::size_t alBytes = 0;
        for (int r = 0; r < PQntuples(plResult); ++r)
            for (int c = 0; c < PQnfields(plResult); ++c)
                alBytes += std::string(PQgetvalue(plResult, r, c), std::size_t(PQgetlength(plResult, r, c))).size();
        PQclear(plResult);
        benchmark::DoNotOptimize(alBytes);
    }
    PQfinish(plConnection);
}

void StoreMeasurement(benchmark::State& rxState, int axSeries)
{
    const Database& rlDatabase = Job(true, axSeries, SampleKind::eLab, Use::eStore);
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
    OpenDatabase(Job(axServer, 10, SampleKind::eLab, Use::eStore));
    for (auto _ : rxState)
        if (!DBServer::Lock("Job", {7}) || !DBServer::UnLock("Job", {7}))
            rxState.SkipWithError("the lock was refused");
    DBServer::Close();
}

void BM_OpenJobFile(benchmark::State& rxState) { OpenJob(rxState, false, SampleKind::eLab); }
void BM_OpenJobServer(benchmark::State& rxState) { OpenJob(rxState, true, SampleKind::eLab); }
void BM_RawSelectServer(benchmark::State& rxState) { RawSelect(rxState, SampleKind::eLab); }
void BM_OpenSpectralJobFile(benchmark::State& rxState) { OpenJob(rxState, false, SampleKind::eSpectral); }
void BM_OpenSpectralJobServer(benchmark::State& rxState) { OpenJob(rxState, true, SampleKind::eSpectral); }
void BM_RawSelectSpectralServer(benchmark::State& rxState) { RawSelect(rxState, SampleKind::eSpectral); }
void BM_StoreInto1000Server(benchmark::State& rxState) { StoreMeasurement(rxState, 10); }
void BM_StoreInto10000Server(benchmark::State& rxState) { StoreMeasurement(rxState, 100); }
void BM_LockFile(benchmark::State& rxState) { LockRoundTrip(rxState, false); }
void BM_LockServer(benchmark::State& rxState) { LockRoundTrip(rxState, true); }

BENCHMARK(BM_OpenJobFile)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenJobServer)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RawSelectServer)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenSpectralJobFile)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenSpectralJobServer)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RawSelectSpectralServer)->Unit(benchmark::kMillisecond)->Iterations(5);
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
    RunBenchmarks(argc, argv, 5, alReporter);
    std::printf("\n");
    PrintRatio(alReporter, "Open 100x100: server / file", "BM_OpenJobServer", "BM_OpenJobFile", 2.0);
    PrintRatio(alReporter, "Open 100x100: server / raw libpq SELECT", "BM_OpenJobServer", "BM_RawSelectServer", 3.0);
    PrintRatio(alReporter, "Open 100x100 spectral: server / file", "BM_OpenSpectralJobServer",
               "BM_OpenSpectralJobFile", 2.0);
    PrintRatio(alReporter, "Open 100x100 spectral: server / raw SELECT", "BM_OpenSpectralJobServer",
               "BM_RawSelectSpectralServer", 3.0);
    BenchGoal::AtMost("Measurement into 10,000 samples on the server", alReporter.Median("BM_StoreInto10000Server"),
                      20, " ms");
    PrintRatio(alReporter, "Measurement 10,000 / 1,000 samples", "BM_StoreInto10000Server", "BM_StoreInto1000Server",
               1.5);
    BenchGoal::AtMost("Lock and unlock on the server", alReporter.Median("BM_LockServer"), 2, " ms");
    std::printf("Lock and unlock on the file: %.3f ms\n", alReporter.Median("BM_LockFile"));
    benchmark::Shutdown();
    return BenchGoal::ExitCode();
}
