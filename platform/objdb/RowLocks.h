#pragma once
// Row locks that hold across workstations: a lock table written in short
// transactions of a connection of its own, so that a lock neither waits for
// nor rolls back with the data transaction. On SQLite the table lives in a
// file beside the database and a holder lives as long as its process on this
// host; on a server the table lives in the database and a holder lives as
// long as its session, and one that a restart of the server ended keeps its
// locks for a while after the start, until it takes them again by its new
// session. Internal to the database server.

#include "platform/objdb/DBConnection.h"

#include <map>
#include <memory>
#include <set>
#include <string>

class RowLocks
{
public:
    // On a server, a holder that its start ended keeps its locks for
    // axRestartGraceSeconds after the start.
    static constexpr int cgRestartGraceSeconds = 60;

    RowLocks(const std::string& rxPath, const std::string& rxServer, int axBusyTimeoutMs,
             int axRestartGraceSeconds = cgRestartGraceSeconds);
    ~RowLocks();

    // All ids or none; a lock of a holder that no longer exists is taken over.
    bool Lock(const std::string& rxTable, const std::set<int>& rxIDs);
    // The ids that a living other workstation holds; nothing is taken.
    std::set<int> HeldElsewhere(const std::string& rxTable, const std::set<int>& rxIDs);
    // False when one of the ids stays locked by another workstation.
    bool UnLock(const std::string& rxTable, const std::set<int>& rxIDs);
    void UnLockAll();
    // On a server: connects again after a lost connection, takes this
    // workstation's locks by its new session and gives the locks that
    // another took over meanwhile, by table; they count as unlocked from
    // now on. Throws while the server cannot be reached.
    std::map<std::string, std::set<int>> KeepLocks();

    // Host, process id and a random nonce of this start.
    const std::string& GetWorkstationId() const { return amWorkstation; }

private:
    bool IsHolderGone(const SQLRow& rxHolder) const;
    // After a new connection the locks of this workstation belong to its
    // new session.
    void FollowSession();

    std::unique_ptr<DBConnection> pmConnection;
    std::optional<DBSession> amSession;
    unsigned long amReconnects = 0;
    std::string amHost;
    std::string amWorkstation;
    long long amPid;
    std::string amProcessStart;
    int amRestartGraceSeconds;
    // What this workstation locked, by table.
    std::map<std::string, std::set<int>> amHeld;
};

// The path of the lock file that belongs to a database file.
std::string LockFilePath(const std::string& rxDatabasePath);
