// The database backup and its restore into an empty database: samples per
// second at 100,000 samples (100 jobs of 10 series of 100 samples), the
// restore's time against the backup's, and the time per sample against that
// at 10,000 (10 such jobs). Medians of five rounds, both sizes in turn; a
// figure over its goal fails the program.

#include "BenchJobDatabase.h"
#include "bench/BenchFreshFile.h"
#include "bench/BenchGoal.h"
#include "bench/BenchTiming.h"

#include "domain/ClassRegistration.h"
#include "exchange/ExchangeRegistration.h"
#include "exchange/backup/BackupRestore.h"
#include "exchange/backup/RestoreQuestions.h"
#include "platform/util/AppName.h"
#include "platform/util/ApplicationVersion.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace
{
using BenchTiming::Median;
using BenchTiming::Seconds;
class KeepData : public RestoreQuestions
{
public:
    short AskRestoreMode(Window*) override { return 2; }
};

std::string MakeJobs(int axJobs)
{
    const std::string alPath = FreshBenchFile("backup" + std::to_string(axJobs) + ".db");
    DBServer::Open(alPath);
    auto plCustomer = boost::make_shared<Kunde>();
    plCustomer->SetBezeichnung(String("Customer"));
    plCustomer->Store();
    for (int j = 0; j < axJobs; ++j)
    {
        auto plJob = boost::make_shared<AuftragId>(Einstellung(), MeasuringCondition(), plCustomer);
        plJob->SetBezeichnung(String("Job " + std::to_string(j)));
        for (int s = 0; s < 10; ++s)
        {
            auto plSerie = boost::make_shared<Serie>(Value(50.0f));
            for (int i = 0; i < 100; ++i)
                plSerie->GetSamples().push_back(boost::make_shared<Sample>(Value(40.0f + float(i % 20))));
            plJob->GetAuftrag()->AddSerie(plSerie);
        }
        if (plJob->Store() != PT_OK)
            std::fprintf(stderr, "A job could not be stored.\n");
    }
    DBServer::Close();
    return alPath;
}

struct Figures
{
    std::vector<double> amBackups;
    std::vector<double> amRestores;

    double Backup() const { return Median(amBackups); }
    double Restore() const { return Median(amRestores); }
};

// One round of backup and restore of the database.
void MeasureRound(const std::string& rxDatabase, int axJobs, Figures& rxFigures)
{
    const std::string alArchive = FreshBenchFile("backup" + std::to_string(axJobs) + ".twbx");
    DBServer::Open(rxDatabase);
    rxFigures.amBackups.push_back(Seconds([&] {
        BackupRestore alCommand;
        if (!alCommand.WriteBackup(alArchive))
            std::fprintf(stderr, "The backup failed.\n");
    }));
    DBServer::Close();
    DBServer::Open(FreshBenchFile("restored" + std::to_string(axJobs) + ".db"));
    rxFigures.amRestores.push_back(Seconds([&] {
        BackupRestore alCommand;
        alCommand.RestoreFile(alArchive);
    }));
    DBServer::Close();
}
} // namespace

int main()
{
    RegisterDatabaseClasses();
    RegisterExchangeClasses();
    AppName::CreateAppName("Pellucor TintWarden", "TintWarden", "TintWard", ApplicationVersion(1, 0, 3, 1, ""));
    RestoreQuestions::Install(boost::make_shared<KeepData>());
    // The rounds of both sizes in turn, so that a busy machine tilts no ratio.
    const std::string alSmallDatabase = MakeJobs(10), alLargeDatabase = MakeJobs(100);
    Figures alSmall, alLarge;
    for (int alRound = 0; alRound < 5; ++alRound)
    {
        MeasureRound(alSmallDatabase, 10, alSmall);
        MeasureRound(alLargeDatabase, 100, alLarge);
    }
    const double alSamples = 100000.0;
    std::printf("Backup %.2f s, restore %.2f s of 100,000 samples\n", alLarge.Backup(), alLarge.Restore());
    BenchGoal::AtLeast("Backup of 100,000 samples (samples/s)", alSamples / alLarge.Backup(), 20000.0);
    BenchGoal::AtLeast("Restore into an empty database (samples/s)", alSamples / alLarge.Restore(), 50000.0);
    BenchGoal::AtMost("Restore / backup of the same database", alLarge.Restore() / alLarge.Backup(), 2.0);
    BenchGoal::AtMost("Backup per sample, 100,000 / 10,000",
                      (alLarge.Backup() / 100000.0) / (alSmall.Backup() / 10000.0), 1.5);
    BenchGoal::AtMost("Restore per sample, 100,000 / 10,000",
                      (alLarge.Restore() / 100000.0) / (alSmall.Restore() / 10000.0), 1.5);
    return BenchGoal::ExitCode();
}
