// The trend charts' paint over spectral samples under CIEDE2000 on an
// 800 x 600 virtual device: the colour-difference trend of 1,000 and 10,000
// samples and the three charts of the LCh trend of 10,000; the times and
// the ratio of the two colour-difference trends are printed after the runs.

#include "bench/BenchReport.h"
#include "bench/BenchViewScene.h"

#include "domain/Auftrag.h"
#include "domain/OpenWindow.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "model/ApplicationModel.h"
#include "model/ModelAppServices.h"
#include "model/TintWardenModel.h"
#include "platform/colour/ReflectanceSpectrum.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/VirtualDevice.h"
#include "platform/gui/WorkWindow.h"
#include "platform/instrument/TPtMesswert.h"
#include "views/trend/SingleTrendWindow.h"
#include "views/trend/TrippleTrendWindow.h"

#include <boost/make_shared.hpp>

#include <cstdlib>
#include <vector>

namespace
{
void PaintDeltaETrend(benchmark::State& rxState)
{
    ViewScene alScene(int(rxState.range(0)));
    dETrendWindow alWindow(alScene.Main(), nullptr, 3, String("dE trend"), boost::make_shared<OpenWindow>(3, 0));
    for (auto _ : rxState)
        alWindow.GetChart().Draw(alScene.Device(), Size(800, 600));
}

void PaintLChTrend(benchmark::State& rxState)
{
    ViewScene alScene(int(rxState.range(0)));
    LCHTrendWindow alWindow(alScene.Main(), nullptr, 5, String("LCh trend"), boost::make_shared<OpenWindow>(5, 0));
    for (auto _ : rxState)
        for (int k = 0; k < 3; ++k)
            alWindow.GetChart(k).DrawOn(alScene.Device(), Point(0, 200 * k), Size(800, 195));
}
} // namespace

BENCHMARK(PaintDeltaETrend)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintLChTrend)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    guiqt::EnsureQtApplication();
    MedianReporter alReporter;
    RunBenchmarks(argc, argv, 5, alReporter);
    std::printf("\n");
    BenchGoal::AtMost("dE trend of 10,000 samples", alReporter.Median("PaintDeltaETrend/10000"), 50, " ms");
    PrintRatio(alReporter, "10,000 / 1,000 samples", "PaintDeltaETrend/10000", "PaintDeltaETrend/1000", 12.0);
    BenchGoal::AtMost("LCh trend of 10,000 samples", alReporter.Median("PaintLChTrend/10000"), 100, " ms");
    benchmark::Shutdown();
    return BenchGoal::ExitCode();
}
