/*
 * Runs the backup and restore commands against real databases and compares the contents before and
 * after, the archive text, the summary and the windows shown. Most tests store objects, write an
 * archive, change the database, the archive or the user's rights, and restore. A restore takes its
 * mode from the scripted questions: 2 keeps the present data and adds to them, 1 deletes first and
 * must then either succeed as a whole or leave each row as it was. Under access control it also
 * takes an answer about the owners.
 */
#include "BackupFixture.h"
#include "tests/domain/LockingChild.h"

#include "domain/AppServices.h"
#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Kunde.h"
#include "domain/Standard.h"
#include "exchange/DatabaseStorage.h"
#include "exchange/backup/BackupRestore.h"
#include "platform/base/AccessControl.h"
#include "platform/colour/IlluminantRepository.h"
#include "platform/colour/SpectralBands.h"
#include "platform/cxf/CxF3.h"
#include "platform/cxf/CxF3ColorSpecification.h"
#include "platform/cxf/CxF3Object.h"
#include "platform/instrument/MeasuringConditionText.h"
#include "platform/instrument/ValueRules.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/RecordSet.h"
#include "platform/util/ASCIIFile.h"

#include <boost/function.hpp>
#include <boost/make_shared.hpp>

#include <filesystem>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Writes a backup through the command, as the user would.
bool BackUp(ScriptedFileDialogRunner& rxFiles, const std::string& rxPath)
{
    // The answer has to be queued before the command runs, because the file dialog takes it from
    // there.
    rxFiles.Expect(rxPath);
    BackupRestore alCommand;
    alCommand.Backup();
    // Tells only that a file stands at the path; what it holds is for the caller to check.
    return std::filesystem::exists(rxPath);
}
} // namespace

TEST_F(BackupTest, RoundTripIntoAnEmptyDatabaseKeepsEveryColumnButTheIds)
{
    StoreFixture();
    // Taken before the database is switched, since Contents() reads whichever database is current.
    const auto alBefore = Contents();
    const std::string alPath = amFolder.File("first.twbx");
    ASSERT_TRUE(BackUp(*pmFiles, alPath));
    // The first dialog of the test is the one for saving; the dialog of the restore is added
    // behind it and read below as number 1.
    const FileDialogRequest& rlSave = pmFiles->Shown().at(0);
    EXPECT_TRUE(rlSave.IsSave());
    EXPECT_EQ(rlSave.amPath, "dbtw.twbx");
    EXPECT_EQ(rlSave.amDefaultExt, "twbx");
    ASSERT_EQ(rlSave.amFilters.size(), 1u);
    EXPECT_EQ(rlSave.amFilters[0].second, "*.twbx");
    EXPECT_EQ(rlSave.amCurFilter.ToStdString(), rlSave.amFilters[0].first.ToStdString());
    const std::string alArchive = ReadFile(alPath);
    EXPECT_NE(alArchive.find("Pellucor TintWarden"), std::string::npos);
    // Standards and jobs link to customers, so customers come first in the file. A missing
    // <Customers> would give npos, the largest value, and fail the comparison.
    EXPECT_LT(alArchive.find("<Customers>"), alArchive.find("<Standards>"));
    EXPECT_LT(alArchive.find("<Standards>"), alArchive.find("<Jobs>"));
    ASSERT_FALSE(pmDisplays->amTextWindows.empty()) << "the user is told";
    EXPECT_NE(Summary({}).size() + pmDisplays->amTextWindows.back().amLines.size(), 0u);

    SwitchDatabase("empty.db");
    pmFiles->Expect(alPath);
    // Mode 2 keeps the present data; in this empty database nothing can clash with the names from
    // the file.
    pmQuestions->amModes = {2};
    BackupRestore alRestore;
    alRestore.Restore();
    EXPECT_EQ(pmFiles->Shown().at(1).amStyle, FILEDIALOG_OPEN);
    EXPECT_TRUE(alRestore.GetMessages().GetLines().empty()) << Summary(alRestore.GetMessages().GetLines());
    EXPECT_TRUE(pmQuestions->amOwnerTexts.empty()) << "no owner question without access control";
    const auto alAfter = Contents();
    // Goes through the tables of the old database; at() throws if the restored one lacks a table,
    // which fails the test as well.
    for (const auto& [rlTable, rlRows] : alBefore)
        EXPECT_EQ(alAfter.at(rlTable), rlRows) << rlTable;
    // Two customers, three standards and two jobs.
    EXPECT_NE(Summary(alRestore.GetSummary()).find("Stored: 7"), std::string::npos) << Summary(alRestore.GetSummary());
}

// The transaction that stores the jobs fails at its commit, as on a full
// disk: the summary counts what the database kept.
TEST_F(BackupTest, TheStoredCountIsWhatWasCommitted)
{
    StoreFixture();
    const std::string alPath = amFolder.File("counted.twbx");
    ASSERT_TRUE(BackUp(*pmFiles, alPath));
    SwitchDatabase("empty.db");
    // Both variants let the insert of a job succeed and fail only at the commit. In SQLite the
    // trigger writes a row that points to the missing parent -1, and the deferred foreign key is
    // checked when the transaction ends. On the server a deferred constraint trigger raises the
    // error of a full disk at the same moment.
    if (TestServer().empty())
        Current().Execute("CREATE TABLE CommitParent (ID INTEGER PRIMARY KEY);"
                          " CREATE TABLE CommitFault (ParentID INTEGER REFERENCES CommitParent (ID)"
                          " DEFERRABLE INITIALLY DEFERRED);"
                          " CREATE TRIGGER CommitFaultOfJobs AFTER INSERT ON Job BEGIN"
                          " INSERT INTO CommitFault VALUES (-1); END;");
    else
        Current().Execute("CREATE FUNCTION CommitFault() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                          " RAISE EXCEPTION 'could not extend file: No space left on device' USING ERRCODE = '53100';"
                          " END $$;"
                          " CREATE CONSTRAINT TRIGGER CommitFaultOfJobs AFTER INSERT ON Job DEFERRABLE INITIALLY DEFERRED"
                          " FOR EACH ROW EXECUTE FUNCTION CommitFault();");
    pmQuestions->amModes = {2};
    BackupRestore alRestore;
    alRestore.RestoreFile(alPath);
    const std::string alSummary = Summary(alRestore.GetSummary());
    // No job is kept, but two customers and three standards are: they were committed before the
    // transaction of the jobs failed.
    EXPECT_EQ(Current().Count("Job"), 0);
    EXPECT_EQ(Current().Count("Customer") + Current().Count("Standard"), 5);
    // The count must be 5, not the 7 objects read from the file.
    EXPECT_NE(alSummary.find("Stored: 5"), std::string::npos) << alSummary;
    // The server refuses the commit as a full disk: told as such, with the jobs' names.
    const std::string alRefusal = TestServer().empty()
                                      ? "Jobs: the database did not take the changes; 2 objects are not stored"
                                      : "The disk is full. Make room on the disk and start again. Not stored: ACME / Red, "
                                        "Beta / Blue and what follows them in the file";
    EXPECT_NE(alSummary.find(alRefusal), std::string::npos) << alSummary;
}

// The reading's commits wait for no disk flush and keep their undo in
// memory, the last one does not: the restore gives the connection back as
// it was opened, also when aborted.
TEST_F(BackupTest, AfterARestoreTheCommitsWaitForTheDiskAgain)
{
    if (!TestServer().empty())
        GTEST_SKIP() << "a setting of database files";
    StoreFixture();
    const std::string alPath = amFolder.File("flushed.twbx");
    ASSERT_TRUE(BackUp(*pmFiles, alPath));
    SwitchDatabase("empty.db");
    // Both settings belong to a connection and not to the file, so they are asked through the
    // program's own RecordSet; a separate view of the database would report its own. The text
    // joins the two values, as in "2/0".
    const auto Synchronous = [] {
        return RecordSet("PRAGMA synchronous", "").GetValue(0) + "/" + RecordSet("PRAGMA temp_store", "").GetValue(0);
    };
    const std::string alOpened = Synchronous();
    pmQuestions->amModes = {2};
    BackupRestore alRestore;
    alRestore.RestoreFile(alPath);
    // Shows that the restore ran to its end before the settings are compared.
    EXPECT_EQ(Current().Count("Job"), 2);
    EXPECT_EQ(Synchronous(), alOpened);
    SwitchDatabase("aborted.db");
    InstallDisplays(boost::make_shared<RecordingVisualizerDisplays>(2));
    pmQuestions->amModes = {2};
    BackupRestore alAborted;
    alAborted.RestoreFile(alPath);
    // Fewer than the two jobs of the file show that this restore was really cut short; otherwise
    // the next check would only repeat the one above.
    EXPECT_LT(Current().Count("Job"), 2);
    // Compared with the first database's value, as both connections are opened in the same way.
    EXPECT_EQ(Synchronous(), alOpened);
}

