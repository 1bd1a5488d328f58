#include "platform/objdb/SQLiteConnection.h"

#include "platform/objdb/DBServerException.h"

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <limits>

namespace
{
std::string ErrorText(sqlite3* pxDb, const std::string& rxStatement)
{
    return std::string("SQL error: ") + sqlite3_errmsg(pxDb) + " in \"" + rxStatement + "\"";
}

bool OnlyBlanksAndSemicolons(const char* pxText)
{
    for (; pxText && *pxText; ++pxText)
        if (!std::strchr(" \t\r\n;", *pxText))
            return false;
    return true;
}

// Prepares exactly one statement and binds its parameters; throws with the
// statement finalized.
sqlite3_stmt* PrepareBound(sqlite3* pxDb, const std::string& rxText, const SQLParameters& rxParameters)
{
    sqlite3_stmt* plStatement = nullptr;
    const char* plTail = nullptr;
    if (sqlite3_prepare_v2(pxDb, rxText.c_str(), int(rxText.size()), &plStatement, &plTail) != SQLITE_OK)
    {
        sqlite3_finalize(plStatement);
        throw DBServerException(ErrorText(pxDb, rxText));
    }
    if (!plStatement || !OnlyBlanksAndSemicolons(plTail))
    {
        sqlite3_finalize(plStatement);
        throw DBServerException("SQL error: one statement expected in \"" + rxText + "\"");
    }
    if (sqlite3_bind_parameter_count(plStatement) != int(rxParameters.size()))
    {
        sqlite3_finalize(plStatement);
        throw DBServerException("SQL error: " + std::to_string(rxParameters.size())
                                + " values for the parameters of \"" + rxText + "\"");
    }
    for (int i = 0; i < int(rxParameters.size()); ++i)
    {
        const SQLValue& rlValue = rxParameters[i];
        int alResult = rlValue.IsNull()      ? sqlite3_bind_null(plStatement, i + 1)
                       : rlValue.IsInteger() ? sqlite3_bind_int64(plStatement, i + 1, rlValue.GetInteger())
                                             : sqlite3_bind_text(plStatement, i + 1, rlValue.GetText().data(),
                                                                 int(rlValue.GetText().size()), SQLITE_TRANSIENT);
        if (alResult != SQLITE_OK)
        {
            std::string alText = ErrorText(pxDb, rxText);
            sqlite3_finalize(plStatement);
            throw DBServerException(alText);
        }
    }
    return plStatement;
}

class Statement
{
public:
    Statement(sqlite3* pxDb, const std::string& rxText, const SQLParameters& rxParameters)
        : pmDb(pxDb), pmStatement(PrepareBound(pxDb, rxText, rxParameters))
    {
    }
    ~Statement() { sqlite3_finalize(pmStatement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    SQLResult Run(const std::string& rxText)
    {
        SQLResult alResult;
        int alCount = sqlite3_column_count(pmStatement);
        for (int i = 0; i < alCount; ++i)
            alResult.amColumns.emplace_back(sqlite3_column_name(pmStatement, i));
        int alStep;
        while ((alStep = sqlite3_step(pmStatement)) == SQLITE_ROW)
        {
            SQLRow alRow(alCount);
            for (int i = 0; i < alCount; ++i)
                if (sqlite3_column_type(pmStatement, i) != SQLITE_NULL)
                {
                    auto plText = reinterpret_cast<const char*>(sqlite3_column_text(pmStatement, i));
                    alRow[i] = std::string(plText, sqlite3_column_bytes(pmStatement, i));
                }
            alResult.amRows.push_back(std::move(alRow));
        }
        if (alStep != SQLITE_DONE)
            throw DBServerException(ErrorText(pmDb, rxText));
        return alResult;
    }

private:
    sqlite3* pmDb;
    sqlite3_stmt* pmStatement = nullptr;
};

class SQLiteCursor : public DBCursor
{
public:
    SQLiteCursor(sqlite3* pxDb, const std::string& rxText, const SQLParameters& rxParameters)
        : pmDb(pxDb), amText(rxText), pmStatement(PrepareBound(pxDb, rxText, rxParameters))
    {
        const int alCount = sqlite3_column_count(pmStatement);
        amColumns.reserve(std::size_t(alCount));
        for (int i = 0; i < alCount; ++i)
            amColumns.emplace_back(sqlite3_column_name(pmStatement, i));
    }
    ~SQLiteCursor() override { sqlite3_finalize(pmStatement); }

    const std::vector<std::string>& Columns() const override { return amColumns; }
    bool Next() override
    {
        const int alStep = sqlite3_step(pmStatement);
        if (alStep != SQLITE_ROW && alStep != SQLITE_DONE)
            throw DBServerException(ErrorText(pmDb, amText));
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
    sqlite3_stmt* pmStatement;
    std::vector<std::string> amColumns;
};
} // namespace

std::string DBConnection::Marks(std::size_t axCount)
{
    std::string alMarks;
    for (std::size_t i = 0; i < axCount; ++i)
        alMarks += i == 0 ? "?" : ", ?";
    return alMarks;
}

SQLiteConnection::SQLiteConnection(const std::string& rxPath, int axBusyTimeoutMs) : amPath(rxPath)
{
    int alFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(rxPath.c_str(), &pmDb, alFlags, nullptr) != SQLITE_OK)
    {
        std::string alText = "Cannot open the database \"" + rxPath + "\": " + sqlite3_errmsg(pmDb);
        sqlite3_close(pmDb);
        throw DBServerException(alText);
    }
    sqlite3_extended_result_codes(pmDb, 1);
    sqlite3_busy_timeout(pmDb, axBusyTimeoutMs);
    try
    {
        Query("PRAGMA journal_mode=WAL");
        ExecuteScript("PRAGMA foreign_keys=ON;");
    }
    catch (...)
    {
        sqlite3_close(pmDb);
        throw;
    }
}

SQLiteConnection::~SQLiteConnection()
{
    sqlite3_close(pmDb);
}

SQLResult SQLiteConnection::Query(const std::string& rxStatement, const SQLParameters& rxParameters)
{
    Statement alStatement(pmDb, rxStatement, rxParameters);
    return alStatement.Run(rxStatement);
}

std::unique_ptr<DBCursor> SQLiteConnection::Cursor(const std::string& rxStatement, const SQLParameters& rxParameters)
{
    return std::make_unique<SQLiteCursor>(pmDb, rxStatement, rxParameters);
}

void SQLiteConnection::ExecuteScript(const std::string& rxScript)
{
    char* plError = nullptr;
    if (sqlite3_exec(pmDb, rxScript.c_str(), nullptr, nullptr, &plError) != SQLITE_OK)
    {
        std::string alText = std::string("SQL error: ") + (plError ? plError : sqlite3_errmsg(pmDb));
        sqlite3_free(plError);
        throw DBServerException(alText);
    }
}

void SQLiteConnection::Begin(const std::string&)
{
    // The write lock at once: the file has one writer, whatever the table.
    ExecuteScript("BEGIN IMMEDIATE;");
}

std::string SQLiteConnection::QuoteName(const std::string& rxName) const
{
    std::string alText = "\"";
    for (char c : rxName)
        alText += c == '"' ? std::string("\"\"") : std::string(1, c);
    return alText + "\"";
}

std::optional<long long> SQLiteConnection::Insert(const std::string& rxTable, const std::string& rxNames,
                                                  const SQLParameters& rxValues)
{
    if (rxValues.empty())
        Query("INSERT INTO " + QuoteName(rxTable) + " DEFAULT VALUES");
    else
        Query("INSERT INTO " + QuoteName(rxTable) + " (" + rxNames + ") VALUES (" + Marks(rxValues.size()) + ")",
              rxValues);
    return sqlite3_last_insert_rowid(pmDb);
}

std::string SQLiteConnection::ShortName() const
{
    return std::filesystem::path(amPath).stem().string();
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
    std::vector<std::string> alColumns;
    for (const SQLRow& rlRow : Query("SELECT name FROM pragma_table_info(?)", {rxTable}).amRows)
        alColumns.push_back(rlRow.at(0).value_or(std::string()));
    return alColumns;
}
