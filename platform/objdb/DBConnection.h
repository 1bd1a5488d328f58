#pragma once
// One connection to the database, the SQLite file or a PostgreSQL server.
// Internal to the database server: the layers above reach the database
// through DBServer, RecordSet, RowCursor and RowInsert only. What the two
// engines spell differently is answered here, by each implementation.

#include "platform/objdb/DBServerException.h"
#include "platform/objdb/SQLParameters.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using SQLRow = std::vector<std::optional<std::string>>;

struct SQLResult
{
    std::vector<std::string> amColumns;
    std::vector<SQLRow> amRows;
};

// The rows of one statement, read one by one. Values hold until Next.
class DBCursor
{
public:
    virtual ~DBCursor() = default;
    virtual const std::vector<std::string>& Columns() const = 0;
    // False at the end; throws DBServerException on an error.
    virtual bool Next() = 0;
    virtual bool IsNULL(int axPosition) const = 0;
    virtual std::string_view GetText(int axPosition) const = 0;
    // The value when the engine holds the column as an integer.
    virtual std::optional<long long> GetInteger(int axPosition) const = 0;
};

// The session that holds row locks: the engine's own when it has sessions.
struct DBSession
{
    long long amPid = 0;
    std::string amStart;
};

class DBConnection
{
public:
    virtual ~DBConnection() = default;

    // Exactly one statement (a closing ";" allowed), every row of its result.
    virtual SQLResult Query(const std::string& rxStatement, const SQLParameters& rxParameters = {}) = 0;
    virtual std::unique_ptr<DBCursor> Cursor(const std::string& rxStatement, const SQLParameters& rxParameters) = 0;
    // Several statements separated by ";", without parameters.
    virtual void ExecuteScript(const std::string& rxScript) = 0;

    // Opens a transaction for writing; with rxExclusiveTable no other
    // connection writes that table until it ends.
    virtual void Begin(const std::string& rxExclusiveTable = "") = 0;
    // Opens a transaction that reads: it waits for no writer.
    virtual void BeginRead() { ExecuteScript("BEGIN;"); }
    // Inside the data transaction just begun: waits until no other
    // workstation is in one, as SQLite's "BEGIN IMMEDIATE" does by itself, so
    // that a check and the write it guards see the same rows.
    virtual void TakeWriterTurn() {}

    // Makes the database ready for writing, once it is known as the
    // program's or empty: no statement before writes to it.
    virtual void PrepareForWriting() {}

    // The columns of a table in their order; empty when there is no such table.
    virtual std::vector<std::string> TableColumns(const std::string& rxTable) = 0;
    bool HasTable(const std::string& rxTable) { return !TableColumns(rxTable).empty(); }
    // The tables of the database, the engine's own left out, by name.
    virtual std::vector<std::string> TableNames() = 0;
    // A table or column name as the engine reads it, quoted.
    virtual std::string QuoteName(const std::string& rxName) const = 0;
    // Inserts a row (rxNames quoted, joined by ", "; empty for the defaults)
    // and gives its key: the ID column or the engine's own row number, none
    // when the table has neither.
    std::optional<long long> Insert(const std::string& rxTable, const std::string& rxNames,
                                    const SQLParameters& rxValues)
    {
        InsertStatement alInsert = MakeInsert(rxTable, rxNames, rxValues.size());
        return RunInsert(alInsert, rxValues);
    }
    // Insert in two steps, for many rows of one table and column list: the
    // statement made once, and its run for each row's values.
    struct InsertStatement
    {
        std::string amText;
        // The statement its failures name, where not amText: one row's.
        std::string amNamedText;
        // Whether the statement returns the row's key as its result.
        bool amReturnsKey = false;
        // Where the connection that runs it keeps it prepared, noted by that
        // connection at a run to find it again without its text.
        void* pmKept = nullptr;
        std::uint64_t amKeptIn = 0;
    };
    virtual InsertStatement MakeInsert(const std::string& rxTable, const std::string& rxNames, std::size_t axCount) = 0;
    virtual std::optional<long long> RunInsert(InsertStatement& rxInsert, const SQLParameters& rxValues) = 0;
    // One insert of axRows rows of axCount values each, the values one row
    // after another, run by RunInsert: the rows take keys that count up by
    // one to the key it gives, and a failure names the insert of one row.
    // Empty (no text) where the engine does not key the rows of one insert so.
    virtual InsertStatement MakeRowsInsert(const std::string&, const std::string&, std::size_t, std::size_t)
    {
        return {};
    }
    // The column that finds a row by the key Insert gave.
    virtual std::string RowKey() const = 0;

    // The session of this connection, and whether another one still lives;
    // nullopt where the engine has no sessions (a file on this host).
    virtual std::optional<DBSession> Session() { return std::nullopt; }
    virtual bool IsSessionAlive(const DBSession&) { return false; }
    // Whether a session that no longer lives began before the server's last
    // start (or restart of its processes after a crash), less than
    // axGraceSeconds ago: the start ended it, and its workstation may yet
    // connect again.
    virtual bool IsEndedByRecentStart(const DBSession&, int /*axGraceSeconds*/) { return false; }
    // How often the connection was made anew after it was lost.
    virtual unsigned long Reconnects() const { return 0; }
    // The name of the database, for titles and the log; never a credential.
    virtual std::string ShortName() const = 0;
    // Whether a commit waits until the disk holds it (the default) or only
    // until the database's own log has it: a killed process loses no commit
    // either way, a crash of the machine those not yet on the disk. Set
    // outside a transaction; waiting again brings the commits before to
    // the disk.
    virtual void SetCommitsWaitForDisk(bool) {}
    // Whether what a statement or savepoint needs to undo its changes stays
    // in memory, however large, or goes to a temporary file past a small
    // size (the default): for work whose savepoints each change little. Set
    // outside a transaction; it holds from the next one on.
    virtual void SetUndoInMemory(bool) {}

protected:
    // The placeholder list "?, ?, …" for axCount values.
    static std::string Marks(std::size_t axCount);
};

// Runs the work, and once more when it failed: the first statement after the
// server closed a connection fails, the next one connects again.
template <class Work>
auto AgainAfterFailure(Work axWork)
{
    try
    {
        return axWork();
    }
    catch (const DBServerException&)
    {
        return axWork();
    }
}

// The connection text of a PostgreSQL server, empty for the SQLite file.
std::unique_ptr<DBConnection> OpenDBConnection(const std::string& rxFile, const std::string& rxServer,
                                               int axBusyTimeoutMs);