TEST_F(BackupTest, ABackupOfAnSQLiteFileRestoredOnTheServerGivesEqualObjects)
{
    if (TestServer().empty())
        GTEST_SKIP() << "TW_TEST_POSTGRES names no server";
    // Opens the file directly instead of through SwitchDatabase, so that the data start in SQLite
    // although a server is named for the tests.
    DBServer::Close();
    DBServer::Open(amFolder.File("file.db"));
    StoreFixture();
    // The view is built by hand because Current() follows amDatabase, which does not name this
    // file.
    const auto alBefore = ContentsOf(CommittedView(amFolder.File("file.db"), true));
    const std::string alPath = amFolder.File("file.twbx");
    ASSERT_TRUE(BackUp(*pmFiles, alPath));

    // From here on amDatabase names the new database, and Contents() below reads that one.
    SwitchDatabase("server.db");
    pmFiles->Expect(alPath);
    pmQuestions->amModes = {2};
    BackupRestore alRestore;
    alRestore.Restore();
    EXPECT_TRUE(alRestore.GetMessages().GetLines().empty()) << Summary(alRestore.GetMessages().GetLines());
    const auto alAfter = Contents();
    // An empty map would let the loop below pass without a single comparison.
    EXPECT_FALSE(alBefore.empty());
    for (const auto& [rlTable, rlRows] : alBefore)
        EXPECT_EQ(alAfter.at(rlTable), rlRows) << rlTable;
}

TEST_F(BackupTest, EmptyDatabaseGivesThreeEmptyGroupsAndCancelWritesNothing)
{
    const std::string alPath = amFolder.File("empty.twbx");
    ASSERT_TRUE(BackUp(*pmFiles, alPath));
    const std::string alArchive = ReadFile(alPath);
    // An empty group may be written as one closed tag or as a pair of tags. The two counts are
    // added, so either form is accepted, but only once.
    for (const char* pxGroup : {"Customers", "Standards", "Jobs"})
        EXPECT_EQ(CountOf(alArchive, std::string("<") + pxGroup + "/>") + CountOf(alArchive, std::string("<") + pxGroup + "></" + pxGroup + ">"), 1u)
            << pxGroup << "\n" << alArchive;
    // An expectation without a path stands for the user cancelling the file dialog.
    pmFiles->Expect(std::nullopt);
    BackupRestore alCancelled;
    alCancelled.Backup();
    int alBackups = 0;
    // Adds 1 for each file with the ending; only the empty.twbx from above may be there.
    for (const auto& rlEntry : std::filesystem::directory_iterator(amFolder.File("")))
        alBackups += rlEntry.path().extension() == ".twbx";
    EXPECT_EQ(alBackups, 1) << "the cancelled backup wrote none";
}

TEST_F(BackupTest, AbortAtTheThirdStandardLeavesAnOlderFileAsItWas)
{
    StoreFixture();
    // The file exists before the backup starts, so a backup that wrote straight into its target
    // would destroy it.
    const std::string alPath = WriteFile("old.twbx", "an older backup");
    // The bar stands at 3/7 while the second standard is written; the user
    // stops before the third.
    InstallDisplays(boost::make_shared<AbortingDisplays>(3.0 / 7.0 - 1e-9));
    // Seven objects in all: the bar stands at 2/7 after the two customers and at 3/7 after the
    // first standard. The small amount taken off the limit keeps rounding from missing 3/7.
    BackupRestore alCommand;
    EXPECT_FALSE(alCommand.WriteBackup(alPath));
    EXPECT_EQ(ReadFile(alPath), "an older backup");
    EXPECT_NE(Summary(alCommand.GetSummary()).find("aborted"), std::string::npos) << Summary(alCommand.GetSummary());
    // The summary tells how far the writing came, although no file results from it.
    EXPECT_NE(Summary(alCommand.GetSummary()).find("Standards: 2"), std::string::npos) << Summary(alCommand.GetSummary());
    ASSERT_FALSE(pmDisplays->amTextWindows.empty());
}

TEST_F(BackupTest, EachRightAllowsOnlyItsOwnCommand)
{
    StoreFixture();
    const std::string alPath = amFolder.File("rights.twbx");
    ASSERT_TRUE(BackUp(*pmFiles, alPath));
    // The state that each refused command has to leave unchanged, together with the archive text
    // below.
    const auto alBefore = Contents();
    const std::string alArchive = ReadFile(alPath);

    struct Case
    {
        const char* pmRight;
        bool amBackup;
    };
    // Each case grants only the right of the other command: with the import right the backup is
    // refused, with the export right the restore.
    for (const Case& rlCase : {Case{"TW_Database_Import", true}, Case{"TW_Database_Export", false}})
    {
        SCOPED_TRACE(rlCase.pmRight);
        AccessControl::Install(boost::make_shared<FixedAccessControl>("ann", std::vector<std::string>{},
                                                                      std::vector<std::string>{},
                                                                      std::set<std::string>{rlCase.pmRight}));
        // One error box is expected in each round and has to be answered.
        pmBoxes->Expect(RET_OK);
        BackupRestore alCommand;
        if (rlCase.amBackup)
            alCommand.Backup();
        else
            alCommand.Restore();
        // The runner keeps its list over both rounds, so the second refusal makes it two boxes.
        ASSERT_EQ(pmBoxes->Shown().size(), rlCase.amBackup ? 1u : 2u);
        EXPECT_EQ(pmBoxes->Shown().back().amKind, BoxKind::Error);
        // The one dialog is that of the first backup; a refusal comes before the user is asked for
        // a file.
        EXPECT_EQ(pmFiles->Shown().size(), 1u) << "no file dialog";
        EXPECT_EQ(ReadFile(alPath), alArchive);
        EXPECT_EQ(Contents(), alBefore);
    }
    // The own right: the restore runs and asks the owner question.
    AccessControl::Install(boost::make_shared<FixedAccessControl>("ann", std::vector<std::string>{},
                                                                  std::vector<std::string>{},
                                                                  std::set<std::string>{"TW_Database_Import"}));
    pmQuestions->amModes = {2};
    // Under access control the restore asks about the owners; false chooses "mine" instead of
    // keeping them.
    pmQuestions->amOwners = {false};
    BackupRestore alRestore;
    alRestore.RestoreFile(alPath);
    ASSERT_EQ(pmQuestions->amOwnerTexts.size(), 4u);
    // The fourth text is the choice that names the user signed in.
    EXPECT_EQ(pmQuestions->amOwnerTexts[3], "me (ann)");
}

TEST_F(BackupTest, KeepingTheDataLinksToStoredCustomersAndRenamesJobs)
{
    StoreFixture();
    const std::string alPath = amFolder.File("keep.twbx");
    ASSERT_TRUE(BackUp(*pmFiles, alPath));
    // The data are still in the database, so each name in the file meets a stored one.
    pmQuestions->amModes = {2};
    BackupRestore alRestore;
    alRestore.RestoreFile(alPath);
    const std::string alSummary = Summary(alRestore.GetSummary());
    EXPECT_EQ(Committed().Count("Customer"), 2) << "ACME and Beta are not stored again\n" << alSummary;
    // The two stored jobs and two from the file. Customers are matched by name and used again,
    // while jobs are stored anew under a free name.
    EXPECT_EQ(Committed().Count("Job"), 4);
    EXPECT_EQ(Committed().Count("ObjectInfo", "Name = 'Red (2)'"), 1) << alSummary;
    EXPECT_NE(alSummary.find("Red -> Red (2)"), std::string::npos) << alSummary;
    // Every standard and job links to one of the two stored customers.
    EXPECT_EQ(Committed().Count("Standard", "CustomerID NOT IN (SELECT ID FROM Customer)"), 0);
    // The inner query lists the customers present; a job pointing elsewhere would be counted.
    EXPECT_EQ(Committed().Count("Job", "CustomerID NOT IN (SELECT ID FROM Customer)"), 0);
}

