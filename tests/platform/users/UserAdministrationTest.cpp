/*
 * Tests login, the rights and groups a session holds, and who may change users, with the users
 * kept in memory. The fixture puts an administration on the store and installs an access control
 * on top, so a test can change users at one end and ask for rights at the other. Access control is
 * inactive until an administrator has a password; after that, changes need a logged-in
 * administrator. A second administration on the same store plays another workstation, and
 * CommandStarts or ReadUsersAgain brings its changes into a session.
 */
#include "platform/users/UserAccessControl.h"
#include "platform/users/UserAdministration.h"
#include "platform/users/PasswordHash.h"
#include "platform/base/Clock.h"
#include "platform/base/LogFile.h"
#include "tests/platform/users/MemoryUserStore.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/resource.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>

namespace
{
// Each password begins with a part found nowhere else in the tests' names, so searching the log
// for "S3cret" or "Wr0ng" also finds a shortened password. The wrong password is itself acceptable
// and serves as a new one in places.
const char* const cgAdminPassword = "Adm1n-Pässword";
const char* const cgClerkPassword = "S3cret-Pa55word!";
const char* const cgWrongPassword = "Wr0ng-Pa55word!";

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
        // Built from the bottom up: the administration needs the store, and the access control
        // needs the administration. The store is kept by its own type so that tests can reach
        // amUsers directly and change a record past all checks of the administration.
        amStore.reset(new MemoryUsers);
        amAdministration.reset(new UserAdministration(amStore));
        AccessControl::Install(boost::shared_ptr<AccessControl>(new UserAccessControl(amAdministration)));
        // The clock is kept in a member because a test reads from it how many pauses the login
        // made.
        amClock.reset(new FakeClock);
        Clock::Install(amClock);
        // The log belongs to the whole process, so lines of an earlier test would otherwise be
        // found by LogMentions.
        LogFile::Instance().ClearRecent();
    }
    void TearDown() override
    {
        // Access control and clock are shared by the process and must not reach into the next
        // test.
        AccessControl::Install({});
        Clock::Install({});
    }

    // A provider that types the attempts in order and records what it was shown.
    CredentialsProvider Typing(std::deque<Attempt> axAttempts)
    {
        // The lambda owns its copy of the attempts and must be mutable to remove them one by one.
        // It keeps a pointer to the fixture, so it may not outlive the test.
        return [this, axAttempts](const LoginPrompt& rxPrompt, Credentials& rxCredentials) mutable {
            // Recorded before the queue is looked at, so a prompt that is then declined counts
            // too.
            amPrompts.push_back(rxPrompt);
            // With nothing left to type the provider returns false, which the login takes as
            // cancelled.
            if (axAttempts.empty())
                return false;
            rxCredentials.amUser = axAttempts.front().amUser;
            rxCredentials.amPassword = axAttempts.front().amPassword;
            axAttempts.pop_front();
            return true;
        };
    }

    // Types one attempt only. If it is refused, the login asks once more, finds the queue empty
    // and returns false; that adds two entries to amPrompts.
    bool LoginAs(const std::string& rxUser, const std::string& rxPassword)
    {
        return amAdministration->Login("TW", Typing({{rxUser, rxPassword}}));
    }

    // An active access control with the administrator logged in.
    void SetUpAdministrator()
    {
        // This works without a login only while the store has no administrator with a password, so
        // call it before any other administrator gets one.
        amAdministration->CreateUser("admin", cgAdminPassword, true);
        ASSERT_TRUE(LoginAs("admin", cgAdminPassword));
        // Forgets the prompt of this login, so that tests count from their own first prompt.
        amPrompts.clear();
    }

    // Looks for the text anywhere in a line. A false answer covers only the recent lines since the
    // last ClearRecent.
    static bool LogMentions(const std::string& rxText)
    {
        for (const auto& rlLine : LogFile::Instance().RecentLines())
            if (rlLine.find(rxText) != std::string::npos)
                return true;
        return false;
    }

    boost::shared_ptr<MemoryUsers> amStore;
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
    // The provider would have declined, so the login above succeeded only because it was never
    // asked.
    EXPECT_TRUE(amPrompts.empty());
    EXPECT_TRUE(AccessControl::Get().UserHasAccessRight("TW_Jobs_Delete"));
    EXPECT_TRUE(AccessControl::Get().CanWrite("Lab"));

    // This is the step that switches access control on: the same questions answered with yes above
    // get a no below, without a new login or installation.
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

    // The fourth attempt has the right password. It must not be reached: a login that allowed more
    // than three tries would succeed here.
    EXPECT_FALSE(amAdministration->Login("TW", Typing({{"clerk", cgWrongPassword}, {"clerk", cgWrongPassword},
                                                        {"clerk", cgWrongPassword}, {"clerk", cgClerkPassword}})));
    EXPECT_FALSE(amAdministration->GetCurrentUser());
    ASSERT_EQ(amPrompts.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(amPrompts[i].amApplication, "TW");
        EXPECT_EQ(amPrompts[i].amAttempt, i + 1);
        // The first prompt carries no message; the later ones say that the login was refused, in
        // the same words each time.
        EXPECT_EQ(amPrompts[i].amMessage, i == 0 ? "" : UserAdministration::cgLoginRefused);
    }
    EXPECT_EQ(amClock->SleepCount(), 2u) << "a pause after each failure but the last";

    EXPECT_TRUE(LogMentions("Login refused"));
    for (const char* plSecret : {cgClerkPassword, cgWrongPassword, cgAdminPassword, "S3cret", "Wr0ng"})
        EXPECT_FALSE(LogMentions(plSecret)) << plSecret;
    const std::string alHash = amStore->amUsers.at("clerk").amPasswordHash;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(alHash.rfind("$argon2id$", 0), 0u) << alHash;
    EXPECT_EQ(alHash.find("S3cret"), std::string::npos);
}

