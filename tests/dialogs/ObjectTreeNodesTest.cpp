// The object browser's nodes: what each says lies below it, a customer's
// card-index nodes, and the database switch by a node's name.

#include "DialogFixture.h"

#include "dialogs/DialogEditors.h"
#include "dialogs/ObjectTreeNodes.h"
#include "domain/AppServices.h"
#include "domain/AuftragId.h"
#include "domain/Kunde.h"
#include "platform/objdb/DBServer.h"
#include "platform/objui/Database.h"
#include "platform/util/FlagSet.h"
#include "platform/util/TextSegment.h"

#include <boost/make_shared.hpp>

#include <fstream>

namespace
{
// Lets a test decide which job counts as open: GetCurrentJobId hands out pmJob, and while that is
// empty no job is open.
class OpenJobServices : public AppServices
{
public:
    boost::shared_ptr<AuftragId> GetCurrentJobId() override { return pmJob; }
    boost::shared_ptr<AuftragId> pmJob;
};

class ObjectTreeNodesTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        Editors::Install(boost::make_shared<DialogEditors>());
    }
    // Undoes what a test may have left behind, before the base class clears up: the installed
    // services are taken out first, then the server goes back to "tw.db" if a test ended on
    // another database file. With a test server there is no file to return to.
    void TearDown() override
    {
        AppServices::Install({});
        if (TestServer().empty() && DBServer::GetPath() != amFolder.File("tw.db"))
            DBServer::OpenKnown(amFolder.File("tw.db"));
        DialogTest::TearDown();
    }
    // The nodes switch between the "<name>.db" files of the data folder.
    static bool OnServer() { return !TestServer().empty(); }
    static FlagSet Wanted(unsigned axType)
    {
        // The largest type asked for is 40, hence a set of 41. The operator puts the type into
        // alSet itself, so its result isn't needed.
        FlagSet alSet(41);
        alSet | axType;
        return alSet;
    }
    // Keeps the order of the objects, so comparing the result checks the order as well.
    static std::vector<std::string> Names(const std::vector<boost::shared_ptr<objectId>>& rxObjects)
    {
        std::vector<std::string> alNames;
        for (const auto& rlObject : rxObjects)
            alNames.push_back(rlObject->GetBezeichnung().ToStdString());
        return alNames;
    }
    // A second database "<name>.db" in the data folder holding one customer.
    void MakeDatabase(const std::string& rxName, const std::string& rxCustomer)
    {
        // Connect makes the new database the current one, so the customer stored next goes there
        // and not into "tw.db".
        ASSERT_TRUE(Database::Connect({}, amFolder.Path(), rxName));
        StoreCustomer(rxCustomer);
        // Goes back, so that the tests start from "tw.db" and any later switch is the work of the
        // node.
        DBServer::OpenKnown(amFolder.File("tw.db"));
    }
};
} // namespace

