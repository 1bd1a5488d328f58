/*
 * Stores users in a real SQLite file and reads them back, to show that rights, groups, names and
 * password hashes survive unchanged and that failed changes leave no trace. Each test gets its own
 * temporary folder and database; the connection belongs to the process, so the store object holds
 * none and keeps working after a close and reopen. The sample user from Clerk is the starting
 * point, and ExpectSame compares what comes back field by field.
 */
#include "tests/platform/objdb/TempDatabase.h"
#include "platform/users/DBUserStore.h"
#include "platform/users/PasswordHash.h"
#include "platform/users/UserAdministration.h"
#include "platform/objdb/DBServer.h"
#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace
{
class DBUserStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the final folder name over the X characters, so this must be a writable
        // array and not a pointer to a literal.
        char alTemplate[] = "/tmp/tw-users-XXXXXX";
        ASSERT_NE(::mkdtemp(alTemplate), nullptr);
        amFolder = alTemplate;
        // The update step is registered before the database is opened; keep this order when the
        // fixture changes.
        DBUserStore::RegisterUpdateStep();
        OpenTestDatabase(DatabasePath());
        Clock::Install(boost::shared_ptr<Clock>(new FakeClock));
    }
    void TearDown() override
    {
        // The connection is closed first, since the folder removed below holds the database file
        // it has open.
        DBServer::Close();
        Clock::Install({});
        fs::remove_all(amFolder);
    }

    std::string DatabasePath() const { return (amFolder / "twsqlite.db").string(); }

    // The table name is pasted into the statement as it is, so pass only fixed names from the
    // tests.
    static int Count(const std::string& rxTable)
    {
        return DBServer::ExecuteSQL("SELECT COUNT(*) AS N FROM " + rxTable, "").Get<int>("N");
    }

    // Everything the database keeps on disk, write-ahead log included.
    std::string FileBytes() const
    {
        std::string alBytes;
        for (const auto& rlEntry : fs::directory_iterator(amFolder))
        {
            std::ifstream alFile(rlEntry.path(), std::ios::binary);
            alBytes.append(std::istreambuf_iterator<char>(alFile), std::istreambuf_iterator<char>());
        }
        return alBytes;
    }

    // "Lab" is in both group lists, so a store that mixes up reading and writing is noticed. "Lab"
    // also stands before "Annex", so one that returns groups sorted by name is noticed too. The
    // hash is a fixed text that is only stored and compared; no test logs in with it.
    static UserRecord Clerk(const std::string& rxName)
    {
        UserRecord alUser;
        alUser.amName = rxName;
        alUser.amPasswordHash = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA";
        alUser.amRights = {"TW_Jobs_New", "TW_Samples_Measure"};
        alUser.amReadableGroups = {"Office", "Lab"};
        alUser.amWriteableGroups = {"Lab", "Annex"};
        return alUser;
    }

    // Rights are a set, so their order does not count. Groups are vectors and must come back in
    // the order in which they were stored.
    static void ExpectSame(const UserRecord& rxFound, const UserRecord& rxStored)
    {
        EXPECT_EQ(rxFound.amName, rxStored.amName);
        EXPECT_EQ(rxFound.amPasswordHash, rxStored.amPasswordHash);
        EXPECT_EQ(rxFound.amAdministrator, rxStored.amAdministrator);
        EXPECT_EQ(rxFound.amRights, rxStored.amRights);
        EXPECT_EQ(rxFound.amReadableGroups, rxStored.amReadableGroups);
        EXPECT_EQ(rxFound.amWriteableGroups, rxStored.amWriteableGroups) << "the first writeable group comes first";
    }

    fs::path amFolder;
    DBUserStore amStore;
};
} // namespace

TEST_F(DBUserStoreTest, UserComesBackThroughANewConnectionAsStored)
{
    UserRecord alClerk = Clerk("clerk");
    amStore.StoreUser(alClerk);
    UserRecord alBoss = Clerk("boss");
    alBoss.amAdministrator = true;
    alBoss.amRights.clear();
    alBoss.amWriteableGroups = {"Zeta", "Alpha"};
    amStore.StoreUser(alBoss);

    // Reopening makes the values come from the file and not from anything the first connection
    // still held.
    DBServer::Close();
    OpenTestDatabase(DatabasePath());
    UserRecord alFound;
    ASSERT_TRUE(amStore.FindUser("clerk", alFound));
    ExpectSame(alFound, alClerk);
    auto alAll = amStore.LoadUsers();
    ASSERT_EQ(alAll.size(), 2u);
    // The boss was stored second but comes first: users are expected in order of their names.
    ExpectSame(alAll[0], alBoss);
    ExpectSame(alAll[1], alClerk);
    EXPECT_FALSE(amStore.FindUser("Clerk", alFound)) << "names match exactly";
}

