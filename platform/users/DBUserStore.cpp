/*
 * Keeps a user in the database as one row in AccessUser plus rows for rights and groups in two
 * child tables, and puts them together again on reading. Both ways of reading share one path that
 * fetches the users first and then hangs rights and groups on them by name. StoreUser replaces a
 * whole user, while the calls that add or take a single right or group go through one helper that
 * checks and writes. Writes to users run under a transaction guard, and a commit that fails
 * becomes a DBServerException.
 */
#include "platform/users/DBUserStore.h"

#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBServerException.h"
#include "platform/objdb/DBUpdateSteps.h"
#include "platform/objdb/TransactionGuardSQL.h"

#include <map>

namespace
{
// AccessUser comes first because both other tables refer to it. The group key is made of user,
// Writeable and Position, not of the group name, so the read list and the write list of a user can
// both count from 0.
unsigned long CreateUserTables()
{
    DBServer::ExecuteSQLNoResult(
        "CREATE TABLE AccessUser (Name TEXT PRIMARY KEY NOT NULL, PasswordHash TEXT NOT NULL DEFAULT '',"
        " Administrator INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE AccessUserRight (UserName TEXT NOT NULL REFERENCES AccessUser (Name) ON DELETE CASCADE,"
        " RightName TEXT NOT NULL, PRIMARY KEY (UserName, RightName));"
        "CREATE TABLE AccessUserGroup (UserName TEXT NOT NULL REFERENCES AccessUser (Name) ON DELETE CASCADE,"
        " Writeable INTEGER NOT NULL, Position INTEGER NOT NULL, GroupName TEXT NOT NULL,"
        " PRIMARY KEY (UserName, Writeable, Position));",
        true);
    return 0;
}

// The rights and groups of the rows, added to the users by name.
void AddRightsAndGroups(std::map<std::string, UserRecord>& rxUsers, const char* pxCondition,
                        const SQLParameters& rxParameters)
{
    // The condition is put right behind the table name, so it has to begin with a blank; an empty
    // one reads the rows of all users.
    const std::string alCondition = pxCondition;
    for (RecordSet alRights = DBServer::ExecuteSQL(
             "SELECT UserName, RightName FROM AccessUserRight" + alCondition, "", rxParameters);
         alRights.IsRecordValid(); alRights.MoveNext())
    {
        // A row whose user is not in the map is passed over, as there is no record to add it to.
        auto alAt = rxUsers.find(alRights.GetValue("UserName"));
        if (alAt != rxUsers.end())
            alAt->second.amRights.insert(alRights.GetValue("RightName"));
    }
    // Sorting by Position gives each list back in the order it was stored in, since push_back
    // keeps the order of the rows.
    for (RecordSet alGroups = DBServer::ExecuteSQL(
             "SELECT UserName, Writeable, GroupName FROM AccessUserGroup" + alCondition
                 + " ORDER BY UserName, Writeable, Position",
             "", rxParameters);
         alGroups.IsRecordValid(); alGroups.MoveNext())
    {
        auto alAt = rxUsers.find(alGroups.GetValue("UserName"));
        if (alAt == rxUsers.end())
            continue;
        auto& rlGroups = alGroups.Get<int>("Writeable") != 0 ? alAt->second.amWriteableGroups
                                                              : alAt->second.amReadableGroups;
        rlGroups.push_back(alGroups.GetValue("GroupName"));
    }
}

// Two conditions are needed because the key column is Name in AccessUser but UserName in the child
// tables. Both are run with the same rxParameters, so they must have the same placeholders in the
// same order: FindUser passes one name for the one question mark in each, LoadUsers passes none.
std::map<std::string, UserRecord> ReadUsers(const char* pxUserCondition, const char* pxCondition,
                                            const SQLParameters& rxParameters)
{
    std::map<std::string, UserRecord> alUsers;
    for (RecordSet alRows = DBServer::ExecuteSQL(
             std::string("SELECT Name, PasswordHash, Administrator FROM AccessUser") + pxUserCondition, "",
             rxParameters);
         alRows.IsRecordValid(); alRows.MoveNext())
    {
        UserRecord alUser;
        alUser.amName = alRows.GetValue("Name");
        alUser.amPasswordHash = alRows.GetValue("PasswordHash");
        alUser.amAdministrator = alRows.Get<int>("Administrator") != 0;
        alUsers[alUser.amName] = alUser;
    }
    // The users have to be in the map before this call, which only fills records it finds there.
    AddRightsAndGroups(alUsers, pxCondition, rxParameters);
    return alUsers;
}

// ChangeRow binds its key to the question marks in order: user and right here, and user, Writeable
// as 0 or 1, and group for cgFindGroup.
const char* const cgFindRight = "SELECT UserName FROM AccessUserRight WHERE UserName = ? AND RightName = ?";
const char* const cgFindGroup =
    "SELECT UserName FROM AccessUserGroup WHERE UserName = ? AND Writeable = ? AND GroupName = ?";

// Writes the row when the row that rxFind finds is there (axThere) or is not,
// in one transaction; false when it was not so and nothing was written.
bool ChangeRow(bool axThere, const char* pxFind, const SQLParameters& rxKey, const boost::function<void()>& rxWrite)
{
    // Opened before the look-up, so that the check and the write belong to the same transaction.
    TransactionGuardSQL alGuard;
    if (DBServer::ExecuteSQL(pxFind, "", rxKey).IsRecordValid() != axThere)
        return false;
    rxWrite();
    if (!alGuard.Commit())
        throw DBServerException("A right or data-access group of a user could not be changed");
    return true;
}

// Numbers one list from 0 in the order of the vector. Earlier rows of the same user and
// axWriteable must be gone by then, or Position 0 would break the primary key.
void InsertGroups(const std::string& rxName, const std::vector<std::string>& rxGroups, int axWriteable)
{
    int alPosition = 0;
    for (const auto& rlGroup : rxGroups)
        DBServer::ExecuteSQLNoResult(
            "INSERT INTO AccessUserGroup (UserName, Writeable, Position, GroupName) VALUES (?, ?, ?, ?)", false,
            {rxName, axWriteable, alPosition++, rlGroup});
}
} // namespace

