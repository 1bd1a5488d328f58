// The database backup and its restore into an empty database: samples per
// second at 100,000 samples (100 jobs of 10 series of 100 samples), the
// restore's time against the backup's, and the time per sample against that
// at 10,000 (10 such jobs); the text backup's import, time per record of
// 2,000 customers of 10 standards against 300 of them. Every side runs once
// a round, the rounds in turn after a warm-up; a figure over its goal fails
// the program.

#include "BenchJobDatabase.h"
#include "bench/BenchFreshFile.h"
#include "bench/BenchGoal.h"
#include "bench/BenchTiming.h"

#include "domain/ClassRegistration.h"
#include "domain/Standard.h"
#include "exchange/ExchangeRegistration.h"
#include "exchange/backup/BackupRestore.h"
#include "exchange/backup/RestoreQuestions.h"
#include "platform/util/ASCIIFile.h"
#include "platform/util/AppName.h"
#include "platform/util/ApplicationVersion.h"

#include <functional>
#include <string>

namespace
{
using BenchTiming::RoundTimes;

// Answers the restore's question with a fixed mode, so that the rounds run without a user. It has
// to be installed before the first restore, which main does ahead of the rounds.
class KeepData : public RestoreQuestions
{
public:
    short AskRestoreMode(Window*) override { return 2; }
};

// Stores one customer and axJobs jobs of 10 x 100 samples, that is 1,000 samples a job: 10 jobs
// give 10,000 samples, 100 jobs give 100,000. The database is closed again before its path is
// returned, because each round opens it anew.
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
            // The values run from 40 to 59 and start over, so a series holds each of them five
            // times.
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

// A text backup of axCustomers customers, each with 10 standards.
std::string MakeTextBackup(int axCustomers)
{
    const std::string alPath = FreshBenchFile("text" + std::to_string(axCustomers) + ".txt");
    boost::shared_ptr<ASCIIFile> plFile = ASCIIFile::Get(alPath, ASCIIFile::WRITE);
    for (int c = 0; c < axCustomers; ++c)
    {
        auto plCustomer = boost::make_shared<Kunde>();
        plCustomer->SetBezeichnung(String("Customer " + std::to_string(c)));
        // Gathers the results of the customer and its ten standards, so that a failure prints one
        // message per customer and not one per record.
        bool alWritten = plCustomer->write(*plFile);
        for (int s = 0; s < 10; ++s)
        {
            Standard alStandard(plCustomer);
            alStandard.SetBezeichnung(String("Standard " + std::to_string(c) + "." + std::to_string(s)));
            // The spectra go from 0.25 for s = 0 to 0.34 for s = 9, the same ten for every
            // customer.
            alStandard.SetSpectrum(ReflectanceSpectrum(0.25 + 0.01 * s));
            alStandard.SetLab(LABVector(50.0f, 10.0f, -5.0f, MeasuringCondition()));
            // The write stands on the left of && so that it runs even after an earlier record has
            // failed; the other way round, the rest of the customer's standards would be left out.
            alWritten = alStandard.write(*plFile) && alWritten;
        }
        if (!alWritten)
            std::fprintf(stderr, "The text backup could not be written.\n");
    }
    if (!plFile->Close())
        std::fprintf(stderr, "The text backup could not be written.\n");
    return alPath;
}

// One round of backup and restore of the database: "backup<jobs>" and "restore<jobs>".
void BackupAndRestore(const std::string& rxDatabase, int axJobs, RoundTimes& rxTimes)
{
    // The size becomes part of the labels, for instance "restore100". Main looks the times up by
    // the same texts, so a change here needs one there too.
    const std::string alSize = std::to_string(axJobs);
    const std::string alArchive = FreshBenchFile("backup" + alSize + ".twbx");
    DBServer::Open(rxDatabase);
    // Only the lambda is timed. Opening and closing the databases stay outside, so the figure
    // covers the command object and its work alone.
    rxTimes.Time("backup" + alSize, [&] {
        BackupRestore alCommand;
        if (!alCommand.WriteBackup(alArchive))
            std::fprintf(stderr, "The backup failed.\n");
    });
    DBServer::Close();
    DBServer::Open(FreshBenchFile("restored" + alSize + ".db"));
    // Reads the archive that the backup above has just written, so the two steps cannot change
    // places.
    rxTimes.Time("restore" + alSize, [&] {
        BackupRestore alCommand;
        alCommand.RestoreFile(alArchive);
    });
    DBServer::Close();
}

// One import of the text backup into an empty database: "text<customers>".
void ImportText(const std::string& rxFile, int axCustomers, RoundTimes& rxTimes)
{
    // Shares its base name with the text backup, as in "text300.db" and "text300.txt"; only the
    // extension keeps the database from taking the place of its own input.
    DBServer::Open(FreshBenchFile("text" + std::to_string(axCustomers) + ".db"));
    rxTimes.Time("text" + std::to_string(axCustomers), [&] {
        BackupRestore alCommand;
        alCommand.ImportTextBackup(rxFile);
    });
    DBServer::Close();
}
} // namespace

