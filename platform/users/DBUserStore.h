#pragma once
// The users in the program's database, in three tables of their own (users,
// their rights, their data-access groups) that a database update step makes.

#include "platform/users/UserStore.h"

class DBUserStore : public UserStore
{
public:
    // Registers the update step of the tables; before DBServer::Open. Calling it again does nothing.
    static void RegisterUpdateStep();

    std::vector<UserRecord> LoadUsers() override;
    bool FindUser(const std::string& rxName, UserRecord& rxUser) override;
    // A transaction of the database that writes (SQLite's writer lock, the
    // server's writer turn taken first).
    void Change(const boost::function<void()>& rxChange) override;
    void StoreUser(const UserRecord& rxUser) override;
    bool AddRight(const std::string& rxName, const std::string& rxRight) override;
    bool TakeRight(const std::string& rxName, const std::string& rxRight) override;
    bool AddGroup(const std::string& rxName, bool axWriteable, const std::string& rxGroup) override;
    bool TakeGroup(const std::string& rxName, bool axWriteable, const std::string& rxGroup) override;
    bool DeleteUser(const std::string& rxName) override;
};
