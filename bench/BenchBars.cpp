// The main window's bars offscreen: one Ctrl+Right that updates the control
// panel, the navigation bar and the tabs on a QuickCompare job of 20 series
// x 1,000 samples under the filter "today" (display windows excluded), and
// 100 series tabs rebuilt. The Ctrl+Right runs once with every sample of
// today and once with each series' first half measured the day before.

#include "bench/BenchReport.h"

#include "domain/AppServices.h"
#include "domain/Auftrag.h"
#include "domain/Einstellung.h"
#include "domain/FilterData.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "model/ApplicationModel.h"
#include "model/ModelAppServices.h"
#include "model/TintWardenModel.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/WorkWindow.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/objdb/PtDate.h"
#include "ui/panel/ControlPannel.h"
#include "ui/panel/MainBars.h"
#include "ui/tabs/TabControl.h"

#include <boost/make_shared.hpp>

namespace
{
// Sets up what the bars need and takes it down again. Qt comes first, then the model and the
// services installed for the whole program, then the job, and last the window and the bars built
// on it. As the installed model and services are global, only one Bars should exist at a time.
struct Bars
{
    Bars(int axSeries, int axSamples, int axOlder = 0)
    {
        guiqt::EnsureQtApplication();
        pmModel = boost::make_shared<TintWardenModel>();
        ApplicationModel::Install(pmModel);
        AppServices::Install(boost::make_shared<ModelAppServices>(*pmModel));
        boost::shared_ptr<Auftrag> plJob = boost::make_shared<Auftrag>();
        for (int i = 0; i < axSeries; ++i)
        {
            auto plSerie = boost::make_shared<Serie>(TPtMesswert());
            for (int n = 0; n < axSamples; ++n)
            {
                auto plSample = boost::make_shared<Sample>(TPtMesswert());
                // The first axOlder samples of each series get a date long past, which the filter
                // "today" leaves out. With 500 of 1,000, samples 0 to 499 are out and 500 to 999
                // remain.
                if (n < axOlder)
                    plSample->SetDate(PtDate(2001, 1, 1));
                plSerie->AddSample(plSample);
            }
            plJob->GetSeries().push_back(plSerie);
        }
        plJob->GetEinstellung().GetFilterData().FilterMode = F_Today;
        plJob->SetCurrentSeriePos(0);
        pmModel->SetQuickCompareJob(plJob);
        pmWindow = std::make_unique<WorkWindow>(nullptr, 0);
        pmWindow->SetOutputSizePixel(Size(1200, 400));
        pmBars = std::make_unique<MainBars>(*pmWindow, *pmModel);
        pmBars->Refresh();
    }
    ~Bars()
    {
        // The bars were built on the window, so they go before it. The services were built on the
        // model and are uninstalled first; pmModel itself is released only after this body, as a
        // member.
        pmBars.reset();
        pmWindow.reset();
        AppServices::Install({});
        ApplicationModel::Install({});
    }
    boost::shared_ptr<TintWardenModel> pmModel;
    std::unique_ptr<WorkWindow> pmWindow;
    std::unique_ptr<MainBars> pmBars;
};

void CtrlRight(benchmark::State& rxState, int axOlder)
{
    Bars alBars(20, 1000, axOlder);
    NavigationControl& rlNavigation = alBars.pmBars->GetControlPanel().GetNavigationControl();
    const boost::shared_ptr<Auftrag> plJob = alBars.pmModel->GetCurrentJob();
    for (auto _ : rxState)
    {
        // A false result means that no step was made. All series then go back to sample 0, so that
        // later iterations have samples ahead of them again.
        if (!rlNavigation.Navigate(NavigationCommand::Next))
            plJob->SetCurSamplePosInAllSeries(0);
        // The tabs are refreshed by a call of their own after the step, and this belongs to the
        // measured time.
        alBars.pmBars->GetTabControl().Refresh();
    }
}

void BM_CtrlRight20x1000(benchmark::State& rxState) { CtrlRight(rxState, 0); }
void BM_CtrlRight20x1000HalfOlder(benchmark::State& rxState) { CtrlRight(rxState, 500); }

void BM_Rebuild100Tabs(benchmark::State& rxState)
{
    Bars alBars(100, 1);
    alBars.pmModel->GetCurrentJob()->SetEditingMode(EditingMode(1));
    TabControl& rlTabs = alBars.pmBars->GetTabControl();
    for (auto _ : rxState)
        rlTabs.ClearTabs();
    // The loop times ClearTabs alone, so this check shows that the call also brought the tabs
    // back, one for each of the 100 series. Otherwise the run is marked as an error.
    if (rlTabs.GetTabCount() != 100)
        rxState.SkipWithError("not 100 tabs");
}

// The fixed count makes every run take the same 200 steps from the same start. It also spares the
// library's trial runs, each of which would build the 20,000 samples again.
BENCHMARK(BM_CtrlRight20x1000)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_CtrlRight20x1000HalfOlder)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_Rebuild100Tabs)->Unit(benchmark::kMillisecond)->Iterations(20);
} // namespace

int main(int argc, char** argv)
{
    MedianReporter alReporter;
    RunBenchmarks(argc, argv, 3, alReporter);
    std::printf("\n");
    // The medians are looked up by the names of the benchmark functions, so a function renamed
    // above has to be renamed here too.
    PrintMedian(alReporter, "Ctrl+Right on 20x1000", "BM_CtrlRight20x1000", 1.0);
    PrintMedian(alReporter, "Ctrl+Right on 20x1000, half of each series older", "BM_CtrlRight20x1000HalfOlder", 1.0);
    PrintMedian(alReporter, "100 tabs rebuilt", "BM_Rebuild100Tabs", 20.0);
    benchmark::Shutdown();
    return BenchGoal::ExitCode();
}
