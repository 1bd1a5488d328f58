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
        char alTemplate[] = "/tmp/tw-users-XXXXXX";
        ASSERT_NE(::mkdtemp(alTemplate), nullptr);
        amFolder = alTemplate;
        DBUserStore::RegisterUpdateStep();
        OpenTestDatabase(DatabasePath());
        Clock::Install(boost::shared_ptr<Clock>(new FakeClock));
    }
    void TearDown() override
    {
        DBServer::Close();
        Clock::Install({});
        fs::remove_all(amFolder);
    }

    std::string DatabasePath() const { return (amFolder / "twsqlite.db").string(); }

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

    DBServer::Close();
    OpenTestDatabase(DatabasePath());
    UserRecord alFound;
    ASSERT_TRUE(amStore.FindUser("clerk", alFound));
    ExpectSame(alFound, alClerk);
    auto alAll = amStore.LoadUsers();
    ASSERT_EQ(alAll.size(), 2u);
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
    alUser.amWriteableGroups = {"%", "_"};
    amStore.StoreUser(alUser);
    amStore.StoreUser(Clerk("other"));
    UserRecord alFound;
    ASSERT_TRUE(amStore.FindUser(alName, alFound));
    ExpectSame(alFound, alUser);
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
    UserAdministration alRestarted(plStore);
    EXPECT_TRUE(alRestarted.IsActive()) << "active from the database, after a restart";
    auto alTyping = [&](const char* pxPassword) {
        return [pxPassword](const LoginPrompt& rxPrompt, Credentials& rxCredentials) {
            if (rxPrompt.amAttempt > 1)
                return false;
            rxCredentials.amUser = "admin";
            rxCredentials.amPassword = pxPassword;
            return true;
        };
    };
    EXPECT_FALSE(alRestarted.Login("TW", alTyping("Kl4rtext-im-speicher")));
    EXPECT_TRUE(alRestarted.Login("TW", alTyping(alPassword.c_str())));

    DBServer::Close();
    EXPECT_EQ(FileBytes().find("Kl4rtext"), std::string::npos);
}
