/*
 * Keeps row locks as records of a RowLock table, written over a connection separate from the data.
 * Lock, HeldElsewhere and UnLock each work in one LockTransaction, which rolls back unless Commit
 * was called. A found record counts only while its holder lives, which IsHolderGone decides from
 * the server session or, without one, from the process on this host. FollowSession moves this
 * workstation's records to a new session after a reconnect, and KeepLocks compares them with
 * amHeld, the memory of what was locked, to find locks lost meanwhile.
 */
#include "platform/objdb/RowLocks.h"

#include "platform/base/LogFile.h"
#include "platform/base/NumberText.h"
#include "platform/objdb/DBServerException.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

namespace
{
// The primary key allows one holder for each row of a table, and the ON CONFLICT clause of
// cgInsert depends on it.
const char* const cgCreate = "CREATE TABLE IF NOT EXISTS RowLock (TableName TEXT NOT NULL, RowID INTEGER NOT NULL,"
                             " Workstation TEXT NOT NULL, Host TEXT NOT NULL, Pid INTEGER NOT NULL,"
                             " ProcessStart TEXT NOT NULL, LockTime TEXT NOT NULL, PRIMARY KEY (TableName, RowID));";
// The order of these columns matters: IsHolderGone and the callers read them by index, 0 for
// Workstation up to 3 for ProcessStart.
const char* const cgSelectHolder =
    "SELECT Workstation, Host, Pid, ProcessStart FROM RowLock WHERE TableName = ? AND RowID = ?";
// One statement serves a free row and a takeover. It overwrites any holder without asking, so Lock
// must first have found that the old one is gone.
const char* const cgInsert =
    "INSERT INTO RowLock (TableName, RowID, Workstation, Host, Pid, ProcessStart, LockTime)"
    " VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (TableName, RowID) DO UPDATE SET Workstation = excluded.Workstation,"
    " Host = excluded.Host, Pid = excluded.Pid, ProcessStart = excluded.ProcessStart, LockTime = excluded.LockTime";
// The Workstation condition keeps an unlock from removing another holder's record.
const char* const cgDelete = "DELETE FROM RowLock WHERE TableName = ? AND RowID = ? AND Workstation = ?";

std::string HostName()
{
    // The zeroed buffer and the size less one keep the name terminated even where gethostname cuts
    // it short.
    char alName[256] = {};
    if (gethostname(alName, sizeof alName - 1) != 0)
        return "localhost";
    return alName;
}

// Tells this start from an earlier process with the same host and process id, whose leftover
// records would otherwise pass for its own.
std::string RandomNonce()
{
    std::random_device alDevice;
    std::ostringstream alText;
    alText << std::hex << alDevice() << alDevice();
    return alText.str();
}

// The process state letter and start time (clock ticks since boot) from
// /proc/<pid>/stat; empty when the process does not exist there.
bool ReadProcessStat(long long axPid, char& rxState, std::string& rxStart)
{
    std::ifstream alFile("/proc/" + std::to_string(axPid) + "/stat");
    std::string alLine;
    if (!std::getline(alFile, alLine))
        return false;
    // The command name stands in parentheses and may hold blanks.
    auto alClose = alLine.rfind(')');
    // The last parenthesis is searched because the command name may contain one itself: "12 (a) b)
    // S 1" must go on at " S 1".
    if (alClose == std::string::npos)
        return false;
    std::istringstream alFields(alLine.substr(alClose + 1));
    std::string alField;
    alFields >> rxState;
    // Field 3 was the state; the start time is field 22.
    for (int i = 4; i <= 22 && alFields >> alField; ++i)
        if (i == 22)
            rxStart = alField;
    // A line that ends before field 22 leaves rxStart as it was passed, so callers must pass it
    // empty.
    return !rxStart.empty();
}

std::string LocalTime()
{
    const std::time_t alNow = std::time(nullptr);
    std::tm alTime{};
    localtime_r(&alNow, &alTime);
    char alText[32] = {};
    std::strftime(alText, sizeof alText, "%Y-%m-%d %H:%M:%S", &alTime);
    return alText;
}

std::string ProcessStart(long long axPid)
{
    char alState = 0;
    std::string alStart;
    return ReadProcessStat(axPid, alState, alStart) ? alStart : std::string("?");
}

// Ends the transaction of the lock connection on every way out.
class LockTransaction
{
public:
    explicit LockTransaction(DBConnection& rxConnection) : rmConnection(rxConnection)
    {
        rmConnection.Begin("RowLock");
    }
    ~LockTransaction()
    {
        // A destructor that lets an exception out ends the program, so a failed COMMIT or ROLLBACK
        // is only logged.
        try
        {
            rmConnection.ExecuteScript(amCommit ? "COMMIT;" : "ROLLBACK;");
        }
        catch (const DBServerException& rlError)
        {
            LogFile::Instance().Write(rlError.what(), "Database");
        }
    }
    // Only sets the mark; the COMMIT runs when the object goes out of scope, after the rest of the
    // caller's block.
    void Commit() { amCommit = true; }

private:
    DBConnection& rmConnection;
    bool amCommit = false;
};
} // namespace

