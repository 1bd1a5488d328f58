/*
 * Decides who is logged in and guards every change to the stored users. Access control is active
 * only while some administrator has a password; until then logins pass without a user and every
 * right is held. Login keeps a copy of the user's record, which later reads replace or, when the
 * user is gone or his password hash differs, drop by logging him out. The methods that change
 * users put their work into Change, which checks the caller and the outcome inside one store
 * transaction and then reads the state again.
 */
#include "platform/users/UserAdministration.h"

#include "platform/users/PasswordHash.h"
#include "platform/base/AccessControl.h"
#include "platform/base/Clock.h"
#include "platform/base/String.h"
#include "platform/base/LogFile.h"

#include <algorithm>
#include <optional>

namespace
{
// Counted in code points, not bytes, so a name in any script may have the same length.
constexpr size_t cgMaxNameLength = 64;
// Counted in bytes of the text as given, unlike the length of a name.
constexpr size_t cgMaxPasswordLength = 1024;
constexpr unsigned cgPauseAfterFailureMs = 1000;

void Log(const std::string& rxText)
{
    LogFile::Instance().Write(rxText, "AccessControl");
}

// An administrator without a password does not count, because Login refuses a user whose hash is
// empty. Counting him would switch access control on with nobody able to manage it.
bool IsActiveAdministrator(const UserRecord& rxUser)
{
    return rxUser.amAdministrator && !rxUser.amPasswordHash.empty();
}

bool HasActiveAdministrator(const std::vector<UserRecord>& rxUsers)
{
    return std::any_of(rxUsers.begin(), rxUsers.end(), IsActiveAdministrator);
}

// The characters (code points) of a UTF-8 text; none when it is no valid UTF-8.
std::optional<std::u32string> CodePoints(const std::string& rxText)
{
    const std::u16string alUnits = Utf8ToUtf16(rxText);
    // A byte that is no UTF-8 comes back as U+FFFD, which changes the text.
    if (Utf16ToUtf8(alUnits) != rxText)
        return std::nullopt;
    std::u32string alPoints;
    for (size_t i = 0; i < alUnits.size(); ++i)
    {
        char32_t alPoint = alUnits[i];
        // A high surrogate is joined with the unit behind it, and ++i skips that unit. For D83D
        // DE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, one character towards the limit
        // of a name instead of two.
        if (alPoint >= 0xD800 && alPoint < 0xDC00 && i + 1 < alUnits.size())
            alPoint = 0x10000 + ((alPoint - 0xD800) << 10) + (alUnits[++i] - 0xDC00);
        alPoints.push_back(alPoint);
    }
    return alPoints;
}

// Covers 0x00 to 0x1F, 0x7F, and 0x80 to 0x9F; 0xA0 is the first one above that passes again.
bool IsControl(char32_t axPoint)
{
    return axPoint < 0x20 || (axPoint >= 0x7F && axPoint < 0xA0);
}

// User and data-access group names alike: valid UTF-8, 1 to 64 characters,
// no control character, no blank at either end.
void CheckName(const std::string& rxName, const char* pxError = "Invalid user name")
{
    const auto alPoints = CodePoints(rxName);
    // The order matters: front and back may be asked only once the text is known to be valid and
    // not empty.
    bool alValid = alPoints && !alPoints->empty() && alPoints->size() <= cgMaxNameLength
                   && alPoints->front() != U' ' && alPoints->back() != U' '
                   && std::none_of(alPoints->begin(), alPoints->end(), IsControl);
    if (!alValid)
        throw UserAdministrationException(pxError);
}

// An empty password is refused because an empty hash stands for a user without a password.
// CreateUser therefore calls this only when a password was given.
void CheckPassword(const std::string& rxPassword)
{
    if (rxPassword.empty())
        throw UserAdministrationException("The password must not be empty");
    if (rxPassword.size() > cgMaxPasswordLength)
        throw UserAdministrationException("The password is too long");
}
} // namespace

const char* const UserAdministration::cgLoginRefused = "Unknown user or wrong password.";

// Wipes the typed password on every way out of a login attempt, also when the provider cancels or
// something throws.
Credentials::~Credentials()
{
    PasswordHash::Wipe(amPassword);
}

UserAdministration::UserAdministration(const boost::shared_ptr<UserStore>& rxStore) : pmStore(rxStore)
{
    Refresh();
}

// Works out amActive from the stored users. The value is kept until the next call, so
// HasAccessRight can answer without the store; an empty store gives false.
void UserAdministration::Refresh()
{
    amActive = HasActiveAdministrator(pmStore->LoadUsers());
}

