// The database backup and its restore into an empty database: samples per
// second at 100,000 samples (100 jobs of 10 series of 100 samples), and the
// time per sample against that at 10,000 (10 such jobs).

#include "BenchJobDatabase.h"

#include "domain/ClassRegistration.h"
#include "exchange/ExchangeRegistration.h"
#include "exchange/backup/BackupRestore.h"
#include "exchange/backup/RestoreQuestions.h"
#include "platform/util/AppName.h"
#include "platform/util/ApplicationVersion.h"

#include <algorithm>
#include <chrono>

namespace
{
class KeepData : public RestoreQuestions
{
public:
    short AskRestoreMode(Window*) override { return 2; }
};

std::string Fresh(const std::string& rxName)
{
    const std::filesystem::path alFolder = std::filesystem::temp_directory_path() / "tw-bench";
    std::filesystem::create_directories(alFolder);
    const std::string alPath = (alFolder / rxName).string();
    for (const char* pxSuffix : {"", "-wal", "-shm", ".locks"})
        std::filesystem::remove(alPath + pxSuffix);
    return alPath;
}

std::string MakeJobs(int axJobs)
{
    const std::string alPath = Fresh("backup" + std::to_string(axJobs) + ".db");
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

double Seconds(const std::function<void()>& rxWork)
{
    double alBest = 1e30;
    for (int alRound = 0; alRound < 3; ++alRound)
    {
        const auto alStart = std::chrono::steady_clock::now();
        rxWork();
        alBest = std::min(alBest, std::chrono::duration<double>(std::chrono::steady_clock::now() - alStart).count());
    }
    return alBest;
}

struct Figures
{
    double amBackup;
    double amRestore;
};

Figures Measure(int axJobs)
{
    const std::string alDatabase = MakeJobs(axJobs);
    const std::string alArchive = Fresh("backup" + std::to_string(axJobs) + ".twbx");
    Figures alFigures{};
    DBServer::Open(alDatabase);
    alFigures.amBackup = Seconds([&] {
        BackupRestore alCommand;
        if (!alCommand.WriteBackup(alArchive))
            std::fprintf(stderr, "The backup failed.\n");
    });
    DBServer::Close();
    alFigures.amRestore = Seconds([&] {
        DBServer::Open(Fresh("restored" + std::to_string(axJobs) + ".db"));
        BackupRestore alCommand;
        alCommand.RestoreFile(alArchive);
        DBServer::Close();
    });
    return alFigures;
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
    std::printf("Backup of 100,000 samples:   %8.0f samples/s (goal >= 20000)\n", alSamples / alLarge.amBackup);
    std::printf("Restore into an empty database: %8.0f samples/s (goal >= 4000)\n", alSamples / alLarge.amRestore);
    std::printf("Backup per sample, 100,000 / 10,000:  %.2fx (goal <= 1.5x)\n",
                (alLarge.amBackup / 100000.0) / (alSmall.amBackup / 10000.0));
    std::printf("Restore per sample, 100,000 / 10,000: %.2fx (goal <= 1.5x)\n",
                (alLarge.amRestore / 100000.0) / (alSmall.amRestore / 10000.0));
    return 0;
}