void DBUserStore::RegisterUpdateStep()
{
    if (!DBServer::IsUpdateStepRegistered(eStepAccessUsers))
        DBServer::RegisterDatabaseUpdateStep(eStepAccessUsers, &CreateUserTables);
}

// The map sorts by name, so the users come out in the byte order of their names, whatever the
// order of the rows.
std::vector<UserRecord> DBUserStore::LoadUsers()
{
    std::vector<UserRecord> alUsers;
    for (auto& [alName, rlUser] : ReadUsers("", "", {}))
        alUsers.push_back(std::move(rlUser));
    return alUsers;
}

bool DBUserStore::FindUser(const std::string& rxName, UserRecord& rxUser)
{
    // Name is the primary key, so at most one user comes back. For an unknown name rxUser is left
    // as it was.
    auto alUsers = ReadUsers(" WHERE Name = ?", " WHERE UserName = ?", {rxName});
    if (alUsers.empty())
        return false;
    rxUser = alUsers.begin()->second;
    return true;
}

void DBUserStore::Change(const boost::function<void()>& rxChange)
{
    TransactionGuardSQL alGuard;
    // When this throws, the commit is skipped and the exception goes on to the caller. Writing
    // methods of the store called from here open guards of their own inside this one.
    rxChange();
    if (!alGuard.Commit())
        throw DBServerException("The change of the users could not be stored");
}

void DBUserStore::StoreUser(const UserRecord& rxUser)
{
    TransactionGuardSQL alGuard;
    // The user's row is written before his rights and groups, which refer to it. An existing row
    // is updated in place.
    DBServer::ExecuteSQLNoResult("INSERT INTO AccessUser (Name, PasswordHash, Administrator) VALUES (?, ?, ?)"
                                 " ON CONFLICT (Name) DO UPDATE SET PasswordHash = excluded.PasswordHash,"
                                 " Administrator = excluded.Administrator",
                                 false, {rxUser.amName, rxUser.amPasswordHash, rxUser.amAdministrator ? 1 : 0});
    // The old rows go before the new ones come: a right held already would otherwise break the
    // primary key, and one missing from the record would stay.
    DBServer::ExecuteSQLNoResult("DELETE FROM AccessUserRight WHERE UserName = ?", false, {rxUser.amName});
    for (const auto& rlRight : rxUser.amRights)
        DBServer::ExecuteSQLNoResult("INSERT INTO AccessUserRight (UserName, RightName) VALUES (?, ?)", false,
                                     {rxUser.amName, rlRight});
    DBServer::ExecuteSQLNoResult("DELETE FROM AccessUserGroup WHERE UserName = ?", false, {rxUser.amName});
    InsertGroups(rxUser.amName, rxUser.amReadableGroups, 0);
    InsertGroups(rxUser.amName, rxUser.amWriteableGroups, 1);
    if (!alGuard.Commit())
        throw DBServerException("The user \"" + rxUser.amName + "\" could not be stored");
}

