#include "platform/users/UserAccessControl.h"
#include "platform/users/UserAdministration.h"
#include "platform/base/Clock.h"
#include "platform/base/LogFile.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>

namespace
{
const char* const cgAdminPassword = "Adm1n-Pässword";
const char* const cgClerkPassword = "S3cret-Pa55word!";
const char* const cgWrongPassword = "Wr0ng-Pa55word!";

// A store that keeps its users in memory.
class MemoryUserStore : public UserStore
{
public:
    std::vector<UserRecord> LoadUsers() override
    {
        std::vector<UserRecord> alUsers;
        for (const auto& [alName, rlUser] : amUsers)
            alUsers.push_back(rlUser);
        return alUsers;
    }
    bool FindUser(const std::string& rxName, UserRecord& rxUser) override
    {
        auto alAt = amUsers.find(rxName);
        if (alAt == amUsers.end())
            return false;
        rxUser = alAt->second;
        return true;
    }
    void StoreUser(const UserRecord& rxUser) override { amUsers[rxUser.amName] = rxUser; }
    bool DeleteUser(const std::string& rxName) override { return amUsers.erase(rxName) > 0; }

    std::map<std::string, UserRecord> amUsers;
};

struct Attempt
{
    std::string amUser;
    std::string amPassword;
};

class UserAdministrationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        amStore.reset(new MemoryUserStore);
        amAdministration.reset(new UserAdministration(amStore));
        AccessControl::Install(boost::shared_ptr<AccessControl>(new UserAccessControl(amAdministration)));
        amClock.reset(new FakeClock);
        Clock::Install(amClock);
        LogFile::Instance().ClearRecent();
    }
    void TearDown() override
    {
        AccessControl::Install({});
        Clock::Install({});
    }

    // A provider that types the attempts in order and records what it was shown.
    CredentialsProvider Typing(std::deque<Attempt> axAttempts)
    {
        return [this, axAttempts](const LoginPrompt& rxPrompt, Credentials& rxCredentials) mutable {
            amPrompts.push_back(rxPrompt);
            if (axAttempts.empty())
                return false;
            rxCredentials.amUser = axAttempts.front().amUser;
            rxCredentials.amPassword = axAttempts.front().amPassword;
            axAttempts.pop_front();
            return true;
        };
    }

    bool LoginAs(const std::string& rxUser, const std::string& rxPassword)
    {
        return amAdministration->Login("TW", Typing({{rxUser, rxPassword}}));
    }

    // An active access control with the administrator logged in.
    void SetUpAdministrator()
    {
        amAdministration->CreateUser("admin", cgAdminPassword, true);
        ASSERT_TRUE(LoginAs("admin", cgAdminPassword));
        amPrompts.clear();
    }

    static bool LogMentions(const std::string& rxText)
    {
        for (const auto& rlLine : LogFile::Instance().RecentLines())
            if (rlLine.find(rxText) != std::string::npos)
                return true;
        return false;
    }

    boost::shared_ptr<MemoryUserStore> amStore;
    boost::shared_ptr<UserAdministration> amAdministration;
    boost::shared_ptr<FakeClock> amClock;
    std::vector<LoginPrompt> amPrompts;
};
} // namespace

TEST_F(UserAdministrationTest, InactiveUntilAnAdministratorHasAPassword)
{
    EXPECT_FALSE(amAdministration->IsActive());
    amAdministration->CreateUser("clerk", cgClerkPassword, false);
    amAdministration->CreateUser("boss", "", true);
    EXPECT_FALSE(amAdministration->IsActive()) << "a clerk with a password and an administrator without one";
    // Inactive: nobody is asked and everything is granted.
    EXPECT_TRUE(amAdministration->Login("TW", Typing({})));
    EXPECT_TRUE(amPrompts.empty());
    EXPECT_TRUE(AccessControl::Get().UserHasAccessRight("TW_Jobs_Delete"));
    EXPECT_TRUE(AccessControl::Get().CanWrite("Lab"));

    amAdministration->SetPassword("boss", cgAdminPassword);
    EXPECT_TRUE(amAdministration->IsActive());
    EXPECT_TRUE(AccessControl::Get().IsActive());
    // Nobody is logged in yet: no right, only objects without an owner group.
    EXPECT_FALSE(AccessControl::Get().UserHasAccessRight("TW_Jobs_Delete"));
    EXPECT_FALSE(AccessControl::Get().CanRead("Lab"));
    EXPECT_TRUE(AccessControl::Get().CanRead(""));
}