TEST_F(UserAdministrationTest, UnknownUserReadsLikeAWrongPasswordAndTheTypedNameIsNotLogged)
{
    SetUpAdministrator();
    amAdministration->Logout();
    // A password typed into the name field must not end up in the log.
    EXPECT_FALSE(amAdministration->Login("TW", Typing({{cgAdminPassword, "admin"}})));
    // One prompt for the typed attempt and one for the retry, which the empty queue declines. The
    // message is the one a wrong password gets, so it does not tell whether the name exists.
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
    // The administrator is still logged in at this point. Starting a login ends his session, and
    // cancelling does not bring it back.
    EXPECT_FALSE(amAdministration->Login("TW", Typing({})));
    EXPECT_FALSE(amAdministration->GetCurrentUser());
    // An empty provider must be noticed and not called; it counts as a failed login.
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
    // The last name is a right the clerk holds with one character more: names are compared whole,
    // not by their beginning.
    for (const char* plRight : {"TW_Jobs_Delete", "TW_Samples_Delete", "TW_Database", "TW_Settings", "TW_Jobs_New_"})
        EXPECT_FALSE(AccessControl::Get().UserHasAccessRight(plRight)) << plRight;
    EXPECT_TRUE(AccessControl::IsDataAccessGroupReadable("Office"));
    // "Office" is in the read list only, and reading a group does not allow writing it.
    EXPECT_FALSE(AccessControl::Get().CanWrite("Office"));
    EXPECT_TRUE(AccessControl::Get().CanWrite("Lab"));
    EXPECT_FALSE(AccessControl::Get().CanRead("Sales"));
    EXPECT_EQ(AccessControl::Get().GetDefaultOwnerGroup(), "Lab");

    // Administrators hold every right.
    ASSERT_TRUE(LoginAs("admin", cgAdminPassword));
    // He was never given this right by name; being an administrator is enough.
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
    // The administrator is logged in while the clerk's groups are asked for, so the answer cannot
    // come from the session.
    EXPECT_EQ(AccessControl::Get().GetReadableDataAccessGroupsOf("clerk"), (Groups{{"Lab", "Office"}}));
    EXPECT_EQ(AccessControl::Get().GetReadableDataAccessGroupsOf("admin"), (Groups{{"Sales"}}));
    // No value at all is expected here, which is not the same as a known user with an empty list
    // of groups.
    EXPECT_FALSE(AccessControl::Get().GetReadableDataAccessGroupsOf("nobody")) << "not known here";
    EXPECT_FALSE(AccessControl::Get().GetReadableDataAccessGroupsOf(""));
}