std::string LockFilePath(const std::string& rxDatabasePath)
{
    // A database in memory gets its locks in memory too; "data.db" gets "data.db.locks".
    if (rxDatabasePath.empty() || rxDatabasePath == ":memory:")
        return ":memory:";
    return rxDatabasePath + ".locks";
}

// The members are initialised in the order of their declaration, so amPid must stay declared
// before amProcessStart, which is read from it, and pmConnection before the session.
RowLocks::RowLocks(const std::string& rxPath, const std::string& rxServer, int axBusyTimeoutMs,
                   int axRestartGraceSeconds)
    : pmConnection(OpenDBConnection(rxServer.empty() ? LockFilePath(rxPath) : std::string(), rxServer,
                                    axBusyTimeoutMs)),
      amSession(pmConnection->Session()), amReconnects(pmConnection->Reconnects()), amHost(HostName()),
      amPid(getpid()), amProcessStart(ProcessStart(amPid)), amRestartGraceSeconds(axRestartGraceSeconds)
{
    // Built from this process's own id before a session may replace amPid. It does not change
    // afterwards, so the records can still be found by it under a new session.
    amWorkstation = amHost + "/" + std::to_string(amPid) + "/" + RandomNonce();
    if (amSession)
    {
        // The holder of a lock is this connection's session.
        amPid = amSession->amPid;
        amProcessStart = amSession->amStart;
    }
    // A lock is no data to keep through a crash of the machine, where its
    // holder ends too: its commit waits for no disk (a killed process loses none).
    pmConnection->PrepareForWriting();
    pmConnection->SetCommitsWaitForDisk(false);
    pmConnection->ExecuteScript(cgCreate);
}

RowLocks::~RowLocks()
{
    try
    {
        UnLockAll();
    }
    catch (const DBServerException& rlError)
    {
        LogFile::Instance().Write(rlError.what(), "Database");
    }
}

bool RowLocks::IsHolderGone(const SQLRow& rxHolder) const
{
    if (amSession)
    {
        const DBSession alHolder{std::stoll(rxHolder.at(2).value_or("0")), rxHolder.at(3).value_or("")};
        // A session's end proves its workstation's only while the server
        // that ran it still runs.
        return !pmConnection->IsSessionAlive(alHolder)
               && !pmConnection->IsEndedByRecentStart(alHolder, amRestartGraceSeconds);
    }
    // A process on another host cannot be looked up here, so its lock is taken as held.
    if (rxHolder.at(1).value_or("") != amHost)
        return false;
    long long alPid = std::stoll(rxHolder.at(2).value_or("0"));
    if (alPid <= 0)
        return true;
    // Signal 0 sends nothing and only tests for the process. Other errors, such as EPERM for
    // another user's process, do not prove that it ended.
    if (kill(pid_t(alPid), 0) != 0 && errno == ESRCH)
        return true;
    // A process id may have been given to a new process meanwhile.
    char alState = 0;
    std::string alStart;
    // With no readable process entry the end is not proven, and the lock stays.
    if (!ReadProcessStat(alPid, alState, alStart))
        return false;
    // A zombie has ended and only waits for its parent. A different start time means that the id
    // now belongs to another process: recorded "5000", found "90000".
    return alState == 'Z' || alStart != rxHolder.at(3).value_or("");
}

// Does nothing without a session or while the reconnect count is unchanged. Lock, HeldElsewhere
// and KeepLocks call it first in their transaction, before they look at any record.
void RowLocks::FollowSession()
{
    if (!amSession || pmConnection->Reconnects() == amReconnects)
        return;
    amReconnects = pmConnection->Reconnects();
    amSession = pmConnection->Session();
    amPid = amSession->amPid;
    amProcessStart = amSession->amStart;
    pmConnection->Query("UPDATE RowLock SET Pid = ?, ProcessStart = ? WHERE Workstation = ?",
                        {amPid, amProcessStart, amWorkstation});
}