TEST_F(UserAdministrationTest, WrongPasswordIsRefusedAndNeverReachesLogOrStore)
{
    SetUpAdministrator();
    amAdministration->CreateUser("clerk", cgClerkPassword, false);
    amAdministration->Logout();

    EXPECT_FALSE(amAdministration->Login("TW", Typing({{"clerk", cgWrongPassword}, {"clerk", cgWrongPassword},
                                                        {"clerk", cgWrongPassword}, {"clerk", cgClerkPassword}})));
    EXPECT_FALSE(amAdministration->GetCurrentUser());
    ASSERT_EQ(amPrompts.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(amPrompts[i].amApplication, "TW");
        EXPECT_EQ(amPrompts[i].amAttempt, i + 1);
        EXPECT_EQ(amPrompts[i].amMessage, i == 0 ? "" : UserAdministration::cgLoginRefused);
    }
    EXPECT_EQ(amClock->SleepCount(), 2u) << "a pause after each failure but the last";

    EXPECT_TRUE(LogMentions("Login refused"));
    for (const char* plSecret : {cgClerkPassword, cgWrongPassword, cgAdminPassword, "S3cret", "Wr0ng"})
        EXPECT_FALSE(LogMentions(plSecret)) << plSecret;
    const std::string alHash = amStore->amUsers.at("clerk").amPasswordHash;
    EXPECT_EQ(alHash.rfind("$argon2id$", 0), 0u) << alHash;
    EXPECT_EQ(alHash.find("S3cret"), std::string::npos);
}

TEST_F(UserAdministrationTest, UnknownUserReadsLikeAWrongPasswordAndTheTypedNameIsNotLogged)
{
    SetUpAdministrator();
    amAdministration->Logout();
    // A password typed into the name field must not end up in the log.
    EXPECT_FALSE(amAdministration->Login("TW", Typing({{cgAdminPassword, "admin"}})));
    ASSERT_EQ(amPrompts.size(), 2u);
    EXPECT_EQ(amPrompts[1].amMessage, UserAdministration::cgLoginRefused);
    EXPECT_FALSE(LogMentions(cgAdminPassword));
    EXPECT_FALSE(LogMentions("Adm1n"));
}

TEST_F(UserAdministrationTest, SecondAttemptMayLogIn)
{
    SetUpAdministrator();
    EXPECT_TRUE(amAdministration->Login("TW", Typing({{"admin", cgWrongPassword}, {"admin", cgAdminPassword}})));
    ASSERT_TRUE(amAdministration->GetCurrentUser());
    EXPECT_EQ(AccessControl::GetUsername(), "admin");
    EXPECT_TRUE(LogMentions("User \"admin\" logged in to TW"));
}

TEST_F(UserAdministrationTest, CancelledLoginLeavesNobodyLoggedIn)
{
    SetUpAdministrator();
    EXPECT_FALSE(amAdministration->Login("TW", Typing({})));
    EXPECT_FALSE(amAdministration->GetCurrentUser());
    EXPECT_FALSE(amAdministration->Login("TW", CredentialsProvider()));
    EXPECT_FALSE(AccessControl::Get().UserHasAccessRight("TW_Database"));
}

TEST_F(UserAdministrationTest, RestrictedUserHoldsOnlyWhatItWasGiven)
{
    SetUpAdministrator();
    amAdministration->CreateUser("clerk", cgClerkPassword, false);
    amAdministration->SetAccessRights("clerk", {"TW_Jobs_New", "TW_Samples_Measure"});
    amAdministration->SetDataAccessGroups("clerk", {"Lab", "Office"}, {"Lab"});
    ASSERT_TRUE(LoginAs("clerk", cgClerkPassword));

    for (const char* plRight : {"TW_Jobs_New", "TW_Samples_Measure"})
        EXPECT_TRUE(AccessControl::Get().UserHasAccessRight(plRight)) << plRight;
    for (const char* plRight : {"TW_Jobs_Delete", "TW_Samples_Delete", "TW_Database", "TW_Settings", "TW_Jobs_New_"})
        EXPECT_FALSE(AccessControl::Get().UserHasAccessRight(plRight)) << plRight;
    EXPECT_TRUE(AccessControl::IsDataAccessGroupReadable("Office"));
    EXPECT_FALSE(AccessControl::Get().CanWrite("Office"));
    EXPECT_TRUE(AccessControl::Get().CanWrite("Lab"));
    EXPECT_FALSE(AccessControl::Get().CanRead("Sales"));
    EXPECT_EQ(AccessControl::Get().GetDefaultOwnerGroup(), "Lab");

    // Administrators hold every right.
    ASSERT_TRUE(LoginAs("admin", cgAdminPassword));
    EXPECT_TRUE(AccessControl::Get().UserHasAccessRight("TW_Jobs_Delete"));
}

