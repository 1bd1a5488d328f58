#include "platform/objdb/SQLiteConnection.h"

#include "platform/objdb/DBServerException.h"
#include "platform/objdb/SQLiteFileLocks.h"
#include "platform/objdb/SQLiteStatements.h"

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>

namespace
{
// Fails with the statement's error unless its last step ended it.
void CheckDone(sqlite3* pxDb, int axStep, const std::string& rxText)
{
    if (axStep != SQLITE_DONE)
        throw SQLiteFailure(pxDb, rxText);
}

// A lent statement run to its end, its rows passed over.
void StepToEnd(sqlite3* pxDb, sqlite3_stmt* pxStatement, const std::string& rxText)
{
    int alStep;
    while ((alStep = sqlite3_step(pxStatement)) == SQLITE_ROW)
    {
    }
    CheckDone(pxDb, alStep, rxText);
}

// Every row of a lent statement.
SQLResult RunToEnd(sqlite3* pxDb, sqlite3_stmt* pxStatement, const std::string& rxText)
{
    SQLResult alResult;
    const int alCount = sqlite3_column_count(pxStatement);
    for (int i = 0; i < alCount; ++i)
        alResult.amColumns.emplace_back(sqlite3_column_name(pxStatement, i));
    int alStep;
    while ((alStep = sqlite3_step(pxStatement)) == SQLITE_ROW)
    {
        SQLRow alRow(static_cast<std::size_t>(alCount));
        for (int i = 0; i < alCount; ++i)
            if (sqlite3_column_type(pxStatement, i) != SQLITE_NULL)
            {
                auto plText = reinterpret_cast<const char*>(sqlite3_column_text(pxStatement, i));
                alRow[std::size_t(i)] = std::string(plText, std::size_t(sqlite3_column_bytes(pxStatement, i)));
            }
        alResult.amRows.push_back(std::move(alRow));
    }
    CheckDone(pxDb, alStep, rxText);
    return alResult;
}

// SQLite counts its memory under a lock at every allocation, a few for each
// row written; nothing here reads the count. Only before SQLite's first use.
void LeaveMemoryUncounted()
{
    static std::once_flag agOnce;
    std::call_once(agOnce, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

class SQLiteCursor : public DBCursor
{
public:
    SQLiteCursor(sqlite3* pxDb, const std::string& rxText, SQLiteStatements::Lease axLease)
        : pmDb(pxDb), amText(rxText), amLease(std::move(axLease)), pmStatement(amLease.Get())
    {
        const int alCount = sqlite3_column_count(pmStatement);
        amColumns.reserve(std::size_t(alCount));
        for (int i = 0; i < alCount; ++i)
            amColumns.emplace_back(sqlite3_column_name(pmStatement, i));
    }

    const std::vector<std::string>& Columns() const override { return amColumns; }
    bool Next() override
    {
        const int alStep = sqlite3_step(pmStatement);
        if (alStep != SQLITE_ROW && alStep != SQLITE_DONE)
            throw SQLiteFailure(pmDb, amText);
        return alStep == SQLITE_ROW;
    }
    bool IsNULL(int axPosition) const override
    {
        return sqlite3_column_type(pmStatement, axPosition) == SQLITE_NULL;
    }
    std::string_view GetText(int axPosition) const override
    {
        const unsigned char* plText = sqlite3_column_text(pmStatement, axPosition);
        if (!plText)
            return {};
        return std::string_view(reinterpret_cast<const char*>(plText),
                                std::size_t(sqlite3_column_bytes(pmStatement, axPosition)));
    }
    std::optional<long long> GetInteger(int axPosition) const override
    {
        if (sqlite3_column_type(pmStatement, axPosition) != SQLITE_INTEGER)
            return std::nullopt;
        return sqlite3_column_int64(pmStatement, axPosition);
    }

private:
    sqlite3* pmDb;
    std::string amText;
    SQLiteStatements::Lease amLease;
    sqlite3_stmt* pmStatement;
    std::vector<std::string> amColumns;
};
} // namespace

std::string DBConnection::Marks(std::size_t axCount)
{
    std::string alMarks;
    alMarks.reserve(axCount * 3);
    for (std::size_t i = 0; i < axCount; ++i)
        alMarks += i == 0 ? "?" : ", ?";
    return alMarks;
}

SQLiteConnection::SQLiteConnection(const std::string& rxPath, int axBusyTimeoutMs) : amPath(rxPath)
{
    LeaveMemoryUncounted();
    HoldSQLiteLocksOnOwnDescriptions();
    int alFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(rxPath.c_str(), &pmDb, alFlags, nullptr) != SQLITE_OK)
    {
        std::string alText = "Cannot open the database \"" + rxPath + "\": " + sqlite3_errmsg(pmDb);
        sqlite3_close(pmDb);
        throw DBServerException(alText);
    }
    pmStatements = std::make_shared<SQLiteStatements>(pmDb);
    sqlite3_extended_result_codes(pmDb, 1);
    sqlite3_busy_timeout(pmDb, axBusyTimeoutMs);
    try
    {
        ExecuteScript("PRAGMA foreign_keys=ON;");
    }
    catch (...)
    {
        pmStatements->Close();
        sqlite3_close_v2(pmDb);
        throw;
    }
}

void SQLiteConnection::PrepareForWriting()
{
    // Written into the file's header: it stays so for every connection.
    Query("PRAGMA journal_mode=WAL");
}

SQLiteConnection::~SQLiteConnection()
{
    // A cursor still open finalizes its statement when it ends; the file
    // closes after the last one.
    pmStatements->Close();
    sqlite3_close_v2(pmDb);
}

std::size_t SQLiteConnection::KeptStatements() const
{
    return pmStatements->KeptCount();
}

SQLResult SQLiteConnection::Query(const std::string& rxStatement, const SQLParameters& rxParameters)
{
    SQLResult alResult;
    {
        // The values outlive the statement's run: bound without a copy.
        SQLiteStatements::Lease alLease = pmStatements->Take(rxStatement, rxParameters, false);
        alResult = RunToEnd(pmDb, alLease.Get(), rxStatement);
    }
    if (ChangesSchema(rxStatement))
    {
        pmStatements->Forget();
        amColumnsOf.clear();
        amSchemaChecked = false;
    }
    return alResult;
}

std::unique_ptr<DBCursor> SQLiteConnection::Cursor(const std::string& rxStatement, const SQLParameters& rxParameters)
{
    return std::make_unique<SQLiteCursor>(pmDb, rxStatement, pmStatements->Take(rxStatement, rxParameters, true));
}

void SQLiteConnection::ExecuteScript(const std::string& rxScript)
{
    // A script may change the schema or end the transaction.
    amSchemaChecked = false;
    if (ChangesSchema(rxScript))
        amColumnsOf.clear();
    char* plError = nullptr;
    if (sqlite3_exec(pmDb, rxScript.c_str(), nullptr, nullptr, &plError) != SQLITE_OK)
    {
        std::string alText = std::string("SQL error: ") + (plError ? plError : sqlite3_errmsg(pmDb));
        sqlite3_free(plError);
        throw DBServerException(alText, SQLiteFailure(pmDb, rxScript).GetFault());
    }
}

void SQLiteConnection::Begin(const std::string&)
{
    // The write lock at once: the file has one writer, whatever the table.
    ExecuteScript("BEGIN IMMEDIATE;");
}

void SQLiteConnection::CheckSchema()
{
    const bool alInTransaction = sqlite3_get_autocommit(pmDb) == 0;
    if (alInTransaction && amSchemaChecked)
        return;
    const SQLResult alVersion = Query("PRAGMA schema_version");
    const long long alNow =
        alVersion.amRows.empty() || !alVersion.amRows.front().at(0) ? -1 : std::stoll(*alVersion.amRows.front().at(0));
    if (alNow != amSchemaVersion)
        amColumnsOf.clear();
    amSchemaVersion = alNow;
    amSchemaChecked = alInTransaction;
}

std::string SQLiteConnection::QuoteName(const std::string& rxName) const
{
    std::string alText;
    alText.reserve(rxName.size() + 2);
    alText += '"';
    for (char c : rxName)
    {
        alText += c;
        if (c == '"')
            alText += '"';
    }
    alText += '"';
    return alText;
}

DBConnection::InsertStatement SQLiteConnection::MakeInsert(const std::string& rxTable, const std::string& rxNames,
                                                           std::size_t axCount)
{
    InsertStatement alInsert;
    if (axCount == 0)
        alInsert.amText = "INSERT INTO " + QuoteName(rxTable) + " DEFAULT VALUES";
    else
    {
        std::string& rlText = alInsert.amText;
        rlText.reserve(rxNames.size() + 3 * axCount + rxTable.size() + 32);
        rlText += "INSERT INTO ";
        rlText += QuoteName(rxTable);
        rlText += " (";
        rlText += rxNames;
        rlText += ") VALUES (";
        rlText += Marks(axCount);
        rlText += ")";
    }
    return alInsert;
}

DBConnection::InsertStatement SQLiteConnection::MakeRowsInsert(const std::string& rxTable, const std::string& rxNames,
                                                               std::size_t axCount, std::size_t axRows)
{
    // A row without a key of its own takes one more than the largest there,
    // in the order of the rows; the key answered is the last row's.
    if (axCount == 0 || axRows == 0)
        return {};
    InsertStatement alInsert = MakeInsert(rxTable, rxNames, axCount);
    alInsert.amNamedText = alInsert.amText;
    const std::string alRow = ", (" + Marks(axCount) + ")";
    alInsert.amText.reserve(alInsert.amText.size() + alRow.size() * (axRows - 1));
    for (std::size_t i = 1; i < axRows; ++i)
        alInsert.amText += alRow;
    return alInsert;
}

std::optional<long long> SQLiteConnection::RunInsert(InsertStatement& rxInsert, const SQLParameters& rxValues)
{
    // Found where it was kept, not by its text; an insert leaves the schema
    // as it is. The values outlive the run: bound without a copy.
    SQLiteStatements::Place alPlace{static_cast<SQLiteStatements::Entry*>(rxInsert.pmKept), rxInsert.amKeptIn};
    {
        SQLiteStatements::Lease alLease = pmStatements->TakeAt(alPlace, rxInsert.amText, rxValues);
        rxInsert.pmKept = alPlace.pmEntry;
        rxInsert.amKeptIn = alPlace.amGeneration;
        StepToEnd(pmDb, alLease.Get(), rxInsert.amNamedText.empty() ? rxInsert.amText : rxInsert.amNamedText);
    }
    return sqlite3_last_insert_rowid(pmDb);
}

std::string SQLiteConnection::ShortName() const
{
    return std::filesystem::path(amPath).stem().string();
}

void SQLiteConnection::SetCommitsWaitForDisk(bool axWait)
{
    // FULL is what a file is opened with; NORMAL syncs the log only when it
    // is written back into the file. Neither changes inside a transaction.
    if (!axWait)
    {
        ExecuteScript("PRAGMA synchronous=NORMAL;");
        return;
    }
    ExecuteScript("PRAGMA synchronous=FULL;");
    // The commits that waited for no flush reach the disk now: writing the
    // log back syncs it first. Where that fails they stay in the log, which
    // is written back later.
    try
    {
        ExecuteScript("PRAGMA wal_checkpoint(PASSIVE);");
    }
    catch (const DBServerException&)
    {
    }
}

void SQLiteConnection::SetUndoInMemory(bool axInMemory)
{
    // The journals of statements and savepoints are temporary files to
    // SQLite; no temporary table is made, so none is lost by the change.
    ExecuteScript(axInMemory ? "PRAGMA temp_store=MEMORY;" : "PRAGMA temp_store=DEFAULT;");
}

std::vector<std::string> SQLiteConnection::TableNames()
{
    std::vector<std::string> alNames;
    for (const SQLRow& rlRow :
         Query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name").amRows)
        alNames.push_back(rlRow.at(0).value_or(std::string()));
    return alNames;
}

std::vector<std::string> SQLiteConnection::TableColumns(const std::string& rxTable)
{
    CheckSchema();
    auto alKept = amColumnsOf.find(rxTable);
    if (alKept != amColumnsOf.end())
        return alKept->second;
    std::vector<std::string> alColumns;
    for (const SQLRow& rlRow : Query("SELECT name FROM pragma_table_info(?)", {rxTable}).amRows)
        alColumns.push_back(rlRow.at(0).value_or(std::string()));
    if (amColumnsOf.size() >= 256)
        amColumnsOf.clear();
    amColumnsOf.emplace(rxTable, alColumns);
    return alColumns;
}