TEST_F(UserAdministrationTest, RightsChangedByTheAdministratorCountFromTheNextLogin)
{
    SetUpAdministrator();
    amAdministration->CreateUser("clerk", cgClerkPassword, false);
    amAdministration->SetAccessRights("clerk", {"TW_Jobs_New"});
    // This administration is not the one behind the installed access control, so its session is
    // asked directly through HasAccessRight.
    auto alOtherWorkstation = boost::shared_ptr<UserAdministration>(new UserAdministration(amStore));
    ASSERT_TRUE(alOtherWorkstation->Login("TW", Typing({{"clerk", cgClerkPassword}})));
    amAdministration->SetAccessRights("clerk", {"TW_Jobs_Print"});
    // The session still answers from the record read at login. No command start comes between, so
    // only the second login brings the new right.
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
    // Reading the full records needs an administrator as well, since they show the rights of
    // others.
    EXPECT_THROW(amAdministration->GetUsers(), UserAdministrationException) << "nor sees their rights";
    ASSERT_TRUE(LoginAs("admin", cgAdminPassword));
    const auto alUsers = amAdministration->GetUsers();
    ASSERT_EQ(alUsers.size(), 2u);
    // The memory store keeps its users in a map, so they come in order of their names.
    EXPECT_EQ(alUsers[0].amName, "admin");
    EXPECT_EQ(alUsers[1].amName, "clerk");
    amAdministration->Logout();
    EXPECT_THROW(amAdministration->SetPassword("admin", cgWrongPassword), UserAdministrationException);
    // The refused calls must also have left the store alone: an exception alone would not show
    // that nothing was written first.
    EXPECT_FALSE(amStore->amUsers.at("clerk").amAdministrator);
    EXPECT_TRUE(amStore->amUsers.at("clerk").amRights.empty());
    EXPECT_EQ(amStore->amUsers.count("friend"), 0u);
}

TEST_F(UserAdministrationTest, LastAdministratorWithAPasswordStays)
{
    SetUpAdministrator();
    amAdministration->CreateUser("deputy", "", true);
    // The administrator with a password is asked to delete himself. The next call shows that he
    // cannot give up his role either while nobody else could log in to administer.
    EXPECT_THROW(amAdministration->DeleteUser("admin"), UserAdministrationException) << "logged in";
    EXPECT_THROW(amAdministration->SetAdministrator("admin", false), UserAdministrationException)
        << "the deputy has no password";
    // Now the deputy can log in, so the administrator may step down and access control stays
    // active.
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
    // The user exists but has no hash. Typing the same empty password must not count as a match.
    amAdministration->CreateUser("clerk", "", false);
    EXPECT_FALSE(amAdministration->Login("TW", Typing({{"clerk", ""}})));
}