TEST_F(ObjectTreeNodesTest, EachNodeAnswersForItsOwnTypes)
{
    const auto alCustomer = StoreCustomer("ACME");
    ObjectTintWarden alRoot({}, amFolder.Path());
    ObjectOpenDB alDatabase(String("tw"), {}, amFolder.Path());
    AuftragIdKartei alJobs(alCustomer);
    StandardKartei alStandards(alCustomer);
    GruppenKartei alGroups;
    ObjectColorStandard alTemplates;
    struct Case
    {
        objectId* pmNode;
        int amType;
        std::vector<unsigned> amYes;
    };
    // Types missing from amYes must be answered with no. 3, 39 and 40 are in none of the lists, so
    // root and database node don't even say yes to their own type.
    const std::vector<Case> alCases = {
        {&alRoot, 3, {6, 17, 18, 19, 20, 21, 22}},  {&alDatabase, 40, {6, 17, 18, 19, 20, 21, 22}},
        {&alJobs, 23, {6, 17, 18}},                 {&alStandards, 24, {6, 19, 20}},
        {&alGroups, 26, {6, 19, 20}},               {&alTemplates, 38, {6, 17}},
    };
    for (const Case& rlCase : alCases)
    {
        EXPECT_EQ(rlCase.pmNode->GetType(), rlCase.amType);
        for (unsigned alType : {3u, 6u, 17u, 18u, 19u, 20u, 21u, 22u, 39u, 40u})
        {
            // A new set for each question, so that every type is asked for alone.
            FlagSet alWanted = Wanted(alType);
            const bool alExpected =
                std::find(rlCase.amYes.begin(), rlCase.amYes.end(), alType) != rlCase.amYes.end();
            EXPECT_EQ(rlCase.pmNode->HasChildren(alWanted), alExpected) << rlCase.amType << " asked for " << alType;
        }
    }
    EXPECT_EQ(alJobs.GetBezeichnung().ToStdString(), TextSegment("AuftragIdKartei")[0].ToStdString());
    // HasChildren goes by type alone: the jobs node said yes although the customer has no job.
    // GetChildren looks for real objects and returns false when there are none.
    FlagSet alAny = Wanted(22);
    std::vector<boost::shared_ptr<objectId>> alChildren;
    EXPECT_FALSE(alGroups.GetChildren(alChildren, alAny)) << "no group";
}

TEST_F(ObjectTreeNodesTest, CardIndexChildrenLeaveTheCustomerWithItsTwoNodes)
{
    const auto alCustomer = StoreCustomer("ACME");
    StoreJob("J1", alCustomer);
    // The customer answers with its two card-index nodes in this mode, so the rest of the test
    // makes no sense in another.
    ASSERT_EQ(KarteiMode, 2);
    std::vector<boost::shared_ptr<objectId>> alNodes;
    FlagSet alWanted = Wanted(18);
    ASSERT_TRUE(alCustomer->GetChildren(alNodes, alWanted));
    ASSERT_EQ(alNodes.size(), 2u);
    // 23 and 24 are the types of AuftragIdKartei and StandardKartei, jobs first.
    EXPECT_EQ(alNodes[0]->GetType(), 23);
    EXPECT_EQ(alNodes[1]->GetType(), 24);

    std::vector<boost::shared_ptr<objectId>> alJobs;
    EXPECT_TRUE(alNodes[0]->GetChildren(alJobs, alWanted));
    EXPECT_EQ(Names(alJobs), (std::vector<std::string>{"J1"}));
    // Fetching the jobs through the node must leave the global mode as it was; otherwise the
    // customer, asked again below, would no longer answer with its two nodes.
    EXPECT_EQ(KarteiMode, 2);
    std::vector<boost::shared_ptr<objectId>> alAgain;
    ASSERT_TRUE(alCustomer->GetChildren(alAgain, alWanted));
    EXPECT_EQ(alAgain.size(), 2u);
}

