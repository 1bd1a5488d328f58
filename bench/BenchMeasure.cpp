// One measurement through the job handler (measure on the simulated
// instrument, store, announce) into an open job of 20 series x 500 samples
// and of 50 series x 500 samples; the ratio is printed after the runs.

#include "bench/BenchReport.h"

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
#include "platform/instrument/SPMLib.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/objdb/DBServer.h"

#include <boost/make_shared.hpp>

#include <filesystem>

namespace
{
TPtMesswert Value(float axL)
{
    TPtMesswert alValue;
    alValue.SetLab(LABVector(axL, 1.0f, 2.0f, alValue.GetMeasuringCondition()));
    return alValue;
}

// A database of its own with one job of the given size; answers its path
// and the job's id.
std::pair<std::string, int> MakeDatabase(int axSeries, int axSamples)
{
    const std::filesystem::path alFolder = std::filesystem::temp_directory_path() / "tw-bench";
    std::filesystem::create_directories(alFolder);
    const std::string alPath =
        (alFolder / ("measure" + std::to_string(axSeries) + "x" + std::to_string(axSamples) + ".db")).string();
    for (const char* pxSuffix : {"", "-wal", "-shm", ".locks"})
        std::filesystem::remove(alPath + pxSuffix);
    DBServer::Open(alPath);
    boost::shared_ptr<Kunde> plCustomer = boost::make_shared<Kunde>();
    plCustomer->SetBezeichnung(String("Customer"));
    plCustomer->Store();
    boost::shared_ptr<AuftragId> plJob = boost::make_shared<AuftragId>(Einstellung(), MeasuringCondition(), plCustomer);
    plJob->SetBezeichnung(String("Measure"));
    for (int s = 0; s < axSeries; ++s)
    {
        boost::shared_ptr<Serie> plSerie = boost::make_shared<Serie>(Value(50.0f));
        for (int i = 0; i < axSamples; ++i)
            plSerie->GetSamples().push_back(boost::make_shared<Sample>(Value(40.0f + float(i % 20))));
        plJob->GetAuftrag()->AddSerie(plSerie);
    }
    if (plJob->Store() != PT_OK)
        std::fprintf(stderr, "The job could not be stored.\n");
    const int alID = plJob->GetDbId("Job");
    DBServer::Close();
    return {alPath, alID};
}

void Measure(benchmark::State& rxState, int axSeries)
{
    static std::map<int, std::pair<std::string, int>> agDatabases;
    if (!agDatabases.count(axSeries))
        agDatabases[axSeries] = MakeDatabase(axSeries, 500);
    const auto& [rlPath, alID] = agDatabases[axSeries];
    DBServer::Open(rlPath);
    SPMLib::CreateSPMLib(0);
    {
        TintWardenModel alModel;
        JobHandler alHandler(alModel);
        boost::shared_ptr<AuftragId> plJob = boost::make_shared<AuftragId>();
        plJob->SetDbId("Job", alID);
        alHandler.OpenJob(plJob);
        if (!alModel.HasJob())
            rxState.SkipWithError("the job did not open");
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

BENCHMARK(BM_Measure20x500)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_Measure50x500)->Unit(benchmark::kMillisecond)->Iterations(50);
} // namespace

int main(int argc, char** argv)
{
    RegisterDatabaseClasses();
    std::vector<char*> alArguments(argv, argv + argc);
    std::string alRepetitions = "--benchmark_repetitions=3";
    std::string alAggregates = "--benchmark_report_aggregates_only=true";
    alArguments.insert(alArguments.begin() + 1, {alRepetitions.data(), alAggregates.data()});
    int alCount = int(alArguments.size());
    benchmark::Initialize(&alCount, alArguments.data());
    MedianReporter alReporter;
    benchmark::RunSpecifiedBenchmarks(&alReporter);
    std::printf("\nMeasurement into 20x500: %.2f ms (goal <= 20 ms)\n", alReporter.Median("BM_Measure20x500"));
    PrintRatio(alReporter, "Measurement 50x500 / 20x500", "BM_Measure50x500", "BM_Measure20x500", 1.5);
    benchmark::Shutdown();
    return 0;
}
