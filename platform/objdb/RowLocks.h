#pragma once
// Row locks that hold across the processes on this host: a lock table in a
// file of its own beside the database, written in short transactions of its
// own connection, so that a lock neither waits for nor rolls back with the
// data transaction. Internal to the database server.

#include "platform/objdb/SQLiteConnection.h"

#include <set>
#include <string>

class RowLocks
{
public:
    RowLocks(const std::string& rxPath, int axBusyTimeoutMs);
    ~RowLocks();

    // All ids or none; a lock of a process of this host that no longer
    // exists is taken over.
    bool Lock(const std::string& rxTable, const std::set<int>& rxIDs);
    // False when one of the ids stays locked by another workstation.
    bool UnLock(const std::string& rxTable, const std::set<int>& rxIDs);
    void UnLockAll();

    // Host, process id and a random nonce of this start.
    const std::string& GetWorkstationId() const { return amWorkstation; }

private:
    bool IsHolderGone(const SQLRow& rxHolder) const;

    SQLiteConnection amConnection;
    std::string amHost;
    std::string amWorkstation;
    long long amPid;
    std::string amProcessStart;
};

// The path of the lock file that belongs to a database file.
std::string LockFilePath(const std::string& rxDatabasePath);