TEST_F(UserAdministrationTest, BadNamesPasswordsAndUsersAreRefused)
{
    // The store is still empty and access control inactive, so no login is needed and each refusal
    // comes from the checks of the values themselves.
    for (const char* plName : {"", " lead", "trail ", "line\nbreak"})
        EXPECT_THROW(amAdministration->CreateUser(plName, cgClerkPassword, false), UserAdministrationException)
            << plName;
    // One character more than the 64 allowed.
    EXPECT_THROW(amAdministration->CreateUser(std::string(65, 'n'), cgClerkPassword, false),
                 UserAdministrationException);
    amAdministration->CreateUser("clerk", cgClerkPassword, false);
    // Creating a name that is taken is refused, so it cannot replace the password of an existing
    // user.
    EXPECT_THROW(amAdministration->CreateUser("clerk", cgWrongPassword, false), UserAdministrationException);
    EXPECT_THROW(amAdministration->SetPassword("clerk", ""), UserAdministrationException);
    EXPECT_THROW(amAdministration->SetPassword("clerk", std::string(1025, 'p')), UserAdministrationException);
    EXPECT_THROW(amAdministration->SetAccessRights("nobody", {}), UserAdministrationException);
    EXPECT_THROW(amAdministration->DeleteUser("nobody"), UserAdministrationException);
    for (const std::string& rlGroup : {std::string(), std::string(" Lab"), std::string("Lab\t"), std::string(65, 'g')})
    {
        // A bad group name is refused in either list. In the second call a good name stands before
        // it, and the checks after the loop show that the good one was not stored either.
        EXPECT_THROW(amAdministration->SetDataAccessGroups("clerk", {rlGroup}, {}), UserAdministrationException);
        EXPECT_THROW(amAdministration->SetDataAccessGroups("clerk", {}, {"Lab", rlGroup}), UserAdministrationException);
    }
    EXPECT_TRUE(amStore->amUsers.at("clerk").amReadableGroups.empty());
    EXPECT_TRUE(amStore->amUsers.at("clerk").amWriteableGroups.empty());
    EXPECT_EQ(amAdministration->GetUserNames(), std::vector<std::string>{"clerk"});
}

// The logged-in user takes the record of his name and password hash, as
// another database stores it; a record of his name with another hash (removed
// and added again: the salt is new) is another user's, as is no record.
TEST_F(UserAdministrationTest, ReadingTheUsersAgainTakesTheNewRecordOrLogsOut)
{
    SetUpAdministrator();
    amAdministration->CreateUser("clerk", cgClerkPassword, false);
    amAdministration->SetAccessRights("clerk", {"TW_Jobs_New"});
    ASSERT_TRUE(LoginAs("clerk", cgClerkPassword));
    // The other database knows the clerk with other rights.
    UserRecord alClerk = amStore->amUsers.at("clerk");
    alClerk.amRights = {"TW_Jobs_Print"};
    // Written straight into the store, with the same hash as before: only the rights differ, so
    // the session goes on with the new record.
    amStore->amUsers["clerk"] = alClerk;
    amAdministration->ReadUsersAgain();
    ASSERT_TRUE(amAdministration->GetCurrentUser());
    EXPECT_EQ(amAdministration->GetCurrentUser()->amName, "clerk");
    EXPECT_FALSE(AccessControl::Get().UserHasAccessRight("TW_Jobs_New"));
    EXPECT_TRUE(AccessControl::Get().UserHasAccessRight("TW_Jobs_Print"));

    const struct
    {
        const char* pmName;
        std::function<void()> amChange;
        const char* pmLogLine;
    } cgChanges[] = {
        {"removed and added again",
         [&] {
             UserRecord alAnew = alClerk;
             // The password is the same, but a fresh salt gives another hash, and the session is
             // tied to the hash.
             alAnew.amPasswordHash = PasswordHash::Create(cgClerkPassword);
             amStore->amUsers["clerk"] = alAnew;
         },
         "User \"clerk\" was given a new password or removed and added again"},
        {"not known", [&] { amStore->amUsers.erase("clerk"); }, "User \"clerk\" is not in the database"},
    };
    for (const auto& rlChange : cgChanges)
    {
        SCOPED_TRACE(rlChange.pmName);
        // The round before replaced or removed the record. The original must be back before the
        // login, and with it the hash the session will keep.
        amStore->amUsers["clerk"] = alClerk;
        ASSERT_TRUE(LoginAs("clerk", cgClerkPassword));
        // Cleared after the login, so the line looked for below must come from reading the users
        // again.
        LogFile::Instance().ClearRecent();
        rlChange.amChange();
        amAdministration->ReadUsersAgain();
        EXPECT_FALSE(amAdministration->GetCurrentUser());
        EXPECT_FALSE(AccessControl::Get().UserHasAccessRight("TW_Jobs_Print"));
        EXPECT_TRUE(LogMentions(rlChange.pmLogLine));
    }
}

