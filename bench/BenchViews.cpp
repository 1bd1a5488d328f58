// The statistics window's paint and a Lab table's paint of all its panes
// over spectral samples under CIEDE2000 on an 800 x 600 virtual device, and
// the table's copy of every row, for 1,000 and 10,000 samples; the times and
// their ratios are printed after the runs.

#include "bench/BenchReport.h"
#include "bench/BenchSpectralJob.h"

#include "domain/Auftrag.h"
#include "domain/OpenWindow.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "model/ApplicationModel.h"
#include "model/ModelAppServices.h"
#include "model/TintWardenModel.h"
#include "platform/base/HeapReuse.h"
#include "platform/colour/ReflectanceSpectrum.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/VirtualDevice.h"
#include "platform/gui/WorkWindow.h"
#include "platform/instrument/TPtMesswert.h"
#include "views/stats/StatisticalWindow.h"
#include "views/table/TableWin.h"

#include <boost/make_shared.hpp>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
// The window and the device are built once before the loop, so the measured time holds
// DrawStatistics alone and none of the setup.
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
// A Lab table of the job's series, with the model installed around it.
struct TableBench
{
    // The model is installed first, because the services are built on it, and the job is set
    // before the table exists. The table takes its series from that surrounding state, which is
    // why it is created in the body and not in the initializer list.
    explicit TableBench(int axSamples) : pmModel(boost::make_shared<TintWardenModel>()), amMain(nullptr)
    {
        ApplicationModel::Install(pmModel);
        AppServices::Install(boost::make_shared<ModelAppServices>(*pmModel));
        pmModel->SetQuickCompareJob(BenchSpectralJob(axSamples));
        amMain.SetOutputSizePixel(Size(900, 700));
        pmTable = std::make_unique<LabTable>(&amMain, nullptr, String("Lab table"), boost::make_shared<OpenWindow>(16, 0));
        // Makes the middle sample the current one: position 500 of 1,000 samples, 5,000 of 10,000.
        pmTable->GetSerie()->SetCurSamplePos(axSamples / 2);
    }
    ~TableBench()
    {
        // The table has to go while the model and the services are still installed. Left to the
        // automatic destruction of members, it would go only after this body, when both are
        // already withdrawn.
        pmTable.reset();
        AppServices::Install({});
        ApplicationModel::Install({});
    }

    boost::shared_ptr<TintWardenModel> pmModel;
    WorkWindow amMain;
    std::unique_ptr<LabTable> pmTable;
};

// One pass draws six panes whose pixel sizes are the same for each sample count, so the times for
// 1,000 and 10,000 samples can be compared directly.
void PaintTable(benchmark::State& rxState)
{
    TableBench alBench(int(rxState.range(0)));
    TableWin& rlTable = *alBench.pmTable;
    VirtualDevice alDevice;
    alDevice.SetOutputSizePixel(Size(800, 600));
    const Size alColumn(60, 520);
    const Size alRows(560, 520);
    for (auto _ : rxState)
    {
        rlTable.GetTitlePane().DrawOn(alDevice, Size(560, 18));
        rlTable.GetReferencePane().DrawOn(alDevice, Size(560, 18));
        rlTable.GetNumberPane().DrawOn(alDevice, alColumn);
        rlTable.GetJudgmentPane().DrawOn(alDevice, alColumn);
        rlTable.GetAuditPane().DrawOn(alDevice, alColumn);
        rlTable.GetSamplesPane().DrawOn(alDevice, alRows);
    }
}

void CopyTable(benchmark::State& rxState)
{
    TableBench alBench(int(rxState.range(0)));
    for (auto _ : rxState)
        alBench.pmTable->Copy(2, 0);
}
} // namespace

// The argument becomes part of the benchmark's name, such as "PaintTable/1000". The lookups in
// main use these strings, so a changed argument or function name must be changed there too.
BENCHMARK(PaintTable)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyTable)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintStatistics)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The last argument 0 keeps a platform already set in the environment. The call must come
    // before EnsureQtApplication, since Qt reads the variable when its application object is
    // created.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // As the program's own main does: the views work on reused heap.
    KeepFreedHeapForReuse();
    guiqt::EnsureQtApplication();
    MedianReporter alReporter;
    RunBenchmarks(argc, argv, 5, alReporter);
    std::printf("\n");
    BenchGoal::AtMost("Statistics of 10,000 samples", alReporter.Median("PaintStatistics/10000"), 30, " ms");
    // Ten times the samples cost ten times the time if the work grows linearly; a goal of 12
    // leaves a fifth on top of that.
    PrintRatio(alReporter, "10,000 / 1,000 samples", "PaintStatistics/10000", "PaintStatistics/1000", 12.0);
    BenchGoal::AtMost("Lab table of 1,000 samples", alReporter.Median("PaintTable/1000"), 16, " ms");
    // The panes keep their size, so the paint should hardly depend on the length of the series: 10
    // ms for 1,000 samples would allow 12 ms for 10,000.
    PrintRatio(alReporter, "Lab table 10,000 / 1,000 samples", "PaintTable/10000", "PaintTable/1000", 1.2);
    PrintRatio(alReporter, "Table copy 10,000 / 1,000 samples", "CopyTable/10000", "CopyTable/1000", 12.0);
    benchmark::Shutdown();
    return BenchGoal::ExitCode();
}
