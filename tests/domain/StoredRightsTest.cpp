// Rights and links checked against the rows as stored, with a second
// workstation changing them meanwhile.
#include "DeletionFixture.h"
#include "SerieTestData.h"
#include "WorkstationChild.h"

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Einstellung.h"
#include "domain/FilterData.h"
#include "domain/Kunde.h"
#include "domain/OpenWindow.h"
#include "domain/Sample.h"
#include "domain/Standard.h"
#include "platform/base/AccessControl.h"
#include "platform/base/LogFile.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/instrument/Toleranz.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBServerException.h"
#include "platform/objdb/PtBase.h"
#include "platform/util/TextSegment.h"
#include "tests/support/TestPaths.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <functional>

namespace
{
// Gives every test here a stored customer of group A with one job, "Red", and one standard, "Std
// 1"; later counts rest on these rows, so a second job makes 2. The tests take a snapshot of the
// tables, try a write and compare again, because an error code alone would not show that nothing
// was written.
class StoredRightsTest : public DeletionTest
{
protected:
    void SetUp() override
    {
        DeletionTest::SetUp();
        ASSERT_TRUE(Text::LoadText(TestPaths::Source("resources/TW.LNG"), 0));
        // Whatever the runner reports becomes a test failure, so a box has to be announced with
        // Expect before the call that shows it.
        pmBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
        pmCustomer = StoredCustomer("ACME");
        pmCustomer->SetOwnerGroup("A");
        ASSERT_EQ(pmCustomer->Store(), PT_OK);
        amCustomerID = pmCustomer->GetDbId("Customer");
        StoredJob(pmCustomer, "Red", "A");
        StoredStandard(pmCustomer, "Std 1", "A");
    }
    void TearDown() override
    {
        // The other half of the box check: an announced box that was not shown fails the test
        // here.
        EXPECT_TRUE(pmBoxes->AllAnswered());
        Text::FreeResources();
        DeletionTest::TearDown();
    }
    // The database closed, a second workstation forked, the database opened again.
    std::unique_ptr<WorkstationChild> OtherWorkstation(std::function<bool()> axTask)
    {
        // A forked process inherits whatever is open at that moment. Closing first leaves both
        // processes to open the file for themselves. Objects such as pmCustomer live on across
        // this and keep the state they had before.
        DBServer::Close();
        auto plChild = std::make_unique<WorkstationChild>(amFolder.File("tw.db"), std::move(axTask));
        OpenTestDatabase(amFolder.File("tw.db"));
        return plChild;
    }
    // Replaces the rights of user "ann" for this process from now on. A child forked earlier keeps
    // the rights that were in force at its fork, so tests call OtherWorkstation before they narrow
    // the rights here.
    static void User(std::vector<std::string> axReadable, std::vector<std::string> axWriteable)
    {
        AccessControl::Install(
            boost::make_shared<FixedAccessControl>("ann", axReadable, axWriteable, std::set<std::string>()));
    }
    // Reads name and group from the joined rows instead of from pmCustomer, which may be stale.
    // The result has the form "Moved/B".
    std::string CustomerRow() const
    {
        return Committed().Scalar("SELECT ObjectInfo.Name || '/' || ObjectInfo.OwnerGroup FROM Customer JOIN ObjectInfo"
                                  " ON (Customer.ObjectInfoID = ObjectInfo.ID) WHERE Customer.ID = "
                                  + std::to_string(amCustomerID));
    }

    boost::shared_ptr<ScriptedBoxRunner> pmBoxes;
    // Stays in memory while the other workstation changes its row, and so serves as the stale
    // object.
    boost::shared_ptr<Kunde> pmCustomer;
    int amCustomerID = 0;
};
} // namespace

