#pragma once
// One connection to an SQLite file. Internal to the database server: the
// layers above reach the database through DBServer and RecordSet only.

#include "platform/objdb/SQLParameters.h"

#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

using SQLRow = std::vector<std::optional<std::string>>;

struct SQLResult
{
    std::vector<std::string> amColumns;
    std::vector<SQLRow> amRows;
};

class SQLiteConnection
{
public:
    // Opens or creates the file with write-ahead logging, foreign keys on and
    // a busy timeout; throws DBServerException.
    SQLiteConnection(const std::string& rxPath, int axBusyTimeoutMs);
    ~SQLiteConnection();
    SQLiteConnection(const SQLiteConnection&) = delete;
    SQLiteConnection& operator=(const SQLiteConnection&) = delete;

    // Exactly one statement (a closing ";" allowed), every row of its result.
    SQLResult Query(const std::string& rxStatement, const SQLParameters& rxParameters = {});
    // Exactly one statement, prepared with its parameters bound; the caller
    // finalizes it.
    sqlite3_stmt* Prepare(const std::string& rxStatement, const SQLParameters& rxParameters);
    // The text of the connection's last error, for the statement.
    std::string ErrorFor(const std::string& rxStatement) const;
    // Several statements separated by ";", without parameters.
    void ExecuteScript(const std::string& rxScript);

    long long LastInsertId() const;
    int Changes() const;
    // The columns of a table in their order; empty when there is no such table.
    std::vector<std::string> TableColumns(const std::string& rxTable);

private:
    sqlite3* pmDb = nullptr;
};
