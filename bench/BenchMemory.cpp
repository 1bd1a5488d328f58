// The heap an open job holds per sample: a stored job of 100 series x 1,000
// samples, each with a 36-value spectrum as instruments store them, opened
// by the model; the heap in use (mallinfo2) after the opening less the heap
// before it, divided by the samples.

#include "bench/BenchGoal.h"
#include "bench/BenchJobDatabase.h"

#include "domain/ClassRegistration.h"
#include "model/TintWardenModel.h"
#include "platform/colour/ReflectanceSpectrum.h"

#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

namespace
{
constexpr int SERIES = 100;
constexpr int SAMPLES = 1000;

// A measured spectrum of 36 values with the digits an instrument gives.
TPtMesswert MeasuredSpectrum(std::mt19937& rxRandom)
{
    std::uniform_real_distribution<double> alValue(0.02, 0.95);
    std::vector<double> alValues(36);
    for (double& rlValue : alValues)
        rlValue = double(float(alValue(rxRandom)));
    return TPtMesswert(ReflectanceSpectrum(alValues));
}

Database MakeSpectralDatabase()
{
    std::mt19937 alRandom(4711);
    auto alSpectrum = [&alRandom](int = 0) { return MeasuredSpectrum(alRandom); };
    return MakeJobDatabase("memory100x1000", SERIES, SAMPLES, "", alSpectrum, alSpectrum);
}

std::size_t HeapInUse()
{
    malloc_trim(0);
    return mallinfo2().uordblks;
}
} // namespace

int main()
{
    RegisterDatabaseClasses();
    const Database alDatabase = MakeSpectralDatabase();
    DBServer::Open(alDatabase.amPath);
    int alSamples = 0;
    double alPerSample = 0;
    {
        TintWardenModel alModel;
        boost::shared_ptr<AuftragId> plJob = boost::make_shared<AuftragId>();
        plJob->SetDbId("Job", alDatabase.amJobID);
        const std::size_t alBefore = HeapInUse();
        alModel.OpenJob(plJob);
        const std::size_t alAfter = HeapInUse();
        if (alModel.HasJob())
            for (const auto& rlSerie : alModel.GetCurrentJob()->GetSeries())
                alSamples += rlSerie->GetNrOfSamples();
        alPerSample = alSamples > 0 ? double(alAfter - alBefore) / alSamples : 0;
        alModel.CloseJob();
    }
    DBServer::Close();
    std::filesystem::remove(alDatabase.amPath);
    if (alSamples != SERIES * SAMPLES)
    {
        std::fprintf(stderr, "The job opened with %d samples of %d.\n", alSamples, SERIES * SAMPLES);
        return 1;
    }
    BenchGoal::AtMost("Heap per open sample, 100x1000 spectral", alPerSample, 500, " bytes");
    return BenchGoal::ExitCode();
}
