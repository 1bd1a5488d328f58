/*
 * Deletes customers with their jobs and standards, through DoDelete with its message boxes and
 * directly through Delete, and compares the stored rows before and after. SetUp stores "Keep" with
 * a job and a standard, takes those rows as amBefore, and then stores "Gone" as the customer to
 * delete. Success is checked by the tables matching amBefore again, a refusal or failure by a
 * snapshot or row counts from before the call. Answers to boxes are queued with Expect before the
 * call that shows them, and user rights are switched through AccessControl.
 */
#include "domain/Kunde.h"

#include "DeletionFixture.h"
#include "LockingChild.h"

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Standard.h"
#include "platform/base/AccessControl.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/objdb/DBServer.h"
#include "platform/util/TextSegment.h"
#include "tests/support/TestPaths.h"

#include <boost/make_shared.hpp>

#include <filesystem>
#include <fstream>
#include <functional>

namespace
{
class KundeDeleteTest : public DeletionTest
{
protected:
    void SetUp() override
    {
        DeletionTest::SetUp();
        // The box texts are compared with entries of this language file, so nothing below means
        // much unless it loads.
        ASSERT_TRUE(Text::LoadText(TestPaths::Source("resources/TW.LNG"), 0));
        // Whatever the box runner complains about becomes a failure of the running test.
        pmBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
        pmKeep = StoredCustomer("Keep");
        pmKeptJob = StoredJob(pmKeep, "Kept job");
        StoredStandard(pmKeep, "Kept standard");
        // Taken after everything of "Keep" is stored and before "Gone" is, so it is exactly what
        // must remain once "Gone" is deleted.
        amBefore = TableRows();
        pmCustomer = StoredCustomer("Gone");
    }
    void TearDown() override
    {
        // An answer that was queued but never asked for fails the test here.
        EXPECT_TRUE(pmBoxes->AllAnswered());
        Text::FreeResources();
        DeletionTest::TearDown();
    }
    // The groups go to the first job and the first standard only. The second of each has none, so
    // a single dependant in a group has to decide the outcome.
    void GiveDependants(const std::string& rxJobGroup = "", const std::string& rxStandardGroup = "")
    {
        StoredJob(pmCustomer, "First job", rxJobGroup);
        StoredJob(pmCustomer, "Second job");
        StoredStandard(pmCustomer, "First standard", rxStandardGroup);
        StoredStandard(pmCustomer, "Second standard");
    }
    // The box of a delete the database failed.
    static std::string FailedDelete(const objectId& rxObject)
    {
        // Read at each call, so the text follows the language loaded at that moment. The object's
        // name comes first and the two entries follow it directly.
        const TextSegment alTexts("RefusedWrite");
        return rxObject.GetBezeichnung().ToStdString() + alTexts[8].ToStdString() + alTexts[13].ToStdString();
    }
    // Stays in force until the next Install, which is why the loops install an empty one before
    // they store new data.
    static void RestrictTo(std::vector<std::string> axReadable, std::vector<std::string> axWriteable)
    {
        AccessControl::Install(
            boost::make_shared<FixedAccessControl>("ann", axReadable, axWriteable, std::set<std::string>()));
    }

    boost::shared_ptr<ScriptedBoxRunner> pmBoxes;
    boost::shared_ptr<Kunde> pmKeep;
    // Belongs to "Keep", so it has to survive each deletion of another customer.
    boost::shared_ptr<AuftragId> pmKeptJob;
    // The loops over groups put a newly stored customer here for further rounds.
    boost::shared_ptr<Kunde> pmCustomer;
    Tables amBefore;
};
} // namespace

TEST_F(KundeDeleteTest, ACustomerWithoutJobsOrStandardsIsDeletedWithoutAQuestion)
{
    EXPECT_TRUE(pmCustomer->DoDelete());
    EXPECT_TRUE(pmBoxes->Shown().empty());
    EXPECT_EQ(TableRows(), amBefore);
    EXPECT_TRUE(pmReports->Reports().empty());
}

