/*
 * Checks the list of access rights and their names, and which right the import of a class needs.
 * Where a test needs a user, it installs a process-wide access control holding just the rights it
 * names, then asks through UserHasAccessRight or HasImportRight. With none installed the right
 * asked for is granted, and TearDown returns to that state so that no rights reach the next test.
 */
#include "app/AccessRights.h"

#include "platform/base/AccessControl.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
class AccessRightsTest : public ::testing::Test
{
protected:
    void TearDown() override { AccessControl::Install({}); }

    static void InstallUser(std::set<std::string> axRights)
    {
        // Each call replaces the installed control, so the rights of an earlier call do not add
        // up.
        AccessControl::Install(boost::shared_ptr<AccessControl>(
            new FixedAccessControl("operator", {}, {}, std::move(axRights))));
    }
};
} // namespace

TEST_F(AccessRightsTest, ThirtySevenDistinctRightsFormedFromAreaAndAction)
{
    auto alRights = AccessRights::GetAll();
    ASSERT_EQ(alRights.size(), 37u);
    // The set drops duplicates, so its size of 37 at the end proves the names distinct.
    std::set<std::string> alNames;
    for (const auto& rlRight : alRights)
    {
        alNames.insert(rlRight.GetName());
        EXPECT_EQ(rlRight.GetLevel(), 1) << rlRight.GetName();
        EXPECT_EQ(rlRight.GetReserved(), 0) << rlRight.GetName();
        EXPECT_EQ(rlRight.GetName().rfind("TW_", 0), 0u) << rlRight.GetName();
        // Only the two area rights have no action.
        bool alHasAction = rlRight.GetName().find('_', 3) != std::string::npos;
        bool alAreaOnly = rlRight.GetName() == "TW_Database" || rlRight.GetName() == "TW_Settings";
        // Exactly one of the two must hold. The search starts at index 3, behind "TW_":
        // "TW_Jobs_New" has its next underscore at 7, "TW_Database" has none.
        EXPECT_NE(alHasAction, alAreaOnly) << rlRight.GetName();
    }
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
        for (const auto& rlHeld : alCases)
        {
            InstallUser({rlHeld.pmRight});
            // This compares pointers, not texts, which is enough because both loops walk the same
            // array.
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
    for (bool alInactive : {true, false})
    {
        if (alInactive)
            AccessControl::Install({});
        else
            InstallUser(alAll);
        // The direct neighbours of 101, 106 and 108 are among these numbers.
        for (int alClassId : {0, 100, 102, 105, 107, 109, 112, 113, 115, -1})
            EXPECT_FALSE(HasImportRight(alClassId)) << alClassId << (alInactive ? " inactive" : " all rights");
        // Under the same access control 108 is allowed, so the refusals come from the class
        // number.
        EXPECT_TRUE(HasImportRight(108));
    }
}