// True means that the program may run, not that somebody is logged in: without active access
// control it returns true and amCurrent stays empty. A cancelled prompt ends the login at once,
// whatever attempts are left.
bool UserAdministration::Login(const std::string& rxApplication, const CredentialsProvider& rxProvider)
{
    Logout();
    Refresh();
    if (!amActive)
    {
        Log("Access control is inactive: " + rxApplication + " runs without login");
        return true;
    }
    // A password will be held from now on.
    PasswordHash::ForbidCoreDumps();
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
        // An unknown name, or a user without a password, takes the same slow
        // check as a wrong password: the time tells no name.
        UserRecord alUser;
        const bool alKnown = pmStore->FindUser(alCredentials.amUser, alUser) && !alUser.amPasswordHash.empty();
        const bool alAccepted = alKnown ? PasswordHash::Verify(alUser.amPasswordHash, alCredentials.amPassword)
                                        : PasswordHash::VerifyNone(alCredentials.amPassword);
        // Wiped as soon as it is checked, so that it does not stay in memory during the pause
        // after a refusal.
        PasswordHash::Wipe(alCredentials.amPassword);
        if (alAccepted)
        {
            // Name and hash of this copy identify the login from now on; IsLoggedIn compares the
            // stored record with them.
            amCurrent = alUser;
            Log("User \"" + alUser.amName + "\" logged in to " + rxApplication);
            return true;
        }
        // The typed name is not logged: it may be a password typed into the wrong field.
        Log("Login refused, attempt " + std::to_string(alPrompt.amAttempt));
        // The next prompt shows the same text for an unknown name and for a wrong password, so it
        // does not tell which it was.
        alPrompt.amMessage = cgLoginRefused;
        // The pause slows down guessing. It comes between attempts only: three attempts would have
        // two pauses, as nothing follows the last one.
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

// Takes over rights, groups and the administrator flag as stored now, or logs the user out when
// the record no longer belongs to his login. An exception from the store leaves amCurrent as it
// was.
void UserAdministration::ReadCurrentUserAgain()
{
    if (!amCurrent)
        return;
    UserRecord alUser;
    if (!pmStore->FindUser(amCurrent->amName, alUser))
        Log("User \"" + amCurrent->amName + "\" is not in the database");
    else if (!IsLoggedIn(alUser))
        Log("User \"" + amCurrent->amName + "\" was given a new password or removed and added again");
    else
    {
        amCurrent = alUser;
        return;
    }
    Logout();
}

// Only name and hash decide, so changed rights or a changed administrator flag do not end a login.
// A user removed and added again under the same password does not match, since the salt differs.
bool UserAdministration::IsLoggedIn(const UserRecord& rxStored) const
{
    // A new hash, salted anew, comes with every add and every new password.
    return amCurrent && rxStored.amName == amCurrent->amName && rxStored.amPasswordHash == amCurrent->amPasswordHash;
}

// Answers from the record last read and does not ask the store. An administrator holds every
// right, whatever his amRights contains.
bool UserAdministration::HasAccessRight(const std::string& rxRight) const
{
    if (!amActive)
        return true;
    return amCurrent && (amCurrent->amAdministrator || amCurrent->amRights.count(rxRight) > 0);
}

// Reads the user from the store instead of relying on amCurrent, so an administrator flag taken by
// another program counts at once. While access control is inactive anybody passes, which is what
// lets the first administrator be created.
void UserAdministration::RequireAdministrator() const
{
    if (!amActive)
        return;
    UserRecord alCurrent;
    if (!amCurrent || !pmStore->FindUser(amCurrent->amName, alCurrent) || !IsLoggedIn(alCurrent)
        || !alCurrent.amAdministrator)
        throw UserAdministrationException("Only a logged-in administrator may change users");
}

// No value means an unknown or empty name; a known user without groups gives a list instead, so
// callers can tell the two apart.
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
        throw UserAdministrationException("Unknown user \"" + rxName + "\"");
    return alUser;
}

