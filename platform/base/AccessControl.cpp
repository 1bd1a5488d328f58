#include "platform/base/AccessControl.h"

#include "platform/base/AccessRight.h"
#include "platform/base/InstalledSlot.h"

#include <algorithm>

namespace
{
InstalledSlot<AccessControl> agAccess;

bool Contains(const std::vector<std::string>& rxGroups, const std::string& rxGroup)
{
    return std::find(rxGroups.begin(), rxGroups.end(), rxGroup) != rxGroups.end();
}
} // namespace

bool AccessControl::UserHasAccessRight(const std::string&) const
{
    return !IsActive();
}

bool AccessControl::CanRead(const std::string& rxOwnerGroup) const
{
    return !IsActive() || rxOwnerGroup.empty() || Contains(GetReadableDataAccessGroups(), rxOwnerGroup)
           || Contains(GetWriteableDataAccessGroups(), rxOwnerGroup);
}

bool AccessControl::CanWrite(const std::string& rxOwnerGroup) const
{
    return !IsActive() || rxOwnerGroup.empty() || Contains(GetWriteableDataAccessGroups(), rxOwnerGroup);
}

std::string AccessControl::GetDefaultOwnerGroup() const
{
    auto alGroups = GetWriteableDataAccessGroups();
    return alGroups.empty() ? std::string() : alGroups.front();
}

AccessControl& AccessControl::Get()
{
    static AccessControl agInactive;
    return agAccess.Get(agInactive);
}

void AccessControl::Install(const boost::shared_ptr<AccessControl>& rxAccess)
{
    agAccess.Install(rxAccess);
}

bool AccessControl::UserHasAccessRight(const AccessRight& rxRight)
{
    return Get().UserHasAccessRight(rxRight.GetName());
}

bool AccessControl::IsDataAccessGroupReadable(const std::string& rxOwnerGroup)
{
    return Get().CanRead(rxOwnerGroup);
}

std::string AccessControl::GetUsername()
{
    return Get().GetCurrentUser();
}

FixedAccessControl::FixedAccessControl(std::string axUser, std::vector<std::string> axReadable,
                                       std::vector<std::string> axWriteable, std::set<std::string> axRights)
    : amUser(std::move(axUser)), amReadable(std::move(axReadable)), amWriteable(std::move(axWriteable)),
      amRights(std::move(axRights))
{
}

bool FixedAccessControl::UserHasAccessRight(const std::string& rxRight) const
{
    return amRights.count(rxRight) > 0;
}
