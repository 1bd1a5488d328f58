// The logged-in user as the program asks for him: read again from the store
// once after each command start, so that what an administrator changed
// elsewhere counts from the next command; a write group is readable too.

#include "platform/users/UserAccessControl.h"
#include "platform/users/UserAdministration.h"
#include "platform/users/PasswordHash.h"
#include "tests/platform/users/MemoryUserStore.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <stdexcept>
#include <thread>

namespace
{
// Users in memory that another workstation may change, counting the reads
// of one user and failing them while told to.
class SharedUserStore : public MemoryUsers
{
public:
    bool FindUser(const std::string& rxName, UserRecord& rxUser) override
    {
        ++amFinds;
        if (amFailing)
            throw std::runtime_error("the database is gone");
        return MemoryUsers::FindUser(rxName, rxUser);
    }

    int amFinds = 0;
    bool amFailing = false;
};

class UserAccessControlTest : public ::testing::Test
{
protected:
    UserAccessControlTest()
    {
        const std::string alHash = PasswordHash::Create("pw");
        amStore->amUsers["admin"] = {"admin", alHash, true, {}, {}, {}};
        amStore->amUsers["anna"] = {"anna", alHash, false, {"TW_Jobs_Delete", "TW_Jobs_New"}, {"A", "B"}, {"B"}};
        EXPECT_TRUE(amUsers->Login("TW", [](const LoginPrompt&, Credentials& rxCredentials) {
            rxCredentials.amUser = "anna";
            rxCredentials.amPassword = "pw";
            return true;
        }));
        AccessControl::Install(boost::make_shared<UserAccessControl>(amUsers));
    }
    ~UserAccessControlTest() override { AccessControl::Install({}); }

    UserRecord& Anna() { return amStore->amUsers.at("anna"); }

    boost::shared_ptr<SharedUserStore> amStore = boost::make_shared<SharedUserStore>();
    boost::shared_ptr<UserAdministration> amUsers = boost::make_shared<UserAdministration>(amStore);
};
} // namespace

TEST_F(UserAccessControlTest, AChangeElsewhereCountsFromTheNextCommandWithOneRead)
{
    const AccessControl& rlAccess = AccessControl::Get();
    Anna().amRights.erase("TW_Jobs_Delete");
    Anna().amReadableGroups = {"B"};
    EXPECT_TRUE(rlAccess.UserHasAccessRight("TW_Jobs_Delete")) << "the command under way keeps what it began with";
    EXPECT_TRUE(rlAccess.CanRead("A"));

    const int alFindsBefore = amStore->amFinds;
    AccessControl::CommandStarts();
    EXPECT_FALSE(rlAccess.UserHasAccessRight("TW_Jobs_Delete"));
    EXPECT_TRUE(rlAccess.UserHasAccessRight("TW_Jobs_New"));
    EXPECT_FALSE(rlAccess.CanRead("A"));
    EXPECT_TRUE(rlAccess.CanRead("B"));
    EXPECT_TRUE(rlAccess.CanWrite("B"));
    EXPECT_EQ(rlAccess.GetCurrentUser(), "anna");
    EXPECT_EQ(amStore->amFinds - alFindsBefore, 1) << "one read for the command's questions";
}

TEST_F(UserAccessControlTest, ARemovedUserHoldsNoRightAndNoGroup)
{
    amStore->amUsers.erase("anna");
    AccessControl::CommandStarts();
    const AccessControl& rlAccess = AccessControl::Get();
    EXPECT_TRUE(rlAccess.IsActive());
    EXPECT_FALSE(rlAccess.UserHasAccessRight("TW_Jobs_New"));
    EXPECT_EQ(rlAccess.GetCurrentUser(), "");
    EXPECT_FALSE(rlAccess.CanRead("B"));
    EXPECT_FALSE(rlAccess.CanWrite("B"));
    EXPECT_TRUE(rlAccess.CanRead("")) << "what has no owner group stays open";
    EXPECT_FALSE(amUsers->GetCurrentUser()) << "logged out";
}

TEST_F(UserAccessControlTest, WhileTheUserCannotBeReadHeHoldsNothingAndAfterwardsAllAgain)
{
    const AccessControl& rlAccess = AccessControl::Get();
    amStore->amFailing = true;
    AccessControl::CommandStarts();
    EXPECT_FALSE(rlAccess.UserHasAccessRight("TW_Jobs_New"));
    EXPECT_FALSE(rlAccess.CanRead("B"));
    EXPECT_TRUE(rlAccess.GetWriteableDataAccessGroups().empty());
    amStore->amFailing = false;
    AccessControl::CommandStarts();
    EXPECT_TRUE(rlAccess.UserHasAccessRight("TW_Jobs_New"));
    EXPECT_EQ(rlAccess.GetCurrentUser(), "anna");
}

// A write group is readable: in the check, in what queries keep to and in
// what a query that reads as another user keeps to.
TEST_F(UserAccessControlTest, AGroupTheUserMayWriteHeMayRead)
{
    Anna().amReadableGroups = {};
    Anna().amWriteableGroups = {"lab"};
    amStore->amUsers["tom"] = {"tom", "", false, {}, {"A"}, {"lab", "paint"}};
    AccessControl::CommandStarts();
    const AccessControl& rlAccess = AccessControl::Get();
    EXPECT_TRUE(rlAccess.CanRead("lab"));
    EXPECT_EQ(rlAccess.GetReadableGroupsNow(), std::vector<std::string>{"lab"});
    using Groups = std::optional<std::vector<std::string>>;
    EXPECT_EQ(rlAccess.GetReadableDataAccessGroupsOf("anna"), (Groups{{"lab"}}));
    EXPECT_EQ(rlAccess.GetReadableDataAccessGroupsOf("tom"), (Groups{{"A", "lab", "paint"}}));
    {
        AccessControl::ReadingAs alTom("tom");
        EXPECT_TRUE(rlAccess.CanRead("paint"));
        EXPECT_EQ(rlAccess.GetReadableGroupsNow(), (std::vector<std::string>{"A", "lab", "paint"}));
    }
    EXPECT_FALSE(rlAccess.CanRead("paint"));
}

// A question from another thread reads nothing: it gets what the program's
// own thread read last.
TEST_F(UserAccessControlTest, OnlyTheProgramsOwnThreadReadsTheStore)
{
    Anna().amRights.clear();
    AccessControl::CommandStarts();
    const int alFindsBefore = amStore->amFinds;
    bool alHeldThere = false;
    std::thread([&] { alHeldThere = AccessControl::Get().UserHasAccessRight("TW_Jobs_New"); }).join();
    EXPECT_TRUE(alHeldThere);
    EXPECT_EQ(amStore->amFinds, alFindsBefore);
    EXPECT_FALSE(AccessControl::Get().UserHasAccessRight("TW_Jobs_New"));
}

// A group taken from the user was writeable in his session; a group he only
// reads, or one given to nobody, never was.
TEST_F(UserAccessControlTest, AGroupTakenWasWriteableOneNeverGivenWasNot)
{
    const AccessControl& rlAccess = AccessControl::Get();
    Anna().amWriteableGroups.clear();
    AccessControl::CommandStarts();
    EXPECT_FALSE(rlAccess.CanWrite("B"));
    EXPECT_TRUE(rlAccess.WasWriteable("B")) << "taken";
    EXPECT_FALSE(rlAccess.WasWriteable("A")) << "only read";
    EXPECT_FALSE(rlAccess.WasWriteable("C"));
}