TEST_F(BackupTest, ABadObjectIsTheOnlyOneMissingAndIsNamed)
{
    auto alAcme = StoredCustomer("ACME");
    // One more than the 300th, which is the bad one, so that a standard behind it shows whether
    // the reading goes on.
    for (int i = 1; i <= 301; ++i)
    {
        auto alStandard = boost::make_shared<Standard>(alAcme);
        Fix(*alStandard, ("Std " + std::to_string(i)).c_str());
        ASSERT_EQ(alStandard->Store(), PT_OK);
    }
    const std::string alPath = amFolder.File("bad.twbx");
    ASSERT_TRUE(BackUp(*pmFiles, alPath));
    // The 300th standard loses its measured value.
    std::string alArchive = ReadFile(alPath);
    // Starts at the group and then moves on 300 times to the next "<Standard>". The closing
    // bracket keeps the group's own tag from being taken for the first standard.
    std::size_t alAt = alArchive.find("<Standards>");
    for (int i = 0; i < 300; ++i)
        alAt = alArchive.find("<Standard>", alAt + 1);
    // The whole element is cut out with both of its tags, so the file stays well-formed XML and
    // only this one standard is incomplete.
    const std::size_t alFrom = alArchive.find("<SampleMitToleranz>", alAt);
    const std::size_t alTo =
        alArchive.find("</SampleMitToleranz>", alFrom) + std::string("</SampleMitToleranz>").size();
    ASSERT_NE(alFrom, std::string::npos);
    alArchive.erase(alFrom, alTo - alFrom);
    const std::string alBad = WriteFile("bad2.twbx", alArchive);

    SwitchDatabase("empty.db");
    pmQuestions->amModes = {2};
    BackupRestore alRestore;
    alRestore.RestoreFile(alBad);
    // 301 in the file less the bad one; its neighbours are looked up by name below.
    EXPECT_EQ(Current().Count("Standard"), 300);
    EXPECT_EQ(Current().Count("ObjectInfo", "Name = 'Std 299'"), 1);
    EXPECT_EQ(Current().Count("ObjectInfo", "Name = 'Std 301'"), 1);
    ASSERT_EQ(alRestore.GetMessages().GetLines().size(), 1u);
    // The message names the group and the place in it, counted from 1.
    EXPECT_NE(alRestore.GetMessages().GetLines()[0].ToStdString().find("Standards 300"), std::string::npos)
        << alRestore.GetMessages().GetLines()[0].ToStdString();
}

// Five jobs, one of which holds a spectrum the reading refuses, restored
// keeping the present data: that job alone is missing, and the summary names it.
TEST_F(BackupTest, AJobThatCannotBeReadIsTheOnlyOneMissingWhereverItStands)
{
    auto alAcme = StoredCustomer("ACME");
    for (int j = 1; j <= 5; ++j)
    {
        // Job and body get the same name, by which the checks below find or miss them.
        auto alJob = FullJob(alAcme);
        const String alName("Job " + std::to_string(j));
        alJob->SetBezeichnung(alName);
        alJob->GetAuftrag()->SetBezeichnung(alName);
        ASSERT_EQ(alJob->Store(), PT_OK);
    }
    const std::string alPath = amFolder.File("five.twbx");
    ASSERT_TRUE(BackUp(*pmFiles, alPath));
    const std::string alArchive = ReadFile(alPath);
    // The first value of a spectrum of the job: of its first series, or of its last sample.
    const auto lWithNan = [&](int axJob, bool axLastSpectrum) {
        // Works on a copy, so each case spoils one job in an otherwise whole archive.
        std::string alText = alArchive;
        std::size_t alAt = alText.find("<Jobs>");
        // Counted from 1: axJob 3 stops at the third "<Job>". The group tag "<Jobs>" does not
        // match.
        for (int i = 0; i < axJob; ++i)
            alAt = alText.find("<Job>", alAt + 1);
        const std::size_t alEnd = alText.find("</Job>", alAt);
        std::size_t alValue = alText.find("<FloatArray>", alAt);
        // Searching back from the end of the job finds its last spectrum, whereas the search
        // forward from its start found the first.
        if (axLastSpectrum)
            alValue = alText.rfind("<FloatArray>", alEnd);
        // Guards the edit: a job without a spectrum would otherwise lead to one of the next job.
        EXPECT_LT(alValue, alEnd);
        alValue += std::string("<FloatArray>").size();
        // Replaces the text up to the next blank: "0.5 0.6" becomes "nan 0.6". The number of
        // values stays the same, so only the value is wrong.
        alText.replace(alValue, alText.find(' ', alValue) - alValue, "nan");
        return alText;
    };
    const struct
    {
        int amBad;
        // The bad job stands first, in the middle and last, and the bad spectrum is early or late
        // in it, so that the reading stops with little or much of the job already done.
        bool amLastSpectrum;
    } clCases[] = {{1, false}, {3, false}, {3, true}, {5, true}};
    int alNumber = 0;
    for (const auto& rlCase : clCases)
    {
        const std::string alBadName = "Job " + std::to_string(rlCase.amBad);
        SCOPED_TRACE(alBadName + (rlCase.amLastSpectrum ? ", its last spectrum" : ", its first spectrum"));
        const std::string alBad = WriteFile("nan" + std::to_string(++alNumber) + ".twbx",
                                            lWithNan(rlCase.amBad, rlCase.amLastSpectrum));
        // A new database for each case, or the jobs of the case before would be counted too.
        SwitchDatabase("nan" + std::to_string(alNumber) + ".db");
        pmQuestions->amModes = {2};
        BackupRestore alRestore;
        alRestore.RestoreFile(alBad);
        const std::string alSummary = Summary(alRestore.GetSummary());
        EXPECT_EQ(Current().Count("Job"), 4) << alSummary;
        for (int j = 1; j <= 5; ++j)
        {
            const std::string alName = "Job " + std::to_string(j);
            // The bad job must be missing and each other one be there once; a total of 4 alone
            // could hide a mix-up.
            EXPECT_EQ(Current().Count("ObjectInfo", "Name = '" + alName + "'"), j == rlCase.amBad ? 0 : 1)
                << alName << "\n" << alSummary;
        }
        EXPECT_NE(alSummary.find("Stored: 5"), std::string::npos) << "ACME and four jobs\n" << alSummary;
        ASSERT_EQ(alRestore.GetMessages().GetLines().size(), 1u) << alSummary;
        const std::string alLine = alRestore.GetMessages().GetLines()[0].ToStdString();
        EXPECT_NE(alLine.find(alBadName), std::string::npos) << alLine;
        // The message is given in two places, the list of messages and the summary.
        EXPECT_NE(alSummary.find(alLine), std::string::npos) << alSummary;
        // A measurement has to be used either as a sample of a series or as the value of a sample
        // with tolerance. One in neither link table would be left over from the job that was given
        // up.
        EXPECT_EQ(Current().Count("Measurement", "ID NOT IN (SELECT SampleID FROM SerieToSample)"
                                                 " AND ID NOT IN (SELECT SampleID FROM SampleWithTolerance)"),
                  0)
            << "no values left of the job missing";
    }
}