// Runs rxChange inside a transaction of the store, between the check that the caller may do it and
// the check that an administrator remains. An exception from any of them leaves the transaction
// without a commit and reaches the caller, so rxChange may throw to refuse after it has written
// something.
void UserAdministration::Change(const boost::function<void()>& rxChange)
{
    // A change that fails leaves the logged-in user as he was, too.
    const std::optional<UserRecord> alBefore = amCurrent;
    try
    {
        pmStore->Change([&] {
            // Refreshed inside the transaction, so the permission check rests on the same state
            // that the change will work on.
            Refresh();
            RequireAdministrator();
            const bool alWasActive = amActive;
            rxChange();
            // Looks at the users as rxChange left them. If the only administrator with a password
            // loses his flag, none is found and the change is refused. While access control was
            // inactive this is not asked, or a first user without administrator rights could not
            // be created.
            if (alWasActive && !HasActiveAdministrator(pmStore->LoadUsers()))
                throw UserAdministrationException("The last administrator with a password cannot be removed");
        });
    }
    catch (...)
    {
        amCurrent = alBefore;
        throw;
    }
    // The change may have switched access control on or altered the logged-in user himself. After
    // the first administrator with a password is created, for example, amActive becomes true and
    // the next change already needs a login.
    Refresh();
    ReadCurrentUserAgain();
}

// An empty password is allowed and makes a user who cannot log in until SetPassword gives him one.
void UserAdministration::CreateUser(const std::string& rxName, const std::string& rxPassword, bool axAdministrator)
{
    CheckName(rxName);
    UserRecord alUser;
    alUser.amName = rxName;
    alUser.amAdministrator = axAdministrator;
    if (!rxPassword.empty())
    {
        CheckPassword(rxPassword);
        // Hashing is slow on purpose, so it is done before Change and does not hold up other
        // writers of the store.
        alUser.amPasswordHash = PasswordHash::Create(rxPassword);
    }
    Change([&] {
        UserRecord alOld;
        // Needed because StoreUser overwrites: without it, creating a name again would replace
        // that user's password, rights and groups.
        if (pmStore->FindUser(rxName, alOld))
            throw UserAdministrationException("The user exists already");
        pmStore->StoreUser(alUser);
    });
    Log("User \"" + rxName + "\" created");
}

void UserAdministration::SetPassword(const std::string& rxName, const std::string& rxPassword)
{
    CheckPassword(rxPassword);
    const std::string alHash = PasswordHash::Create(rxPassword);
    Change([&] {
        UserRecord alUser = FindExisting(rxName);
        // The logged-in administrator who sets his own password stays logged in.
        const bool alOwn = IsLoggedIn(alUser);
        // alOwn had to be found before this line, as the new hash no longer matches the login.
        // Copying the hash into amCurrent below keeps ReadCurrentUserAgain, at the end of Change,
        // from logging the administrator out.
        alUser.amPasswordHash = alHash;
        pmStore->StoreUser(alUser);
        if (alOwn)
            amCurrent->amPasswordHash = alHash;
    });
    Log("Password of user \"" + rxName + "\" changed");
}

// The record is read and written back whole inside the transaction, so password, rights and groups
// stay as they are stored at that moment.
void UserAdministration::SetAdministrator(const std::string& rxName, bool axAdministrator)
{
    Change([&] {
        UserRecord alUser = FindExisting(rxName);
        alUser.amAdministrator = axAdministrator;
        pmStore->StoreUser(alUser);
    });
    Log("User \"" + rxName + (axAdministrator ? "\" is an administrator" : "\" is no administrator"));
}

// Replaces the whole set: rights missing from rxRights are taken, and an empty set takes all of
// them.
void UserAdministration::SetAccessRights(const std::string& rxName, const std::set<std::string>& rxRights)
{
    Change([&] {
        UserRecord alUser = FindExisting(rxName);
        alUser.amRights = rxRights;
        pmStore->StoreUser(alUser);
    });
    Log("Rights of user \"" + rxName + "\" changed");
}

// Replaces both lists and keeps their order. The names are checked before the transaction starts,
// so an invalid one costs no access to the store.
void UserAdministration::SetDataAccessGroups(const std::string& rxName, const std::vector<std::string>& rxReadable,
                                             const std::vector<std::string>& rxWriteable)
{
    for (const auto* plGroups : {&rxReadable, &rxWriteable})
        for (const std::string& rlGroup : *plGroups)
            CheckName(rlGroup, "Invalid data-access group name");
    Change([&] {
        UserRecord alUser = FindExisting(rxName);
        alUser.amReadableGroups = rxReadable;
        alUser.amWriteableGroups = rxWriteable;
        pmStore->StoreUser(alUser);
    });
    Log("Data-access groups of user \"" + rxName + "\" changed");
}

