#include "platform/users/UserAdministration.h"

#include "platform/users/PasswordHash.h"
#include "platform/base/AccessControl.h"
#include "platform/base/Clock.h"
#include "platform/base/LogFile.h"

#include <algorithm>

namespace
{
constexpr size_t cgMaxNameLength = 64;
constexpr size_t cgMaxPasswordLength = 1024;
constexpr unsigned cgPauseAfterFailureMs = 1000;

void Log(const std::string& rxText)
{
    LogFile::Instance().Write(rxText, "AccessControl");
}

bool IsActiveAdministrator(const UserRecord& rxUser)
{
    return rxUser.amAdministrator && !rxUser.amPasswordHash.empty();
}

bool HasActiveAdministrator(const std::vector<UserRecord>& rxUsers)
{
    return std::any_of(rxUsers.begin(), rxUsers.end(), IsActiveAdministrator);
}

// User and data-access group names alike: 1 to 64 characters, no control
// character, no blank at either end.
void CheckName(const std::string& rxName, const char* pxError = "Invalid user name")
{
    bool alValid = !rxName.empty() && rxName.size() <= cgMaxNameLength && rxName.front() != ' '
                   && rxName.back() != ' '
                   && std::none_of(rxName.begin(), rxName.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
    if (!alValid)
        throw UserAdministrationException(pxError);
}

void CheckPassword(const std::string& rxPassword)
{
    if (rxPassword.empty())
        throw UserAdministrationException("The password must not be empty");
    if (rxPassword.size() > cgMaxPasswordLength)
        throw UserAdministrationException("The password is too long");
}
} // namespace

const char* const UserAdministration::cgLoginRefused = "Unknown user or wrong password.";

Credentials::~Credentials()
{
    PasswordHash::Wipe(amPassword);
}

UserAdministration::UserAdministration(const boost::shared_ptr<UserStore>& rxStore) : pmStore(rxStore)
{
    Refresh();
}

void UserAdministration::Refresh()
{
    amActive = HasActiveAdministrator(pmStore->LoadUsers());
}

bool UserAdministration::Login(const std::string& rxApplication, const CredentialsProvider& rxProvider)
{
    Logout();
    Refresh();
    if (!amActive)
    {
        Log("Access control is inactive: " + rxApplication + " runs without login");
        return true;
    }
    LoginPrompt alPrompt;
    alPrompt.amApplication = rxApplication;
    for (alPrompt.amAttempt = 1; alPrompt.amAttempt <= cgMaxLoginAttempts; ++alPrompt.amAttempt)
    {
        Credentials alCredentials;
        if (!rxProvider || !rxProvider(alPrompt, alCredentials))
        {
            Log("Login cancelled");
            return false;
        }
        UserRecord alUser;
        bool alAccepted = pmStore->FindUser(alCredentials.amUser, alUser)
                          && PasswordHash::Verify(alUser.amPasswordHash, alCredentials.amPassword);
        PasswordHash::Wipe(alCredentials.amPassword);
        if (alAccepted)
        {
            amCurrent = alUser;
            Log("User \"" + alUser.amName + "\" logged in to " + rxApplication);
            return true;
        }
        // The typed name is not logged: it may be a password typed into the wrong field.
        Log("Login refused, attempt " + std::to_string(alPrompt.amAttempt));
        alPrompt.amMessage = cgLoginRefused;
        if (alPrompt.amAttempt < cgMaxLoginAttempts)
            Clock::Get().Sleep(cgPauseAfterFailureMs);
    }
    Log("Login failed");
    return false;
}

void UserAdministration::Logout()
{
    if (amCurrent)
        Log("User \"" + amCurrent->amName + "\" logged out");
    amCurrent.reset();
}

void UserAdministration::ReadUsersAgain()
{
    Refresh();
    ReadCurrentUserAgain();
}

void UserAdministration::ReadCurrentUserAgain()
{
    if (!amCurrent)
        return;
    UserRecord alUser;
    if (pmStore->FindUser(amCurrent->amName, alUser))
        amCurrent = alUser;
    else
    {
        Log("User \"" + amCurrent->amName + "\" is not in the database");
        Logout();
    }
}

bool UserAdministration::HasAccessRight(const std::string& rxRight) const
{
    if (!amActive)
        return true;
    return amCurrent && (amCurrent->amAdministrator || amCurrent->amRights.count(rxRight) > 0);
}

void UserAdministration::RequireAdministrator() const
{
    if (!amActive)
        return;
    UserRecord alCurrent;
    if (!amCurrent || !pmStore->FindUser(amCurrent->amName, alCurrent) || !alCurrent.amAdministrator)
        throw UserAdministrationException("Only a logged-in administrator may change users");
}

std::optional<std::vector<std::string>> UserAdministration::GetReadableDataAccessGroupsOf(const std::string& rxName) const
{
    UserRecord alUser;
    if (rxName.empty() || !pmStore->FindUser(rxName, alUser))
        return std::nullopt;
    return AccessControl::ReadableWith(alUser.amReadableGroups, alUser.amWriteableGroups);
}

UserRecord UserAdministration::FindExisting(const std::string& rxName) const
{
    UserRecord alUser;
    if (!pmStore->FindUser(rxName, alUser))
        throw UserAdministrationException("Unknown user");
    return alUser;
}

void UserAdministration::StoreChanged(const UserRecord& rxUser)
{
    auto alUsers = pmStore->LoadUsers();
    auto alAt = std::find_if(alUsers.begin(), alUsers.end(),
                             [&rxUser](const UserRecord& rxOld) { return rxOld.amName == rxUser.amName; });
    if (alAt != alUsers.end())
        *alAt = rxUser;
    else
        alUsers.push_back(rxUser);
    if (amActive && !HasActiveAdministrator(alUsers))
        throw UserAdministrationException("The last administrator with a password cannot be removed");
    pmStore->StoreUser(rxUser);
    Refresh();
    if (amCurrent && amCurrent->amName == rxUser.amName)
        amCurrent = rxUser;
}

void UserAdministration::CreateUser(const std::string& rxName, const std::string& rxPassword, bool axAdministrator)
{
    RequireAdministrator();
    CheckName(rxName);
    UserRecord alUser;
    if (pmStore->FindUser(rxName, alUser))
        throw UserAdministrationException("The user exists already");
    alUser = UserRecord();
    alUser.amName = rxName;
    alUser.amAdministrator = axAdministrator;
    if (!rxPassword.empty())
    {
        CheckPassword(rxPassword);
        alUser.amPasswordHash = PasswordHash::Create(rxPassword);
    }
    StoreChanged(alUser);
    Log("User \"" + rxName + "\" created");
}

void UserAdministration::SetPassword(const std::string& rxName, const std::string& rxPassword)
{
    RequireAdministrator();
    CheckPassword(rxPassword);
    UserRecord alUser = FindExisting(rxName);
    alUser.amPasswordHash = PasswordHash::Create(rxPassword);
    StoreChanged(alUser);
    Log("Password of user \"" + rxName + "\" changed");
}

void UserAdministration::SetAdministrator(const std::string& rxName, bool axAdministrator)
{
    RequireAdministrator();
    UserRecord alUser = FindExisting(rxName);
    alUser.amAdministrator = axAdministrator;
    StoreChanged(alUser);
    Log("User \"" + rxName + (axAdministrator ? "\" is an administrator" : "\" is no administrator"));
}

void UserAdministration::SetAccessRights(const std::string& rxName, const std::set<std::string>& rxRights)
{
    RequireAdministrator();
    UserRecord alUser = FindExisting(rxName);
    alUser.amRights = rxRights;
    StoreChanged(alUser);
    Log("Rights of user \"" + rxName + "\" changed");
}

void UserAdministration::SetDataAccessGroups(const std::string& rxName, const std::vector<std::string>& rxReadable,
                                             const std::vector<std::string>& rxWriteable)
{
    RequireAdministrator();
    UserRecord alUser = FindExisting(rxName);
    for (const auto* plGroups : {&rxReadable, &rxWriteable})
        for (const std::string& rlGroup : *plGroups)
            CheckName(rlGroup, "Invalid data-access group name");
    alUser.amReadableGroups = rxReadable;
    alUser.amWriteableGroups = rxWriteable;
    StoreChanged(alUser);
    Log("Data-access groups of user \"" + rxName + "\" changed");
}

void UserAdministration::DeleteUser(const std::string& rxName)
{
    RequireAdministrator();
    FindExisting(rxName);
    if (amCurrent && amCurrent->amName == rxName)
        throw UserAdministrationException("The logged-in user cannot be deleted");
    auto alUsers = pmStore->LoadUsers();
    alUsers.erase(std::remove_if(alUsers.begin(), alUsers.end(),
                                 [&rxName](const UserRecord& rxUser) { return rxUser.amName == rxName; }),
                  alUsers.end());
    if (amActive && !HasActiveAdministrator(alUsers))
        throw UserAdministrationException("The last administrator with a password cannot be removed");
    pmStore->DeleteUser(rxName);
    Refresh();
    Log("User \"" + rxName + "\" deleted");
}

std::vector<std::string> UserAdministration::GetUserNames() const
{
    std::vector<std::string> alNames;
    for (const auto& rlUser : pmStore->LoadUsers())
        alNames.push_back(rlUser.amName);
    return alNames;
}

std::vector<UserRecord> UserAdministration::GetUsers() const
{
    RequireAdministrator();
    auto alUsers = pmStore->LoadUsers();
    std::sort(alUsers.begin(), alUsers.end(),
              [](const UserRecord& rxA, const UserRecord& rxB) { return rxA.amName < rxB.amName; });
    return alUsers;
}