// The queries that find what an object's owner may read ask for another
// user's groups.
TEST_F(UserAdministrationTest, AnotherUsersReadableGroupsAreThoseStored)
{
    SetUpAdministrator();
    amAdministration->CreateUser("clerk", cgClerkPassword, false);
    amAdministration->SetDataAccessGroups("clerk", {"Lab", "Office"}, {"Lab"});
    amAdministration->SetDataAccessGroups("admin", {"Sales"}, {"Sales"});
    ASSERT_TRUE(LoginAs("admin", cgAdminPassword));
    using Groups = std::optional<std::vector<std::string>>;
    EXPECT_EQ(AccessControl::Get().GetReadableDataAccessGroupsOf("clerk"), (Groups{{"Lab", "Office"}}));
    EXPECT_EQ(AccessControl::Get().GetReadableDataAccessGroupsOf("admin"), (Groups{{"Sales"}}));
    EXPECT_FALSE(AccessControl::Get().GetReadableDataAccessGroupsOf("nobody")) << "not known here";
    EXPECT_FALSE(AccessControl::Get().GetReadableDataAccessGroupsOf(""));
}

TEST_F(UserAdministrationTest, RightsChangedByTheAdministratorCountFromTheNextLogin)
{
    SetUpAdministrator();
    amAdministration->CreateUser("clerk", cgClerkPassword, false);
    amAdministration->SetAccessRights("clerk", {"TW_Jobs_New"});
    auto alOtherWorkstation = boost::shared_ptr<UserAdministration>(new UserAdministration(amStore));
    ASSERT_TRUE(alOtherWorkstation->Login("TW", Typing({{"clerk", cgClerkPassword}})));
    amAdministration->SetAccessRights("clerk", {"TW_Jobs_Print"});
    EXPECT_TRUE(alOtherWorkstation->HasAccessRight("TW_Jobs_New"));
    ASSERT_TRUE(alOtherWorkstation->Login("TW", Typing({{"clerk", cgClerkPassword}})));
    EXPECT_FALSE(alOtherWorkstation->HasAccessRight("TW_Jobs_New"));
    EXPECT_TRUE(alOtherWorkstation->HasAccessRight("TW_Jobs_Print"));
}

TEST_F(UserAdministrationTest, OnlyALoggedInAdministratorChangesUsers)
{
    SetUpAdministrator();
    amAdministration->CreateUser("clerk", cgClerkPassword, false);
    ASSERT_TRUE(LoginAs("clerk", cgClerkPassword));
    EXPECT_THROW(amAdministration->SetAccessRights("clerk", {"TW_Database"}), UserAdministrationException);
    EXPECT_THROW(amAdministration->CreateUser("friend", cgClerkPassword, true), UserAdministrationException);
    EXPECT_THROW(amAdministration->SetAdministrator("clerk", true), UserAdministrationException);
    EXPECT_THROW(amAdministration->GetUsers(), UserAdministrationException) << "nor sees their rights";
    ASSERT_TRUE(LoginAs("admin", cgAdminPassword));
    const auto alUsers = amAdministration->GetUsers();
    ASSERT_EQ(alUsers.size(), 2u);
    EXPECT_EQ(alUsers[0].amName, "admin");
    EXPECT_EQ(alUsers[1].amName, "clerk");
    amAdministration->Logout();
    EXPECT_THROW(amAdministration->SetPassword("admin", cgWrongPassword), UserAdministrationException);
    EXPECT_FALSE(amStore->amUsers.at("clerk").amAdministrator);
    EXPECT_TRUE(amStore->amUsers.at("clerk").amRights.empty());
    EXPECT_EQ(amStore->amUsers.count("friend"), 0u);
}

