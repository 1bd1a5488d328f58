// Our colour differences against Little CMS on the same pairs, and spectra
// to L*a*b* per second; the ratios, of the rounds' times, are printed after
// the runs.

#include "platform/colour/ColourFormulas.h"
#include "platform/colour/IlluminantRepository.h"
#include "platform/colour/LABVector.h"
#include "platform/colour/ReflectanceSpectrum.h"

#include "bench/BenchReport.h"

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace
{
// Each formula is timed twice over one shared table of pairs, once through ColourFormulas and once
// through Little CMS, while the spectra have a table of their own. A pair holds the same two
// colours in both libraries' types, so no conversion falls inside a timed loop. The tables are
// built on first use and not changed afterwards; main runs the benchmarks, then walks the pairs
// again untimed for the agreement, and last turns the medians into rates.
struct Pair
{
    LabValue amSample, amStandard;
    cmsCIELab amLcmsSample, amLcmsStandard;
};

// Standards all over the Lab space, samples within 0 to 10 dE of them.
const std::vector<Pair>& Pairs()
{
    // Built once, on the first call; the fixed seed gives every benchmark and the agreement check
    // the same pairs.
    static const std::vector<Pair> alPairs = [] {
        std::mt19937 alRandom(20050101);
        // Offsets of up to 6 on each of three axes put a sample at most sqrt(3 * 36), about 10.4,
        // from its standard in plain Lab distance.
        std::uniform_real_distribution<double> alL(0.0, 100.0), alAB(-100.0, 100.0), alNear(-6.0, 6.0);
        std::vector<Pair> alResult;
        for (int i = 0; i < 4096; ++i)
        {
            // Braces evaluate their members from left to right, so the draws fall to L, a and b in
            // a fixed order.
            const LabValue alStandard = {alL(alRandom), alAB(alRandom), alAB(alRandom)};
            // Only L has hard ends and is clamped; a and b may run past 100, to 106 at most.
            const LabValue alSample = {std::clamp(alStandard.L + alNear(alRandom), 0.0, 100.0),
                                       alStandard.a + alNear(alRandom), alStandard.b + alNear(alRandom)};
            alResult.push_back({alSample, alStandard, {alSample.L, alSample.a, alSample.b},
                                {alStandard.L, alStandard.a, alStandard.b}});
        }
        return alResult;
    }();
    return alPairs;
}

// One iteration covers the whole table, so a reported time is that of 4096 pairs, not of one.
// Fetching the table before the loop keeps its construction out of the timing.
template <class F>
void RunPairs(benchmark::State& rxState, F axFormula)
{
    const auto& rlPairs = Pairs();
    for (auto _ : rxState)
        for (const Pair& rlPair : rlPairs)
            benchmark::DoNotOptimize(axFormula(rlPair));
    rxState.SetItemsProcessed(int64_t(rxState.iterations()) * int64_t(rlPairs.size()));
}

void CIEDE2000_Ours(benchmark::State& rxState)
{
    RunPairs(rxState, [](const Pair& p) { return ColourFormulas::CIEDE2000(p.amSample, p.amStandard, 1, 1, 1); });
}
void CIEDE2000_LittleCMS(benchmark::State& rxState)
{
    // Little CMS is given the standard first, where ColourFormulas takes the sample first.
    RunPairs(rxState, [](const Pair& p) { return cmsCIE2000DeltaE(&p.amLcmsStandard, &p.amLcmsSample, 1, 1, 1); });
}
void CMC_Ours(benchmark::State& rxState)
{
    RunPairs(rxState, [](const Pair& p) { return ColourFormulas::CMC(p.amSample, p.amStandard, 2, 1); });
}
void CMC_LittleCMS(benchmark::State& rxState)
{
    // The order matters here: CMC takes its weights from the standard, so swapped arguments would
    // time and compare another difference.
    RunPairs(rxState, [](const Pair& p) { return cmsCMCdeltaE(&p.amLcmsStandard, &p.amLcmsSample, 2, 1); });
}
void CIE94_Ours(benchmark::State& rxState)
{
    RunPairs(rxState, [](const Pair& p) { return ColourFormulas::CIE94(p.amSample, p.amStandard, 1, 1, 1); });
}
void CIE94_LittleCMS(benchmark::State& rxState)
{
    RunPairs(rxState, [](const Pair& p) { return cmsCIE94DeltaE(&p.amLcmsStandard, &p.amLcmsSample); });
}

// Smooth random spectra between 0.02 and 0.95.
const std::vector<ReflectanceSpectrum>& Spectra()
{
    static const std::vector<ReflectanceSpectrum> alSpectra = [] {
        std::mt19937 alRandom(730);
        std::uniform_real_distribution<double> alLevel(0.02, 0.95), alPhase(0.0, 6.3);
        std::vector<ReflectanceSpectrum> alResult;
        for (int n = 0; n < 1024; ++n)
        {
            const double alLow = alLevel(alRandom), alHigh = alLevel(alRandom), alShift = alPhase(alRandom);
            ReflectanceSpectrum alSpectrum;
            // The sine term runs from 0 to 1, so each value lies between the two levels, whichever
            // is higher: levels 0.2 and 0.6 with a sine of 0 give 0.4. A step of 0.2 per band
            // keeps neighbours close.
            for (int i = 0; i < SpectralBands::Count; ++i)
                alSpectrum.SetValue(i, alLow + (alHigh - alLow) * 0.5 * (1.0 + std::sin(alShift + i * 0.2)));
            alResult.push_back(alSpectrum);
        }
        return alResult;
    }();
    return alSpectra;
}

void SpectrumToLab(benchmark::State& rxState)
{
    // Made once before the loop, so that looking up the illuminant is not timed.
    const MeasuringCondition alCondition(IllumClass(pellucor::cmetry::IlluminantRepository::Get("D50")),
                                         ObserverClass(TwoDeg), DStdClass(), PhysicalConditions());
    const auto& rlSpectra = Spectra();
    for (auto _ : rxState)
        for (const ReflectanceSpectrum& rlSpectrum : rlSpectra)
        {
            // Both steps are timed: the spectrum to XYZ under the condition, then XYZ to Lab.
            const LABVector alLab(XYZVector(rlSpectrum, alCondition));
            benchmark::DoNotOptimize(alLab);
        }
    rxState.SetItemsProcessed(int64_t(rxState.iterations()) * int64_t(rlSpectra.size()));
}

// The function names become the benchmark names, which main puts together again from a formula and
// a suffix; rename both together.
BENCHMARK(CIEDE2000_Ours);
BENCHMARK(CIEDE2000_LittleCMS);
BENCHMARK(CMC_Ours);
BENCHMARK(CMC_LittleCMS);
BENCHMARK(CIE94_Ours);
BENCHMARK(CIE94_LittleCMS);
BENCHMARK(SpectrumToLab);

// The largest difference from Little CMS over the pairs, in both argument orders.
template <class Ours, class Theirs>
void PrintAgreement(const char* pxName, Ours axOurs, Theirs axTheirs)
{
    // Ours is computed once per pair and held against both orders. For a formula that treats its
    // two colours alike the two maxima agree; for CMC they show which argument Little CMS takes as
    // the standard.
    double alStandardFirst = 0.0, alSampleFirst = 0.0;
    for (const Pair& rlPair : Pairs())
    {
        const double alOurs = axOurs(rlPair);
        alStandardFirst = std::max(alStandardFirst, std::fabs(alOurs - axTheirs(rlPair.amLcmsStandard, rlPair.amLcmsSample)));
        alSampleFirst = std::max(alSampleFirst, std::fabs(alOurs - axTheirs(rlPair.amLcmsSample, rlPair.amLcmsStandard)));
    }
    std::printf("%-10s largest difference from Little CMS: %.3g (standard first), %.3g (sample first)\n", pxName,
                alStandardFirst, alSampleFirst);
}
} // namespace

