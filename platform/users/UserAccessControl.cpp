#include "platform/users/UserAccessControl.h"

#include "platform/users/UserAdministration.h"

UserAccessControl::UserAccessControl(const boost::shared_ptr<UserAdministration>& rxAdministration)
    : pmAdministration(rxAdministration)
{
}

bool UserAccessControl::IsActive() const
{
    return pmAdministration->IsActive();
}

std::string UserAccessControl::GetCurrentUser() const
{
    auto alUser = pmAdministration->GetCurrentUser();
    return alUser ? alUser->amName : std::string();
}

std::vector<std::string> UserAccessControl::GetReadableDataAccessGroups() const
{
    auto alUser = pmAdministration->GetCurrentUser();
    return alUser ? alUser->amReadableGroups : std::vector<std::string>();
}

std::optional<std::vector<std::string>> UserAccessControl::GetReadableDataAccessGroupsOf(const std::string& rxUser) const
{
    auto alUser = pmAdministration->GetCurrentUser();
    if (alUser && alUser->amName == rxUser)
        return alUser->amReadableGroups;
    return pmAdministration->GetReadableDataAccessGroupsOf(rxUser);
}

std::vector<std::string> UserAccessControl::GetWriteableDataAccessGroups() const
{
    auto alUser = pmAdministration->GetCurrentUser();
    return alUser ? alUser->amWriteableGroups : std::vector<std::string>();
}

bool UserAccessControl::UserHasAccessRight(const std::string& rxRight) const
{
    return pmAdministration->HasAccessRight(rxRight);
}
