// The statistics window's paint over spectral samples under CIEDE2000 on an
// 800 x 600 virtual device, for 1,000 and 10,000 samples; the time of the
// larger and its ratio to the smaller are printed after the runs.

#include "bench/BenchReport.h"
#include "bench/BenchSpectralJob.h"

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
#include "views/stats/StatisticalWindow.h"

#include <boost/make_shared.hpp>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
void PaintStatistics(benchmark::State& rxState)
{
    const boost::shared_ptr<TintWardenModel> plModel = boost::make_shared<TintWardenModel>();
    ApplicationModel::Install(plModel);
    AppServices::Install(boost::make_shared<ModelAppServices>(*plModel));
    plModel->SetQuickCompareJob(BenchSpectralJob(int(rxState.range(0))));
    WorkWindow alMain(nullptr);
    alMain.SetOutputSizePixel(Size(900, 700));
    StatisticalWindow alWindow(&alMain, nullptr, 1, String("Statistics"), boost::make_shared<OpenWindow>(1, 0));
    VirtualDevice alDevice;
    alDevice.SetOutputSizePixel(Size(800, 600));
    for (auto _ : rxState)
        alWindow.GetPane().DrawStatistics(alDevice, Point(0, 0));
    AppServices::Install({});
    ApplicationModel::Install({});
}
} // namespace

BENCHMARK(PaintStatistics)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    guiqt::EnsureQtApplication();
    MedianReporter alReporter;
    RunBenchmarks(argc, argv, 5, alReporter);
    std::printf("\n");
    std::printf("%-40s %8.2f ms (goal <= 30 ms)\n", "Statistics of 10,000 samples",
                alReporter.Median("PaintStatistics/10000"));
    PrintRatio(alReporter, "10,000 / 1,000 samples", "PaintStatistics/10000", "PaintStatistics/1000", 12.0);
    benchmark::Shutdown();
    return 0;
}