// The other workstation renames the customer and moves it to group B, while pmCustomer still
// claims group A. Rights judged by the object in memory would let a user who may write A overwrite
// or delete B's row, so the group in the stored row has to decide.
TEST_F(StoredRightsTest, AStaleOrForgedObjectChangesNothingOfAnotherGroup)
{
    const int alID = amCustomerID;
    auto plOther = OtherWorkstation([alID] {
        Kunde alCustomer;
        alCustomer.SetDbId("Customer", alID);
        // An object given just an id has none of the row's values yet; Refresh fetches them before
        // two of them are changed.
        if (alCustomer.Refresh() != PT_OK)
            return false;
        alCustomer.SetBezeichnung(String("Moved"));
        alCustomer.SetOwnerGroup("B");
        return alCustomer.Store() == PT_OK;
    });
    ASSERT_TRUE(plOther->Run());
    // Makes sure the move really reached the database; without it the refusals below would prove
    // nothing.
    ASSERT_EQ(CustomerRow(), "Moved/B");
    const Tables alBefore = TableRows();

    struct Case
    {
        const char* pmName;
        std::vector<std::string> amReadable;
        PtErrorCode amRefusal;
    };
    // The refusal depends on reading rights. With B readable the user learns that access is
    // denied; with B unreadable the answer is the same as for a row that does not exist.
    for (const Case& rlCase : {Case{"B readable, not writeable", {"A", "B"}, PT_NO_ACCESS},
                               Case{"B not readable", {"A"}, PT_NOT_FOUND}})
    {
        SCOPED_TRACE(rlCase.pmName);
        User(rlCase.amReadable, {"A"});
        // The object in memory still says group A.
        pmCustomer->SetBezeichnung(String("Stale"));
        // Store and Delete are both tried on the same stale object. The refused calls must leave
        // it usable, since it is stored successfully at the end.
        EXPECT_EQ(pmCustomer->Store(), rlCase.amRefusal);
        EXPECT_EQ(pmCustomer->Delete(PT_DEPTH_ALL), rlCase.amRefusal);
        // An object that carries only B's row id.
        Kunde alForged;
        alForged.SetDbId("Customer", amCustomerID);
        EXPECT_EQ(alForged.Delete(PT_DEPTH_ALL), rlCase.amRefusal);
        EXPECT_EQ(alForged.Store(), rlCase.amRefusal);
        // A new object that carries B's information row.
        Kunde alNew;
        alNew.SetBezeichnung(String("New"));
        // This object has no customer id, so a check on the customer row alone would take it for a
        // plain insert. The borrowed information row belongs to B and has to cause the refusal.
        alNew.SetDbId("ObjectInfo", pmCustomer->GetDbId("ObjectInfo"));
        EXPECT_EQ(alNew.Store(), rlCase.amRefusal);
        EXPECT_EQ(TableRows(), alBefore);
    }
    // Once group B is writeable the same store goes through.
    User({"A", "B"}, {"A", "B"});
    // The object still holds the name "Stale" and group A from the refused attempts, so this store
    // takes the row from "Moved/B" to "Stale/A".
    EXPECT_EQ(pmCustomer->Store(), PT_OK);
    EXPECT_EQ(CustomerRow(), "Stale/A");
}

// Loading by address has to respect the row's own group, even when the customer above it is
// readable and already loaded.
TEST_F(StoredRightsTest, AnAddressOpensOnlyRowsTheUserMayRead)
{
    // Both rows of group B are stored before the rights are narrowed to A.
    const auto plHidden = StoredStandard(pmCustomer, "Std B", "B");
    const auto plHiddenJob = StoredJob(pmCustomer, "Blue", "B");
    User({"A"}, {"A"});
    // The customer open in this workstation.
    ASSERT_TRUE(DB::Instance().Load("Customer:" + std::to_string(amCustomerID), ClassIDs::Kunde));
    // The customer loaded just before, so these refusals come from group B of the standard and the
    // job, not from their parent.
    EXPECT_FALSE(DB::Instance().Load(plHidden->GetURL(), ClassIDs::Standard));
    EXPECT_FALSE(DB::Instance().Load(plHiddenJob->GetURL(), ClassIDs::AuftragId));
    // Reading rights are enough to load: B is still not writeable here.
    User({"A", "B"}, {"A"});
    EXPECT_TRUE(DB::Instance().Load(plHidden->GetURL(), ClassIDs::Standard));
}

// plGone keeps its id in memory after the other workstation has deleted the row. A new job or
// standard that trusted this object would be stored with a CustomerID that leads nowhere.
TEST_F(StoredRightsTest, AJobOrStandardIsStoredOnlyUnderAStoredCustomer)
{
    auto plGone = StoredCustomer("Gone");
    const int alGoneID = plGone->GetDbId("Customer");
    auto plOther = OtherWorkstation([alGoneID] {
        Kunde alCustomer;
        alCustomer.SetDbId("Customer", alGoneID);
        return alCustomer.Refresh() == PT_OK && alCustomer.Delete(PT_DEPTH_ALL) == PT_OK;
    });
    ASSERT_TRUE(plOther->Run());
    // Taken after the child's deletion, so that the deletion itself does not show up as a
    // difference.
    const Tables alBefore = TableRows();
    auto plJob = boost::make_shared<AuftragId>(Einstellung(), MeasuringCondition(), plGone);
    plJob->SetBezeichnung(String("Orphan"));
    EXPECT_NE(plJob->Store(), PT_OK);
    Standard alStandard(*SerieTestData::SpectralSample(0.5, "Orphan standard"), plGone);
    EXPECT_NE(alStandard.Store(), PT_OK);
    EXPECT_EQ(TableRows(), alBefore);
    // Looks for dangling references directly, whichever store might have left them.
    EXPECT_EQ(Committed().Count("Job", "CustomerID NOT IN (SELECT ID FROM Customer)"), 0);
    EXPECT_EQ(Committed().Count("Standard", "CustomerID NOT IN (SELECT ID FROM Customer)"), 0);
}

