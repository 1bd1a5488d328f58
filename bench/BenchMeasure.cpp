// One measurement through the job handler (measure on the simulated
// instrument, store, announce) into an open job of 20 series x 500 samples
// and of 50 series x 500 samples; the ratio is printed after the runs.

#include "bench/BenchJobDatabase.h"
#include "bench/BenchReport.h"

#include "domain/ClassRegistration.h"
#include "model/JobHandler.h"
#include "model/TintWardenModel.h"
#include "platform/instrument/SPMLib.h"

#include <map>

namespace
{
// Times single measurements into a job that is already open. The database for each series count is
// made at the first call and kept in a static map, so repeated runs open the same stored job
// again. Database, instrument library, model and handler are set up in this order and taken down
// in reverse, with the inner block ending the handler and the model first.
void Measure(benchmark::State& rxState, int axSeries)
{
    static std::map<int, Database> agDatabases;
    // Must come before the Open below, since MakeDatabase opens and closes the global DBServer
    // itself.
    if (!agDatabases.count(axSeries))
        agDatabases[axSeries] = MakeDatabase(("measure" + std::to_string(axSeries) + "x500").c_str(), axSeries, 500);
    const Database& rlDatabase = agDatabases[axSeries];
    DBServer::Open(rlDatabase.amPath);
    SPMLib::CreateSPMLib(0);
    {
        TintWardenModel alModel;
        JobHandler alHandler(alModel);
        boost::shared_ptr<AuftragId> plJob = boost::make_shared<AuftragId>();
        plJob->SetDbId("Job", rlDatabase.amJobID);
        alHandler.OpenJob(plJob);
        // An error set before the loop makes it run zero rounds, so MeasureSample is not called
        // without a job.
        if (!alModel.HasJob())
            rxState.SkipWithError("the job did not open");
        // The count of the first series is the reference for the check after the loop: if it has
        // not changed, the timed calls added nothing there.
        const int alBefore = alModel.HasJob() ? alModel.GetCurrentJob()->GetSeries()[0]->GetNrOfSamples() : 0;
        for (auto _ : rxState)
            alHandler.MeasureSample();
        if (alModel.HasJob() && alModel.GetCurrentJob()->GetSeries()[0]->GetNrOfSamples() == alBefore)
            rxState.SkipWithError("nothing was measured");
        alHandler.PerformJobClose();
    }
    SPMLib::DestroySPMLib();
    DBServer::Close();
}

void BM_Measure20x500(benchmark::State& rxState)
{
    Measure(rxState, 20);
}

void BM_Measure50x500(benchmark::State& rxState)
{
    Measure(rxState, 50);
}

// A fixed 50 rounds bounds how far the job grows during a run; left to itself the library would
// choose the number by the time taken.
BENCHMARK(BM_Measure20x500)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_Measure50x500)->Unit(benchmark::kMillisecond)->Iterations(50);
} // namespace

int main(int argc, char** argv)
{
    RegisterDatabaseClasses();
    MedianReporter alReporter;
    RunBenchmarks(argc, argv, 3, alReporter);
    std::printf("\n");
    BenchGoal::AtMost("Measurement into 20x500", alReporter.Median("BM_Measure20x500"), 20, " ms");
    // 2.5 times the series may cost only 1.5 times as long, so a measurement must depend little on
    // the size of the rest of the job.
    PrintRatio(alReporter, "Measurement 50x500 / 20x500", "BM_Measure50x500", "BM_Measure20x500", 1.5);
    benchmark::Shutdown();
    return BenchGoal::ExitCode();
}
