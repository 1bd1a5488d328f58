#pragma once
// The access-control seam answered by the user administration: the logged-in
// user's rights and data-access groups. While access control is active and
// nobody is logged in, no right is held and only objects without an owner
// group are open.

#include "platform/base/AccessControl.h"

class UserAdministration;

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

private:
    boost::shared_ptr<UserAdministration> pmAdministration;
};