// Returns only the names that rxAdd really added. If the user holds A and is given A, B, B, the
// result is just B, because the second B is there already by then. FindExisting is called for its
// exception when the user is unknown.
std::vector<std::string> UserAdministration::GiveEach(const std::string& rxName, const std::vector<std::string>& rxNames,
                                                      const boost::function<bool(const std::string&)>& rxAdd)
{
    std::vector<std::string> alGiven;
    Change([&] {
        FindExisting(rxName);
        alGiven.clear();
        for (const std::string& rlName : rxNames)
            if (rxAdd(rlName))
                alGiven.push_back(rlName);
    });
    return alGiven;
}

// Takes all names or none. If the user holds only A and A, C are to be taken, A goes first, C is
// refused, and the exception keeps the removal of A from being committed. A name listed twice is
// refused the second time in the same way.
void UserAdministration::TakeEach(const std::string& rxName, const std::vector<std::string>& rxNames,
                                  const boost::function<bool(const std::string&)>& rxTake,
                                  const boost::function<std::string(const std::string&)>& rxRefusal)
{
    Change([&] {
        FindExisting(rxName);
        for (const std::string& rlName : rxNames)
            if (!rxTake(rlName))
                throw UserAdministrationException(rxRefusal(rlName));
    });
}

std::vector<std::string> UserAdministration::GrantAccessRights(const std::string& rxName,
                                                               const std::vector<std::string>& rxRights)
{
    const std::vector<std::string> alGiven =
        GiveEach(rxName, rxRights, [&](const std::string& rxRight) { return pmStore->AddRight(rxName, rxRight); });
    // Nothing is logged when the user held every right already.
    if (!alGiven.empty())
        Log("Rights of user \"" + rxName + "\" changed");
    return alGiven;
}

void UserAdministration::TakeAccessRights(const std::string& rxName, const std::vector<std::string>& rxRights)
{
    TakeEach(
        rxName, rxRights, [&](const std::string& rxRight) { return pmStore->TakeRight(rxName, rxRight); },
        [&](const std::string& rxRight) {
            return "User \"" + rxName + "\" does not hold the right " + rxRight + "; nothing changed";
        });
    // Reached only when the whole change went through, as a refusal leaves with an exception.
    Log("Rights of user \"" + rxName + "\" changed");
}

std::vector<std::string> UserAdministration::GrantDataAccessGroups(const std::string& rxName, bool axWriteable,
                                                                   const std::vector<std::string>& rxGroups)
{
    for (const std::string& rlGroup : rxGroups)
        CheckName(rlGroup, "Invalid data-access group name");
    const std::vector<std::string> alGiven = GiveEach(
        rxName, rxGroups, [&](const std::string& rxGroup) { return pmStore->AddGroup(rxName, axWriteable, rxGroup); });
    if (!alGiven.empty())
        Log("Data-access groups of user \"" + rxName + "\" changed");
    return alGiven;
}

// The names are not checked as in GrantDataAccessGroups: one that breaks the rules for names is
// simply not found and refused as unknown.
void UserAdministration::TakeDataAccessGroups(const std::string& rxName, bool axWriteable,
                                              const std::vector<std::string>& rxGroups)
{
    TakeEach(
        rxName, rxGroups, [&](const std::string& rxGroup) { return pmStore->TakeGroup(rxName, axWriteable, rxGroup); },
        [&](const std::string& rxGroup) {
            return "Unknown data-access group \"" + rxGroup + "\": user \"" + rxName + "\" may not " +
                   (axWriteable ? "write" : "read") + " it; nothing changed";
        });
    Log("Data-access groups of user \"" + rxName + "\" changed");
}

void UserAdministration::DeleteUser(const std::string& rxName)
{
    Change([&] {
        FindExisting(rxName);
        // Compared by name inside the transaction. Other administrators may be deleted, but Change
        // still refuses when no administrator with a password would be left.
        if (amCurrent && amCurrent->amName == rxName)
            throw UserAdministrationException("The logged-in user cannot be deleted");
        pmStore->DeleteUser(rxName);
    });
    Log("User \"" + rxName + "\" deleted");
}

std::vector<std::string> UserAdministration::GetUserNames() const
{
    std::vector<std::string> alNames;
    for (const auto& rlUser : pmStore->LoadUsers())
        alNames.push_back(rlUser.amName);
    return alNames;
}

// The records carry the password hashes, so the caller is checked as for a change. Sorting here
// makes the order independent of the store in use.
std::vector<UserRecord> UserAdministration::GetUsers() const
{
    RequireAdministrator();
    auto alUsers = pmStore->LoadUsers();
    std::sort(alUsers.begin(), alUsers.end(),
              [](const UserRecord& rxA, const UserRecord& rxB) { return rxA.amName < rxB.amName; });
    return alUsers;
}