TEST_F(UserAdministrationTest, NamesAreValidUtf8OfAtMost64Characters)
{
    // Repeats a sequence of several bytes, which the filling constructor of std::string cannot do
    // because it repeats a single char.
    auto alTimes = [](const std::string& rxText, int axCount) {
        std::string alText;
        for (int i = 0; i < axCount; ++i)
            alText += rxText;
        return alText;
    };
    // The pairs at 64 and 65 show that characters are counted, not bytes: 64 two-byte characters
    // make 128 bytes and pass, 65 fail. The invalid entries are broken in different ways, so a
    // check of the length alone would let them through.
    const struct
    {
        std::string amName;
        bool amValid;
    } cgCases[] = {
        {alTimes("\xC3\xA9", 40), true},          // 80 bytes, 40 characters
        {alTimes("\xC3\xA9", 64), true},
        {alTimes("\xC3\xA9", 65), false},
        {alTimes("\xF0\x9D\x84\x9E", 64), true},  // 256 bytes, 64 characters beyond the first plane
        {alTimes("\xF0\x9D\x84\x9E", 65), false},
        {alTimes("n", 64), true},
        {"M\xC3\xBCller", true},
        {"bad\xFF\xFE", false},                   // no UTF-8 at all
        {"bad\xC3", false},                       // cut in the middle of a character
        {"\xC0\xAF", false},                      // an overlong "/"
        {"\xED\xA0\x80", false},                  // a surrogate
        {"\xEF\xBF\xBD", true},                   // the replacement character itself is text
        {"esc\xC2\x9B" "31m", false},             // a control character of the second set
        {"tab\tin", false},
    };
    SetUpAdministrator();
    amAdministration->CreateUser("clerk", cgClerkPassword, false);
    for (const auto& rlCase : cgCases)
    {
        if (rlCase.amValid)
        {
            EXPECT_NO_THROW(amAdministration->CreateUser(rlCase.amName, "", false)) << rlCase.amName;
            // The same text is tried as a group name, because both kinds of name follow the same
            // rules. The call returns what was newly given.
            EXPECT_EQ(amAdministration->GrantDataAccessGroups("clerk", true, {rlCase.amName}),
                      std::vector<std::string>{rlCase.amName});
            continue;
        }
        // Three ways in which a name reaches the store. In the second, "Lab" is valid and stands
        // first, so a change that stored names while checking them would leave it behind; the
        // check at the end of the test looks for that.
        for (const auto& rlChange : std::vector<std::pair<std::function<void()>, const char*>>{
                 {[&] { amAdministration->CreateUser(rlCase.amName, "", false); }, "Invalid user name"},
                 {[&] { amAdministration->GrantDataAccessGroups("clerk", false, {"Lab", rlCase.amName}); },
                  "Invalid data-access group name"},
                 {[&] { amAdministration->SetDataAccessGroups("clerk", {}, {rlCase.amName}); },
                  "Invalid data-access group name"},
             })
        {
            // Caught by hand instead of with EXPECT_THROW, because the text must show that the
            // name was the reason for the refusal.
            try
            {
                rlChange.first();
                // Reached only if the call did not throw.
                ADD_FAILURE() << "accepted: " << rlCase.amName;
            }
            catch (const UserAdministrationException& rlError)
            {
                EXPECT_EQ(std::string(rlError.what()), rlChange.second) << rlCase.amName;
            }
        }
        EXPECT_EQ(amStore->amUsers.count(rlCase.amName), 0u);
    }
    EXPECT_TRUE(amStore->amUsers.at("clerk").amReadableGroups.empty()) << "nothing of a refused change";
}

