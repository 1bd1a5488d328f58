// The job editor's series list filled from a job of 200 series (and of 20,
// for the ratio), each line with the L*a*b* values of its spectrum and its
// tolerance text.

#include "BenchReport.h"

#include "dialogs/AuftragAendernWin.h"
#include "domain/Auftrag.h"
#include "domain/ClassRegistration.h"
#include "platform/colour/ReflectanceSpectrum.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/WorkWindow.h"
#include "platform/util/TextSegment.h"
#include "platform/util/UserConfig.h"

#include <boost/make_shared.hpp>

#include <QTimer>

#include <filesystem>

namespace
{
// Fills the job editor's series list in a dialog without a visible screen and times each filling.
// MakeJob builds a job in memory, and FillList hands it to the dialog and runs the benchmark loop
// from a timer while the dialog executes. Nothing is read from a database; main only needs the
// classes, the user configuration and the texts in place before a dialog is built. The medians the
// reporter gathers are then held against a limit in milliseconds and against a ratio.
boost::shared_ptr<Auftrag> MakeJob(int axSeries)
{
    auto plJob = boost::make_shared<Auftrag>();
    const MeasuringCondition alCondition = plJob->MakeMeasuringCondition();
    for (int i = 0; i < axSeries; ++i)
    {
        auto plSerie = boost::make_shared<Serie>();
        plSerie->SetBezeichnung(String("Series number " + std::to_string(i) + " of the benchmark"));
        plSerie->SetMeasuringCondition(alCondition);
        // A spectrum, so that each line computes its L*a*b* values.
        std::vector<double> alValues(36);
        // The values stay between 0.05 and 0.9491. Series 1 starts with 7919 % 1000 = 919, so 0.05
        // + 0.9 * 0.919 = 0.8771. Where i is a multiple of 13 the second term vanishes and the
        // spectrum is flat.
        for (int w = 0; w < 36; ++w)
            alValues[w] = 0.05 + 0.9 * double((i * 7919 + w * (i % 13)) % 1000) / 1000.0;
        plSerie->SetSpectrum(ReflectanceSpectrum(alValues));
        Toleranz alTolerance;
        // Cycles through the modes 0 to 10, so that neighbouring lines differ in their tolerance
        // mode.
        alTolerance.SetToleranceModus(CXFToleranceModusType(i % 11));
        alTolerance.SetV(1.0f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f);
        plSerie->SetToleranz(alTolerance);
        plJob->AddSerie(plSerie);
    }
    return plJob;
}

void FillList(benchmark::State& rxState, int axSeries)
{
    WorkWindow alParent(nullptr);
    AuftragAendernWin alDialog(&alParent, String("Benchmark"), 0);
    boost::shared_ptr<Auftrag> plJob = MakeJob(axSeries);
    // A timer of 0 ms fires only once an event loop runs, so the list is filled while Execute is
    // under way with the job. CancelHdl then closes the dialog from within.
    QTimer::singleShot(0, [&] {
        for (auto _ : rxState)
            alDialog.FillSeriesList();
        alDialog.CancelHdl(nullptr);
    });
    alDialog.Execute(plJob);
}

void BM_FillSeriesList200(benchmark::State& rxState) { FillList(rxState, 200); }
void BM_FillSeriesList20(benchmark::State& rxState) { FillList(rxState, 20); }
BENCHMARK(BM_FillSeriesList200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillSeriesList20)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // The last argument 0 keeps a platform already set in the environment. Qt reads the variable
    // when the application is created, so this must come first.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    guiqt::EnsureQtApplication();
    RegisterDatabaseClasses();
    const std::filesystem::path alFolder = std::filesystem::temp_directory_path() / "tw-bench";
    std::filesystem::create_directories(alFolder);
    UserConfig::CreateUserConfig((alFolder / "jobeditor.ini").string(), String("bench"));
    Text::LoadText(std::string(TW_SOURCE_DIR) + "/resources/TW.LNG", 0);
    MedianReporter alReporter;
    RunBenchmarks(argc, argv, 5, alReporter);
    std::printf("\n");
    BenchGoal::AtMost("Job editor's list of 200 series filled", alReporter.Median("BM_FillSeriesList200"), 50, " ms");
    // Ten times the series may take up to twelve times as long, which leaves 20 percent above
    // linear growth.
    PrintRatio(alReporter, "200 series / 20 series", "BM_FillSeriesList200", "BM_FillSeriesList20", 12.0);
    benchmark::Shutdown();
    return BenchGoal::ExitCode();
}
