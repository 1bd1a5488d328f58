// The database backup and its restore into an empty database: samples per
// second at 100,000 samples (100 jobs of 10 series of 100 samples), the
// restore's time against the backup's, and the time per sample against that
// at 10,000 (10 such jobs). Medians of interleaved rounds; a figure over its
// goal fails the program.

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
    double amBackup;
    double amRestore;
};

// The median times of backup and restore, their rounds interleaved so that
// a busy machine tilts no ratio.
Figures Measure(int axJobs)
{
    const std::string alDatabase = MakeJobs(axJobs);
    const std::string alArchive = FreshBenchFile("backup" + std::to_string(axJobs) + ".twbx");
    std::vector<double> alBackups, alRestores;
    for (int alRound = 0; alRound < 3; ++alRound)
    {
        DBServer::Open(alDatabase);
        alBackups.push_back(Seconds([&] {
            BackupRestore alCommand;
            if (!alCommand.WriteBackup(alArchive))
                std::fprintf(stderr, "The backup failed.\n");
        }));
        DBServer::Close();
        DBServer::Open(FreshBenchFile("restored" + std::to_string(axJobs) + ".db"));
        alRestores.push_back(Seconds([&] {
            BackupRestore alCommand;
            alCommand.RestoreFile(alArchive);
        }));
        DBServer::Close();
    }
    return {Median(alBackups), Median(alRestores)};
}
} // namespace

int main()
{
    RegisterDatabaseClasses();
    RegisterExchangeClasses();
    AppName::CreateAppName("Pellucor TintWarden", "TintWarden", "TintWard", ApplicationVersion(1, 0, 3, 1, ""));
    RestoreQuestions::Install(boost::make_shared<KeepData>());
    const Figures alSmall = Measure(10);
    const Figures alLarge = Measure(100);
    const double alSamples = 100000.0;
    std::printf("Backup %.2f s, restore %.2f s of 100,000 samples\n", alLarge.amBackup, alLarge.amRestore);
    BenchGoal::AtLeast("Backup of 100,000 samples (samples/s)", alSamples / alLarge.amBackup, 20000.0);
    BenchGoal::AtLeast("Restore into an empty database (samples/s)", alSamples / alLarge.amRestore, 50000.0);
    BenchGoal::AtMost("Restore / backup of the same database", alLarge.amRestore / alLarge.amBackup, 2.0);
    BenchGoal::AtMost("Backup per sample, 100,000 / 10,000",
                      (alLarge.amBackup / 100000.0) / (alSmall.amBackup / 10000.0), 1.5);
    BenchGoal::AtMost("Restore per sample, 100,000 / 10,000",
                      (alLarge.amRestore / 100000.0) / (alSmall.amRestore / 10000.0), 1.5);
    return BenchGoal::ExitCode();
}