TEST_F(UserAdministrationTest, GrantAndTakeChangeOnlyTheNamesGivenAndAFailedTakeChangesNothing)
{
    SetUpAdministrator();
    amAdministration->CreateUser("clerk", cgClerkPassword, false);
    // The result lists the rights that were really added, in the order given.
    EXPECT_EQ(amAdministration->GrantAccessRights("clerk", {"TW_Jobs_New", "TW_Jobs_Print"}),
              (std::vector<std::string>{"TW_Jobs_New", "TW_Jobs_Print"}));
    EXPECT_EQ(amAdministration->GrantAccessRights("clerk", {"TW_Jobs_Print", "TW_Samples_Measure"}),
              std::vector<std::string>{"TW_Samples_Measure"})
        << "a right held already is not given again";
    // The first right is held and the second is not. The whole call is refused, so the first must
    // still be there afterwards.
    EXPECT_THROW(amAdministration->TakeAccessRights("clerk", {"TW_Jobs_New", "TW_Jobs_Delete"}),
                 UserAdministrationException);
    EXPECT_EQ(amStore->amUsers.at("clerk").amRights,
              (std::set<std::string>{"TW_Jobs_New", "TW_Jobs_Print", "TW_Samples_Measure"}));
    amAdministration->TakeAccessRights("clerk", {"TW_Jobs_New", "TW_Samples_Measure"});
    EXPECT_EQ(amStore->amUsers.at("clerk").amRights, std::set<std::string>{"TW_Jobs_Print"});

    EXPECT_EQ(amAdministration->GrantDataAccessGroups("clerk", true, {"Lab", "Annex"}),
              (std::vector<std::string>{"Lab", "Annex"}));
    // "Annex" is held already, so only "Office" is reported and added behind the others. After
    // "Annex" is taken below, Lab, Annex, Office becomes Lab, Office.
    EXPECT_EQ(amAdministration->GrantDataAccessGroups("clerk", true, {"Annex", "Office"}),
              std::vector<std::string>{"Office"});
    EXPECT_THROW(amAdministration->TakeDataAccessGroups("clerk", false, {"Lab"}), UserAdministrationException)
        << "a write group is no read group";
    EXPECT_THROW(amAdministration->TakeDataAccessGroups("clerk", true, {"Annex", "Sales"}), UserAdministrationException);
    amAdministration->TakeDataAccessGroups("clerk", true, {"Annex"});
    EXPECT_EQ(amStore->amUsers.at("clerk").amWriteableGroups, (std::vector<std::string>{"Lab", "Office"}));
    EXPECT_TRUE(amStore->amUsers.at("clerk").amReadableGroups.empty());
    EXPECT_THROW(amAdministration->GrantAccessRights("nobody", {"TW_Jobs_New"}), UserAdministrationException);
}

// Two workstations, each with the state it read last: every change checks
// access control and its administrator as they are stored now.
TEST_F(UserAdministrationTest, AChangeChecksTheStoredUsersNotThoseReadBefore)
{
    // Created before there is any administrator, so the state it holds says inactive even after
    // the first one is set up.
    auto alSecond = boost::shared_ptr<UserAdministration>(new UserAdministration(amStore));
    SetUpAdministrator();
    // Inactive when the second read it, active now: it needs a login.
    EXPECT_FALSE(alSecond->IsActive());
    // By its own old state it would need no login. The refusal shows that the change looks at the
    // stored users first.
    EXPECT_THROW(alSecond->CreateUser("intruder", cgClerkPassword, true), UserAdministrationException);
    EXPECT_THROW(alSecond->GrantAccessRights("admin", {"TW_Jobs_New"}), UserAdministrationException);
    EXPECT_EQ(amStore->amUsers.count("intruder"), 0u);

    // Each administrator removes the other: the second finds himself removed.
    amAdministration->CreateUser("deputy", cgClerkPassword, true);
    // A login reads the users as they are now, so the second administration knows that access
    // control is active and has the deputy as its user.
    ASSERT_TRUE(alSecond->Login("TW", Typing({{"deputy", cgClerkPassword}})));
    amAdministration->DeleteUser("deputy");
    try
    {
        // The deputy's session still exists here, but his record is gone. If the session were
        // trusted, this call would delete the only administrator left.
        alSecond->DeleteUser("admin");
        ADD_FAILURE() << "a removed administrator removed the last one";
    }
    catch (const UserAdministrationException& rlError)
    {
        // The text matters: refusing because the last administrator must stay would also throw,
        // but would not show that the removed deputy was recognised.
        EXPECT_STREQ(rlError.what(), "Only a logged-in administrator may change users");
    }
    EXPECT_EQ(amAdministration->GetUserNames(), std::vector<std::string>{"admin"});
    EXPECT_TRUE(alSecond->IsActive());
}