TEST_F(DBUserStoreTest, StoringAgainReplacesRightsAndGroups)
{
    amStore.StoreUser(Clerk("clerk"));
    UserRecord alChanged = Clerk("clerk");
    alChanged.amRights = {"TW_Jobs_Print"};
    alChanged.amReadableGroups.clear();
    alChanged.amWriteableGroups = {"Annex"};
    // An empty hash stands for a user without a password and must come back empty, not as the
    // former hash.
    alChanged.amPasswordHash.clear();
    amStore.StoreUser(alChanged);
    UserRecord alFound;
    ASSERT_TRUE(amStore.FindUser("clerk", alFound));
    ExpectSame(alFound, alChanged);
    EXPECT_EQ(Count("AccessUser"), 1);
}

TEST_F(DBUserStoreTest, QuotesAndSqlInNamesAreJustText)
{
    const std::string alName = "O'Brien\"; DROP TABLE AccessUser; --";
    UserRecord alUser = Clerk(alName);
    alUser.amRights = {"x' OR '1'='1"};
    // These two are wildcards in an SQL LIKE pattern and must be treated as plain group names.
    alUser.amWriteableGroups = {"%", "_"};
    amStore.StoreUser(alUser);
    amStore.StoreUser(Clerk("other"));
    UserRecord alFound;
    ASSERT_TRUE(amStore.FindUser(alName, alFound));
    ExpectSame(alFound, alUser);
    // Pasted into a condition, this name would make it true for every row, and a user would be
    // found.
    EXPECT_FALSE(amStore.FindUser("' OR '1'='1", alFound));
    EXPECT_EQ(amStore.LoadUsers().size(), 2u);
}

TEST_F(DBUserStoreTest, DeletingRemovesTheUserWithItsRightsAndGroups)
{
    amStore.StoreUser(Clerk("clerk"));
    amStore.StoreUser(Clerk("other"));
    EXPECT_TRUE(amStore.DeleteUser("clerk"));
    EXPECT_FALSE(amStore.DeleteUser("clerk"));
    EXPECT_EQ(Count("AccessUser"), 1);
    // What is left belongs to "other": two rights, and four group rows, because "Lab" takes one
    // row for reading and one for writing.
    EXPECT_EQ(Count("AccessUserRight"), 2);
    EXPECT_EQ(Count("AccessUserGroup"), 4);
}

TEST_F(DBUserStoreTest, LoginThroughTheDatabaseKeepsNoPasswordInTheClear)
{
    const std::string alPassword = "Kl4rtext-im-Speicher";
    auto plStore = boost::shared_ptr<DBUserStore>(new DBUserStore);
    UserAdministration alAdministration(plStore);
    alAdministration.CreateUser("admin", alPassword, true);
    EXPECT_TRUE(alAdministration.IsActive());

    DBServer::Close();
    OpenTestDatabase(DatabasePath());
    // A second administration on the same store plays the restarted program: it knows only what
    // the database tells it.
    UserAdministration alRestarted(plStore);
    EXPECT_TRUE(alRestarted.IsActive()) << "active from the database, after a restart";
    auto alTyping = [&](const char* pxPassword) {
        return [pxPassword](const LoginPrompt& rxPrompt, Credentials& rxCredentials) {
            // Declines the second prompt, so a wrong password ends the login after one try.
            if (rxPrompt.amAttempt > 1)
                return false;
            rxCredentials.amUser = "admin";
            rxCredentials.amPassword = pxPassword;
            return true;
        };
    };
    // Differs from the real password only in the case of one letter.
    EXPECT_FALSE(alRestarted.Login("TW", alTyping("Kl4rtext-im-speicher")));
    EXPECT_TRUE(alRestarted.Login("TW", alTyping(alPassword.c_str())));

    // Closes the connection before the files are read. The search is for the first part of the
    // password, so a shortened copy would be found as well.
    DBServer::Close();
    EXPECT_EQ(FileBytes().find("Kl4rtext"), std::string::npos);
}

