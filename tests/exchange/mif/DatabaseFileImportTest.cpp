/*
 * Checks the import of a file by its path from end to end: the extension of the name picks the
 * class of object, job files ask for a customer, and the outcome is read from row counts, message
 * boxes, text windows and log lines. The fixture puts a callback in place of the customer chooser.
 * Its answer comes from members that a test sets before it calls ImportFile, and the titles it is
 * given are kept for the checks. A test that expects a box has to script the answer first, since
 * the box comes up while ImportFile is running.
 */
#include "MifFixture.h"

#include "exchange/DatabaseFileImport.h"
#include "exchange/ImportCustomerChoice.h"

#include "domain/AuftragId.h"
#include "domain/JobQuery.h"
#include "domain/Kunde.h"
#include "domain/Standard.h"
#include "domain/CustomerQuery.h"
#include "platform/base/AccessControl.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/users/AccessRights.h"
#include "platform/util/TextSegment.h"

#include <boost/make_shared.hpp>

#include <filesystem>

using MifText::CustomerSection;
using MifText::StandardSection;

namespace
{
class DatabaseFileImportTest : public MifTest
{
protected:
    void SetUp() override
    {
        MifTest::SetUp();
        pmAcme = StoredCustomer("ACME");
        // The callback has three outcomes: false stands for a cancelled chooser, true with an
        // empty selection for a confirmation without a customer, and true with one entry for a
        // real choice. It captures this, so it must not stay installed once the fixture is gone.
        ImportCustomerChoice::Install([this](Window*, const String& rxTitle, std::vector<boost::shared_ptr<objectId>>& rxSelection) {
            amChooserTitles.push_back(rxTitle.ToStdString());
            if (amChooseEmpty)
                return true;
            if (!pmChosen)
                return false;
            rxSelection.push_back(pmChosen);
            return true;
        });
    }
    void TearDown() override
    {
        // Both hooks are installed through static calls and would outlast the test. Clearing them
        // here also covers a test that ended early at an ASSERT, so restricted rights do not reach
        // the next test.
        ImportCustomerChoice::Install({});
        AccessControl::Install({});
        MifTest::TearDown();
    }

    // Three jobs of ACME in an exchange file.
    std::string JobsFile(const std::string& rxName) const
    {
        std::vector<boost::shared_ptr<objectId>> alJobs;
        for (const char* plName : {"Red", "Green", "Blue"})
        {
            auto alJob = FullJob(pmAcme);
            alJob->SetBezeichnung(String(plName));
            alJobs.push_back(alJob);
        }
        return WriteFile(rxName, Exported(alJobs, "Jobs"));
    }
    static std::size_t JobCount() { return JobQuery().Execute(true).size(); }

    boost::shared_ptr<Kunde> pmAcme;
    boost::shared_ptr<objectId> pmChosen;
    // Wins over pmChosen: when set, the chooser is confirmed with nothing selected even if a
    // customer is at hand.
    bool amChooseEmpty = false;
    std::vector<std::string> amChooserTitles;
};
} // namespace

TEST_F(DatabaseFileImportTest, TheExtensionOfTheFileNameChoosesTheClass)
{
    struct Case
    {
        const char* pmPath;
        std::string amExtension;
        ClassIDTYPE amClass;
    };
    DatabaseFileImport alImport;
    // The extension is the lower-cased text after the last dot of the last path component. Without
    // a dot there the whole name counts, so "/data/dir.v2/file" gives "file" and not "v2/file",
    // while "trailing." gives an empty text. Class 0 means that no class belongs to the extension.
    for (const Case& rlCase : {Case{"/data/Jobs.TWJX", "twjx", ClassIDs::AuftragId},
                               Case{"archive.tar.twsx", "twsx", ClassIDs::Standard},
                               Case{"/data/noext", "noext", 0}, Case{"notes.txt", "txt", 0},
                               Case{"/data/dir.v2/file", "file", 0}, Case{"a.twc", "twc", ClassIDs::Kunde},
                               Case{"a.TwCx", "twcx", ClassIDs::Kunde}, Case{"x.tws", "tws", ClassIDs::Standard},
                               Case{"old.twj", "twj", ClassIDs::AuftragId}, Case{"q.MIF", "mif", ClassIDs::AuftragId},
                               Case{"trailing.", "", 0}})
    {
        SCOPED_TRACE(rlCase.pmPath);
        EXPECT_EQ(DatabaseFileImport::ExtensionOf(rlCase.pmPath), rlCase.amExtension);
        EXPECT_EQ(alImport.ClassOf(rlCase.pmPath), rlCase.amClass);
    }
}