TEST_F(KundeDeleteTest, WithDependantsNoDeletesNothingAndYesDeletesThemAll)
{
    GiveDependants();
    // Holds "Gone" with its four dependants, unlike amBefore, so a No can be told from a Yes.
    const Tables alStored = TableRows();

    pmBoxes->Expect(RET_NO);
    EXPECT_FALSE(pmCustomer->DoDelete());
    EXPECT_EQ(TableRows(), alStored);
    ASSERT_EQ(pmBoxes->Shown().size(), 1u);
    const BoxRequest& rlQuestion = pmBoxes->Shown()[0];
    EXPECT_EQ(rlQuestion.amKind, BoxKind::Warning);
    EXPECT_EQ(rlQuestion.amStyle, 8256);
    EXPECT_EQ(rlQuestion.amTitle.ToStdString(), "Gone");
    const TextSegment alTexts("Kunde");
    // The question is two entries of the language file with a blank line between them.
    EXPECT_EQ(rlQuestion.amText, alTexts[3] + "\n\n" + alTexts[4]);
    // Keeps the comparison above from passing on a missing text.
    EXPECT_FALSE(alTexts[3].IsEmpty());

    pmBoxes->Expect(RET_YES);
    EXPECT_TRUE(pmCustomer->DoDelete());
    EXPECT_EQ(TableRows(), amBefore);
    // Matching rows do not show that the kept job still opens, so it is loaded again and its
    // series are counted.
    EXPECT_EQ(Reopened(pmKeptJob->GetDbId("Job"))->GetAuftrag()->GetNrOfSeries(), 2);
    EXPECT_TRUE(pmReports->Reports().empty());
}

// A group the user may write he may read: its dependant is the customer's,
// asked for and deleted with it.
TEST_F(KundeDeleteTest, ADependantOfAGroupTheUserMayOnlyWriteIsReadAskedForAndDeleted)
{
    // Only one of each kind in the group at a time, so that each alone must count.
    const std::pair<const char*, const char*> cgCases[] = {{"Hidden", ""}, {"", "Hidden"}};
    for (const auto& [plJobGroup, plStandardGroup] : cgCases)
    {
        SCOPED_TRACE(std::string(plJobGroup) + "/" + plStandardGroup);
        if (*plJobGroup)
            StoredJob(pmCustomer, "Hidden job", plJobGroup);
        else
            StoredStandard(pmCustomer, "Hidden standard", plStandardGroup);
        // "Hidden" is in the writeable list only, so the count below can reach the dependant only
        // if the right to write includes the right to read.
        RestrictTo({"Open"}, {"Open", "Hidden"});
        // Either one job and no standard or no job and one standard, so the sum is 1 in both
        // rounds.
        EXPECT_EQ(pmCustomer->GetNrOfJobs() + pmCustomer->GetNrOfStandards(), 1);

        pmBoxes->Expect(RET_YES);
        // The list of shown boxes grows over the rounds, so each round compares with its own
        // start: 0 to 1, then 1 to 2.
        const std::size_t alShown = pmBoxes->Shown().size();
        EXPECT_TRUE(pmCustomer->DoDelete());
        EXPECT_EQ(pmBoxes->Shown().size(), alShown + 1);
        EXPECT_EQ(TableRows(), amBefore);
        // The limits on the user are lifted before the next "Gone" is stored, because the deletion
        // above took the last one away.
        AccessControl::Install({});
        pmCustomer = StoredCustomer("Gone");
    }
}

// "Locked" may be read but not written. One such dependant among four is enough to refuse the
// whole deletion, with a single error box in place of the question.
TEST_F(KundeDeleteTest, ADependantTheUserCannotWriteRefusesWithoutAQuestion)
{
    const std::pair<const char*, const char*> cgCases[] = {{"Locked", ""}, {"", "Locked"}};
    for (const auto& [plJobGroup, plStandardGroup] : cgCases)
    {
        SCOPED_TRACE(std::string(plJobGroup) + "/" + plStandardGroup);
        AccessControl::Install({});
        pmCustomer = StoredCustomer("Gone");
        GiveDependants(plJobGroup, plStandardGroup);
        // Customers refused in earlier rounds are still stored, so the snapshot is taken anew each
        // time and amBefore would not do.
        const Tables alStored = TableRows();
        RestrictTo({"Open", "Locked"}, {"Open"});

        pmBoxes->Expect(RET_OK);
        const std::size_t alShown = pmBoxes->Shown().size();
        EXPECT_FALSE(pmCustomer->DoDelete());
        ASSERT_EQ(pmBoxes->Shown().size(), alShown + 1);
        EXPECT_EQ(pmBoxes->Shown().back().amKind, BoxKind::Error);
        EXPECT_EQ(pmBoxes->Shown().back().amText, TextSegment("Kunde")[13]);
        EXPECT_EQ(TableRows(), alStored);
    }
    EXPECT_FALSE(TextSegment("Kunde")[13].IsEmpty());
}

