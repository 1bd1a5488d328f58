#include "platform/users/UserStore.h"

#include <algorithm>

namespace
{
std::vector<std::string>& GroupsOf(UserRecord& rxUser, bool axWriteable)
{
    return axWriteable ? rxUser.amWriteableGroups : rxUser.amReadableGroups;
}
} // namespace

bool UserStore::AddRight(const std::string& rxName, const std::string& rxRight)
{
    UserRecord alUser;
    if (!FindUser(rxName, alUser) || !alUser.amRights.insert(rxRight).second)
        return false;
    StoreUser(alUser);
    return true;
}

bool UserStore::TakeRight(const std::string& rxName, const std::string& rxRight)
{
    UserRecord alUser;
    if (!FindUser(rxName, alUser) || alUser.amRights.erase(rxRight) == 0)
        return false;
    StoreUser(alUser);
    return true;
}

bool UserStore::AddGroup(const std::string& rxName, bool axWriteable, const std::string& rxGroup)
{
    UserRecord alUser;
    if (!FindUser(rxName, alUser))
        return false;
    std::vector<std::string>& rlGroups = GroupsOf(alUser, axWriteable);
    if (std::find(rlGroups.begin(), rlGroups.end(), rxGroup) != rlGroups.end())
        return false;
    rlGroups.push_back(rxGroup);
    StoreUser(alUser);
    return true;
}

bool UserStore::TakeGroup(const std::string& rxName, bool axWriteable, const std::string& rxGroup)
{
    UserRecord alUser;
    if (!FindUser(rxName, alUser))
        return false;
    std::vector<std::string>& rlGroups = GroupsOf(alUser, axWriteable);
    const auto alAt = std::find(rlGroups.begin(), rlGroups.end(), rxGroup);
    if (alAt == rlGroups.end())
        return false;
    rlGroups.erase(alAt);
    StoreUser(alUser);
    return true;
}
