// The reflectance curves' paint on an 800 x 600 virtual device: a series of
// 1,000 filtered spectral samples, 35 lines a curve; the median is printed
// after the runs.

#include "bench/BenchReport.h"
#include "bench/BenchViewScene.h"

#include "domain/OpenWindow.h"
#include "platform/gui/GuiQt.h"
#include "views/spectral/ReflectanceWindow.h"

#include <cstdlib>

namespace
{
void PaintReflectanceCurves(benchmark::State& rxState)
{
    ViewScene alScene(int(rxState.range(0)));
    ReflectanceWindow alWindow(alScene.Main(), nullptr, 39, String("Reflectance curve"),
                               boost::make_shared<OpenWindow>(39, 0));
    for (auto _ : rxState)
        alWindow.GetPane().DrawCurves(alScene.Device(), Size(800, 600));
}
} // namespace

BENCHMARK(PaintReflectanceCurves)->Arg(1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    guiqt::EnsureQtApplication();
    MedianReporter alReporter;
    RunBenchmarks(argc, argv, 5, alReporter);
    std::printf("\n");
    PrintMedian(alReporter, "reflectance curves of 1,000 samples", "PaintReflectanceCurves/1000", 100.0);
    benchmark::Shutdown();
    return BenchGoal::ExitCode();
}
