#pragma once
// Where the user administration keeps its users: each with its password hash,
// the administrator mark, its rights and its data-access groups.

#include <set>
#include <string>
#include <vector>

struct UserRecord
{
    std::string amName;
    // An Argon2id hash string; empty when the user has no password yet.
    std::string amPasswordHash;
    bool amAdministrator = false;
    std::set<std::string> amRights;
    std::vector<std::string> amReadableGroups;
    std::vector<std::string> amWriteableGroups;
};

// A store that fails throws (the database's DBServerException).
class UserStore
{
public:
    virtual ~UserStore() = default;
    virtual std::vector<UserRecord> LoadUsers() = 0;
    virtual bool FindUser(const std::string& rxName, UserRecord& rxUser) = 0;
    // Inserts or replaces the user with its rights and groups, all or nothing.
    virtual void StoreUser(const UserRecord& rxUser) = 0;
    // False when there was no such user.
    virtual bool DeleteUser(const std::string& rxName) = 0;
};
