#pragma once
// One connection to an SQLite file. Internal to the database server.

#include "platform/objdb/DBConnection.h"

#include <memory>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

class SQLiteStatements;

// Statements are prepared once per text and kept for their next use; the
// columns of tables are kept until the schema changes.
class SQLiteConnection : public DBConnection
{
public:
    // Opens or creates the file with foreign keys on and a busy timeout,
    // writing nothing; throws DBServerException.
    SQLiteConnection(const std::string& rxPath, int axBusyTimeoutMs);
    ~SQLiteConnection() override;
    SQLiteConnection(const SQLiteConnection&) = delete;
    SQLiteConnection& operator=(const SQLiteConnection&) = delete;

    SQLResult Query(const std::string& rxStatement, const SQLParameters& rxParameters = {}) override;
    std::unique_ptr<DBCursor> Cursor(const std::string& rxStatement, const SQLParameters& rxParameters) override;
    void ExecuteScript(const std::string& rxScript) override;
    void Begin(const std::string& rxExclusiveTable = "") override;
    // Write-ahead logging.
    void PrepareForWriting() override;

    std::vector<std::string> TableColumns(const std::string& rxTable) override;
    std::vector<std::string> TableNames() override;
    std::string QuoteName(const std::string& rxName) const override;
    InsertStatement MakeInsert(const std::string& rxTable, const std::string& rxNames, std::size_t axCount) override;
    std::optional<long long> RunInsert(InsertStatement& rxInsert, const SQLParameters& rxValues) override;
    InsertStatement MakeRowsInsert(const std::string& rxTable, const std::string& rxNames, std::size_t axCount,
                                   std::size_t axRows) override;
    std::string RowKey() const override { return "rowid"; }
    std::string ShortName() const override;
    void SetCommitsWaitForDisk(bool axWait) override;
    void SetUndoInMemory(bool axInMemory) override;

    // The prepared statements kept, for the tests.
    std::size_t KeptStatements() const;

private:
    // Forgets the columns kept when the schema changed since they were read.
    void CheckSchema();

    sqlite3* pmDb = nullptr;
    std::string amPath;
    std::shared_ptr<SQLiteStatements> pmStatements;
    std::unordered_map<std::string, std::vector<std::string>> amColumnsOf;
    long long amSchemaVersion = -1;
    // Whether the schema was checked in the open transaction, which holds
    // the write lock: no other connection changes it until the end.
    bool amSchemaChecked = false;
};
