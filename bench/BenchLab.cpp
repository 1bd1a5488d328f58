// The Lab diagram's paint over spectral samples under CIEDE2000 on an
// 800 x 600 virtual device: plane and lightness bar of 1,000 and 10,000
// samples; the time of 10,000 and the ratio of the two are printed after the runs.

#include "bench/BenchReport.h"
#include "bench/BenchSpectralJob.h"

#include "domain/Auftrag.h"
#include "domain/OpenWindow.h"
#include "model/ApplicationModel.h"
#include "model/ModelAppServices.h"
#include "model/TintWardenModel.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/VirtualDevice.h"
#include "platform/gui/WorkWindow.h"
#include "views/base/DisplayValueType.h"
#include "views/lab/LabWindow.h"

#include <boost/make_shared.hpp>

#include <cstdlib>

namespace
{
// Paints the plane and the lightness bar of a Lab window into a virtual device, for a job whose
// sample count comes from the benchmark's argument. The model is installed globally together with
// its services before the window is made, and the job reaches the window through that model. Only
// the drawing is timed; job, window and device are made once per run.
void PaintLabDiagram(benchmark::State& rxState)
{
    const boost::shared_ptr<TintWardenModel> plModel = boost::make_shared<TintWardenModel>();
    ApplicationModel::Install(plModel);
    AppServices::Install(boost::make_shared<ModelAppServices>(*plModel));
    const int alSamples = int(rxState.range(0));
    plModel->SetQuickCompareJob(BenchSpectralJob(alSamples, alSamples / 2));
    {
        // The block destroys the window, the device and the main window before the model and the
        // services are taken away below.
        WorkWindow alMain(nullptr);
        alMain.SetOutputSizePixel(Size(900, 700));
        VirtualDevice alDevice;
        alDevice.SetOutputSizePixel(Size(800, 600));
        LabWindow alWindow(&alMain, nullptr, 11, String("Lab"), VT_LAB, boost::make_shared<OpenWindow>(11, 0));
        for (auto _ : rxState)
        {
            alWindow.GetPlane().DrawOn(alDevice, Point(0, 0), Size(600, 600));
            // The bar takes over the plot size after the plane has been drawn, so that both use
            // the same one in this round. The plane covers x from 0 to 600 and the bar the next 70
            // pixels.
            alWindow.GetBar().SetPlotSize(alWindow.GetPlane().GetPlotSize());
            alWindow.GetBar().DrawOn(alDevice, Point(600, 0), Size(70, 600));
        }
    }
    AppServices::Install({});
    ApplicationModel::Install({});
}
} // namespace

// Each argument becomes part of the benchmark's name, as in "PaintLabDiagram/1000"; main looks up
// the medians by these names.
BENCHMARK(PaintLabDiagram)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    guiqt::EnsureQtApplication();
    MedianReporter alReporter;
    RunBenchmarks(argc, argv, 5, alReporter);
    std::printf("\n");
    BenchGoal::AtMost("Lab diagram of 10,000 samples", alReporter.Median("PaintLabDiagram/10000"), 50, " ms");
    // 45 ms against 4 ms gives 11.25 and passes; ten times the samples may cost at most twelve
    // times the time.
    PrintRatio(alReporter, "10,000 / 1,000 samples", "PaintLabDiagram/10000", "PaintLabDiagram/1000", 12.0);
    benchmark::Shutdown();
    return BenchGoal::ExitCode();
}
