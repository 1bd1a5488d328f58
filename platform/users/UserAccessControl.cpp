/*
 * Answers questions about rights and groups from the user that the administration holds, after
 * making sure that this user was read since the last command started. The getters for the current
 * user go through Current, which gives nothing after a failed read, so they answer with empty
 * values. Beside this it gathers the groups the user could write during his session, which
 * WasWriteable looks up.
 */
#include "platform/users/UserAccessControl.h"

#include "platform/base/LogFile.h"
#include "platform/users/UserAdministration.h"

UserAccessControl::UserAccessControl(const boost::shared_ptr<UserAdministration>& rxAdministration)
    : pmAdministration(rxAdministration), amReadAt(CommandCount()), amReadingThread(std::this_thread::get_id())
{
    // The login or the database switch before has just read the user.
    NoteWriteableGroups();
}

bool UserAccessControl::ReadIfCommandStarted() const
{
    std::lock_guard alLock(amMutex);
    const unsigned long alCommands = CommandCount();
    if (alCommands != amReadAt && std::this_thread::get_id() == amReadingThread)
    {
        // Noted before the read, so that a question asked again during it does not start another
        // one, and a failed read is not repeated until the next command.
        amReadAt = alCommands;
        try
        {
            pmAdministration->ReadCurrentUserAgain();
            amReadFailed = false;
            NoteWriteableGroups();
        }
        catch (const std::exception& rlError)
        {
            amReadFailed = true;
            LogFile::Instance().Write(std::string("The user could not be read again: ") + rlError.what(),
                                      "AccessControl");
        }
    }
    return !amReadFailed;
}

std::optional<UserRecord> UserAccessControl::Current() const
{
    std::lock_guard alLock(amMutex);
    if (!ReadIfCommandStarted())
        return std::nullopt;
    return pmAdministration->GetCurrentUser();
}

bool UserAccessControl::IsActive() const
{
    return pmAdministration->IsActive();
}

std::string UserAccessControl::GetCurrentUser() const
{
    auto alUser = Current();
    return alUser ? alUser->amName : std::string();
}

std::vector<std::string> UserAccessControl::GetReadableDataAccessGroups() const
{
    auto alUser = Current();
    return alUser ? alUser->amReadableGroups : std::vector<std::string>();
}

std::optional<std::vector<std::string>> UserAccessControl::GetReadableDataAccessGroupsOf(const std::string& rxUser) const
{
    auto alUser = Current();
    if (alUser && alUser->amName == rxUser)
        return ReadableWith(alUser->amReadableGroups, alUser->amWriteableGroups);
    return pmAdministration->GetReadableDataAccessGroupsOf(rxUser);
}

std::vector<std::string> UserAccessControl::GetWriteableDataAccessGroups() const
{
    auto alUser = Current();
    return alUser ? alUser->amWriteableGroups : std::vector<std::string>();
}

bool UserAccessControl::UserHasAccessRight(const std::string& rxRight) const
{
    std::lock_guard alLock(amMutex);
    // A failed read refuses every right while access control is active; without active access
    // control every right is still held.
    if (!ReadIfCommandStarted())
        return !IsActive();
    return pmAdministration->HasAccessRight(rxRight);
}

bool UserAccessControl::WasWriteable(const std::string& rxGroup) const
{
    std::lock_guard alLock(amMutex);
    return amSessionWriteable.count(rxGroup) > 0;
}

// Groups are added and not replaced, so one taken from the user meanwhile still counts for
// WasWriteable. Only a different user name empties the set; with nobody logged in it stays as it
// is.
void UserAccessControl::NoteWriteableGroups() const
{
    std::lock_guard alLock(amMutex);
    const std::optional<UserRecord> alUser = pmAdministration->GetCurrentUser();
    if (!alUser)
        return;
    if (alUser->amName != amSessionUser)
    {
        amSessionUser = alUser->amName;
        amSessionWriteable.clear();
    }
    amSessionWriteable.insert(alUser->amWriteableGroups.begin(), alUser->amWriteableGroups.end());
}