int main(int argc, char** argv)
{
    MedianReporter alReporter;
    RunBenchmarks(argc, argv, BenchTiming::cgRounds, alReporter);

    std::printf("\n");
    PrintAgreement("CIEDE2000", [](const Pair& p) { return ColourFormulas::CIEDE2000(p.amSample, p.amStandard, 1, 1, 1); },
                   [](const cmsCIELab& a, const cmsCIELab& b) { return cmsCIE2000DeltaE(&a, &b, 1, 1, 1); });
    PrintAgreement("CMC(2:1)", [](const Pair& p) { return ColourFormulas::CMC(p.amSample, p.amStandard, 2, 1); },
                   [](const cmsCIELab& a, const cmsCIELab& b) { return cmsCMCdeltaE(&a, &b, 2, 1); });
    PrintAgreement("CIE94", [](const Pair& p) { return ColourFormulas::CIE94(p.amSample, p.amStandard, 1, 1, 1); },
                   [](const cmsCIELab& a, const cmsCIELab& b) { return cmsCIE94DeltaE(&a, &b); });
    std::printf("\n");
    // Both sides take the same pairs: the ratio of the speeds is that of the times, turned over.
    const double alPairs = double(Pairs().size());
    for (const char* plFormula : {"CIEDE2000", "CMC", "CIE94"})
    {
        const std::string alOurs = std::string(plFormula) + "_Ours", alTheirs = std::string(plFormula) + "_LittleCMS";
        // These are nanoseconds for a whole pass over the table: 4096 pairs in 40,960 ns are 0.1
        // per ns, and times 1e3 that is 100 M pairs/s.
        const double alOursNs = alReporter.Median(alOurs), alTheirsNs = alReporter.Median(alTheirs);
        // Without a positive time on both sides the line is left out, which also keeps the
        // divisions from zero.
        if (alOursNs > 0.0 && alTheirsNs > 0.0)
            std::printf("%-10s %.1f M pairs/s against Little CMS %.1f M pairs/s: %.2fx\n", plFormula,
                        alPairs / alOursNs * 1e3, alPairs / alTheirsNs * 1e3, alReporter.Ratio(alTheirs, alOurs));
    }
    // The same reckoning over the 1024 spectra of one pass.
    if (const double alSpectraNs = alReporter.Median("SpectrumToLab"); alSpectraNs > 0.0)
        std::printf("Spectra to L*a*b*: %.1f M per second\n", double(Spectra().size()) / alSpectraNs * 1e3);
    benchmark::Shutdown();
    return 0;
}
