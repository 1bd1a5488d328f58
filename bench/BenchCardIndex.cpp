// The job card index's list of all customers' jobs: the query model's
// objects and each entry's text with its customer; the standards card
// index's sort by CIEDE2000.

#include "BenchReport.h"

#include "dialogs/JobDBModel.h"
#include "dialogs/SelectAndEditStandard.h"
#include "domain/Standard.h"
#include "platform/colour/DeltaEFormula.h"
#include "platform/colour/ReflectanceSpectrum.h"
#include "platform/instrument/TPtMesswert.h"
#include "domain/AuftragId.h"
#include "domain/ClassRegistration.h"
#include "domain/Einstellung.h"
#include "domain/Kunde.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/TransactionGuardSQL.h"
#include "platform/base/HeapReuse.h"
#include "platform/util/UserConfig.h"

#include <boost/make_shared.hpp>

#include <filesystem>
#include <string>

namespace
{
// A database of its own with the jobs spread over the customers.
std::string MakeJobs(int axJobs, int axCustomers)
{
    const std::filesystem::path alFolder = std::filesystem::temp_directory_path() / "tw-bench";
    std::filesystem::create_directories(alFolder);
    const std::string alPath = (alFolder / ("cardindex-" + std::to_string(axJobs) + ".db")).string();
    // Leftovers of an earlier run would add their jobs to the new ones and falsify the count. For
    // a file that does not exist, remove just returns false.
    for (const char* pxSuffix : {"", "-wal", "-shm", ".locks"})
        std::filesystem::remove(alPath + pxSuffix);
    DBServer::Open(alPath);
    {
        // One transaction holds all customers and jobs, rather than one for each Store. The block
        // around it ends the guard before the database is closed.
        TransactionGuardSQL alTransaction;
        std::vector<boost::shared_ptr<Kunde>> alCustomers;
        for (int c = 0; c < axCustomers; ++c)
        {
            alCustomers.push_back(boost::make_shared<Kunde>());
            alCustomers.back()->SetBezeichnung(String("Customer " + std::to_string(c)));
            alCustomers.back()->Store();
        }
        for (int j = 0; j < axJobs; ++j)
        {
            // Deals the jobs out in turn: with 500 customers, job 500 goes to customer 0 again. So
            // 10,000 jobs make 20 for each customer, and 1,000 jobs make 2.
            auto alJob = boost::make_shared<AuftragId>(Einstellung(), MeasuringCondition(), alCustomers[j % axCustomers]);
            alJob->SetBezeichnung(String("Job " + std::to_string(j)));
            alJob->Store();
        }
        alTransaction.Commit();
    }
    DBServer::Close();
    return alPath;
}

// What the card index does to list all customers' jobs.
void ListAll(benchmark::State& rxState, const std::string& rxPath)
{
    DBServer::Open(rxPath);
    for (auto _ : rxState)
    {
        // The model is made anew in each iteration, so that every pass includes the query and
        // nothing held by an earlier model shortens it. The database stays open for the whole loop
        // and its opening is not timed.
        JobDBModel alModel;
        size_t alLength = 0;
        for (const boost::shared_ptr<objectId>& rlObject : alModel.QueryObjects())
        {
            String alText = rlObject->GetBezeichnung();
            alText.Expand(50);
            // The cast is unchecked and relies on the query giving only AuftragId objects. A job
            // without a customer keeps just its own text.
            if (const boost::shared_ptr<Kunde> alCustomer = static_cast<AuftragId&>(*rlObject).GetKunde())
                alText += alCustomer->GetBezeichnung();
            alLength += alText.Len();
        }
        // The summed length is handed on as a result in use, so that the optimizer cannot drop the
        // building of the texts.
        benchmark::DoNotOptimize(alLength);
    }
    DBServer::Close();
}

void BM_ListJobs10000(benchmark::State& rxState)
{
    // The library may call this function several times, for trial runs and repetitions. The static
    // makes the database on the first call only, and outside the timed loop.
    static const std::string alPath = MakeJobs(10000, 500);
    ListAll(rxState, alPath);
}
void BM_ListJobs1000(benchmark::State& rxState)
{
    // Has the same 500 customers as the large list, so that the two differ only in the number of
    // jobs.
    static const std::string alPath = MakeJobs(1000, 500);
    ListAll(rxState, alPath);
}
// 5,000 standards of spread greys and tints, sorted by their CIEDE2000 to white.
void BM_SortStandards5000(benchmark::State& rxState)
{
    SelectObjects::Objects alStandards;
    for (int i = 0; i < 5000; ++i)
    {
        std::vector<double> alValues(36);
        // The values lie between 0.05 and just under 0.95. Where i is a multiple of 13, w has no
        // effect and all 36 are equal, a grey: i = 13 gives 947 and so 0.9023 throughout. For i =
        // 1, w = 2 the remainder is 921 and the value 0.8789.
        for (int w = 0; w < 36; ++w)
            alValues[w] = 0.05 + 0.9 * double((i * 7919 + w * (i % 13)) % 1000) / 1000.0;
        alStandards.push_back(boost::make_shared<Standard>(TPtMesswert(ReflectanceSpectrum(alValues)),
                                                           boost::shared_ptr<Kunde>()));
    }
    const ReflectanceSpectrum alWhite = DeltaEFormulas::CreateWhiteSpectrum();
    for (auto _ : rxState)
    {
        // Each iteration sorts a fresh copy, as a second sort of the same list would start from
        // sorted input. The copy is timed too, but it takes over only the pointers and not the
        // standards.
        SelectObjects::Objects alCopy = alStandards;
        SelectAndEditStandard::SortByDifference(alCopy, DE_CIEDE2000, alWhite);
        benchmark::DoNotOptimize(alCopy.front().get());
    }
}
BENCHMARK(BM_SortStandards5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListJobs10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListJobs1000)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // As the program's own main does: the lists are built on reused heap.
    KeepFreedHeapForReuse();
    // Has to come before the benchmarks run, since they store and query objects of these classes.
    RegisterDatabaseClasses();
    MedianReporter alReporter;
    RunBenchmarks(argc, argv, 5, alReporter);
    std::printf("\n");
    BenchGoal::AtMost("All customers' 10,000 jobs listed", alReporter.Median("BM_ListJobs10000"), 1000, " ms");
    BenchGoal::AtMost("5,000 standards sorted by CIEDE2000", alReporter.Median("BM_SortStandards5000"), 200, " ms");
    // Ten times the jobs would take 10 times as long if the time grew evenly; the limit of 12
    // leaves a little room and catches growth much steeper than that.
    PrintRatio(alReporter, "10,000 jobs / 1,000 jobs", "BM_ListJobs10000", "BM_ListJobs1000", 12.0);
    benchmark::Shutdown();
    return BenchGoal::ExitCode();
}
