// A restore onto a full disk: told once, as such, naming what was not stored.

#include "BackupFixture.h"

#include "domain/AuftragId.h"
#include "domain/Kunde.h"
#include "exchange/DatabaseStorage.h"
#include "exchange/backup/BackupRestore.h"

#include <regex>

namespace
{
// Compares in lower case, so "Disk" and "disk" both match, but returns the lines as they were
// written. A line counts once however often the word is in it.
std::vector<std::string> DiskLines(const std::vector<String>& rxSummary)
{
    std::vector<std::string> alLines;
    for (const String& rlLine : rxSummary)
        if (Lowered(rlLine.ToStdString()).find("disk") != std::string::npos)
            alLines.push_back(rlLine.ToStdString());
    return alLines;
}

// The number after "Stored: ", -1 without that line.
int StoredCount(const std::vector<String>& rxSummary)
{
    const std::string alPrefix = "Stored: ";
    // rfind from position 0 can match only at the start, so a line such as "Not stored: " is
    // passed over.
    for (const String& rlLine : rxSummary)
        if (const std::string alLine = rlLine.ToStdString(); alLine.rfind(alPrefix, 0) == 0)
        {
            int alCount = 0;
            // Builds the number digit by digit: "47" gives 4, then 4 * 10 + 7 = 47. The rest of
            // the line must be digits only.
            for (char c : alLine.substr(alPrefix.size()))
                alCount = alCount * 10 + (c - '0');
            return alCount;
        }
    return -1;
}
} // namespace

// The parameter is true when the restore deletes the present data first, false when it keeps it.
class FullDiskRestoreTest : public BackupTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(FullDiskRestoreTest, IsToldOnceWithTheNamesOfWhatWasNotStored)
{
    const bool alDeleteFirst = GetParam();
    StoreFixture();
    // More job rows than the free room of a new database file holds.
    const int alJobs = 40;
    auto alGamma = StoredCustomer("Gamma");
    for (int i = 0; i < alJobs; ++i)
    {
        auto alJob = FullJob(alGamma);
        alJob->SetBezeichnung(String("Job " + std::to_string(i)));
        ASSERT_EQ(alJob->Store(), PT_OK);
    }
    BackupRestore alBackup;
    const std::string alPath = amFolder.File("full.twbx");
    ASSERT_TRUE(alBackup.WriteBackup(alPath));
    // The backup is written while the disk still has room; only then does the test change to
    // another database and fill the disk, so the restore alone meets the shortage.
    SwitchDatabase("full.db");
    FillDisk("Job");
    pmQuestions->amModes = {short(alDeleteFirst ? 1 : 2)};
    BackupRestore alRestore;
    alRestore.RestoreFile(alPath);
    // Comes before the first ASSERT, which would leave the function on failure and skip the
    // release.
    FreeDisk("Job");

    const std::vector<String>& rlSummary = alRestore.GetSummary();
    const std::string alSummary = Summary(rlSummary);
    const std::vector<std::string> alDisk = DiskLines(rlSummary);
    // ASSERT, because alDisk[0] is read below and would not exist in an empty list.
    ASSERT_EQ(alDisk.size(), 1u) << alSummary;
    EXPECT_EQ(alDisk[0].rfind("The disk is full. Make room on the disk and start again. Not stored: ", 0), 0u)
        << alSummary;
    EXPECT_EQ(alSummary.find("Default"), std::string::npos) << alSummary;
    EXPECT_EQ(alSummary.find("did not take the changes"), std::string::npos) << alSummary;
    EXPECT_EQ(alSummary.find("Not imported"), std::string::npos) << "one line, not one a object:\n" << alSummary;
    const int alRows = Current().Count("Customer") + Current().Count("Standard") + Current().Count("Job");
    if (alDeleteFirst)
    {
        // Deleting first is all or nothing: the message speaks of the whole backup and no row
        // remains in the three tables. The checks after this branch are for a partial restore.
        EXPECT_NE(alDisk[0].find("anything of the backup; the database is as it was"), std::string::npos);
        EXPECT_EQ(alRows, 0) << alSummary;
        return;
    }
    // Full success would come to 8 + 40 = 48 rows, so a smaller number shows that the disk stopped
    // the restore.
    EXPECT_LT(alRows, 8 + alJobs) << "the disk filled" << alSummary;
    // The reported count must match the rows really there. Without a "Stored: " line it is -1,
    // which no row count equals.
    EXPECT_EQ(StoredCount(rlSummary), alRows) << alSummary;
    // The objects named are those of the backup, under their own customers.
    EXPECT_TRUE(std::regex_search(alDisk[0], std::regex("(ACME / Red|Beta / Blue|Gamma / Job [0-9]+)"))) << alDisk[0];
    EXPECT_NE(alDisk[0].find(" and what follows them in the file"), std::string::npos) << alDisk[0];
}

INSTANTIATE_TEST_SUITE_P(BothModes, FullDiskRestoreTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& rxInfo) {
                             // Ends the test name with the mode in words, so a failure shows which
                             // of the two runs it was.
                             return rxInfo.param ? "DeleteFirst" : "KeepThePresentData";
                         });

// The exchange import stores all or nothing: a full disk names every object of it.
TEST_F(BackupTest, AFullDiskDuringAnImportIsToldOnceNamingWhatItHeld)
{
    auto alAcme = StoredCustomer("ACME");
    std::vector<boost::shared_ptr<objectId>> alJobs;
    for (int i = 0; i < 40; ++i)
    {
        auto alJob = FullJob(alAcme);
        alJob->SetBezeichnung(String("Job " + std::to_string(i)));
        // The jobs are only collected here, not stored; just their customer is in the database
        // before the disk fills.
        alJobs.push_back(alJob);
    }
    // Taken before the import, to be compared with the count after it.
    const int alBefore = Current().Count("Job");
    FillDisk("Job");
    std::vector<String> alMessages;
    const bool alStored = DatabaseStorage::StoreObjects(alJobs, {}, alMessages);
    FreeDisk("Job");
    EXPECT_FALSE(alStored);
    const std::vector<std::string> alDisk = DiskLines(alMessages);
    ASSERT_EQ(alDisk.size(), 1u) << Summary(alMessages);
    EXPECT_EQ(alDisk[0].rfind("The disk is full. Make room on the disk and start again. Not stored: \"Job 0\", \"Job 1\"", 0),
              0u)
        << alDisk[0];
    // The last of the 40 jobs is named as well, so the list is not cut short after the first ones.
    EXPECT_NE(alDisk[0].find("\"Job 39\""), std::string::npos) << alDisk[0];
    // An unchanged count shows that no job stored before the disk ran full was left behind.
    EXPECT_EQ(Current().Count("Job"), alBefore);
}
