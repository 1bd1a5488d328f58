// The driver's own cost of one measurement: libkivex.so (a copy loaded by
// dlopen) measures and reads 3 x 31 values from kivex-sim on a
// pseudo-terminal; a bare loop sends the same frames on the same link. The
// difference is what the session adds to the link's time. AddJob's time is
// judged by its growth from a small library to a large one.

#include "bench/BenchGoal.h"
#include "bench/BenchTiming.h"
#include "driver/CBluetooth.h"
#include "driver/DriverSettings.h"
#include "tools/kivex-sim/SimEngine.h"
#include "tools/kivex-sim/SimInstrument.h"
#include "tools/kivex-sim/SimLink.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
// A warm-up round, its times dropped, then the rounds the figures are the medians of.
constexpr int ROUNDS = BenchTiming::cgRounds + 1;
constexpr int MEASURES = 40;

double MsSince(Clock::time_point axStart)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - axStart).count();
}

// The median over the rounds after the warm-up of rxWhat(round).
template <typename What>
double MedianOfRounds(What&& rxWhat)
{
    std::vector<double> alValues;
    for (int r = 1; r < ROUNDS; ++r)
        alValues.push_back(rxWhat(std::size_t(r)));
    return BenchTiming::Median(alValues);
}

// A job library of that many standards, each with a tolerance and a spectrum.
std::string WriteLibrary(const std::filesystem::path& rxPath, int axStandards)
{
    std::ofstream alFile(rxPath);
    alFile << "[Header]\ncomment=Big\n\n[Standards]\n";
    for (int i = 0; i < axStandards; ++i)
    {
        alFile << "std_id" << i << "=G" << i << "\nstd" << i << "=Standard\\u0020" << i << "\ncalstd" << i
               << "=QNRA\nstd" << i << "tol0=DE00,D65/10,M0,1,1,1,0.8\nrefl0=M0";
        for (int w = 0; w < 31; ++w)
            alFile << "," << 20 + w;
        alFile << ",\n";
    }
    alFile << "\n";
    return rxPath.string();
}
} // namespace

