#pragma once
// The database server: one database per process, an SQLite file shared by
// the processes of this host or a PostgreSQL server shared by workstations. Statements are texts of our own; every value from a
// user or a file travels as a bound parameter.

#include "platform/objdb/DBServerException.h"
#include "platform/objdb/RecordSet.h"
#include "platform/objdb/SQLParameters.h"

#include <boost/function.hpp>

#include <cstdint>
#include <map>
#include <set>
#include <string>

class DBConnection;

class DBServer
{
public:
    // Opens (or creates) the database and runs the update steps it has not
    // run yet; an open database is closed first. Throws DBServerException.
    static void Open(const std::string& rxPath);
    // As Open, but a database that records an update step this program does
    // not know (one written by a newer program) is refused unchanged.
    static void OpenKnown(const std::string& rxPath);
    // As Open (axRefuseUnknownSteps: OpenKnown) on the PostgreSQL server of
    // a libpq connection text; credentials come from libpq's own files.
    static void OpenServer(const std::string& rxServer, bool axRefuseUnknownSteps);
    // Rolls back an open transaction and gives up this process's locks.
    static void Close();
    static bool IsOpen();
    static const std::string& GetPath();

    // A record set on the statement's result, updatable on rxTable ("" for
    // read-only).
    static RecordSet ExecuteSQL(const std::string& rxStatement, const std::string& rxTable,
                                const SQLParameters& rxParameters = {});
    // One statement; with axScript several, separated by ";" and without
    // parameters (the schema steps).
    static void ExecuteSQLNoResult(const std::string& rxStatement, bool axScript,
                                   const SQLParameters& rxParameters = {});
    // An updatable record set on rxTable without rows, for AddNew.
    static RecordSet CreateEmptyRecordSet(const std::string& rxTable);

    // Row locks across workstations; false when another workstation holds one.
    static bool Lock(const std::string& rxTable, const std::set<int>& rxIDs);
    static bool UnLock(const std::string& rxTable, const std::set<int>& rxIDs);
    // The ids of the table that another workstation holds locked.
    static std::set<int> LockedElsewhere(const std::string& rxTable, const std::set<int>& rxIDs);
    // Takes this workstation's locks again after the server's connection was
    // lost and gives those another workstation took over meanwhile, by table
    // (see RowLocks::KeepLocks); outside a transaction the data connection is
    // made anew too, so that the next command finds it. Nothing without a
    // database. Throws while the server cannot be reached.
    static std::map<std::string, std::set<int>> KeepLocks();
    static std::string GetWorkstationId();
    // Whether the commits from now on wait until the disk holds them (as
    // when the database is opened), or only until the database's log has
    // them (see DBConnection). Outside a transaction.
    static void SetCommitsWaitForDisk(bool axWait);
    // Whether undoing a statement or savepoint needs no temporary file (see
    // DBConnection). Outside a transaction.
    static void SetUndoInMemory(bool axInMemory);
    // How long a transaction waits for another's lock before it fails, for
    // the databases opened from now on; 10 s unless set.
    static void SetLockWaitMs(int axMilliseconds);

    // The open database's random identification, made once when the
    // database is created and kept in it (update step eStepDatabaseId,
    // registered by RegisterObjDBClasses); empty without a database or step.
    static std::string GetDBIdString();
    // The database file's name without folder and extension, or the
    // server's database name.
    static std::string GetShortDBIdString();

    // A numbered step of the schema; Open runs each step once per database,
    // in the order of the numbers, in a transaction of its own, and records
    // it with the step's result. A step fails by throwing.
    static void RegisterDatabaseUpdateStep(unsigned long axNumber, const boost::function<unsigned long()>& rxStep);
    static bool IsUpdateStepRegistered(unsigned long axNumber);

    // The transaction the next write belongs to (0 outside one), and whether
    // a transaction was rolled back: ids given out inside it are void.
    static uint64_t GetCurrentTransaction();
    static bool IsRolledBack(uint64_t axTransaction);
    // What the commit of the last transaction ended met when it failed (a
    // full disk); Failed otherwise.
    static DBFault GetCommitFault();
    // Whether the transaction (or savepoint) is still open: the current one
    // or one that encloses it. A released savepoint counts as the one it was
    // released into.
    static bool IsOpenTransaction(uint64_t axTransaction);
    // Changes whenever a transaction or savepoint begins or ends: while it
    // stays, neither of the two above changes its answer.
    static uint64_t TransactionChanges();

private:
    friend class RecordSet;
    friend class RowCursor;
    friend class RowInsert;
    friend class TransactionGuardSQL;
    friend class SavepointGuardSQL;

    static DBConnection& Connection();
    // Counts the connections made: a new one has a number of its own.
    static uint64_t ConnectionNumber();
    // axReading: a transaction that only reads and waits for no writer; a
    // write joining it takes the writer's turn then.
    static uint64_t BeginTransaction(bool axReading = false);
    static void JoinForWriting();
    // Ends the transaction axTransaction; true when it was committed.
    static bool EndTransaction(uint64_t axTransaction);
    static void SetRollbackOnly(uint64_t axTransaction);
    static bool IsRollbackOnly(uint64_t axTransaction);
    // A savepoint inside the open transaction becomes the current one.
    static uint64_t BeginSavepoint();
    // Releases the savepoint into the one around it (rolls it back when it
    // was doomed); true when released.
    static bool ReleaseSavepoint(uint64_t axSavepoint);
    // Undoes the savepoint's work and any doom raised inside it.
    static void RollbackSavepoint(uint64_t axSavepoint);
    static void OpenWith(const std::string& rxPath, const std::string& rxServer, bool axRefuseUnknownSteps);
    static void RunUpdateSteps(bool axRefuseUnknownSteps);
};