// A session keeps the password hash its user logged in with. Removed and
// added again under his name (even with the same password: the salt is
// new), or given a new password by another administrator, he is logged out
// at the next command and his old session changes nothing before; the
// administrator who sets his own password stays logged in.
TEST_F(UserAdministrationTest, ASessionEndsWhenItsUserIsAddedAnewOrGivenANewPasswordElsewhere)
{
    SetUpAdministrator();
    amAdministration->CreateUser("deputy", cgClerkPassword, true);
    // His own session must take over the new hash. If it kept the old one, the command start below
    // would log him out.
    amAdministration->SetPassword("admin", cgWrongPassword);
    AccessControl::CommandStarts();
    EXPECT_EQ(AccessControl::Get().GetCurrentUser(), "admin") << "his own new password";
    // Puts the former password back, because the logins in the loop use it.
    amAdministration->SetPassword("admin", cgAdminPassword);

    auto alElsewhere = boost::shared_ptr<UserAdministration>(new UserAdministration(amStore));
    ASSERT_TRUE(alElsewhere->Login("TW", Typing({{"deputy", cgClerkPassword}})));
    const struct
    {
        const char* pmName;
        std::function<void()> amChange;
    } cgChanges[] = {
        {"removed and added again",
         [&] {
             // Allowed because the deputy is an administrator with a password, so this does not
             // remove the last one.
             alElsewhere->DeleteUser("admin");
             // The same password lets the next round log in again; only the salt, and so the hash,
             // is new.
             alElsewhere->CreateUser("admin", cgAdminPassword, true);
             // The new admin may read "Lab". A session that wrongly took over the new record would
             // pass CanRead("Lab") below.
             alElsewhere->SetDataAccessGroups("admin", {"Lab"}, {"Lab"});
         }},
        {"given a new password", [&] { alElsewhere->SetPassword("admin", cgAdminPassword); }},
    };
    for (const auto& rlChange : cgChanges)
    {
        SCOPED_TRACE(rlChange.pmName);
        ASSERT_TRUE(LoginAs("admin", cgAdminPassword));
        // Shows that a command start alone does not end the session, so what happens after the
        // change is due to the change.
        AccessControl::CommandStarts();
        EXPECT_EQ(AccessControl::Get().GetCurrentUser(), "admin");
        LogFile::Instance().ClearRecent();
        rlChange.amChange();
        // No command has started since the change, so the session still looks logged in. The
        // refusal comes from comparing it with the stored record.
        EXPECT_THROW(amAdministration->GrantAccessRights("deputy", {"TW_Jobs_New"}), UserAdministrationException);
        EXPECT_TRUE(amStore->amUsers.at("deputy").amRights.empty());
        // Now the session reads its user again, finds another hash and ends; all questions after
        // this are answered as for nobody.
        AccessControl::CommandStarts();
        EXPECT_EQ(AccessControl::Get().GetCurrentUser(), "");
        EXPECT_FALSE(AccessControl::Get().UserHasAccessRight("TW_Jobs_New"));
        EXPECT_FALSE(AccessControl::Get().CanRead("Lab"));
        EXPECT_FALSE(amAdministration->GetCurrentUser());
        EXPECT_TRUE(LogMentions("User \"admin\" was given a new password or removed and added again"));
    }
}