// With ids 1, 2 and 3, where 2 has a living holder, the record for 1 is already written when false
// is returned; the transaction's end rolls it back, and amHeld is untouched.
bool RowLocks::Lock(const std::string& rxTable, const std::set<int>& rxIDs)
{
    LockTransaction alTransaction(*pmConnection);
    FollowSession();
    for (int alID : rxIDs)
    {
        SQLResult alHolder = pmConnection->Query(cgSelectHolder, {rxTable, alID});
        if (!alHolder.amRows.empty())
        {
            const SQLRow& rlHolder = alHolder.amRows.front();
            // A lock already held is left as it is and not counted, so a single UnLock frees it
            // however often it was locked.
            if (rlHolder.at(0).value_or("") == amWorkstation)
                continue;
            if (!IsHolderGone(rlHolder))
                return false;
            LogFile::Instance().Write("Lock " + rxTable + " " + std::to_string(alID) + " of ended process "
                                          + rlHolder.at(0).value_or("") + " taken over",
                                      "Database");
        }
        pmConnection->Query(cgInsert, {rxTable, alID, amWorkstation, amHost, amPid, amProcessStart, LocalTime()});
    }
    alTransaction.Commit();
    // Reached only when every id was obtained, so amHeld gains no ids from a refused call.
    amHeld[rxTable].insert(rxIDs.begin(), rxIDs.end());
    return true;
}

std::set<int> RowLocks::HeldElsewhere(const std::string& rxTable, const std::set<int>& rxIDs)
{
    std::set<int> alHeld;
    // Spares a transaction when there is nothing to ask.
    if (rxIDs.empty())
        return alHeld;
    LockTransaction alTransaction(*pmConnection);
    FollowSession();
    for (int alID : rxIDs)
    {
        SQLResult alHolder = pmConnection->Query(cgSelectHolder, {rxTable, alID});
        if (alHolder.amRows.empty())
            continue;
        const SQLRow& rlHolder = alHolder.amRows.front();
        if (rlHolder.at(0).value_or("") != amWorkstation && !IsHolderGone(rlHolder))
            alHeld.insert(alID);
    }
    // The search itself writes nothing, but FollowSession may have moved records to the new
    // session, and a rollback would undo that.
    alTransaction.Commit();
    return alHeld;
}

bool RowLocks::UnLock(const std::string& rxTable, const std::set<int>& rxIDs)
{
    LockTransaction alTransaction(*pmConnection);
    bool alAllFree = true;
    for (int alID : rxIDs)
    {
        pmConnection->Query(cgDelete, {rxTable, alID, amWorkstation});
        // After the delete, a record still there belongs to another workstation. Whether that
        // holder still lives is not asked here.
        if (!pmConnection->Query(cgSelectHolder, {rxTable, alID}).amRows.empty())
            alAllFree = false;
    }
    alTransaction.Commit();
    // All the ids leave amHeld, also those that another workstation holds.
    for (int alID : rxIDs)
        amHeld[rxTable].erase(alID);
    return alAllFree;
}

void RowLocks::UnLockAll()
{
    // Deletes by workstation and not by amHeld, so records that amHeld does not list go too. If
    // the query throws, amHeld keeps its content.
    pmConnection->Query("DELETE FROM RowLock WHERE Workstation = ?", {amWorkstation});
    amHeld.clear();
}

std::map<std::string, std::set<int>> RowLocks::KeepLocks()
{
    std::map<std::string, std::set<int>> alLost;
    // A file's holder is never taken over while its process lives; with no
    // lock there is nothing to keep.
    if (!amSession
        || std::all_of(amHeld.begin(), amHeld.end(), [](const auto& rxHeld) { return rxHeld.second.empty(); }))
        return alLost;
    // Written so that it can run more than once: alOwn is new in each run and alLost is cleared,
    // so a failed attempt leaves nothing behind in the result. amHeld is changed only after it has
    // succeeded.
    auto alKeep = [&] {
        LockTransaction alTransaction(*pmConnection);
        FollowSession();
        std::map<std::string, std::set<int>> alOwn;
        for (const SQLRow& rlRow :
             pmConnection->Query("SELECT TableName, RowID FROM RowLock WHERE Workstation = ?", {amWorkstation}).amRows)
            alOwn[rlRow.at(0).value_or("")].insert(int(NumberText::ToInt(rlRow.at(1).value_or("")).value_or(0)));
        alTransaction.Commit();
        alLost.clear();
        // An id in amHeld without a record of this workstation is lost: with 5 and 6 held and a
        // record only for 5, the result is 6. A table without records gets an empty set from
        // operator[], so all its ids are lost.
        for (const auto& [rlTable, rlIDs] : amHeld)
            for (int alID : rlIDs)
                if (alOwn[rlTable].count(alID) == 0)
                    alLost[rlTable].insert(alID);
    };
    AgainAfterFailure(alKeep);
    // The loop runs over alLost, so erasing from amHeld does not disturb it. Afterwards a lost
    // lock is reported no second time.
    for (const auto& [rlTable, rlIDs] : alLost)
        for (int alID : rlIDs)
        {
            amHeld[rlTable].erase(alID);
            LogFile::Instance().Write("Lock " + rlTable + " " + std::to_string(alID) + " was taken over", "Database");
        }
    return alLost;
}
