/*
 * Checks the list of access rights and the two questions asked about them: whether the current
 * user holds a right, and whether he may import objects of a class. Where a set of rights is
 * enough, a fixed access control is installed; the last test goes the whole way from a stored user
 * through login to the installed control. That control is shared by the whole process, so the
 * fixture takes it away after each test.
 */
#include "tests/platform/objdb/TempDatabase.h"
#include "platform/users/AccessRights.h"

#include "platform/users/DBUserStore.h"
#include "platform/users/UserAccessControl.h"
#include "platform/users/UserAdministration.h"
#include "platform/objdb/DBServer.h"
#include "platform/base/AccessControl.h"
#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace
{
class AccessRightsTest : public ::testing::Test
{
protected:
    void TearDown() override { AccessControl::Install({}); }

    // Each call replaces the access control installed before, so a loop can switch from one set of
    // rights to the next without cleaning up between.
    static void InstallUser(std::set<std::string> axRights)
    {
        AccessControl::Install(boost::shared_ptr<AccessControl>(
            new FixedAccessControl("operator", {}, {}, std::move(axRights))));
    }
};
} // namespace

TEST_F(AccessRightsTest, ThirtySevenDistinctRightsFormedFromAreaAndAction)
{
    auto alRights = AccessRights::GetAll();
    ASSERT_EQ(alRights.size(), 37u);
    std::set<std::string> alNames;
    for (const auto& rlRight : alRights)
    {
        alNames.insert(rlRight.GetName());
        EXPECT_EQ(rlRight.GetLevel(), 1) << rlRight.GetName();
        EXPECT_EQ(rlRight.GetReserved(), 0) << rlRight.GetName();
        EXPECT_EQ(rlRight.GetName().rfind("TW_", 0), 0u) << rlRight.GetName();
        // Only the two area rights have no action.
        bool alHasAction = rlRight.GetName().find('_', 3) != std::string::npos;
        // The search above starts at position 3, behind "TW_". "TW_Jobs_New" has another
        // underscore there, "TW_Database" has none. The two flags must differ, so a new right
        // without an action fails here until it is named in this line.
        bool alAreaOnly = rlRight.GetName() == "TW_Database" || rlRight.GetName() == "TW_Settings";
        EXPECT_NE(alHasAction, alAreaOnly) << rlRight.GetName();
    }
    // A set drops duplicates, so 37 names here prove that no two of the 37 rights share a name.
    EXPECT_EQ(alNames.size(), 37u);
    EXPECT_EQ(AccessRights::TW_Samples_HueRelay().GetName(), "TW_Samples_HueRelay");
    EXPECT_EQ(AccessRights::TW_Settings_PrinterSetup().GetName(), "TW_Settings_PrinterSetup");
}

TEST_F(AccessRightsTest, RightIsTestedOnTheInstalledAccessControl)
{
    EXPECT_TRUE(AccessControl::UserHasAccessRight(AccessRights::TW_Jobs_Delete())) << "inactive grants all";
    InstallUser({"TW_Jobs_New"});
    EXPECT_TRUE(AccessControl::UserHasAccessRight(AccessRights::TW_Jobs_New()));
    EXPECT_FALSE(AccessControl::UserHasAccessRight(AccessRights::TW_Jobs_Delete()));
}

TEST_F(AccessRightsTest, ImportRightByClassIdentifier)
{
    struct Case
    {
        int amClassId;
        const char* pmRight;
    };
    const Case alCases[] = {{108, "TW_Jobs_Import"}, {106, "TW_Standards_Import"}, {101, "TW_Customers_Import"}};
    for (const auto& rlCase : alCases)
    {
        // Tries each class with each of the three rights, nine pairs in all; only the three
        // matching pairs may be granted.
        for (const auto& rlHeld : alCases)
        {
            InstallUser({rlHeld.pmRight});
            // This compares pointers, not text. It works because both come from the same array, so
            // they are equal just when both loops stand on the same entry.
            EXPECT_EQ(HasImportRight(rlCase.amClassId), rlCase.pmRight == rlHeld.pmRight)
                << rlCase.amClassId << " with " << rlHeld.pmRight;
        }
    }
}

TEST_F(AccessRightsTest, NoImportRightForOtherClassesEvenWithEveryRight)
{
    std::set<std::string> alAll;
    for (const auto& rlRight : AccessRights::GetAll())
        alAll.insert(rlRight.GetName());
    // Without access control every right is granted, so a class without an import right must be
    // refused before any right is asked for. Both rounds therefore expect the same answers.
    for (bool alInactive : {true, false})
    {
        if (alInactive)
            AccessControl::Install({});
        else
            InstallUser(alAll);
        for (int alClassId : {0, 100, 102, 105, 107, 109, 112, 113, 115, -1})
            EXPECT_FALSE(HasImportRight(alClassId)) << alClassId << (alInactive ? " inactive" : " all rights");
        EXPECT_TRUE(HasImportRight(108));
    }
}

TEST_F(AccessRightsTest, RestrictedUserLacksExactlyTheRightsItWasNotGiven)
{
    char alFolder[] = "/tmp/tw-rights-XXXXXX";
    ASSERT_NE(::mkdtemp(alFolder), nullptr);
    DBUserStore::RegisterUpdateStep();
    OpenTestDatabase(std::string(alFolder) + "/twsqlite.db");
    Clock::Install(boost::shared_ptr<Clock>(new FakeClock));

    auto plAdministration = boost::shared_ptr<UserAdministration>(
        new UserAdministration(boost::shared_ptr<UserStore>(new DBUserStore)));
    AccessControl::Install(boost::shared_ptr<AccessControl>(new UserAccessControl(plAdministration)));
    auto alTyping = [](std::string axUser, std::string axPassword) {
        return [axUser, axPassword](const LoginPrompt&, Credentials& rxCredentials) {
            rxCredentials.amUser = axUser;
            rxCredentials.amPassword = axPassword;
            return true;
        };
    };
    // The first user can be created without a login because no administrator has a password yet.
    // From here on, changing users needs the administrator logged in below.
    plAdministration->CreateUser("admin", "first admin", true);
    ASSERT_TRUE(plAdministration->Login("TW", alTyping("admin", "first admin")));
    std::set<std::string> alGiven;
    auto alAll = AccessRights::GetAll();
    // Takes the rights at 0, 3, 6 and so on up to 36: 13 of the 37 are given and 24 are not, so
    // both answers are tested.
    for (size_t i = 0; i < alAll.size(); i += 3)
        alGiven.insert(alAll[i].GetName());
    plAdministration->CreateUser("clerk", "clerk's password", false);
    plAdministration->SetAccessRights("clerk", alGiven);
    ASSERT_TRUE(plAdministration->Login("TW", alTyping("clerk", "clerk's password")));

    for (const auto& rlRight : alAll)
        EXPECT_EQ(AccessControl::UserHasAccessRight(rlRight), alGiven.count(rlRight.GetName()) > 0)
            << rlRight.GetName();
    // The expected value is looked up because it depends on the order of GetAll whether the import
    // right was among those given.
    EXPECT_EQ(HasImportRight(108), alGiven.count("TW_Jobs_Import") > 0);

    // The database is closed before its folder is deleted.
    DBServer::Close();
    Clock::Install({});
    std::filesystem::remove_all(alFolder);
}
