#pragma once
// Where the user administration keeps its users: each with its password hash,
// the administrator mark, its rights and its data-access groups.

#include <boost/function.hpp>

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
    // Runs the change as one write transaction: what it reads are the rows as
    // stored, no other change comes in between, and all of its writes are
    // kept or none (none when it throws; that exception goes on). Here, for a
    // store that only this process reaches and that keeps every write at once,
    // it runs the change.
    virtual void Change(const boost::function<void()>& rxChange) { rxChange(); }
    // Inserts or replaces the user with its rights and groups, all or nothing.
    virtual void StoreUser(const UserRecord& rxUser) = 0;
    // One right of a user: false when the user held it already (added) or did
    // not hold it or is unknown (taken). A store of rows writes that one row;
    // here the user is stored again.
    virtual bool AddRight(const std::string& rxName, const std::string& rxRight);
    virtual bool TakeRight(const std::string& rxName, const std::string& rxRight);
    // One read or write group of a user, added after the others: false when it
    // was there already (added) or was not (taken), or the user is unknown.
    virtual bool AddGroup(const std::string& rxName, bool axWriteable, const std::string& rxGroup);
    virtual bool TakeGroup(const std::string& rxName, bool axWriteable, const std::string& rxGroup);
    // False when there was no such user.
    virtual bool DeleteUser(const std::string& rxName) = 0;
};
