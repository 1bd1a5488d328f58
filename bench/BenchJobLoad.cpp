// Loading stored jobs: one plain load of a job against a raw SELECT of its
// measured values (samples with L*a*b* values, and samples with spectra),
// the plain load of ten times the samples against the small one, and the job
// opened through the job handler against one plain load of the same job, a
// spectral one against the raw SELECT of its rows and against one of a tenth
// of its samples; the ratios are printed after the runs.

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/ClassRegistration.h"
#include "domain/Einstellung.h"
#include "domain/Kunde.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "model/JobHandler.h"
#include "model/TintWardenModel.h"
#include "platform/colour/LABVector.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/base/LogFile.h"
#include "platform/instrument/SimulatedSpmBackend.h"
#include "platform/instrument/SpmBackend.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/objdb/DBServer.h"

#include "bench/BenchJobDatabase.h"
#include "bench/BenchReport.h"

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
// Times the loading of stored jobs at three levels: the bare rows through SQLite, a plain refresh
// of the job object, and the opening through the job handler. The databases are function-local
// statics, made at the first call and then shared by the benchmarks that name them. DBServer is
// one global connection that each run opens and closes, and making a database uses it too, so a
// database has to be finished before a run opens its own. For that reason main makes them all
// before the first run.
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

// 1,000 samples in the same 100 series as LargeSpectral(), so that the ratio of the two shows the
// cost of the samples and not of the series.
const Database& ShortSpectral()
{
    static const Database agDatabase = MakeDatabase("job100x10spectral", 100, 10, "", SampleKind::eSpectral);
    return agDatabase;
}

const Database& LargeSpectral()
{
    static const Database agDatabase = MakeDatabase("job100x100spectral", 100, 100, "", SampleKind::eSpectral);
    return agDatabase;
}

// A job object that carries nothing but its database id; the content comes from the load that
// follows. A new one for each round keeps an already loaded job from shortening the next load.
boost::shared_ptr<AuftragId> Identity(int axJobID)
{
    boost::shared_ptr<AuftragId> alJob = boost::make_shared<AuftragId>();
    alJob->SetDbId("Job", axJobID);
    return alJob;
}