TEST_F(ObjectTreeNodesTest, DatabaseWithBackslashesOpensByItsSlashForm)
{
    if (OnServer())
        GTEST_SKIP() << "database files of the data folder: SQLite only";
    StoreCustomer("Here");
    // The customers "Here" and "There" tell the two databases apart. The name holds one backslash,
    // which the node shows as a slash.
    MakeDatabase("site\\line", "There");
    ObjectTintWarden alRoot({}, amFolder.Path());
    FlagSet alWanted = Wanted(21);
    // The databases are appended to what the vector holds.
    const boost::shared_ptr<objectId> plHeld = boost::make_shared<Kunde>();
    std::vector<boost::shared_ptr<objectId>> alDatabases{plHeld};
    ASSERT_TRUE(alRoot.GetChildren(alDatabases, alWanted));
    // The held object plus two databases. The ASSERT guards the erase and the indexes below.
    ASSERT_EQ(alDatabases.size(), 3u);
    EXPECT_EQ(alDatabases[0], plHeld);
    alDatabases.erase(alDatabases.begin());
    EXPECT_EQ(Names(alDatabases), (std::vector<std::string>{"site/line", "tw"}));

    int alSwitches = 0;
    // The handler holds a reference to the local counter, so it is taken out again at the end of
    // the test.
    Database::SetSwitchHandler([&alSwitches] { ++alSwitches; });
    std::vector<boost::shared_ptr<objectId>> alCustomers;
    ASSERT_TRUE(alDatabases[0]->GetChildren(alCustomers, alWanted));
    EXPECT_EQ(alSwitches, 1) << "the access control reads the users again";
    EXPECT_EQ(Names(alCustomers), (std::vector<std::string>{"There"}));
    // Although the node is called "site/line", the opened database is the one made under the name
    // with the backslash.
    EXPECT_EQ(DBServer::GetPath(), Database::GetPath(amFolder.Path(), "site\\line"));
    // The vector still holds "There" from the first node, yet only "Here" is expected: a database
    // node replaces the contents, while the root node appends.
    ASSERT_TRUE(alDatabases[1]->GetChildren(alCustomers, alWanted));
    EXPECT_EQ(Names(alCustomers), (std::vector<std::string>{"Here"}));
    Database::SetSwitchHandler({});
}

TEST_F(ObjectTreeNodesTest, FailingSwitchShowsOneBoxAndStaysOnTheDatabase)
{
    if (OnServer())
        GTEST_SKIP() << "database files of the data folder: SQLite only";
    StoreCustomer("Here");
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the node tries to open the file.
    std::ofstream(amFolder.File("broken.db")) << "not a database";
    ObjectOpenDB alBroken(String("broken"), {}, amFolder.Path());
    pmBoxes->Expect(RET_OK);
    FlagSet alWanted = Wanted(21);
    // Starts with an object in the vector, so that the empty vector below proves it was cleared
    // and not just left unfilled.
    std::vector<boost::shared_ptr<objectId>> alChildren{boost::make_shared<Kunde>()};
    EXPECT_FALSE(alBroken.GetChildren(alChildren, alWanted));
    EXPECT_TRUE(alChildren.empty());
    EXPECT_TRUE(pmBoxes->AllAnswered());
    ASSERT_EQ(pmBoxes->ShownTexts().size(), 1u);
    EXPECT_NE(pmBoxes->ShownTexts()[0].find(" (broken)"), std::string::npos);
    EXPECT_EQ(DBServer::GetPath(), amFolder.File("tw.db"));

    // No file of this name exists, and that is answered with a plain false. The count of boxes
    // stays at the one from the broken file.
    ObjectOpenDB alMissing(String("missing"), {}, amFolder.Path());
    EXPECT_FALSE(alMissing.GetChildren(alChildren, alWanted)) << "no database of the name: no box";
    EXPECT_EQ(pmBoxes->ShownTexts().size(), 1u);
}

TEST_F(ObjectTreeNodesTest, NoSwitchWhileAJobIsOpen)
{
    if (OnServer())
        GTEST_SKIP() << "database files of the data folder: SQLite only";
    // Done before the services are installed, so its own change of database happens with no job
    // open. It also makes "other" a working database, which leaves the open job as the only reason
    // to refuse.
    MakeDatabase("other", "There");
    auto alServices = boost::make_shared<OpenJobServices>();
    alServices->pmJob = NewJob("Open");
    AppServices::Install(alServices);
    ObjectOpenDB alOther(String("other"), {}, amFolder.Path());
    pmBoxes->Expect(RET_OK);
    // The refusal shows one box and returns false, and the path must still be that of "tw.db".
    EXPECT_FALSE(alOther.SetDatabase("other"));
    EXPECT_TRUE(pmBoxes->AllAnswered());
    EXPECT_EQ(DBServer::GetPath(), amFolder.File("tw.db"));
}
