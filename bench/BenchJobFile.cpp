// Saving and loading a job file through the memory stream: one series of
// 1,000 and of 10,000 spectral samples; the per-sample time at 10,000 is
// compared with that at 1,000 after the runs.

#include "bench/BenchReport.h"
#include "exchange/q27/Q27Objects.h"
#include "exchange/q27/THMemoryStream.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Times the round trip of a job through the ASCII builder and a memory stream. JobOf builds the
// job once per run, outside the timed loop; each round then saves it and loads it into an empty
// second job. The builder's object function is shared state, which SaveAndLoad replaces for its
// own runs and restores afterwards. From the medians main derives a time per sample.
THJob JobOf(int axSamples)
{
    THJob alJob;
    alJob.amName = String("BENCH.JOB");
    THPhysMeasCond alConditions;
    alConditions.SetDefaults();
    THSpectrum alSpectrum(alConditions);
    alSpectrum.SetToWhite();
    THSeries alSeries;
    THReference alReference;
    alReference.AddSpectrum(alSpectrum);
    alSeries.SetReference(alReference);
    for (int i = 0; i < axSamples; ++i)
    {
        THSample alSample;
        alSample.amName = String("Sample " + std::to_string(i));
        // The modulo keeps each value within 16 bits: sample 9999 at k = 0 gives 369963 % 65536 =
        // 42283. The factors make samples differ from one another.
        for (size_t k = 0; k < alSpectrum.amValues.size(); ++k)
            alSpectrum.amValues[k] = THFixed16{uint16_t((i * 37 + k * 401) % 65536)};
        alSample.AddSpectrum(alSpectrum);
        alSeries.AddSample(alSample);
    }
    alJob.AddSeries(alSeries);
    return alJob;
}

void SaveAndLoad(benchmark::State& rxState, int axSamples)
{
    // The previous function is kept and put back after the loop, also when a failed round breaks
    // out of it.
    THBuilder::NewObjectFunction plPrevious = THBuilder::SetNewObjectFunction(&CreateJobFileObject);
    const THJob alJob = JobOf(axSamples);
    for (auto _ : rxState)
    {
        // Stream and target are new in each round, so neither text nor samples pile up from one
        // round to the next.
        THMemoryStream alStream;
        THJob alBack;
        // The order matters: loading needs the saved stream, and series 0 is looked up only after
        // a successful load. The count catches a load that succeeds but loses samples.
        if (!THASCIIBuilder::Save(alJob, alStream) || !THASCIIBuilder::Load(alBack, alStream)
            || alBack.GetSeries(0)->GetSampleCount() != size_t(axSamples))
        {
            rxState.SkipWithError("round trip failed");
            break;
        }
        benchmark::DoNotOptimize(alBack);
    }
    rxState.SetItemsProcessed(rxState.iterations() * axSamples);
    THBuilder::SetNewObjectFunction(plPrevious);
}

void BM_JobFile1000(benchmark::State& rxState)
{
    SaveAndLoad(rxState, 1000);
}
BENCHMARK(BM_JobFile1000)->Unit(benchmark::kMillisecond);

void BM_JobFile10000(benchmark::State& rxState)
{
    SaveAndLoad(rxState, 10000);
}
BENCHMARK(BM_JobFile10000)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    MedianReporter alReporter;
    RunBenchmarks(argc, argv, 5, alReporter);
    // Milliseconds per sample, printed below as microseconds: a median of 50 ms for 10,000 samples
    // is 0.005 ms, or 5.00 us.
    const double alSmall = alReporter.Median("BM_JobFile1000") / 1000;
    const double alLarge = alReporter.Median("BM_JobFile10000") / 10000;
    if (alSmall > 0.0 && alLarge > 0.0)
    {
        std::printf("\nJob file per sample: %.2f us at 10,000, %.2f us at 1,000\n", alLarge * 1000, alSmall * 1000);
        // The factor 0.1 offsets the tenfold sample count: medians of 55 ms and 5 ms give 11 * 0.1
        // = 1.1, within the goal.
        BenchGoal::AtMost("Job file per sample 10,000 / 1,000",
                          alReporter.Ratio("BM_JobFile10000", "BM_JobFile1000", 0.1), 1.2);
    }
    benchmark::Shutdown();
    return BenchGoal::ExitCode();
}