TEST_F(BackupTest, ARefusedSampleLeavesOutItsJobAsARefusedJobDoes)
{
    auto alAcme = StoredCustomer("ACME");
    for (int j = 1; j <= 3; ++j)
    {
        auto alJob = FullJob(alAcme);
        const std::string alName = "Job " + std::to_string(j);
        alJob->SetBezeichnung(String(alName));
        alJob->GetAuftrag()->SetBezeichnung(String(alName));
        // Counts through the series of one job, so the names are "J2 S1" and "J2 S2" wherever the
        // samples sit.
        int alSample = 0;
        for (const auto& rlSerie : alJob->GetAuftrag()->GetSeries())
            for (const auto& rlSample : rlSerie->GetSamples())
                rlSample->SetBezeichnung(String("J" + std::to_string(j) + " S" + std::to_string(++alSample)));
        // The cases rely on a second sample that follows a first one.
        ASSERT_EQ(alSample, 2);
        ASSERT_EQ(alJob->Store(), PT_OK);
    }
    const auto alStored = Contents();
    const std::string alPath = amFolder.File("three.twbx");
    ASSERT_TRUE(BackUp(*pmFiles, alPath));
    struct Case
    {
        const char* pmName;
        const char* pmTable;
        std::string amCondition;
    };
    // The first refuses the job's own row, before anything of it is written;
    // the others a row of its second sample, after its first one.
    const std::vector<Case> alCases = {
        {"the job", "ObjectInfo", "NEW.Name = 'Job 2'"},
        {"a sample's information", "ObjectInfo", "NEW.Name = 'J2 S2'"},
        {"a sample's values", "Measurement", "NEW.ObjectInfoID = (SELECT ID FROM ObjectInfo WHERE Name = 'J2 S2')"},
        {"a sample's link", "SerieToSample",
         "NEW.SampleID = (SELECT m.ID FROM Measurement m JOIN ObjectInfo o ON o.ID = m.ObjectInfoID"
         " WHERE o.Name = 'J2 S2')"},
    };
    // Filled by the first case, in which nothing of the job was written; the later cases must end
    // with the same contents.
    std::optional<std::map<std::string, std::multiset<std::string>>> alReference;
    int alNumber = 0;
    for (const Case& rlCase : alCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        SwitchDatabase("refused" + std::to_string(++alNumber) + ".db");
        // Added after the switch because the failure lives in the current database. The condition
        // picks the one row whose insert is refused.
        Current().AddFailure("refuse_j2", "INSERT", rlCase.pmTable, rlCase.amCondition);
        pmQuestions->amModes = {2};
        BackupRestore alRestore;
        alRestore.RestoreFile(alPath);
        // Removed once the restore has ended, before the results are read.
        Current().DropFailure("refuse_j2", rlCase.pmTable);
        const std::string alSummary = Summary(alRestore.GetSummary());
        EXPECT_EQ(Current().Count("Job"), 2) << alSummary;
        EXPECT_EQ(Current().Count("ObjectInfo", "Name LIKE 'J2 %' OR Name = 'Job 2'"), 0) << alSummary;
        // Two samples for each of Job 1 and Job 3. The pattern 'J1 %' does not match the name "Job
        // 1".
        EXPECT_EQ(Current().Count("ObjectInfo", "Name LIKE 'J1 %' OR Name LIKE 'J3 %'"), 4) << alSummary;
        // Finds measurements already inserted for the refused job that no series and no sample
        // with tolerance points to.
        EXPECT_EQ(Current().Count("Measurement", "ID NOT IN (SELECT SampleID FROM SerieToSample)"
                                                 " AND ID NOT IN (SELECT SampleID FROM SampleWithTolerance)"),
                  0)
            << "no values left without their series";
        ASSERT_EQ(alRestore.GetMessages().GetLines().size(), 1u) << alSummary;
        EXPECT_NE(alRestore.GetMessages().GetLines()[0].ToStdString().find("Job 2"), std::string::npos) << alSummary;
        // From the second case on it no longer matters how far the job had come: what remains must
        // equal the case where it was refused at once.
        if (!alReference)
            alReference = Contents();
        else
            EXPECT_EQ(Contents(), *alReference);
    }
    // Deleting first, the refusal undoes the whole restore.
    SwitchDatabase("tw.db");
    // The database tw.db still holds the three jobs. The refusal strikes at the second sample of
    // Job 2, when the old data are already deleted and Job 1 has been read.
    Current().AddFailure("refuse_j2", "INSERT", "Measurement", alCases[2].amCondition);
    // Mode 1 deletes before it reads, so a job left out would be a loss; here one refusal has to
    // bring back what was deleted.
    pmQuestions->amModes = {1};
    BackupRestore alRestore;
    alRestore.RestoreFile(alPath);
    Current().DropFailure("refuse_j2", "Measurement");
    EXPECT_EQ(Contents(), alStored) << Summary(alRestore.GetSummary());
}