bool DBUserStore::DeleteUser(const std::string& rxName)
{
    TransactionGuardSQL alGuard;
    // Asked before the deletes, because afterwards the row is gone in either case.
    bool alFound = DBServer::ExecuteSQL("SELECT Name FROM AccessUser WHERE Name = ?", "", {rxName}).IsRecordValid();
    // Rights and groups are deleted explicitly and ahead of the user, so the result does not hang
    // on ON DELETE CASCADE, which SQLite follows only while foreign keys are switched on.
    DBServer::ExecuteSQLNoResult("DELETE FROM AccessUserRight WHERE UserName = ?", false, {rxName});
    DBServer::ExecuteSQLNoResult("DELETE FROM AccessUserGroup WHERE UserName = ?", false, {rxName});
    DBServer::ExecuteSQLNoResult("DELETE FROM AccessUser WHERE Name = ?", false, {rxName});
    if (!alGuard.Commit())
        throw DBServerException("The user \"" + rxName + "\" could not be deleted");
    return alFound;
}

// False when the user holds the right already; a second insert of the same pair would break the
// primary key.
bool DBUserStore::AddRight(const std::string& rxName, const std::string& rxRight)
{
    return ChangeRow(false, cgFindRight, {rxName, rxRight}, [&] {
        DBServer::ExecuteSQLNoResult("INSERT INTO AccessUserRight (UserName, RightName) VALUES (?, ?)", false,
                                     {rxName, rxRight});
    });
}

bool DBUserStore::TakeRight(const std::string& rxName, const std::string& rxRight)
{
    return ChangeRow(true, cgFindRight, {rxName, rxRight}, [&] {
        DBServer::ExecuteSQLNoResult("DELETE FROM AccessUserRight WHERE UserName = ? AND RightName = ?", false,
                                     {rxName, rxRight});
    });
}

bool DBUserStore::AddGroup(const std::string& rxName, bool axWriteable, const std::string& rxGroup)
{
    const int alWriteable = axWriteable ? 1 : 0;
    return ChangeRow(false, cgFindGroup, {rxName, alWriteable, rxGroup}, [&] {
        // The next Position comes from the highest one and not from the number of rows, because
        // TakeGroup leaves gaps. With 0, 1, 2 stored and 1 taken, a count would give 2, which is
        // in use, while this gives 3. For an empty list MAX is NULL and COALESCE makes it 0.
        const RecordSet alLast =
            DBServer::ExecuteSQL("SELECT COALESCE(MAX(Position) + 1, 0) AS NextPosition FROM AccessUserGroup"
                                 " WHERE UserName = ? AND Writeable = ?",
                                 "", {rxName, alWriteable});
        DBServer::ExecuteSQLNoResult(
            "INSERT INTO AccessUserGroup (UserName, Writeable, Position, GroupName) VALUES (?, ?, ?, ?)", false,
            {rxName, alWriteable, alLast.Get<int>("NextPosition"), rxGroup});
    });
}

// Deletes by name, so a group that StoreUser wrote twice into one list goes with both rows. The
// other positions are not renumbered, as readers need only their order.
bool DBUserStore::TakeGroup(const std::string& rxName, bool axWriteable, const std::string& rxGroup)
{
    const int alWriteable = axWriteable ? 1 : 0;
    return ChangeRow(true, cgFindGroup, {rxName, alWriteable, rxGroup}, [&] {
        DBServer::ExecuteSQLNoResult(
            "DELETE FROM AccessUserGroup WHERE UserName = ? AND Writeable = ? AND GroupName = ?", false,
            {rxName, alWriteable, rxGroup});
    });
}