// The user agrees to delete what the question listed. If a job arrives between question and
// answer, the deletion has to stop with a second box and leave all rows, and a new attempt has to
// ask again.
TEST_F(StoredRightsTest, ACustomerGoesOnlyWithTheDependantsTheUserWasAskedAbout)
{
    // The task runs in the child on its own copy of this fixture, so amCustomerID is readable
    // there and nothing it does alters pmCustomer here.
    auto plOther = OtherWorkstation([this] {
        auto plCustomer = boost::make_shared<Kunde>();
        plCustomer->SetDbId("Customer", amCustomerID);
        if (plCustomer->Refresh() != PT_OK)
            return false;
        auto plJob = boost::make_shared<AuftragId>(Einstellung(), MeasuringCondition(), plCustomer);
        plJob->SetBezeichnung(String("Late"));
        return plJob->Store() == PT_OK;
    });
    // While the question stands, the other workstation stores a job under the customer.
    bool alStored = false;
    // The callback runs inside DoDelete below, which is why its result is handed out through
    // alStored and checked afterwards.
    pmBoxes->Expect(RET_YES, [&] { alStored = plOther->Run(); });
    pmBoxes->Expect(RET_OK);
    EXPECT_FALSE(pmCustomer->DoDelete());
    ASSERT_TRUE(alStored);
    ASSERT_EQ(pmBoxes->Shown().size(), 2u);
    // The second box is the notice that the deletion did not take place; the first was the
    // question.
    EXPECT_EQ(pmBoxes->Shown()[1].amText, TextSegment("Kunde")[15]);
    EXPECT_EQ(Committed().Count("Customer", "ID = " + std::to_string(amCustomerID)), 1);
    EXPECT_EQ(Committed().Count("Job"), 2) << "Red and Late stay";
    EXPECT_EQ(Committed().Count("Standard"), 1);

    // Asked again, the user sees every job, and the deletion takes them.
    pmBoxes->Expect(RET_YES);
    EXPECT_TRUE(pmCustomer->DoDelete());
    EXPECT_EQ(Committed().Count("Customer", "ID = " + std::to_string(amCustomerID)), 0);
    EXPECT_EQ(Committed().Count("Job"), 0);
}

