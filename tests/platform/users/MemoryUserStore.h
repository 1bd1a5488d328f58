#pragma once
// Users kept in memory by name, as a database would keep them.

#include "platform/users/UserStore.h"

#include <map>

class MemoryUsers : public UserStore
{
public:
    std::vector<UserRecord> LoadUsers() override
    {
        std::vector<UserRecord> alUsers;
        for (const auto& [rlName, rlUser] : amUsers)
            alUsers.push_back(rlUser);
        return alUsers;
    }
    bool FindUser(const std::string& rxName, UserRecord& rxUser) override
    {
        const auto alAt = amUsers.find(rxName);
        if (alAt == amUsers.end())
            return false;
        rxUser = alAt->second;
        return true;
    }
    // All or nothing: a change that throws leaves the users as they were.
    void Change(const boost::function<void()>& rxChange) override
    {
        const auto alBefore = amUsers;
        try
        {
            rxChange();
        }
        catch (...)
        {
            amUsers = alBefore;
            throw;
        }
    }
    void StoreUser(const UserRecord& rxUser) override { amUsers[rxUser.amName] = rxUser; }
    bool DeleteUser(const std::string& rxName) override { return amUsers.erase(rxName) > 0; }

    std::map<std::string, UserRecord> amUsers;
};
