// The series editor's tolerance fit in the elliptical mode over 10,000
// samples in its worst case: 9,998 samples close to the reference and, last,
// two opposite corners at dL*, dC*, dH* = +-10, which the ellipsoid through
// the limited bounds never holds, so every one of the 100 passes reads all
// samples.

#include "bench/BenchReport.h"

#include "domain/ToleranceFromSamples.h"
#include "platform/cxf/CXFTolerance.h"
#include "platform/instrument/TPtMesswert.h"

#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr double clDegree = 3.14159265358979323846 / 180.0;
constexpr double clReferenceC = 20.0;

TPtMesswert FromLCh(double axL, double axC, double axHueDegrees)
{
    TPtMesswert alValue;
    alValue.SetLab(LABVector(float(axL), float(axC * std::cos(axHueDegrees * clDegree)),
                             float(axC * std::sin(axHueDegrees * clDegree))));
    return alValue;
}

// A sample at dL*, dC*, dH* from the reference at L* 50, C* 20, h 0.
TPtMesswert AtDifference(double axDL, double axDC, double axDH)
{
    const double alC = clReferenceC + axDC;
    const double alHue = 2.0 * std::asin(axDH / (2.0 * std::sqrt(clReferenceC * alC))) / clDegree;
    return FromLCh(50.0 + axDL, alC, alHue);
}

std::vector<TPtMesswert> WorstCaseSamples(int axCount)
{
    std::mt19937 alRandom(36);
    std::uniform_real_distribution<double> alNear(-0.2, 0.2);
    std::vector<TPtMesswert> alSamples;
    alSamples.reserve(axCount);
    for (int i = 0; i < axCount - 2; ++i)
        alSamples.push_back(AtDifference(alNear(alRandom), alNear(alRandom), alNear(alRandom)));
    alSamples.push_back(AtDifference(10, 10, 10));
    alSamples.push_back(AtDifference(-10, -10, -10));
    return alSamples;
}

void BM_FitLCH10000(benchmark::State& rxState)
{
    const TPtMesswert alReference = FromLCh(50.0, clReferenceC, 0.0);
    const std::vector<TPtMesswert> alSamples = WorstCaseSamples(10000);
    std::vector<const TPtMesswert*> alPointers;
    for (const TPtMesswert& rlSample : alSamples)
        alPointers.push_back(&rlSample);
    for (auto _ : rxState)
    {
        CXFTolerance alTolerance;
        alTolerance.SetToleranceModus(8);
        ToleranceFromSamples(alPointers, alReference, alTolerance, false);
        if (std::fabs(alTolerance[0] - 10.0f) > 1e-3f)
            rxState.SkipWithError("the fit ended before its 100th pass");
        benchmark::DoNotOptimize(alTolerance);
    }
}
} // namespace

BENCHMARK(BM_FitLCH10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    MedianReporter alReporter;
    RunBenchmarks(argc, argv, 5, alReporter);
    std::printf("\n");
    PrintMedian(alReporter, "dLCH fit, 10,000 samples, 100 passes", "BM_FitLCH10000", 100.0);
    benchmark::Shutdown();
    return BenchGoal::ExitCode();
}