int main()
{
    char alTemplate[] = "/tmp/kivex-bench-XXXXXX";
    std::filesystem::path alDir = ::mkdtemp(alTemplate);
    std::filesystem::create_directories(alDir / "xdg/Pellucor");
    ::setenv("XDG_DATA_HOME", (alDir / "xdg").c_str(), 1);
    std::string alIni = (alDir / "xdg/Pellucor/Kivex.ini").string();
    std::ofstream(alIni) << "[Options]\nConnection=COM7\n[Ports]\nCOM7=" << (alDir / "tty").string() << "\n";
    Kivex::SetDriverSettingsPath(alIni);

    SimEngine alEngine;
    SimInstrument alInstrument(alEngine, 1);
    SimPty alPty(alEngine, (alDir / "tty").string());
    if (!alPty.Start())
        return 1;
    std::filesystem::copy_file(KIVEX_LIBRARY, alDir / "libkivex.so");
    void* plLibrary = ::dlopen((alDir / "libkivex.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!plLibrary)
    {
        std::fprintf(stderr, "%s\n", ::dlerror());
        return 1;
    }
    auto Connect = reinterpret_cast<int (*)()>(::dlsym(plLibrary, "Connect"));
    auto Disconnect = reinterpret_cast<int (*)()>(::dlsym(plLibrary, "Disconnect"));
    auto Measure = reinterpret_cast<int (*)()>(::dlsym(plLibrary, "Measure"));
    auto SetConfiguration = reinterpret_cast<int (*)(const char*)>(::dlsym(plLibrary, "SetConfiguration"));
    auto GetSpectralData = reinterpret_cast<float (*)(int, int)>(::dlsym(plLibrary, "GetSpectralData"));
    SetConfiguration("STOP_POLL");

    // The frames of one Measure, as the driver sends them.
    if (!Connect())
        return 1;
    alEngine.ClearLog();
    Measure();
    std::vector<std::string> alFrames = alEngine.CommandLog();
    Disconnect();

    std::vector<double> alDriver, alRaw;
    float alSum = 0;
    for (int r = 0; r < ROUNDS; ++r)
    {
        if (!Connect())
            return 1;
        auto alStart = Clock::now();
        for (int m = 0; m < MEASURES; ++m)
        {
            if (!Measure())
                return 1;
            for (int s = 0; s < 3; ++s)
                for (int i = 0; i < 31; ++i)
                    alSum += GetSpectralData(s, i);
        }
        alDriver.push_back(MsSince(alStart) / MEASURES);
        Disconnect();

        CBluetooth alPort;
        if (!alPort.OpenPort("COM7"))
            return 1;
        std::string alReply;
        alStart = Clock::now();
        for (int m = 0; m < MEASURES; ++m)
            for (const std::string& rlFrame : alFrames)
                if (!alPort.Transact(rlFrame.c_str(), alReply, 3000, 0))
                    return 1;
        alRaw.push_back(MsSince(alStart) / MEASURES);
        alPort.ClosePort();
    }
    for (int r = 0; r < ROUNDS; ++r)
        std::printf("round %d: driver %.3f ms, raw %.3f ms\n", r + 1, alDriver[std::size_t(r)], alRaw[std::size_t(r)]);
    const double alDriverMs = MedianOfRounds([&](std::size_t r) { return alDriver[r]; });
    const double alRawMs = MedianOfRounds([&](std::size_t r) { return alRaw[r]; });
    const double alOverhead = MedianOfRounds([&](std::size_t r) { return alDriver[r] - alRaw[r]; });
    const double alShare = MedianOfRounds([&](std::size_t r) { return 100.0 * (alDriver[r] - alRaw[r]) / alRaw[r]; });
    std::printf("frames per measurement: %zu\n", alFrames.size());
    std::printf("driver: %.3f ms per Measure + 93 values; raw link: %.3f ms; overhead %.3f ms (%.1f %% of the link)\n",
                alDriverMs, alRawMs, alOverhead, alShare);
    BenchGoal::AtMost("Driver overhead, % of the link", alShare, 25.0, " %");
    BenchGoal::AtMost("Driver overhead per measurement", alOverhead, 5.0, " ms");
    if (alSum <= 0)
        std::printf("no spectral values were read\n");

    // AddJob's growth: a library of 32,000 standards against one of 8,000, in turn over the rounds
    // of one run, the median of the rounds' ratios. Each job stays pending, so that every AddJob fills memory
    // of its own, as the first does; that memory is most of its cost, so only the growth is judged.
    auto AddJob = reinterpret_cast<int (*)(const char*)>(::dlsym(plLibrary, "AddJob"));
    const std::string alSmall = WriteLibrary(alDir / "small.qjf", 8000);
    const std::string alLarge = WriteLibrary(alDir / "large.qjf", 32000);
    std::vector<double> alSmallAdds, alLargeAdds;
    int alAdded = 0;
    for (int r = 0; r < ROUNDS; ++r)
    {
        auto alStart = Clock::now();
        alAdded += AddJob(alSmall.c_str());
        alSmallAdds.push_back(MsSince(alStart));
        alStart = Clock::now();
        alAdded += AddJob(alLarge.c_str());
        alLargeAdds.push_back(MsSince(alStart));
        std::printf("round %d: AddJob of 8,000 standards %.1f ms, of 32,000 %.1f ms\n", r + 1, alSmallAdds.back(),
                    alLargeAdds.back());
    }
    if (alAdded != 2 * ROUNDS)
    {
        std::fprintf(stderr, "%d of %d jobs were added\n", alAdded, 2 * ROUNDS);
        return 1;
    }
    // Four times the standards, at most five times the time.
    BenchGoal::AtMost("AddJob 32,000 / 8,000 standards",
                      MedianOfRounds([&](std::size_t r) { return alLargeAdds[r] / alSmallAdds[r]; }), 5.0);

    ::dlclose(plLibrary);
    alPty.Stop();
    std::filesystem::remove_all(alDir);
    return BenchGoal::ExitCode();
}