TEST_F(DatabaseFileImportTest, AnUnknownTypeShowsTheErrorBoxAndReadsNothing)
{
    const auto alCounts = RowCounts();
    for (const char* rlName : {"notes.txt", "noext", "dir.v2/file"})
    {
        // The third name lies in a subdirectory, which is created before the file is written.
        // Repeating this in each round is harmless, as create_directories accepts an existing
        // directory.
        std::filesystem::create_directories(amFolder.File("dir.v2"));
        const std::string alPath = WriteFile(rlName, "x");
        pmBoxes->Expect(RET_OK);
        DatabaseFileImport().ImportFile(alPath);
        ASSERT_TRUE(pmBoxes->AllAnswered());
        EXPECT_EQ(pmBoxes->Shown().back().amKind, BoxKind::Error);
        EXPECT_EQ(pmBoxes->Shown().back().amText.ToStdString(),
                  TextSegment(String("MyAppDBBackup"))[12].ToStdString()) << "the text alone";
    }
    EXPECT_EQ(RowCounts(), alCounts);
    EXPECT_TRUE(amChooserTitles.empty());
}

TEST_F(DatabaseFileImportTest, JobsAreStoredForTheChosenCustomer)
{
    // The jobs in the file were built for ACME, so finding Beta on the stored jobs shows that the
    // chosen customer replaces the one they came from.
    pmChosen = StoredCustomer("Beta");
    DatabaseFileImport().ImportFile(JobsFile("Jobs.TWJX"));
    EXPECT_EQ(amChooserTitles, std::vector<std::string>{TextSegment(String("CuGroImport"))[0].ToStdString()});
    // The count is asserted first because the loop below would pass without checking anything if
    // no job had been stored.
    ASSERT_EQ(JobCount(), 3u);
    for (const auto& rlJob : JobQuery().Execute(true))
        EXPECT_EQ(boost::dynamic_pointer_cast<AuftragId>(rlJob)->GetKunde()->GetBezeichnung().ToStdString(), "Beta");
    EXPECT_TRUE(pmBoxes->Shown().empty());
}

TEST_F(DatabaseFileImportTest, NothingIsStoredWithoutACustomer)
{
    const std::string alPath = JobsFile("jobs.twjx");
    const auto alCounts = RowCounts();
    // pmChosen is null in both calls, so the callback returns false here and, once amChooseEmpty
    // is set, true with an empty selection.
    DatabaseFileImport().ImportFile(alPath); // cancelled
    amChooseEmpty = true;
    DatabaseFileImport().ImportFile(alPath); // chosen, but none selected
    EXPECT_EQ(amChooserTitles.size(), 2u);
    EXPECT_EQ(RowCounts(), alCounts);
    EXPECT_TRUE(pmBoxes->Shown().empty());
}

TEST_F(DatabaseFileImportTest, WithoutTheImportRightNothingHappensAtAll)
{
    // The last set names the right this user lacks. Job files and MIF files both depend on it
    // here, although its name speaks of standards.
    AccessControl::Install(boost::make_shared<FixedAccessControl>(
        "ann", std::vector<std::string>{}, std::vector<std::string>{},
        std::set<std::string>{AccessRights::TW_Standards_Import().GetName()}));
    // A customer is ready to be chosen, so unchanged row counts cannot be put down to a cancelled
    // chooser.
    pmChosen = pmAcme;
    const auto alCounts = RowCounts();
    DatabaseFileImport().ImportFile(JobsFile("jobs.twjx"));
    DatabaseFileImport().ImportFile(WriteMif("jobs.mif", CustomerSection(1, "A") + StandardSection("Red", 1)));
    EXPECT_EQ(RowCounts(), alCounts);
    EXPECT_TRUE(pmBoxes->Shown().empty());
    EXPECT_TRUE(pmDisplays->amTextWindows.empty());
    EXPECT_TRUE(amOffered.empty()) << "no filter dialog";
    EXPECT_TRUE(amChooserTitles.empty());
}