// Checked against the stored rows in the deletion's own transaction, by
// whichever way the deletion comes: the object in memory may say otherwise.
TEST_F(KundeDeleteTest, TheMapperRefusesADependantOfAGroupTheUserMayNotChange)
{
    const std::pair<const char*, const char*> cgCases[] = {{"First job", "Job"}, {"First standard", "Standard"}};
    GiveDependants();
    for (const auto& [plName, plKind] : cgCases)
    {
        SCOPED_TRACE(plKind);
        // Changes the stored row only. The objects in memory still have no group, so a check that
        // trusted them would let the deletion through.
        Committed().Execute(std::string("UPDATE ObjectInfo SET OwnerGroup = 'Locked' WHERE Name = '") + plName + "';");
        const Tables alStored = TableRows();
        RestrictTo({"Open", "Locked"}, {"Open"});
        // Called without DoDelete and with no box queued: the refusal has to come back as the
        // result alone.
        EXPECT_EQ(pmCustomer->Delete(PT_DEPTH_ALL), PT_NO_ACCESS);
        EXPECT_EQ(TableRows(), alStored);
        AccessControl::Install({});
        // Put back so that the next round has just one locked dependant, of the other kind.
        Committed().Execute(std::string("UPDATE ObjectInfo SET OwnerGroup = '' WHERE Name = '") + plName + "';");
    }
    // With every group writeable it goes with all it has.
    RestrictTo({"Open", "Locked"}, {"Open", "Locked"});
    EXPECT_EQ(pmCustomer->Delete(PT_DEPTH_ALL), PT_OK);
    EXPECT_EQ(TableRows(), amBefore);
}

// A job open at another workstation is never deleted from under it: not
// with its customer, not on its own, not by the mapper; the customer stays
// with everything it has, and nothing is asked first.
TEST_F(KundeDeleteTest, AJobHeldByAnotherWorkstationKeepsItsCustomerWithAllItsDependants)
{
    GiveDependants();
    const boost::shared_ptr<AuftragId> alHeld = StoredJob(pmCustomer, "Held job");
    const std::string alPath = amFolder.File("tw.db");
    // The connection is closed before the child is forked and opened again afterwards, so the two
    // processes do not share one.
    DBServer::Close();
    LockingChild alOtherWorkstation(alPath, alHeld->GetDbId("Job"));
    OpenTestDatabase(alPath);
    ASSERT_TRUE(alOtherWorkstation.Locked());
    // On a server the lock is a row of the database.
    const Tables alStored = TableRows();

    // The box speaks the language file's language, title and sentence alike:
    // the shipped file, and a translation laid over a copy of it.
    const std::string alShipped = TestPaths::Source("resources/TW.LNG");
    const std::string alTranslated = amFolder.File("TW.LNG");
    std::filesystem::copy_file(alShipped, alTranslated);
    // Lies beside the copied file and replaces just the two entries the box is checked against,
    // its title and the words after the job's name.
    std::ofstream(amFolder.File("TW049.LNG"))
        << "[SelectObject]\n23=Auftrag belegt\n44= wird an einem anderen Arbeitsplatz bearbeitet.\n";
    for (const uint16_t alCountry : {uint16_t(0), uint16_t(49)})
    {
        SCOPED_TRACE(alCountry);
        // Drops the texts of the previous round before the other language is loaded.
        Text::FreeResources();
        ASSERT_TRUE(Text::LoadText(alCountry ? alTranslated : alShipped, alCountry));
        const TextSegment alTexts(String("SelectObject"));
        ASSERT_FALSE(alTexts[44].IsEmpty());
        // Deleting the customer and deleting the job itself must end in the same box, which names
        // the held job in both cases.
        for (const std::function<bool()>& rlDelete : std::vector<std::function<bool()>>{
                 [&] { return pmCustomer->DoDelete(); }, [&] { return alHeld->DoDelete(); }})
        {
            pmBoxes->Expect(RET_OK);
            const std::size_t alShown = pmBoxes->Shown().size();
            EXPECT_FALSE(rlDelete());
            ASSERT_EQ(pmBoxes->Shown().size(), alShown + 1);
            EXPECT_EQ(pmBoxes->Shown().back().amTitle, alTexts[23]);
            EXPECT_EQ(pmBoxes->Shown().back().amText, String("Held job") + alTexts[44]);
            EXPECT_EQ(TableRows(), alStored);
        }
    }
    // The direct way shows no box and tells a held job from a missing right: PT_IN_USE here,
    // PT_NO_ACCESS for a locked group.
    EXPECT_EQ(pmCustomer->Delete(PT_DEPTH_ALL), PT_IN_USE);
    EXPECT_EQ(TableRows(), alStored);
    EXPECT_EQ(Reopened(alHeld->GetDbId("Job"))->GetAuftrag()->GetNrOfSeries(), 2);

    // Given up there, the customer goes with all it has.
    ASSERT_TRUE(alOtherWorkstation.UnLock());
    // UnLock has waited for the child's answer by now, so the deletion does not race with the
    // release of the lock.
    pmBoxes->Expect(RET_YES);
    EXPECT_TRUE(pmCustomer->DoDelete());
    EXPECT_EQ(TableRows(), amBefore);
}

