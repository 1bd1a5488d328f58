#pragma once
// The user administration: who may log in, with which rights and data-access
// groups. Access control is active once an administrator with a password
// exists; until then there is no login and every right is granted. While it is
// active only a logged-in administrator changes users. Passwords are kept as
// hashes only and never logged.

#include "platform/users/UserStore.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class UserAdministrationException : public std::runtime_error
{
public:
    explicit UserAdministrationException(const std::string& rxMessage) : std::runtime_error(rxMessage) {}
};

// What the login dialog asks for; the password is wiped when the credentials go.
struct Credentials
{
    Credentials() = default;
    Credentials(const Credentials&) = delete;
    Credentials& operator=(const Credentials&) = delete;
    ~Credentials();

    std::string amUser;
    std::string amPassword;
};

// What the login dialog shows: the application, the attempt (from 1) and why
// the previous attempt failed (empty on the first).
struct LoginPrompt
{
    std::string amApplication;
    int amAttempt = 1;
    std::string amMessage;
};

// Fills the credentials and answers true, or answers false when the user cancels.
using CredentialsProvider = boost::function<bool(const LoginPrompt&, Credentials&)>;

class UserAdministration
{
public:
    static constexpr int cgMaxLoginAttempts = 3;
    static const char* const cgLoginRefused;

    explicit UserAdministration(const boost::shared_ptr<UserStore>& rxStore);

    // Whether an administrator with a password exists (as last read from the store).
    bool IsActive() const { return amActive; }

    // Logs a user in for the application. Without active access control no one
    // is asked and the answer is true. A wrong or unknown user name and password
    // count alike; after cgMaxLoginAttempts failures, or when the provider
    // cancels, the answer is false and nobody is logged in.
    bool Login(const std::string& rxApplication, const CredentialsProvider& rxProvider);
    void Logout();
    // Reads the users again, as after a switch to another database: the
    // logged-in user takes that database's record while it holds the name and
    // the password hash he logged in with; any other leaves nobody logged in,
    // as ReadCurrentUserAgain does.
    void ReadUsersAgain();
    // Reads the logged-in user's record again, one read of the store: the
    // rights and groups given or taken since count. A user removed since is
    // logged out, and so is one whose stored password hash is not the one he
    // logged in with: one removed and added again under the same name, or
    // given a new password by another administrator (that session must log
    // in with the new password). A store that fails throws.
    void ReadCurrentUserAgain();

    // The logged-in user; empty when nobody is.
    std::optional<UserRecord> GetCurrentUser() const { return amCurrent; }
    // The groups a user of the store may read (his read and write groups),
    // as stored; no answer for a user the store does not know. Anybody may ask.
    std::optional<std::vector<std::string>> GetReadableDataAccessGroupsOf(const std::string& rxName) const;
    bool HasAccessRight(const std::string& rxRight) const;

    // Administration. Each change is one write transaction of the store that
    // holds its checks: whether access control is active and the caller a
    // logged-in administrator, as stored. Each throws UserAdministrationException
    // when the caller may not change users, the user (name) is unknown or
    // invalid, or the change would leave active access control without an
    // administrator who has a password; nothing is changed then.
    void CreateUser(const std::string& rxName, const std::string& rxPassword, bool axAdministrator);
    void SetPassword(const std::string& rxName, const std::string& rxPassword);
    void SetAdministrator(const std::string& rxName, bool axAdministrator);
    void SetAccessRights(const std::string& rxName, const std::set<std::string>& rxRights);
    void SetDataAccessGroups(const std::string& rxName, const std::vector<std::string>& rxReadable,
                             const std::vector<std::string>& rxWriteable);
    // Gives rights, one row each, and answers those the user did not hold before.
    std::vector<std::string> GrantAccessRights(const std::string& rxName, const std::vector<std::string>& rxRights);
    // Takes rights, one row each; all of them or, when the user lacks one, none.
    void TakeAccessRights(const std::string& rxName, const std::vector<std::string>& rxRights);
    // Lets the user read or write groups, each after those he has, and answers
    // those that are new to him.
    std::vector<std::string> GrantDataAccessGroups(const std::string& rxName, bool axWriteable,
                                                   const std::vector<std::string>& rxGroups);
    // Takes read or write groups; all of them or, when the user lacks one, none.
    void TakeDataAccessGroups(const std::string& rxName, bool axWriteable, const std::vector<std::string>& rxGroups);
    void DeleteUser(const std::string& rxName);
    std::vector<std::string> GetUserNames() const;
    // Every user as stored, sorted by name; while access control is active
    // only for a logged-in administrator (else UserAdministrationException).
    std::vector<UserRecord> GetUsers() const;

private:
    void Refresh();
    // Whether the stored record is the logged-in user's: his name and the
    // password hash he logged in with.
    bool IsLoggedIn(const UserRecord& rxStored) const;
    void RequireAdministrator() const;
    UserRecord FindExisting(const std::string& rxName) const;
    // Runs the change in one write transaction of the store, after the checks
    // it rests on and before the check that an administrator with a password
    // is left; then reads the logged-in user again.
    void Change(const boost::function<void()>& rxChange);
    // One change adding each name through rxAdd; the names it added.
    std::vector<std::string> GiveEach(const std::string& rxName, const std::vector<std::string>& rxNames,
                                      const boost::function<bool(const std::string&)>& rxAdd);
    // One change taking each name through rxTake; a name not held refuses it whole with rxRefusal's text.
    void TakeEach(const std::string& rxName, const std::vector<std::string>& rxNames,
                  const boost::function<bool(const std::string&)>& rxTake,
                  const boost::function<std::string(const std::string&)>& rxRefusal);

    boost::shared_ptr<UserStore> pmStore;
    bool amActive = false;
    std::optional<UserRecord> amCurrent;
};