TEST_F(DatabaseFileImportTest, AFailedStoreLeavesTheDatabaseAsItWasWithOneErrorBox)
{
    pmChosen = pmAcme;
    const std::string alPath = JobsFile("jobs.twjx");
    const auto alCounts = RowCounts();
    // The condition looks at the rows already in Job: Red and Green go in at counts 0 and 1, and
    // Blue fails at 2. Equal row counts afterwards therefore prove that the first two inserts were
    // taken back as well.
    Committed().AddFailure("FailThird", "INSERT", "Job", "(SELECT COUNT(*) FROM Job) >= 2");
    pmBoxes->Expect(RET_OK);
    DatabaseFileImport().ImportFile(alPath);
    // Removed ahead of the checks, so that an ASSERT ending the test cannot skip it.
    Committed().DropFailure("FailThird", "Job");
    EXPECT_EQ(RowCounts(), alCounts);
    ASSERT_EQ(pmBoxes->Shown().size(), 1u);
    const std::string alText = pmBoxes->Shown()[0].amText.ToStdString();
    EXPECT_EQ(pmBoxes->Shown()[0].amKind, BoxKind::Error);
    EXPECT_NE(alText.find("jobs.twjx"), std::string::npos) << alText;
    // The name was found above, so finding none from position 1 on means that the text starts with
    // it and holds it just once.
    EXPECT_EQ(alText.find("jobs.twjx", 1), std::string::npos) << "the file once: " << alText;
    EXPECT_NE(alText.find("Blue"), std::string::npos) << alText;
    // The log line names it by its path, once.
    const auto alLines = LoggedTexts();
    const auto alLine = std::find_if(alLines.begin(), alLines.end(), [](const std::string& rxLine) {
        return rxLine.find("Import of ") != std::string::npos;
    });
    ASSERT_NE(alLine, alLines.end());
    EXPECT_NE(alLine->find(alPath + " failed:"), std::string::npos) << *alLine;
    // The path itself ends in the file name, so the search for a second mention starts behind the
    // path.
    EXPECT_EQ(alLine->find("jobs.twjx", alLine->find(alPath) + alPath.size()), std::string::npos)
        << "the file once: " << *alLine;
    EXPECT_NE(alLine->find("Blue"), std::string::npos) << *alLine;
}

TEST_F(DatabaseFileImportTest, AFileThatDoesNotReadShowsItsMessagesAndStoresNothing)
{
    const auto alCounts = RowCounts();
    // Both elements are left open, so the extension is accepted but the content cannot be read.
    // The messages then go to a text window and not to a box.
    DatabaseFileImport().ImportFile(WriteFile("broken.twsx", "<Document><Standards>"));
    EXPECT_EQ(RowCounts(), alCounts);
    ASSERT_EQ(pmDisplays->amTextWindows.size(), 1u);
    EXPECT_FALSE(pmDisplays->amTextWindows[0].amLines.empty());
    EXPECT_EQ(pmDisplays->amTextWindows[0].amTitle, "") << "an empty title";
    EXPECT_EQ(pmDisplays->amTextWindows[0].amWidth, 600);
    EXPECT_TRUE(amChooserTitles.empty());
}

TEST_F(DatabaseFileImportTest, CustomersNeedNoCustomerMifFilesAreJobs)
{
    auto alOther = boost::make_shared<Kunde>();
    alOther->SetBezeichnung(String("Gamma"));
    DatabaseFileImport().ImportFile(WriteFile("c.twcx", Exported({alOther}, "Customers")));
    EXPECT_TRUE(amChooserTitles.empty());
    CustomerQuery alGamma;
    alGamma.SetNameCondition("Gamma");
    EXPECT_EQ(alGamma.Execute(true).size(), 1u);

    pmChosen = pmAcme;
    DatabaseFileImport().ImportFile(
        WriteMif("shades.MIF", CustomerSection(1, "A") + CustomerSection(2, "B") + StandardSection("Red", 1, {"R1"}) + StandardSection("Red", 2)));
    ASSERT_EQ(JobCount(), 2u);
    std::vector<std::string> alNames;
    for (const auto& rlJob : JobQuery().Execute(true))
        alNames.push_back(rlJob->GetBezeichnung().ToStdString());
    // Sorted so that the check does not depend on the order in which the query returns the jobs.
    std::sort(alNames.begin(), alNames.end());
    EXPECT_EQ(alNames, (std::vector<std::string>{"Red", "Red (2)"}));
    // The filter is asked for once for the whole file, not once per customer or standard.
    EXPECT_EQ(amOffered.size(), 1u);
    EXPECT_TRUE(pmBoxes->Shown().empty());
}