TEST_F(BackupTest, BadArchivesChangeNothingAndAreReported)
{
    StoreFixture();
    const std::string alPath = amFolder.File("good.twbx");
    ASSERT_TRUE(BackUp(*pmFiles, alPath));
    const std::string alArchive = ReadFile(alPath);
    const auto alBefore = Contents();
    // Only the program name differs, so the file is a sound archive that belongs to another
    // program.
    std::string alForeign = alArchive;
    alForeign.replace(alForeign.find("Pellucor TintWarden"), std::string("Pellucor TintWarden").size(), "Other");
    // Each file is bad in one way. The last two begin with the complete good archive, so a reader
    // that stops at the first closing root would accept them.
    const std::vector<std::pair<const char*, std::string>> alCases = {
        {"truncated", WriteFile("t.twbx", alArchive.substr(0, alArchive.size() / 2))},
        {"not XML", WriteFile("n.twbx", "no XML at all")},
        {"DTD", WriteFile("d.twbx", "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                                    "<Document name=\"Pellucor TintWarden\">&x;</Document>")},
        {"wrong encoding", WriteFile("e.twbx", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><Document/>")},
        {"foreign", WriteFile("f.twbx", alForeign)},
        {"directory", amFolder.File("")},
        {"two roots", WriteFile("r.twbx", alArchive + "<Document name=\"Pellucor TintWarden\"/>")},
        {"after the end", WriteFile("a.twbx", alArchive + "trailing")},
    };
    // Both modes are tried because mode 1 deletes first: a bad file must not cost any stored data
    // there either.
    for (const auto& [pxName, rlFile] : alCases)
        for (short alMode : {1, 2})
        {
            SCOPED_TRACE(std::string(pxName) + " " + std::to_string(alMode));
            pmQuestions->amModes = {alMode};
            // The windows add up over the cases, so the number before the restore is needed to see
            // that exactly one was added.
            const std::size_t alWindows = pmDisplays->amTextWindows.size();
            BackupRestore alRestore;
            alRestore.RestoreFile(rlFile);
            EXPECT_EQ(Contents(), alBefore);
            ASSERT_EQ(pmDisplays->amTextWindows.size(), alWindows + 1) << "a message";
            EXPECT_NE(Summary(alRestore.GetSummary()).find("not a database backup"), std::string::npos);
        }
}

namespace
{
// Sets up two owner groups and a user with rights to only one of them, for restores that delete
// first. The archive is written under those rights, so it holds group A alone, while the database
// also has rows of group B that the user must not lose or change.
class DeleteFirstTest : public BackupTest
{
protected:
    boost::shared_ptr<AuftragId> Job(const boost::shared_ptr<Kunde>& rxCustomer, const char* pxName, const char* pxGroup)
    {
        return GroupJob(rxCustomer, pxName, pxGroup);
    }
    // Both customers are of group A; what differs is the group of the data that hang on them.
    boost::shared_ptr<Kunde> Customer(const char* pxName) { return GroupCustomer(pxName, "A"); }
    void StandardOf(const boost::shared_ptr<Kunde>& rxCustomer, const char* pxName, const char* pxGroup)
    {
        GroupStandard(rxCustomer, pxName, pxGroup);
    }
    // Group A: ACME with a standard and the jobs Red and Locked; Beta, whose
    // only job, Blue, and a standard are of group B. The user reads and
    // writes group A only, and backs that up.
    void SetUp() override
    {
        BackupTest::SetUp();
        pmAcme = Customer("ACME");
        auto alBeta = Customer("Beta");
        StandardOf(pmAcme, "Std 1", "A");
        StandardOf(alBeta, "Std B", "B");
        Job(pmAcme, "Red", "A");
        // Kept because one test needs the database id of this job to lock it.
        pmLocked = Job(pmAcme, "Locked", "A");
        Job(alBeta, "Blue", "B");
        // Installed after the rows of both groups are stored, so ann's rights bear only on the
        // commands and not on the set-up.
        AccessControl::Install(boost::make_shared<FixedAccessControl>(
            "ann", std::vector<std::string>{"A"}, std::vector<std::string>{"A"},
            std::set<std::string>{"TW_Database_Import", "TW_Database_Export"}));
        amArchive = amFolder.File("a.twbx");
        BackupRestore alBackup;
        ASSERT_TRUE(alBackup.WriteBackup(amArchive));
        // Red and Locked; Blue is of group B and is left out.
        EXPECT_EQ(CountOf(ReadFile(amArchive), "<Job>"), 2u) << "only what the user may read";
    }
    std::string amArchive;
    boost::shared_ptr<Kunde> pmAcme;
    // The job that another workstation holds in one of the tests.
    boost::shared_ptr<AuftragId> pmLocked;
};
} // namespace

TEST_F(DeleteFirstTest, DeletesWhatTheUserMayChangeAndKeepsTheRest)
{
    Job(pmAcme, "Late", "A"); // made after the backup
    pmQuestions->amModes = {1};
    // True keeps the owners from the file, so the restored rows can be compared with the old ones.
    pmQuestions->amOwners = {true};
    BackupRestore alRestore;
    alRestore.RestoreFile(amArchive);
    const std::string alSummary = Summary(alRestore.GetSummary());
    // The number is how often the name must be stored afterwards. Late goes, since it is not in
    // the file; Red, Locked, Std 1 and ACME are deleted and come back; the rest was never deleted.
    for (const auto& [pxName, alRows] : std::vector<std::pair<const char*, int>>{
             {"Late", 0}, {"Red", 1}, {"Locked", 1}, {"Std 1", 1}, {"Blue", 1}, {"Std B", 1}, {"ACME", 1}, {"Beta", 1}})
        EXPECT_EQ(Current().Count("ObjectInfo", std::string("Name = '") + pxName + "'"), alRows) << pxName << "\n"
                                                                                               << alSummary;
    // A name with "(2)" would show that the file's object met a row that should have been deleted
    // or reused.
    EXPECT_EQ(Current().Count("ObjectInfo", "Name LIKE '%(2)%'"), 0) << "kept rows are not stored again";
    // Three jobs, a standard and ACME went; Beta stays for Blue and Std B.
    for (const char* pxKept : {"Beta (used by data that stay)", "Deleted: 5"})
        EXPECT_NE(alSummary.find(pxKept), std::string::npos) << pxKept << "\n" << alSummary;
    // The restored job belongs to the customer that stayed.
    EXPECT_EQ(Current().Count("Job", "CustomerID NOT IN (SELECT ID FROM Customer)"), 0);
}

// A job open at another workstation is not deleted from under it; the
// restore would then not give back the backup, so it deletes nothing.
TEST_F(DeleteFirstTest, AJobHeldByAnotherWorkstationLeavesTheWholeDatabaseAsItWas)
{
    // Not in the archive, so a deletion that was not undone would show as a missing job.
    Job(pmAcme, "Late", "A");
    const auto alBefore = Contents();
    // The connection is closed while the other holder starts and opened again afterwards.
    DBServer::Close();
    LockingChild alOtherWorkstation(amFolder.File(amDatabase), pmLocked->GetDbId("Job"));
    OpenTestDatabase(amFolder.File(amDatabase));
    // Without the lock the restore would simply succeed, and the test would say nothing about a
    // held job.
    ASSERT_TRUE(alOtherWorkstation.Locked());
    pmQuestions->amModes = {1};
    pmQuestions->amOwners = {true};
    BackupRestore alRestore;
    alRestore.RestoreFile(amArchive);
    const std::string alSummary = Summary(alRestore.GetSummary());
    EXPECT_EQ(Contents(), alBefore) << alSummary;
    // The summary has to name the job that stood in the way, with its customer, and not only the
    // failure.
    for (const char* pxShown : {"The restore failed. The database is as it was", "ACME / Locked (in use at another workstation)"})
        EXPECT_NE(alSummary.find(pxShown), std::string::npos) << pxShown << "\n" << alSummary;
    // No count of deleted objects may be told, as none is gone.
    EXPECT_EQ(alSummary.find("Deleted:"), std::string::npos) << alSummary;
}

TEST_F(DeleteFirstTest, AnAbortHalfWayLeavesEveryRowAsItWas)
{
    const auto alBefore = Contents();
    // Two fractions of the deletion, then the names of the first objects read.
    InstallDisplays(boost::make_shared<RecordingVisualizerDisplays>(4));
    // One answer for each question; the restore uses both up before it is aborted.
    pmQuestions->amModes = {1};
    pmQuestions->amOwners = {true};
    BackupRestore alRestore;
    alRestore.RestoreFile(amArchive);
    EXPECT_EQ(Contents(), alBefore);
    EXPECT_NE(Summary(alRestore.GetSummary()).find("The database is as it was"), std::string::npos)
        << Summary(alRestore.GetSummary());
    // Cancelling the owner question changes nothing either.
    pmQuestions->amModes = {1};
    // The mode is set again, but the owner answer was used up by the first restore. The empty
    // queue stands for cancelling.
    BackupRestore alCancelled;
    alCancelled.RestoreFile(amArchive);
    EXPECT_EQ(Contents(), alBefore);
}

TEST_F(DeleteFirstTest, AnObjectThatCannotBeRestoredUndoesTheWholeRestore)
{
    std::string alUnreadable = ReadFile(amArchive);
    // The search begins behind "<Standards>", so that the element cut out belongs to the standard.
    const std::size_t alFrom = alUnreadable.find("<SampleMitToleranz>", alUnreadable.find("<Standards>"));
    ASSERT_NE(alFrom, std::string::npos);
    const std::size_t alTo = alUnreadable.find("</SampleMitToleranz>", alFrom) + std::string("</SampleMitToleranz>").size();
    alUnreadable.erase(alFrom, alTo - alFrom);
    struct Case
    {
        const char* pmName;
        std::string amArchive;
        bool amRefuseRed;
        const char* pmNamed;
    };
    // One object fails while it is read, the other only when it is stored. The last field is how
    // the summary names it: by its place in the file, or by customer and job.
    const std::vector<Case> alCases = {
        {"one standard cannot be read", WriteFile("unreadable.twbx", alUnreadable), false, "Standards 1"},
        {"the database refuses one job", amArchive, true, "ACME / Red"},
    };
    const auto alBefore = Contents();
    for (const Case& rlCase : alCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        // The failure applies to this case alone and is dropped again after the restore, so the
        // next steps find a normal database.
        if (rlCase.amRefuseRed)
            Current().AddFailure("refuse_red", "INSERT", "ObjectInfo", "NEW.Name = 'Red'");
        pmQuestions->amModes = {1};
        pmQuestions->amOwners = {true};
        BackupRestore alRestore;
        alRestore.RestoreFile(rlCase.amArchive);
        if (rlCase.amRefuseRed)
            Current().DropFailure("refuse_red", "ObjectInfo");
        const std::string alSummary = Summary(alRestore.GetSummary());
        EXPECT_EQ(Contents(), alBefore) << alSummary;
        EXPECT_NE(alSummary.find("could not be restored. The database is as it was"), std::string::npos) << alSummary;
        EXPECT_NE(alSummary.find(rlCase.pmNamed), std::string::npos) << alSummary;
        // A count of stored objects would be wrong, since all of them are undone.
        EXPECT_EQ(alSummary.find("Stored: "), std::string::npos) << alSummary;
    }
    // Keeping the present data stores what it can and names the rest.
    pmQuestions->amModes = {2};
    pmQuestions->amOwners = {true};
    BackupRestore alKeep;
    alKeep.RestoreFile(alCases[0].amArchive);
    // Std 1 and Std B were there before; the one standard in the file cannot be read.
    EXPECT_EQ(Current().Count("Standard"), 2) << "none restored, the stored ones kept";
    // Red, Locked and Blue from before, and Red and Locked from the file under new names.
    EXPECT_EQ(Current().Count("Job"), 5) << Summary(alKeep.GetSummary());
    EXPECT_NE(Summary(alKeep.GetSummary()).find("Standards 1"), std::string::npos);
}

TEST_F(BackupTest, ABackupRemovesTheTemporaryFilesOnlyOfItsOwnDeadRuns)
{
    StoreFixture();
    const std::string alPath = amFolder.File("dbtw.twbx");
    char alHost[256] = {};
    // One byte less than the array holds, and the array starts as zeros, so the name ends with a
    // zero even if it was cut.
    ASSERT_EQ(gethostname(alHost, sizeof alHost - 1), 0);
    // A child that ends at once supplies the number of a process that is certainly dead. It leaves
    // by _exit, so that it does not run the exit handlers or flush the buffers copied from the
    // test.
    const pid_t alDead = fork();
    if (alDead == 0)
        _exit(0);
    ASSERT_GT(alDead, 0);
    // Until its parent has waited for it, an ended process still holds its number and would look
    // alive.
    waitpid(alDead, nullptr, 0);
    const std::string alOurs = alPath + ".tmp-" + alHost + "-";
    // The name is made of target, host, process number and six characters; all four mark it as the
    // left-over of a dead run on this machine.
    const std::string alDeadRun = WriteFile("dbtw.twbx.tmp-" + std::string(alHost) + "-" + std::to_string(alDead) + "-a1b2c3", "<partial");
    // Each name differs from the dead run's in one point only: a living process, another host,
    // another target, a shorter ending.
    const std::vector<std::string> alStaying = {
        WriteFile("dbtw.twbx.tmp-" + std::string(alHost) + "-" + std::to_string(getpid()) + "-d4e5f6", "<running"),
        WriteFile("dbtw.twbx.tmp-elsewhere.example-" + std::to_string(alDead) + "-g7h8i9", "<another host"),
        WriteFile("other.twbx.tmp-" + std::string(alHost) + "-" + std::to_string(alDead) + "-j1k2l3", "<another target"),
        WriteFile("dbtw.twbx.tmp-" + std::string(alHost) + "-" + std::to_string(alDead) + "-x", "<not our form"),
    };
    BackupRestore alCommand;
    ASSERT_TRUE(alCommand.WriteBackup(alPath));
    EXPECT_FALSE(std::filesystem::exists(alDeadRun));
    for (const std::string& rlFile : alStaying)
        EXPECT_TRUE(std::filesystem::exists(rlFile)) << rlFile;
    // Counts the names for this target and host. The running one and the one of another form stay,
    // which makes 2; the dead one is gone, and a file left by the new backup would make it 3.
    std::size_t alTemporary = 0;
    for (const auto& rlEntry : std::filesystem::directory_iterator(amFolder.Path()))
        alTemporary += rlEntry.path().string().rfind(alOurs, 0) == 0 ? 1 : 0;
    EXPECT_EQ(alTemporary, 2u) << "the backup leaves none of its own";
}

TEST_F(BackupTest, TextBackupReusesAStoredCustomerAndStoresTheRest)
{
    // Stored before the import, so the file's ACME meets a customer of the same name.
    auto alStored = StoredCustomer("ACME");
    const std::string alPath = amFolder.File("backup.txt");
    {
        // Opened in a block of its own and closed at its end, so the text is complete on disk
        // before it is imported.
        boost::shared_ptr<ASCIIFile> plFile = ASCIIFile::Get(alPath, ASCIIFile::WRITE);
        auto alAcme = boost::make_shared<Kunde>();
        Fix(*alAcme, "ACME");
        // The customer is written ahead of the standards and the job that belong to it, and
        // Newcomer likewise ahead of Std N.
        ASSERT_TRUE(alAcme->write(*plFile));
        for (const char* pxName : {"Std 1", "Std 2"})
        {
            Standard alStandard(alAcme);
            Fix(alStandard, pxName);
            ASSERT_TRUE(alStandard.write(*plFile));
        }
        auto alRed = FullJob(alAcme);
        ASSERT_TRUE(alRed->write(*plFile));
        auto alNew = boost::make_shared<Kunde>();
        Fix(*alNew, "Newcomer");
        ASSERT_TRUE(alNew->write(*plFile));
        Standard alOwn(alNew);
        Fix(alOwn, "Std N");
        ASSERT_TRUE(alOwn.write(*plFile));
        ASSERT_TRUE(plFile->Close());
    }
    BackupRestore alImport;
    alImport.ImportTextBackup(alPath);
    // The stored ACME and Newcomer; a third would mean that ACME was stored twice.
    EXPECT_EQ(Committed().Count("Customer"), 2) << Summary(alImport.GetSummary());
    EXPECT_EQ(Committed().Count("Standard"), 3);
    EXPECT_EQ(Committed().Count("Job"), 1);
    const std::string alAcmeID = std::to_string(alStored->GetDbId("Customer"));
    // Std 1 and Std 2. Std N belongs to Newcomer and is not counted.
    EXPECT_EQ(Committed().Count("Standard", "CustomerID = " + alAcmeID), 2) << "linked to the stored ACME";
    EXPECT_EQ(Committed().Count("Job", "CustomerID = " + alAcmeID), 1);
    EXPECT_TRUE(pmBoxes->Shown().empty());

    // An empty file imports nothing and says nothing.
    const std::size_t alWindows = pmDisplays->amTextWindows.size();
    BackupRestore alEmpty;
    alEmpty.ImportTextBackup(WriteFile("empty.txt", ""));
    EXPECT_EQ(Committed().Count("Customer"), 2);
    EXPECT_EQ(pmDisplays->amTextWindows.size(), alWindows);
    EXPECT_TRUE(pmBoxes->Shown().empty());
}

TEST_F(BackupTest, AFileThatCannotBeWrittenIsReported)
{
    StoreFixture();
    BackupRestore alCommand;
    // The folder does not exist, so the backup fails when it tries to create its file.
    EXPECT_FALSE(alCommand.WriteBackup(amFolder.File("no-such-folder/backup.twbx")));
    const std::string alSummary = Summary(alCommand.GetSummary());
    EXPECT_NE(alSummary.find("The backup failed"), std::string::npos) << alSummary;
    EXPECT_NE(alSummary.find("The file cannot be written"), std::string::npos) << alSummary;
    // The backup must not make the missing folder by itself.
    EXPECT_FALSE(std::filesystem::exists(amFolder.File("no-such-folder")));
}

TEST_F(BackupTest, TextBackupNeverLinksToACustomerTheUserCannotSee)
{
    auto alHidden = boost::make_shared<Kunde>();
    Fix(*alHidden, "ACME");
    alHidden->SetOwnerGroup("B");
    // Stored while no access control is installed; ann, who comes in below, has rights to group A
    // only.
    ASSERT_EQ(alHidden->Store(), PT_OK);
    const std::string alPath = amFolder.File("hidden.txt");
    {
        boost::shared_ptr<ASCIIFile> plFile = ASCIIFile::Get(alPath, ASCIIFile::WRITE);
        auto alAcme = boost::make_shared<Kunde>();
        Fix(*alAcme, "ACME");
        ASSERT_TRUE(alAcme->write(*plFile));
        Standard alStandard(alAcme);
        Fix(alStandard, "Std 1");
        ASSERT_TRUE(alStandard.write(*plFile));
        ASSERT_TRUE(plFile->Close());
    }
    AccessControl::Install(boost::make_shared<FixedAccessControl>("ann", std::vector<std::string>{"A"},
                                                                  std::vector<std::string>{"A"},
                                                                  std::set<std::string>{"TW_Database_Import"}));
    BackupRestore alImport;
    alImport.ImportTextBackup(alPath);
    // The hidden ACME and a new one of the same name. A count of 1 would mean that the standard
    // was linked to a row the user may not see.
    EXPECT_EQ(Committed().Count("Customer"), 2) << Summary(alImport.GetSummary());
    EXPECT_EQ(Committed().Count("Standard"), 1);
    EXPECT_EQ(Committed().Count("ObjectInfo", "Name = 'ACME' AND OwnerGroup = 'B'"), 1) << "the hidden one unchanged";
    EXPECT_EQ(Committed().Count("Standard", "CustomerID = " + std::to_string(alHidden->GetDbId("Customer"))), 0);
}

TEST_F(BackupTest, AJobThatStaysOpenEndsTheRestore)
{
    // Hands out the same job at each call, so the program sees a job that is still open whatever
    // it does to close it.
    struct OpenJob : AppServices
    {
        boost::shared_ptr<Auftrag> GetCurrentJob() override { return pmJob; }
        boost::shared_ptr<Auftrag> pmJob = boost::make_shared<Auftrag>();
    };
    AppServices::Install(boost::make_shared<OpenJob>());
    pmQuestions->amModes = {2};
    BackupRestore alRestore;
    // No such file is written in this test: the restore has to end before it reads one.
    alRestore.RestoreFile(amFolder.File("any.twbx"));
    // Taken out by hand, since the TearDown of BackupTest does not reset this service.
    AppServices::Install({});
    // Neither the question about the mode nor a text window appears; the restore ends before both.
    EXPECT_EQ(pmQuestions->amModeAsked, 0);
    EXPECT_TRUE(pmDisplays->amTextWindows.empty());
}

namespace
{
// A measuring condition away from every default.
MeasuringCondition EdgeCondition(const char* pxIlluminant, ObserverType axObserver, const char* pxDensity,
                                 ValueFilterType axFilter, StoredWBaseType axWhiteBase, short axSurface)
{
    // Names are turned into an illuminant and a density standard by the program's own tables; the
    // other settings are passed as values.
    return MeasuringCondition(MeasuringConditionText::IllumFromName(pxIlluminant), ObserverClass(axObserver),
                              MeasuringConditionText::DStdFromName(pxDensity),
                              PhysicalConditions(ActualFilterClass(axFilter), WBaseClass(axWhiteBase), axSurface));
}

// A spectrum that runs from the lowest to the highest reflectance kept.
std::vector<double> EdgeSpectrum()
{
    std::vector<double> alValues(SpectralBands::Count);
    const double agEdges[] = {ValueRules::MIN_REFLECTANCE, 0.0, 0.00001, 0.5, 1.0, 2.99999, ValueRules::MAX_REFLECTANCE};
    for (std::size_t i = 0; i < alValues.size(); ++i)
        alValues[i] = agEdges[i % std::size(agEdges)];
    return alValues;
}

} // namespace

// Supplies values at the limits of their ranges. The kind number picks between opposite limits, so
// a few objects cover both ends.
class EdgeBackupTest : public BackupTest
{
protected:
    // Every value at an edge of what it may hold.
    static void SetEdges(TPtMesswert& rxValue, const char* pxName, int axKind)
    {
        // Even kinds take the early or low limits, odd kinds the late or high ones.
        Fix(rxValue, pxName);
        rxValue.SetZusatzInfo(String(axKind % 2 == 0 ? "line 1\nline 2\r\n\ttabbed <&> \"quoted\" 'single'" : ""));
        rxValue.SetDate(axKind % 2 == 0 ? PtDate(1, 1, 1) : PtDate(9999, 12, 31));
        rxValue.SetTime(axKind % 2 == 0 ? PtTime(0, 0, 0) : PtTime(23, 59, 59));
        rxValue.SetMeasuringCondition(axKind % 2 == 0 ? EdgeCondition("A", TwoDeg, "Status M", UVCutFilter, Pap, 0)
                                                      : EdgeCondition("F12", TenDeg, "Status E", D8tFilter, BothW, 32767));
        // Kind 0 has only a spectrum, kind 1 only Lab values and kind 2 both, which covers each
        // way a value can be held.
        if (axKind != 1)
            rxValue.SetSpectrum(ReflectanceSpectrum(
                EdgeSpectrum(), PhysicalConditions(ActualFilterClass(CalCheckFilter), WBaseClass(Abs), 32767)));
        if (axKind != 0)
            rxValue.SetLab(LABVector(axKind == 1 ? 0.0f : 100.0f, -128.0f, 127.99999f,
                                     EdgeCondition("D50", TwoDeg, "Status A", ND0Filter, Pap, 0)));
        rxValue.SetPhysicalFilter(axKind % 2 == 0 ? ND0Filter : HandIn);
        rxValue.SetInstrumentInfo(InstrumentInfo("Model \xC3\xA4", "SN\t0001", axKind % 2 == 0 ? "" : "v9.99"));
        // The remainder keeps the status within 0 to 4 for any kind.
        rxValue.SetAuditrixStatus(AuditrixStatus(axKind % 5));
    }

    static Toleranz EdgeTolerance(int axMode)
    {
        Toleranz alTolerance;
        Fix(alTolerance, "");
        alTolerance.SetToleranceModus(axMode);
        // Very small, large and many-digit numbers, which would show a loss of digits on the way
        // through the text of the archive.
        alTolerance.SetV(0.0f, 0.00001f, 99999.5f, 1.0f, 0.5f, 12345.67969f);
        return alTolerance;
    }
};

TEST_F(EdgeBackupTest, EveryKindOfObjectAtTheEdgesOfItsValuesComesBackByteForByte)
{
    // Names with every character a file can carry, but none of those it cannot.
    const std::string alOdd = " Lead\tand trail \xE2\x82\xAC \xF0\x9D\x84\x9E \xEF\xBF\xBD <&>\"' ";
    // The name has blanks at both ends, a tab, characters of three and four bytes and the signs
    // that XML must escape, so trimming or wrong escaping would change it.
    auto alOddCustomer = StoredCustomer(alOdd);
    // An XML reader turns a bare CR LF into LF, so this text returns unchanged only if the CR is
    // written in escaped form.
    alOddCustomer->SetZusatzInfo(String("line\nbreak\r\nand CR"));
    alOddCustomer->SetDirectoryName(String("dir/with \\ slashes"));
    alOddCustomer->SetAddress("Main St 1\n12345 Town\t\xC3\x96");
    // StoredCustomer has stored the row already; this second Store brings in the texts set since.
    ASSERT_EQ(alOddCustomer->Store(), PT_OK);
    auto alPlain = StoredCustomer("P");
    for (int alKind = 0; alKind < 3; ++alKind)
    {
        auto alStandard = boost::make_shared<Standard>(alKind == 0 ? alOddCustomer : alPlain);
        SetEdges(*alStandard, (alOdd + std::to_string(alKind)).c_str(), alKind);
        // The three standards get the tolerance modes 0, 10 and 5.
        alStandard->SetToleranz(EdgeTolerance(alKind == 0 ? 0 : alKind == 1 ? 10 : 5));
        ASSERT_EQ(alStandard->Store(), PT_OK);
    }
    for (int alJobKind = 0; alJobKind < 2; ++alJobKind)
    {
        auto alJob = boost::make_shared<AuftragId>(alJobKind == 0 ? alOddCustomer : alPlain);
        Fix(*alJob, alJobKind == 0 ? alOdd.c_str() : "J");
        boost::shared_ptr<Auftrag> alBody = alJob->GetAuftrag();
        Fix(*alBody, alJobKind == 0 ? alOdd.c_str() : "J");
        alBody->SetMeasuringCondition(alJobKind == 0 ? EdgeCondition("F11", TwoDeg, "Status A", D65Filter, Pap, 0)
                                                     : EdgeCondition("C", TenDeg, "Status T", D8iFilter, Abs, 32767));
        for (int s = 0; s < 2; ++s)
        {
            auto alSerie = boost::make_shared<Serie>();
            // The kinds are 0 and 1 in the first job and 1 and 2 in the second, so the series
            // cover all three.
            SetEdges(*alSerie, (alOdd + "S" + std::to_string(s)).c_str(), s + alJobKind);
            alSerie->SetToleranz(EdgeTolerance(s == 0 ? 3 : 8));
            // The first series has three samples, one of each kind; the second has none, since an
            // empty series must come back too.
            for (int k = 0; k < (s == 0 ? 3 : 0); ++k)
            {
                auto alSample = boost::make_shared<Sample>();
                SetEdges(*alSample, (alOdd + "s" + std::to_string(k)).c_str(), k);
                alSerie->AddSample(alSample);
            }
            // Places in turn get a very small and a large scale, so a mix-up of neighbours would
            // show.
            for (int i = 0; i < Serie::TotAnzId; ++i)
                alSerie->SetScale(i, i % 2 == 0 ? 0.00001f : 100000.0f);
            // The ends of a signed 16-bit number; the positions below use 0 and 65535, the ends of
            // an unsigned one.
            alSerie->SetDensityFilter(s == 0 ? -32768 : 32767);
            alSerie->SetXPosition(s == 0 ? 0 : 65535);
            alSerie->SetYPosition(s == 0 ? 65535 : 0);
            alBody->AddSerie(alSerie);
        }
        Einstellung& rlSettings = alBody->GetEinstellung();
        rlSettings.SetCheckFactor(alJobKind == 0 ? 0.5f : 2.0f);
        FilterData alFilter;
        alFilter.FilterMode = alJobKind == 0 ? F_FromDateTimeToDateTime : F_PlusMinus;
        alFilter.FilterDate = PtDate(9999, 12, 31);
        alFilter.FromDate = PtDate(1980, 1, 1);
        alFilter.ToDate = PtDate(9999, 12, 31);
        alFilter.FromTime = PtTime(0, 0, 0);
        alFilter.ToTime = PtTime(23, 59, 59);
        // 4294967295 is the largest unsigned 32-bit number; read as a signed one it would not come
        // back.
        alFilter.LastN = alJobKind == 0 ? 0u : 4294967295u;
        alFilter.FromNr = alJobKind == 0 ? 4294967295u : 0u;
        Fix(alFilter, "");
        rlSettings.SetFilterData(alFilter);
        alBody->SetEditingMode(alJobKind == 0 ? SerieModus : AuftragModus);
        // Both lists are emptied first, so the window added below is the only one of its mode and
        // is found at index 0.
        alBody->ClearJobModeWindows();
        alBody->ClearSerieModeWindows();
        alBody->AddSerieModeWindow(3, 1);
        alBody->AddJobModeWindow(4, 0);
        boost::shared_ptr<OpenWindow> alWindow;
        alBody->GetJobModeWindow(alWindow, 0);
        alWindow->SetSize(alJobKind == 0 ? Size(0, 0) : Size(32767, 32767));
        alWindow->SetPosition(alJobKind == 0 ? Point(-32768, 32767) : Point(32767, -32768));
        alWindow->SetWindowState(alJobKind == 0 ? Minimized : Normal);
        Serie alPaper;
        // Kind 2 for the first job and kind 1 for the second: a paper white with a spectrum and
        // Lab, and one with Lab only.
        SetEdges(alPaper, "Paper", 2 - alJobKind);
        alBody->SetPaperWhite(alPaper);
        ASSERT_EQ(alJob->Store(), PT_OK);
    }
    const auto alBefore = Contents();
    const std::string alFirst = amFolder.File("edges.twbx");
    {
        BackupRestore alBackup;
        ASSERT_TRUE(alBackup.WriteBackup(alFirst)) << Summary(alBackup.GetSummary());
    }

    SwitchDatabase("edges-empty.db");
    pmQuestions->amModes = {2};
    BackupRestore alRestore;
    alRestore.RestoreFile(alFirst);
    EXPECT_TRUE(alRestore.GetMessages().GetLines().empty()) << Summary(alRestore.GetMessages().GetLines());
    // Two customers, three standards and two jobs.
    EXPECT_NE(Summary(alRestore.GetSummary()).find("Stored: 7"), std::string::npos) << Summary(alRestore.GetSummary());
    const auto alAfter = Contents();
    for (const auto& [rlTable, rlRows] : alBefore)
        EXPECT_EQ(alAfter.at(rlTable), rlRows) << rlTable;
    // The restored database backs up into the same bytes.
    const std::string alSecond = amFolder.File("edges-again.twbx");
    {
        BackupRestore alBackup;
        ASSERT_TRUE(alBackup.WriteBackup(alSecond)) << Summary(alBackup.GetSummary());
    }
    // Stronger than comparing the tables: order, number format and escaping of the text must be
    // the same in both files as well.
    EXPECT_EQ(ReadFile(alSecond), ReadFile(alFirst));
}

TEST_F(BackupTest, ACxFStandardWithoutAnIlluminantIsKeptUnderTheDefaultAndBacksUp)
{
    const boost::shared_ptr<CxF3> alDocument = CxF3::CreateCxF();
    // Filter and observer are set, the illuminant is left out on purpose.
    const auto alSpecification = CxF3ColorSpecification::CreateCxFColorSpecification();
    alSpecification->SetFilter("NoFilter");
    alSpecification->SetObserver("TwoDeg");
    const std::string alId = alDocument->AddColorSpecification(alSpecification, true);
    const auto alObject = CxF3Object::CreateCxFObject();
    alObject->SetName("No illuminant");
    alObject->AddReflectanceSpectrum(std::vector<double>(CxF3Object::NrOfSpectralValues, 0.4), alId, "No illuminant");
    alDocument->AddObject(alObject);
    auto alStandard = boost::make_shared<Standard>(alObject, alDocument, ValueFilterTypeDummy);
    ASSERT_TRUE(alStandard->IsSpectrum());
    // The standard must hold the default illuminant from the start, because one without any is
    // refused when it is stored.
    EXPECT_EQ(alStandard->GetMeasuringCondition().GetIllum().GetName().ToStdString(),
              pellucor::cmetry::IlluminantRepository::GetDefault()->GetName());
    // The customer is linked afterwards, since the standard was made from the CxF object and not
    // for a customer.
    alStandard->GetKundeLink().Set(StoredCustomer("ACME"));
    ASSERT_EQ(alStandard->Store(), PT_OK);
    const auto alBefore = Contents();

    const std::string alPath = amFolder.File("cxf.twbx");
    BackupRestore alBackup;
    ASSERT_TRUE(alBackup.WriteBackup(alPath)) << Summary(alBackup.GetSummary());
    SwitchDatabase("cxf-empty.db");
    pmQuestions->amModes = {2};
    BackupRestore alRestore;
    alRestore.RestoreFile(alPath);
    EXPECT_TRUE(alRestore.GetMessages().GetLines().empty()) << Summary(alRestore.GetMessages().GetLines());
    // Compares the whole contents, so a table with extra rows fails too, and one that exists only
    // after the restore.
    EXPECT_EQ(Contents(), alBefore);
}

TEST_F(BackupTest, WhatTheReadersRefuseIsStoredByNoPath)
{
    auto alAcme = StoredCustomer("ACME");
    const auto alBefore = Contents();
    struct Case
    {
        const char* pmName;
        // A function and not an object, so that each path gets a fresh one and the second does not
        // see what the first attempt left in it.
        boost::function<boost::shared_ptr<objectId>()> amMake;
        const char* pmCause;
    };
    // Makes a standard that could be stored and then lets the case spoil one thing, so the refusal
    // can only come from that.
    const auto BadStandard = [&alAcme](const boost::function<void(Standard&)>& rxSpoil) {
        auto alStandard = boost::make_shared<Standard>(alAcme);
        Fix(*alStandard, "Std");
        alStandard->SetSpectrum(ReflectanceSpectrum(0.5));
        rxSpoil(*alStandard);
        return boost::shared_ptr<objectId>(alStandard);
    };
    const Case clCases[] = {
        {"control character", [] {
             auto alCustomer = boost::make_shared<Kunde>();
             // The text is split because a hexadecimal escape takes all hex digits that follow:
             // "\x01B" would be a single character. The cause counts from 1, so the control
             // character is number 2.
             Fix(*alCustomer, "A\x01" "B");
             return boost::shared_ptr<objectId>(alCustomer);
         }, "U+0001 at character 2 cannot be kept"},
        {"non-character in an address", [] {
             auto alCustomer = boost::make_shared<Kunde>();
             Fix(*alCustomer, "Good");
             // The three bytes are U+FFFE in UTF-8: well-formed, but not a character that XML
             // allows.
             alCustomer->SetAddress("Main St \xEF\xBF\xBE");
             return boost::shared_ptr<objectId>(alCustomer);
         }, "Address: U+FFFE"},
        {"reflectance -500 %", [&] { return BadStandard([](Standard& rxStd) {
             rxStd.SetSpectrum(ReflectanceSpectrum(-5.0)); }); }, "-500 % is not within -10 % and 300 %"},
        {"negative tolerance", [&] { return BadStandard([](Standard& rxStd) {
             Toleranz alTolerance;
             // The second value is the negative one; the cause calls it Value1, as the values are
             // counted from 0.
             alTolerance.SetV(1.0f, -1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
             rxStd.SetToleranz(alTolerance); }); }, "Value1: -1 is below 0"},
        {"no illuminant", [&] { return BadStandard([](Standard& rxStd) {
             MeasuringCondition alCondition;
             alCondition.SetIllum(IllumClass());
             rxStd.SetMeasuringCondition(alCondition); }); }, "no illuminant"},
        {"an observer without weights", [&] { return BadStandard([](Standard& rxStd) {
             MeasuringCondition alCondition;
             alCondition.SetObserver(ObserverClass(Custom));
             rxStd.SetMeasuringCondition(alCondition); }); }, "Observer: unknown observer \"Custom\""},
        {"unnamed job", [&] {
             auto alJob = FullJob(alAcme);
             // Only the job loses its name; its body keeps the one it has.
             alJob->SetBezeichnung(String(""));
             return boost::shared_ptr<objectId>(alJob);
         }, "a job without a name"},
    };
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        // Through an import, with the cause named ...
        std::vector<String> alMessages;
        EXPECT_FALSE(DatabaseStorage::StoreObjects({rlCase.amMake()}, {}, alMessages));
        ASSERT_FALSE(alMessages.empty());
        // The first message must hold the cause, so the user learns what is wrong and not only
        // that something was refused.
        EXPECT_NE(alMessages[0].ToStdString().find(rlCase.pmCause), std::string::npos) << alMessages[0].ToStdString();
        // ... and straight, as an editor or a measurement would store it.
        if (std::string(rlCase.pmName) != "unnamed job")
        {
            // A new object from the same function, stored without the import around it; the
            // objects themselves have to refuse the value.
            EXPECT_NE(rlCase.amMake()->Store(), PT_OK);
        }
        // Checked after both attempts: not even a part of a refused object, such as its
        // information row, may be left.
        EXPECT_EQ(Contents(), alBefore);
    }
}