int main()
{
    RegisterDatabaseClasses();
    RegisterExchangeClasses();
    AppName::CreateAppName("Pellucor TintWarden", "TintWarden", "TintWard", ApplicationVersion(1, 0, 3, 1, ""));
    RestoreQuestions::Install(boost::make_shared<KeepData>());
    // The inputs are built once, before the rounds, and every round reads the same files, so
    // making them is in none of the times.
    const std::string alSmallDatabase = MakeJobs(10), alLargeDatabase = MakeJobs(100);
    const std::string alSmallText = MakeTextBackup(300), alLargeText = MakeTextBackup(2000);
    RoundTimes alTimes;
    BenchTiming::RunRounds(alTimes, [&](RoundTimes& rxRound) {
        BackupAndRestore(alSmallDatabase, 10, rxRound);
        BackupAndRestore(alLargeDatabase, 100, rxRound);
        ImportText(alSmallText, 300, rxRound);
        ImportText(alLargeText, 2000, rxRound);
    });
    const double alSamples = 100000.0;
    // A record is a customer or a standard: 300 + 300 x 10 = 3,300, and 2,000 + 2,000 x 10 =
    // 22,000.
    std::printf("Backup %.2f s, restore %.2f s of 100,000 samples; text import %.2f s of 3,300 records, %.2f s of "
                "22,000 (medians)\n",
                alTimes.Median("backup100"), alTimes.Median("restore100"), alTimes.Median("text300"),
                alTimes.Median("text2000"));
    // With 100,000 samples, 20,000 a second allows the backup a median of 5 s, and 50,000 a second
    // allows the restore 2 s.
    BenchGoal::AtLeast("Backup of 100,000 samples (samples/s)", alSamples / alTimes.Median("backup100"), 20000.0);
    BenchGoal::AtLeast("Restore into an empty database (samples/s)", alSamples / alTimes.Median("restore100"), 50000.0);
    BenchGoal::AtMost("Restore / backup of the same database", alTimes.Ratio("restore100", "backup100"), 2.0);
    // The factor 0.1 allows for the tenfold number of samples: if the time grows evenly, the
    // figure is 1. The goal of 1.5 lets the large database take up to 15 times as long as the
    // small one.
    BenchGoal::AtMost("Backup per sample, 100,000 / 10,000", alTimes.Ratio("backup100", "backup10", 0.1), 1.5);
    BenchGoal::AtMost("Restore per sample, 100,000 / 10,000", alTimes.Ratio("restore100", "restore10", 0.1), 1.5);
    // The factor is 300 / 2,000 = 0.15, which is also 3,300 / 22,000, so it holds per record as
    // well as per customer.
    BenchGoal::AtMost("Text import per record, 2,000 / 300 customers", alTimes.Ratio("text2000", "text300", 0.15),
                      1.5);
    return BenchGoal::ExitCode();
}
