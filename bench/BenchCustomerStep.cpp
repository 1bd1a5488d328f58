// The customer step of the job wizards on 10,000 customers: the query, the
// sort by designation and the filled list of a shown page.

#include "BenchReport.h"

#include "domain/ClassRegistration.h"
#include "domain/Kunde.h"
#include "model/JobWizardSteps.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/WorkWindow.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/TransactionGuardSQL.h"

#include <boost/make_shared.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
// A database of its own; the names in no particular order.
std::string MakeCustomers(int axCustomers)
{
    const std::filesystem::path alFolder = std::filesystem::temp_directory_path() / "tw-bench";
    std::filesystem::create_directories(alFolder);
    const std::string alPath = (alFolder / ("customers-" + std::to_string(axCustomers) + ".db")).string();
    // Leftovers of an earlier run go first, side files included, or the new customers would join
    // the old ones. Removing a file that does not exist is no error.
    for (const char* pxSuffix : {"", "-wal", "-shm", ".locks"})
        std::filesystem::remove(alPath + pxSuffix);
    DBServer::Open(alPath);
    {
        // One transaction spans all the stores, and the braces end the guard before the database
        // is closed.
        TransactionGuardSQL alTransaction;
        for (int c = 0; c < axCustomers; ++c)
        {
            auto plCustomer = boost::make_shared<Kunde>();
            // 7919 shares no factor with 10,000, so each number comes up exactly once, scattered:
            // 0, 7919, 5838 and so on. The product fits an int up to about 271,000 customers.
            plCustomer->SetBezeichnung(String((c % 2 ? "customer " : "Customer ") + std::to_string((c * 7919) % axCustomers)));
            plCustomer->Store();
        }
        alTransaction.Commit();
    }
    DBServer::Close();
    return alPath;
}

void BM_CustomerStep10000(benchmark::State& rxState)
{
    // Static, because the library may call this function several times for one result.
    static const std::string alPath = MakeCustomers(10000);
    guiqt::EnsureQtApplication();
    DBServer::Open(alPath);
    WorkWindow alPage(nullptr);
    alPage.SetOutputSizePixel(Size(480, 320));
    for (auto _ : rxState)
    {
        // A new repository and step in each iteration, so that no step object is reused; the step,
        // declared second, is destroyed before the repository it was given.
        ObjectRepository<Kunde> alCustomers;
        CustomerSelectionStep alStep(alCustomers);
        alStep.Show(alPage, Rectangle(Point(10, 10), Size(460, 300)));
        benchmark::DoNotOptimize(alStep.GetListBox()->GetEntryCount());
        alStep.Hide();
    }
    DBServer::Close();
}
BENCHMARK(BM_CustomerStep10000)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // The last argument 0 keeps a platform already set in the environment. This must come before
    // the Qt application is created.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    RegisterDatabaseClasses();
    MedianReporter alReporter;
    RunBenchmarks(argc, argv, 5, alReporter);
    std::printf("\n");
    PrintMedian(alReporter, "Customer step with 10,000 customers", "BM_CustomerStep10000", 300.0);
    benchmark::Shutdown();
    return BenchGoal::ExitCode();
}