TEST_F(DBUserStoreTest, ARightOrGroupIsAddedOrTakenAsOneRowBesideTheOthers)
{
    amStore.StoreUser(Clerk("clerk"));
    amStore.StoreUser(Clerk("other"));
    // The steps run in order and build on each other. Adding a right already held or taking one
    // already gone reports false, which is why taking the same right twice gives true and then
    // false.
    const struct
    {
        bool (DBUserStore::*pmChange)(const std::string&, const std::string&);
        const char* pmRight;
        bool amChanged;
    } cgRights[] = {
        {&DBUserStore::AddRight, "TW_Jobs_Print", true},
        {&DBUserStore::AddRight, "TW_Jobs_New", false},
        {&DBUserStore::TakeRight, "TW_Samples_Measure", true},
        {&DBUserStore::TakeRight, "TW_Samples_Measure", false},
    };
    for (const auto& rlCase : cgRights)
        EXPECT_EQ((amStore.*rlCase.pmChange)("clerk", rlCase.pmRight), rlCase.amChanged) << rlCase.pmRight;
    // Writeable groups go from Lab, Annex to Lab, Annex, Zeta, then Annex, Zeta, and end as Annex,
    // Zeta, Lab: a group added again goes to the end. "Annex" cannot be taken from the readable
    // groups at first, because it is only writeable.
    const struct
    {
        bool (DBUserStore::*pmChange)(const std::string&, bool, const std::string&);
        bool amWriteable;
        const char* pmGroup;
        bool amChanged;
    } cgGroups[] = {
        {&DBUserStore::AddGroup, true, "Zeta", true},
        {&DBUserStore::AddGroup, true, "Lab", false},
        {&DBUserStore::TakeGroup, true, "Lab", true},
        {&DBUserStore::AddGroup, true, "Lab", true},
        {&DBUserStore::TakeGroup, false, "Annex", false},
        {&DBUserStore::AddGroup, false, "Annex", true},
        {&DBUserStore::TakeGroup, false, "Office", true},
    };
    for (const auto& rlCase : cgGroups)
        EXPECT_EQ((amStore.*rlCase.pmChange)("clerk", rlCase.amWriteable, rlCase.pmGroup), rlCase.amChanged)
            << rlCase.pmGroup;

    UserRecord alExpected = Clerk("clerk");
    alExpected.amRights = {"TW_Jobs_New", "TW_Jobs_Print"};
    alExpected.amReadableGroups = {"Lab", "Annex"};
    alExpected.amWriteableGroups = {"Annex", "Zeta", "Lab"};
    UserRecord alFound;
    ASSERT_TRUE(amStore.FindUser("clerk", alFound));
    ExpectSame(alFound, alExpected);
    // The second user began with the same rights and groups, so a change that forgot to name its
    // user would show here.
    ASSERT_TRUE(amStore.FindUser("other", alFound));
    ExpectSame(alFound, Clerk("other"));
}

TEST_F(DBUserStoreTest, AChangeThatFailsKeepsNoneOfItsRows)
{
    amStore.StoreUser(Clerk("clerk"));
    // The changes touch a right, a group and finally the user himself before the exception. All
    // must be undone together, and the exception must still reach the caller.
    EXPECT_THROW(amStore.Change([&] {
        amStore.AddRight("clerk", "TW_Jobs_Print");
        amStore.TakeGroup("clerk", true, "Lab");
        amStore.DeleteUser("clerk");
        throw std::runtime_error("refused");
    }),
                 std::runtime_error);
    // Zero means that no transaction is left open, so the next change starts afresh.
    EXPECT_EQ(DBServer::GetCurrentTransaction(), 0u);
    UserRecord alFound;
    ASSERT_TRUE(amStore.FindUser("clerk", alFound));
    ExpectSame(alFound, Clerk("clerk"));
    amStore.Change([&] { amStore.AddRight("clerk", "TW_Jobs_Print"); });
    ASSERT_TRUE(amStore.FindUser("clerk", alFound));
    EXPECT_EQ(alFound.amRights.count("TW_Jobs_Print"), 1u);
}