TEST_F(UserAdministrationTest, AnUnknownNameRunsTheSlowCheckOnceAsAWrongPasswordDoes)
{
    SetUpAdministrator();
    amAdministration->CreateUser("clerk", cgClerkPassword, false);
    amAdministration->CreateUser("newcomer", "", false);
    amAdministration->Logout();
    // The slow check must run once in each case, or the time taken would tell which names exist or
    // have no password. The successful login is last, because the test asks afterwards who is
    // logged in.
    const struct
    {
        const char* pmUser;
        const char* pmPassword;
    } cgCases[] = {
        {"clerk", cgWrongPassword},
        {"nobody", cgWrongPassword},
        {"newcomer", ""},             // a user without a password yet
        {"newcomer", cgWrongPassword},
        {"clerk", cgClerkPassword},
    };
    for (const auto& rlCase : cgCases)
    {
        // The counter only grows and is shared by the process, so the difference is taken. Each
        // login types one attempt, and the declined retry adds no check.
        const unsigned long alBefore = PasswordHash::SlowChecks();
        LoginAs(rlCase.pmUser, rlCase.pmPassword);
        EXPECT_EQ(PasswordHash::SlowChecks() - alBefore, 1u) << rlCase.pmUser;
    }
    EXPECT_TRUE(amAdministration->GetCurrentUser()) << "the last one logged in";
    // Runs the check made when there is no hash to compare with: it must fail whatever was typed,
    // even nothing.
    EXPECT_FALSE(PasswordHash::VerifyNone(cgWrongPassword));
    EXPECT_FALSE(PasswordHash::VerifyNone(""));
    // The check for an unknown name costs what a stored hash costs: the same parameters.
    // "$argon2id$v=19$m=…,t=…,p=…$salt$hash" without its salt and hash.
    const auto alParameters = [](const std::string& rxHash) {
        // The inner search finds the last "$", before the hash; the outer one starts just left of
        // it and finds the "$" before the salt. What stays is the scheme, the version and the
        // parameters.
        return rxHash.substr(0, rxHash.rfind('$', rxHash.rfind('$') - 1));
    };
    const std::string alFresh = PasswordHash::Create(cgWrongPassword);
    EXPECT_EQ(alParameters(PasswordHash::NoneHash()), alParameters(alFresh)) << alFresh;
    EXPECT_EQ(alParameters(alFresh).rfind("$argon2id$v=19$m=", 0), 0u) << alFresh;
    EXPECT_NE(alParameters(alFresh).find(",p="), std::string::npos) << alFresh;
}

TEST_F(UserAdministrationTest, TheProcessMakesNoCoreDumpWhileAPasswordIsAsked)
{
    SetUpAdministrator();
    amAdministration->Logout();
    // As a process starts: dumpable, with room for a core.
    ASSERT_EQ(prctl(PR_SET_DUMPABLE, 1, 0, 0, 0), 0);
    rlimit alCore{};
    ASSERT_EQ(getrlimit(RLIMIT_CORE, &alCore), 0);
    // A process may raise its soft limit up to the hard limit without special rights.
    alCore.rlim_cur = alCore.rlim_max;
    ASSERT_EQ(setrlimit(RLIMIT_CORE, &alCore), 0);
    // Makes sure the starting state was really reached; otherwise the zero expected at the end
    // could have been there before the login.
    ASSERT_EQ(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 1);

    // Starts with a value that prctl does not report as a state, so the check at the end fails if
    // the provider never ran.
    int alDumpable = -1;
    rlimit alAsked{};
    ASSERT_TRUE(amAdministration->Login("TW", [&](const LoginPrompt&, Credentials& rxCredentials) {
        // Measured inside the provider, because that is the moment when the password is being
        // typed; after Login returns, the state may be another.
        alDumpable = prctl(PR_GET_DUMPABLE, 0, 0, 0, 0);
        getrlimit(RLIMIT_CORE, &alAsked);
        rxCredentials.amUser = "admin";
        rxCredentials.amPassword = cgAdminPassword;
        return true;
    }));
    EXPECT_EQ(alDumpable, 0);
    EXPECT_EQ(alAsked.rlim_cur, rlim_t(0));
}