TEST_F(UserAdministrationTest, LastAdministratorWithAPasswordStays)
{
    SetUpAdministrator();
    amAdministration->CreateUser("deputy", "", true);
    EXPECT_THROW(amAdministration->DeleteUser("admin"), UserAdministrationException) << "logged in";
    EXPECT_THROW(amAdministration->SetAdministrator("admin", false), UserAdministrationException)
        << "the deputy has no password";
    amAdministration->SetPassword("deputy", cgClerkPassword);
    amAdministration->SetAdministrator("admin", false);
    EXPECT_TRUE(amAdministration->IsActive());
    // The admin is no administrator any more and may not change users.
    EXPECT_THROW(amAdministration->DeleteUser("deputy"), UserAdministrationException);
    ASSERT_TRUE(LoginAs("deputy", cgClerkPassword));
    amAdministration->DeleteUser("admin");
    EXPECT_EQ(amAdministration->GetUserNames(), std::vector<std::string>{"deputy"});
}

TEST_F(UserAdministrationTest, UserWithoutPasswordCannotLogIn)
{
    SetUpAdministrator();
    amAdministration->CreateUser("clerk", "", false);
    EXPECT_FALSE(amAdministration->Login("TW", Typing({{"clerk", ""}})));
}

TEST_F(UserAdministrationTest, BadNamesPasswordsAndUsersAreRefused)
{
    for (const char* plName : {"", " lead", "trail ", "line\nbreak"})
        EXPECT_THROW(amAdministration->CreateUser(plName, cgClerkPassword, false), UserAdministrationException)
            << plName;
    EXPECT_THROW(amAdministration->CreateUser(std::string(65, 'n'), cgClerkPassword, false),
                 UserAdministrationException);
    amAdministration->CreateUser("clerk", cgClerkPassword, false);
    EXPECT_THROW(amAdministration->CreateUser("clerk", cgWrongPassword, false), UserAdministrationException);
    EXPECT_THROW(amAdministration->SetPassword("clerk", ""), UserAdministrationException);
    EXPECT_THROW(amAdministration->SetPassword("clerk", std::string(1025, 'p')), UserAdministrationException);
    EXPECT_THROW(amAdministration->SetAccessRights("nobody", {}), UserAdministrationException);
    EXPECT_THROW(amAdministration->DeleteUser("nobody"), UserAdministrationException);
    for (const std::string& rlGroup : {std::string(), std::string(" Lab"), std::string("Lab\t"), std::string(65, 'g')})
    {
        EXPECT_THROW(amAdministration->SetDataAccessGroups("clerk", {rlGroup}, {}), UserAdministrationException);
        EXPECT_THROW(amAdministration->SetDataAccessGroups("clerk", {}, {"Lab", rlGroup}), UserAdministrationException);
    }
    EXPECT_TRUE(amStore->amUsers.at("clerk").amReadableGroups.empty());
    EXPECT_TRUE(amStore->amUsers.at("clerk").amWriteableGroups.empty());
    EXPECT_EQ(amAdministration->GetUserNames(), std::vector<std::string>{"clerk"});
}

TEST_F(UserAdministrationTest, ReadingTheUsersAgainTakesTheNewRecordOrLogsOut)
{
    SetUpAdministrator();
    amAdministration->CreateUser("clerk", cgClerkPassword, false);
    amAdministration->SetAccessRights("clerk", {"TW_Jobs_New"});
    ASSERT_TRUE(LoginAs("clerk", cgClerkPassword));
    // The other database knows the clerk with other rights.
    UserRecord alClerk = amStore->amUsers.at("clerk");
    alClerk.amRights = {"TW_Jobs_Print"};
    amStore->amUsers["clerk"] = alClerk;
    amAdministration->ReadUsersAgain();
    EXPECT_FALSE(AccessControl::Get().UserHasAccessRight("TW_Jobs_New"));
    EXPECT_TRUE(AccessControl::Get().UserHasAccessRight("TW_Jobs_Print"));
    // One that does not know the clerk leaves nobody logged in.
    amStore->amUsers.erase("clerk");
    amAdministration->ReadUsersAgain();
    EXPECT_FALSE(amAdministration->GetCurrentUser());
    EXPECT_FALSE(AccessControl::Get().UserHasAccessRight("TW_Jobs_Print"));
}