TEST_F(KundeDeleteTest, TheOpenJobOfTheCustomerIsClosedBeforeAnythingIsDeleted)
{
    GiveDependants();
    boost::shared_ptr<AuftragId> alLast = StoredJob(pmCustomer, "Open job");
    boost::shared_ptr<RecordingAppServices> alApp = boost::make_shared<RecordingAppServices>();
    // Runs when the services are called, so the recorded text tells how many customers were still
    // committed at that moment.
    alApp->amProbe = [this] { return "customers " + std::to_string(Committed().Count("Customer")); };
    AppServices::Install(alApp);

    // Another customer's open job stays open.
    alApp->pmOpenJob = pmKeptJob;
    boost::shared_ptr<Kunde> alOther = StoredCustomer("Other");
    StoredJob(alOther, "Other job");
    pmBoxes->Expect(RET_YES);
    EXPECT_TRUE(alOther->DoDelete());
    EXPECT_TRUE(alApp->amCalls.empty());

    // The card index's own identity of the job is another object.
    alApp->pmOpenJob = Reopened(alLast->GetDbId("Job"));
    pmBoxes->Expect(RET_YES);
    EXPECT_TRUE(pmCustomer->DoDelete());
    // "Other" is gone already, so the 2 are "Keep" and "Gone": the job was closed while its
    // customer was still stored.
    EXPECT_EQ(alApp->amCalls, std::vector<std::string>{"CloseJob customers 2"});
    EXPECT_EQ(TableRows(), amBefore);
}

TEST_F(KundeDeleteTest, AFailureLeavesTheCustomerWithAllItsDependants)
{
    GiveDependants();
    // The failure is put into each of the three tables in turn, so whatever was deleted before it
    // in the same run has to come back.
    for (const char* plTable : {"Job", "Standard", "Customer"})
    {
        SCOPED_TRACE(plTable);
        const Tables alStored = TableRows();
        FailDeletesFrom(plTable);
        // Yes answers the question, OK then closes the box about the failure. They are used in the
        // order they were queued.
        pmBoxes->Expect(RET_YES);
        pmBoxes->Expect(RET_OK);
        EXPECT_FALSE(pmCustomer->DoDelete());
        // Lifted in each round, or the failure would still stand when the next table gets its own.
        DropFailure();
        EXPECT_EQ(TableRows(), alStored);
        EXPECT_EQ(pmBoxes->ShownTexts().back(), FailedDelete(*pmCustomer));
        EXPECT_TRUE(pmReports->Reports().empty());
    }
}

TEST_F(KundeDeleteTest, DependantsThatCannotBeReadAreReportedAndNothingIsDeleted)
{
    GiveDependants();
    // Makes the reading of the standards fail, before the user can be asked: the one box queued is
    // the failure, not a question.
    Committed().Execute("ALTER TABLE Standard RENAME TO StandardElsewhere;");
    pmBoxes->Expect(RET_OK);
    EXPECT_FALSE(pmCustomer->DoDelete());
    EXPECT_EQ(pmBoxes->ShownTexts(), std::vector{FailedDelete(*pmCustomer)});
    EXPECT_TRUE(pmReports->Reports().empty());
    // Counts replace TableRows here because a table has changed its name. The two customers are
    // "Keep" and "Gone", the three jobs the kept one and two of "Gone".
    EXPECT_EQ(Committed().Count("Customer"), 2);
    EXPECT_EQ(Committed().Count("Job"), 3);
}

TEST_F(KundeDeleteTest, AStandardSaysWhetherItsDeletionSucceeded)
{
    // Not amBefore, which lacks "Gone": that customer stays stored throughout this test.
    const Tables alBefore = TableRows();
    boost::shared_ptr<Standard> alStandard = StoredStandard(pmKeep, "Extra");
    const Tables alStored = TableRows();
    // Fails in the measurements rather than in the standard's own table, and the standard must
    // still be there whole.
    FailDeletesFrom("Measurement");
    pmBoxes->Expect(RET_OK);
    EXPECT_FALSE(alStandard->DoDelete());
    DropFailure();
    EXPECT_EQ(TableRows(), alStored);
    EXPECT_EQ(pmBoxes->ShownTexts(), std::vector{FailedDelete(*alStandard)});
    EXPECT_TRUE(pmReports->Reports().empty());

    // No box is queued for this second try, so a standard on its own is deleted without a
    // question.
    EXPECT_TRUE(alStandard->DoDelete());
    EXPECT_TRUE(pmReports->Reports().empty());
    EXPECT_EQ(TableRows(), alBefore);
}
