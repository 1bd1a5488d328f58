#pragma once
// The access-control seam answered by the user administration: the logged-in
// user's rights and data-access groups. While access control is active and
// nobody is logged in, no right is held and only objects without an owner
// group are open. The user's record is read again from the store at the first
// question after each command start (AccessControl::CommandStarts): a right
// or group taken since, or the user removed, counts from that command on.
// While that read fails, the user holds no right and no group. The store is
// read on the thread that made the access control only (the program's own);
// another thread gets what was read last.

#include "platform/base/AccessControl.h"

#include <mutex>
#include <set>
#include <string>
#include <thread>

class UserAdministration;
struct UserRecord;

class UserAccessControl : public AccessControl
{
public:
    explicit UserAccessControl(const boost::shared_ptr<UserAdministration>& rxAdministration);

    using AccessControl::UserHasAccessRight;
    bool IsActive() const override;
    std::string GetCurrentUser() const override;
    std::vector<std::string> GetReadableDataAccessGroups() const override;
    // Another user's groups as the user administration keeps them; no
    // answer for a user it does not know.
    std::optional<std::vector<std::string>> GetReadableDataAccessGroupsOf(const std::string& rxUser) const override;
    std::vector<std::string> GetWriteableDataAccessGroups() const override;
    bool UserHasAccessRight(const std::string& rxRight) const override;
    bool WasWriteable(const std::string& rxGroup) const override;

private:
    // Adds the write groups of the user as last read to those of his session.
    void NoteWriteableGroups() const;
    // The logged-in user as last read; empty when nobody is or the last read failed.
    std::optional<UserRecord> Current() const;
    // False when the last read failed.
    bool ReadIfCommandStarted() const;

    boost::shared_ptr<UserAdministration> pmAdministration;
    // Questions come again while the store is read.
    mutable std::recursive_mutex amMutex;
    mutable unsigned long amReadAt;
    std::thread::id amReadingThread;
    mutable bool amReadFailed = false;
    // Every group the user of amSessionUser could write at a read since his login.
    mutable std::string amSessionUser;
    mutable std::set<std::string> amSessionWriteable;
};