void PlainLoad(benchmark::State& rxState, const Database& rxDatabase)
{
    // Opening and closing the database lie outside the loop and are not timed, since the clock
    // runs only while the loop does.
    DBServer::Open(rxDatabase.amPath);
    for (auto _ : rxState)
    {
        boost::shared_ptr<AuftragId> plJob = Identity(rxDatabase.amJobID);
        if (plJob->Refresh() != PT_OK)
            rxState.SkipWithError("the job did not load");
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

void BM_PlainLoad100x100Spectral(benchmark::State& rxState)
{
    PlainLoad(rxState, LargeSpectral());
}

void BM_PlainLoad100x10(benchmark::State& rxState)
{
    PlainLoad(rxState, Short());
}

// The job opened as the program opens it: the job handler over the model,
// locked, loaded, its first series current and the instrument told its
// measuring conditions; closed again between the rounds, untimed.
void OpenJob(benchmark::State& rxState, const Database& rxDatabase)
{
    DBServer::Open(rxDatabase.amPath);
    // The simulated backend takes the place of an instrument, so that the handler can pass on the
    // measuring conditions without a device.
    InstallSpmBackend(std::make_shared<SimulatedSpmBackend>());
    {
        // The inner block destroys the handler before the model it refers to, and both before the
        // backend is removed and the database closed.
        TintWardenModel alModel;
        JobHandler alHandler(alModel);
        for (auto _ : rxState)
        {
            // Closing the last round's job and making the new identity stay out of the measured
            // time. In the first round CloseJob runs with no job open.
            rxState.PauseTiming();
            alHandler.CloseJob();
            boost::shared_ptr<AuftragId> plJob = Identity(rxDatabase.amJobID);
            rxState.ResumeTiming();
            alHandler.OpenJob(plJob);
            // Success is read from the model, as the call's own outcome is not looked at here. On
            // failure the latest log lines go to stderr to show the reason, and the break ends the
            // run.
            if (!alModel.HasJob())
            {
                for (const std::string& rlLine : LogFile::Instance().RecentLines())
                    std::fprintf(stderr, "%s\n", rlLine.c_str());
                rxState.SkipWithError("the job did not open");
                break;
            }
        }
        // Each round closes the job of the round before, so the last one is still open here and
        // must be closed while the database is.
        alHandler.CloseJob();
    }
    InstallSpmBackend(nullptr);
    DBServer::Close();
}

void BM_OpenJob30x300(benchmark::State& rxState)
{
    OpenJob(rxState, Small());
}

void BM_OpenJob100x100Spectral(benchmark::State& rxState)
{
    OpenJob(rxState, LargeSpectral());
}

void BM_OpenJob100x10Spectral(benchmark::State& rxState)
{
    OpenJob(rxState, ShortSpectral());
}

// Every column of every measured-value row, read as text.
void RawSelect(benchmark::State& rxState, const Database& rxDatabase)
{
    // A connection of its own, read-only and past DBServer, so that the baseline holds no cost of
    // the object layer.
    sqlite3* plDatabase = nullptr;
    sqlite3_open_v2(rxDatabase.amPath.c_str(), &plDatabase, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : rxState)
    {
        sqlite3_stmt* plStatement = nullptr;
        // No WHERE clause is needed, since each database file holds a single job. Preparing the
        // statement is part of each timed round.
        sqlite3_prepare_v2(plDatabase, "SELECT * FROM Measurement", -1, &plStatement, nullptr);
        size_t alBytes = 0;
        while (sqlite3_step(plStatement) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(plStatement); ++c)
            {
                // SQLite returns a null pointer for a NULL column, which counts as 0 bytes. The
                // other columns are copied into a string, so the baseline includes making one
                // string per value.
                const unsigned char* plText = sqlite3_column_text(plStatement, c);
                alBytes += plText ? std::string(reinterpret_cast<const char*>(plText)).size() : 0;
            }
        sqlite3_finalize(plStatement);
        // Keeps the optimizer from dropping the byte count and with it the work of reading the
        // texts.
        benchmark::DoNotOptimize(alBytes);
    }
    sqlite3_close(plDatabase);
}

void BM_RawSelect100x100(benchmark::State& rxState)
{
    RawSelect(rxState, Large());
}

void BM_RawSelect100x100Spectral(benchmark::State& rxState)
{
    RawSelect(rxState, LargeSpectral());
}

BENCHMARK(BM_PlainLoad30x300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenJob30x300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoad100x100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoad100x10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSelect100x100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoad100x100Spectral)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSelect100x100Spectral)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenJob100x100Spectral)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenJob100x10Spectral)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The classes are registered before the first database is made, because making one already
    // stores a customer and a job.
    RegisterDatabaseClasses();
    // These calls are made for their effect: each builds its database now, so that no benchmark
    // has to do it at its first use.
    Small();
    Short();
    Large();
    LargeSpectral();
    ShortSpectral();
    MedianReporter alReporter;
    RunBenchmarks(argc, argv, 5, alReporter);
    std::printf("\n");
    // Both sides load the same 9,000 samples, so the ratio shows what the handler and the model
    // add to a plain load.
    PrintRatio(alReporter, "OpenJob 30x300 / plain load", "BM_OpenJob30x300", "BM_PlainLoad30x300", 2.5);
    PrintRatio(alReporter, "Plain load 100x100 / raw SELECT", "BM_PlainLoad100x100", "BM_RawSelect100x100", 3.0);
    PrintRatio(alReporter, "Plain load 100x100 spectral / raw SELECT", "BM_PlainLoad100x100Spectral",
               "BM_RawSelect100x100Spectral", 3.0);
    // 10,000 samples against 1,000 in the same 100 series: a goal of 10.0 is kept only when the
    // time grows no faster than the sample count. 300 ms against 32 ms gives 9.4 and passes.
    PrintRatio(alReporter, "Plain load 100x100 / 100x10", "BM_PlainLoad100x100", "BM_PlainLoad100x10", 10.0);
    PrintRatio(alReporter, "Job opened 100x100 spectral / raw SELECT", "BM_OpenJob100x100Spectral",
               "BM_RawSelect100x100Spectral", 3.0);
    // The same test of growth for the whole opening, where any step of the handler that is
    // quadratic in the samples would show.
    PrintRatio(alReporter, "Job opened 100x100 / 100x10 spectral", "BM_OpenJob100x100Spectral",
               "BM_OpenJob100x10Spectral", 10.0);
    benchmark::Shutdown();
    return BenchGoal::ExitCode();
}
