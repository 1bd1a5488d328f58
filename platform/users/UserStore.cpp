/*
 * Gives every store a default way to change a single right or group: read the whole record, edit
 * the copy, and store it again only when the edit changed something. Finding and storing are two
 * calls, so a caller whose store is shared with others runs them inside Change.
 */
#include "platform/users/UserStore.h"

#include <algorithm>

namespace
{
// Stores the user again when the edit changed him; false when it did not or he is unknown.
template <typename Edit>
bool EditStored(UserStore& rxStore, const std::string& rxName, Edit axEdit)
{
    UserRecord alUser;
    // The order matters: the edit runs only on a record that was found, and an edit answering
    // false skips the write.
    if (!rxStore.FindUser(rxName, alUser) || !axEdit(alUser))
        return false;
    rxStore.StoreUser(alUser);
    return true;
}

std::vector<std::string>& GroupsOf(UserRecord& rxUser, bool axWriteable)
{
    return axWriteable ? rxUser.amWriteableGroups : rxUser.amReadableGroups;
}
} // namespace

bool UserStore::AddRight(const std::string& rxName, const std::string& rxRight)
{
    return EditStored(*this, rxName, [&](UserRecord& rxUser) { return rxUser.amRights.insert(rxRight).second; });
}

bool UserStore::TakeRight(const std::string& rxName, const std::string& rxRight)
{
    return EditStored(*this, rxName, [&](UserRecord& rxUser) { return rxUser.amRights.erase(rxRight) > 0; });
}

bool UserStore::AddGroup(const std::string& rxName, bool axWriteable, const std::string& rxGroup)
{
    return EditStored(*this, rxName, [&](UserRecord& rxUser) {
        std::vector<std::string>& rlGroups = GroupsOf(rxUser, axWriteable);
        // A vector does not refuse duplicates as the set of rights does: adding B to A, B answers
        // false here and stores nothing.
        if (std::find(rlGroups.begin(), rlGroups.end(), rxGroup) != rlGroups.end())
            return false;
        rlGroups.push_back(rxGroup);
        return true;
    });
}

bool UserStore::TakeGroup(const std::string& rxName, bool axWriteable, const std::string& rxGroup)
{
    return EditStored(*this, rxName, [&](UserRecord& rxUser) {
        std::vector<std::string>& rlGroups = GroupsOf(rxUser, axWriteable);
        const auto alAt = std::find(rlGroups.begin(), rlGroups.end(), rxGroup);
        if (alAt == rlGroups.end())
            return false;
        rlGroups.erase(alAt);
        return true;
    });
}
