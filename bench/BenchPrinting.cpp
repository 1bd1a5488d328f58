// Printing every display window into one PDF (20 statistics windows on
// series of 200 samples) and the About box's credits fade (ten frames of a
// 600 x 400 picture); each median is printed against its goal.

#include "bench/BenchReport.h"

#include "app/Logo.h"
#include "domain/Auftrag.h"
#include "domain/OpenWindow.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "model/ApplicationModel.h"
#include "model/ModelAppServices.h"
#include "model/TintWardenModel.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/PdfPrinter.h"
#include "platform/gui/WorkWindow.h"
#include "platform/instrument/TPtMesswert.h"
#include "views/frame/MyMDIWindowList.h"
#include "views/print/WindowPrinting.h"
#include "views/stats/StatisticalWindow.h"

#include <boost/make_shared.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// Times two things the user waits for: printing all open windows to PDF and the fade of the
// credits. For printing, a generated job is set in a globally installed model, twenty statistics
// windows enter the installed window list, and WindowPrinting is called without arguments, so it
// depends on these global objects being in place. The fade needs only a Logo and a picture. In
// both loops the preparation of the next round is kept out of the time, and main prints the
// medians against their goals.
TPtMesswert Lab(float axL, float axA, float axB)
{
    TPtMesswert alValue;
    alValue.SetLab(LABVector(axL, axA, axB));
    return alValue;
}

boost::shared_ptr<Auftrag> JobOf(int axSeries, int axSamples)
{
    const boost::shared_ptr<Auftrag> plJob = boost::make_shared<Auftrag>();
    // The fixed seed repeats the same sample values on each run, so that timings can be compared.
    std::mt19937 alRandom(4711);
    std::uniform_real_distribution<float> alNear(-1.0f, 1.0f);
    for (int alS = 0; alS < axSeries; ++alS)
    {
        const boost::shared_ptr<Serie> plSerie = boost::make_shared<Serie>(Lab(50, float(alS), 10));
        plSerie->SetBezeichnung(String("Series ") + String(alS + 1));
        // The samples scatter by up to 1 in L and a around their standard, while b stays at 10.
        for (int i = 0; i < axSamples; ++i)
            plSerie->AddSample(boost::make_shared<Sample>(Lab(50 + alNear(alRandom), float(alS) + alNear(alRandom), 10)));
        // Positions count from 0: with 200 samples the filter spans 0 to 199, the whole series,
        // and the last sample is the current one.
        plSerie->SetMinFilterPos(0);
        plSerie->SetMaxFilterPos(axSamples - 1);
        plSerie->SetCurSamplePos(axSamples - 1);
        plJob->AddSerie(plSerie);
    }
    return plJob;
}

void PrintAllWindows(benchmark::State& rxState)
{
    const boost::shared_ptr<TintWardenModel> plModel = boost::make_shared<TintWardenModel>();
    ApplicationModel::Install(plModel);
    AppServices::Install(boost::make_shared<ModelAppServices>(*plModel));
    const boost::shared_ptr<Auftrag> plJob = JobOf(20, 200);
    plModel->SetQuickCompareJob(plJob);
    // The process id gives each run a folder of its own; the folder is deleted as a whole, which
    // would otherwise hit a second run at the same time.
    const fs::path alFolder = fs::temp_directory_path() / ("tw-bench-print-" + std::to_string(::getpid()));
    fs::create_directories(alFolder);
    PdfPrinter::Install(alFolder.string());
    {
        WorkWindow alMain(nullptr);
        alMain.SetOutputSizePixel(Size(900, 700));
        MyMDIWindowList alList(*plModel);
        InstallWindowList(&alList);
        for (int alS = 0; alS < 20; ++alS)
        {
            // The same record is given to the job and to the window, so both refer to one object.
            auto plRecord = boost::make_shared<OpenWindow>(1, alS);
            plJob->AddJobModeWindow(plRecord);
            alList.Windows().push_back(boost::make_shared<StatisticalWindow>(&alMain, nullptr, 1, String("Statistics"), plRecord));
        }
        for (auto _ : rxState)
        {
            WindowPrinting::PrintAllWindows();
            // Removing the PDF of this round is not timed. The folder is made again at once, so
            // that the next round prints into an empty one.
            rxState.PauseTiming();
            fs::remove_all(alFolder);
            fs::create_directories(alFolder);
            rxState.ResumeTiming();
        }
        // The windows go while their parent alMain and the installed list still exist.
        alList.Windows().clear();
        // The list is a local object, so the global pointer to it must be cleared before the block
        // ends.
        InstallWindowList(nullptr);
    }
    // The printer that was set up for the folder is dropped before the folder is deleted.
    MyPrinter::SetInstance({});
    fs::remove_all(alFolder);
    AppServices::Install({});
    ApplicationModel::Install({});
}

void CreditsFade(benchmark::State& rxState)
{
    Logo alLogo(nullptr);
    BitmapPixels alPicture(Size(600, 400), Color::FromRgb8(30, 60, 90));
    for (auto _ : rxState)
    {
        rxState.PauseTiming();
        // Sets the picture again before each fade, untimed, so that each round starts from the
        // same pixels.
        alLogo.SetPicture(alPicture);
        rxState.ResumeTiming();
        alLogo.ShowCredits();
    }
}
} // namespace

BENCHMARK(PrintAllWindows)->Unit(benchmark::kMillisecond);
BENCHMARK(CreditsFade)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // An already set platform is kept because of the 0; the variable has to be in place before the
    // Qt application is created.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    guiqt::EnsureQtApplication();
    MedianReporter alReporter;
    RunBenchmarks(argc, argv, 5, alReporter);
    std::printf("\n");
    // The goals are in milliseconds: 3000 for 20 windows allows 150 a window.
    PrintMedian(alReporter, "Print 20 windows of 200 samples", "PrintAllWindows", 3000.0);
    // 250 for the ten frames allows 25 a frame.
    PrintMedian(alReporter, "Credits fade, 600 x 400", "CreditsFade", 250.0);
    benchmark::Shutdown();
    return BenchGoal::ExitCode();
}