// Every write into the rows of a job checks the job's row as stored, also
// where the written rows themselves are of no group (a sample stored by a
// user without write groups), not stored yet, or carry no group at all (a
// tolerance, the job's settings, their filter or a window record): with group A's job only
// readable none of them writes a row, and each names the job and its group;
// in a job of no group each goes through.
TEST_F(StoredRightsTest, AWriteIntoAJobIsCheckedAgainstTheJobsRowAsStored)
{
    // Some of the writes report a refusal by throwing, others by return value. This turns the
    // first kind into the second: no fault gives PT_OK, a NoAccess fault gives PT_NO_ACCESS, and
    // any other standard exception gives PT_ERROR, which matches neither expected result.
    const auto lThrown = [](const std::function<void()>& rxWrite) {
        try
        {
            rxWrite();
            return PT_OK;
        }
        catch (const std::exception& rlFault)
        {
            return FaultOf(rlFault) == DBFault::NoAccess ? PT_NO_ACCESS : PT_ERROR;
        }
    };
    // Takes the first series; the jobs used here must hold at least one series with samples, as
    // front() on an empty list is undefined.
    const auto lSerie = [](AuftragId& rxJob) { return rxJob.GetAuftrag()->GetSeries().front(); };
    const auto lSample = [&](AuftragId& rxJob) { return lSerie(rxJob)->GetSamples().front(); };
    struct Case
    {
        const char* pmName;
        // The operation's name as the log line must give it, "Store" or "Delete".
        const char* pmWhat;
        std::function<PtErrorCode(AuftragId&)> amWrite;
    };
    const Case clCases[] = {
        {"a sample renamed", "Store",
         [&](AuftragId& rxJob) {
             lSample(rxJob)->SetBezeichnung(String("Renamed"));
             return lSample(rxJob)->Store(PT_DEPTH_OBJECT);
         }},
        {"a sample's note", "Store",
         [&](AuftragId& rxJob) {
             lSample(rxJob)->SetZusatzInfo(String("A note"));
             return lSample(rxJob)->Store(PT_DEPTH_OBJECT);
         }},
        {"a series edited", "Store",
         [&](AuftragId& rxJob) {
             lSerie(rxJob)->SetBezeichnung(String("Edited"));
             return lSerie(rxJob)->Store(PT_DEPTH_OBJECT);
         }},
        {"a new series stored with the job", "Store",
         [&](AuftragId& rxJob) {
             // The new series has no row of its own to check, so the refusal has to come from the
             // job it is stored with.
             rxJob.GetAuftrag()->AddSerie(SerieTestData::SerieWithSamples(1));
             return rxJob.Store(PT_DEPTH_ALL);
         }},
        {"a measured sample added to a series", "Store",
         [&](AuftragId& rxJob) {
             return lThrown([&] { lSerie(rxJob)->AddSample(SerieTestData::SpectralSample(0.3, "New")); });
         }},
        {"a sample deleted", "Delete",
         [&](AuftragId& rxJob) { return lThrown([&] { lSerie(rxJob)->DeleteSample(0); }); }},
        {"every sample of a series deleted", "Delete",
         [&](AuftragId& rxJob) { return lThrown([&] { lSerie(rxJob)->DeleteAllSamples(); }); }},
        // The rows a job holds besides its series and samples, each stored on its own.
        {"a series' tolerance", "Store",
         [&](AuftragId& rxJob) {
             Toleranz& rlTolerance = lSerie(rxJob)->GetToleranz();
             rlTolerance[0] = 2.5f;
             return rlTolerance.Store(PT_DEPTH_OBJECT);
         }},
        {"the job's settings", "Store",
         [&](AuftragId& rxJob) {
             Einstellung& rlSettings = rxJob.GetAuftrag()->GetEinstellung();
             rlSettings.SetCheckFactor(3.0f);
             return rlSettings.Store(PT_DEPTH_OBJECT);
         }},
        {"the settings' filter", "Store",
         [&](AuftragId& rxJob) {
             FilterData& rlFilter = rxJob.GetAuftrag()->GetEinstellung().GetFilterData();
             rlFilter.LastN = 7;
             return rlFilter.Store(PT_DEPTH_OBJECT);
         }},
        {"a job window's record", "Store",
         [&](AuftragId& rxJob) {
             // The flag chooses the windows: false gives those of the job, true those of its
             // series.
             const boost::shared_ptr<OpenWindow> plWindow = rxJob.GetAuftrag()->GetOpenWindows(false).front();
             plWindow->SetPosition(Point(40, 50));
             return plWindow->Store(PT_DEPTH_OBJECT);
         }},
        {"a series window's record", "Store",
         [&](AuftragId& rxJob) {
             const boost::shared_ptr<OpenWindow> plWindow = rxJob.GetAuftrag()->GetOpenWindows(true).front();
             plWindow->SetPosition(Point(60, 70));
             return plWindow->Store(PT_DEPTH_OBJECT);
         }},
    };
    // Stored while group A is still writeable; after the next call this user could not create it.
    const int alOfA = StoredJob(pmCustomer, "Green", "A")->GetDbId("Job");
    // Group A is readable, no group writeable.
    User({"A"}, {});
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        // Loaded anew for each case, so edits left in memory by a refused write do not reach the
        // next one.
        const boost::shared_ptr<AuftragId> plJob = Reopened(alOfA);
        ASSERT_EQ(lSerie(*plJob)->GetNrOfSamples(), 2) << "the job as stored at first";
        // With no group on the sample, its own row gives no ground for a refusal; the job's row
        // must supply it.
        ASSERT_EQ(lSample(*plJob)->GetOwnerGroup(), "") << "the sample itself is of no group";
        const Tables alBefore = TableContents();
        // Otherwise a refusal logged by an earlier case could satisfy the search below.
        LogFile::Instance().ClearRecent();
        EXPECT_EQ(rlCase.amWrite(*plJob), PT_NO_ACCESS);
        EXPECT_EQ(TableContents(), alBefore);
        EXPECT_EQ(PtObject::GetRefusingHolder(), (StoredHolder{"job", "Green", "A"}));
        const std::vector<std::string> alLog = LogFile::Instance().RecentLines();
        // Both parts must stand in one line, so that the operation and the reason belong to the
        // same refusal.
        EXPECT_TRUE(std::any_of(alLog.begin(), alLog.end(), [&](const std::string& rxLine) {
            return rxLine.find(std::string(rlCase.pmWhat) + " of ") != std::string::npos
                   && rxLine.find(" refused: the job's group A is not writeable") != std::string::npos;
        })) << "no refusal in the log";

        // A new job for each case, because these writes succeed and would change the starting
        // state of the next.
        const boost::shared_ptr<AuftragId> plOpen = Reopened(StoredJob(pmCustomer, "Plain")->GetDbId("Job"));
        const Tables alOpenBefore = TableContents();
        EXPECT_EQ(rlCase.amWrite(*plOpen), PT_OK) << "a job of no group";
        // Shows that PT_OK stands for a real write and not for a call that did nothing.
        EXPECT_NE(TableContents(), alOpenBefore);
        // The holder set by the refusal above must not linger after a write that went through.
        EXPECT_FALSE(PtObject::GetRefusingHolder());
    }
}
