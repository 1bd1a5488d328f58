#include "platform/objdb/PGConnection.h"

#include "platform/objdb/DBServerException.h"
#include "platform/objdb/SQLiteConnection.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>

namespace
{
const char* const cgLost = "The connection to the database server was lost";

std::string Trimmed(std::string axText)
{
    while (!axText.empty() && std::isspace(static_cast<unsigned char>(axText.back())))
        axText.pop_back();
    return axText;
}

std::string Lowered(std::string axText)
{
    for (char& c : axText)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return axText;
}

// Whether the connection text names a password; libpq reads it from its
// own password file instead.
bool NamesPassword(const std::string& rxServer)
{
    char* plError = nullptr;
    PQconninfoOption* plOptions = PQconninfoParse(rxServer.c_str(), &plError);
    if (!plOptions)
    {
        std::string alText = plError ? Trimmed(plError) : std::string("out of memory");
        PQfreemem(plError);
        throw DBServerException("Wrong database server text: " + alText);
    }
    bool alFound = false;
    for (PQconninfoOption* plOption = plOptions; plOption->keyword; ++plOption)
        if ((std::strcmp(plOption->keyword, "password") == 0 || std::strcmp(plOption->keyword, "sslpassword") == 0)
            && plOption->val && *plOption->val)
            alFound = true;
    PQconninfoFree(plOptions);
    return alFound;
}

void Quiet(void*, const PGresult*) {}

class Result
{
public:
    explicit Result(PGresult* pxResult) : pmResult(pxResult) {}
    ~Result() { PQclear(pmResult); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    PGresult* Get() const { return pmResult; }

private:
    PGresult* pmResult;
};

std::vector<std::string> ColumnNames(const PGresult* pxResult)
{
    std::vector<std::string> alColumns;
    for (int i = 0; i < PQnfields(pxResult); ++i)
        alColumns.emplace_back(PQfname(pxResult, i));
    return alColumns;
}

// The server reads every value as text and gives it the column's type.
class PGCursor : public DBCursor
{
public:
    explicit PGCursor(PGresult* pxResult) : amResult(pxResult), amColumns(ColumnNames(pxResult)) {}
    const std::vector<std::string>& Columns() const override { return amColumns; }
    bool Next() override { return ++amRow < PQntuples(amResult.Get()); }
    bool IsNULL(int axPosition) const override { return PQgetisnull(amResult.Get(), amRow, axPosition) != 0; }
    std::string_view GetText(int axPosition) const override
    {
        return std::string_view(PQgetvalue(amResult.Get(), amRow, axPosition),
                                std::size_t(PQgetlength(amResult.Get(), amRow, axPosition)));
    }
    std::optional<long long> GetInteger(int) const override { return std::nullopt; }

private:
    Result amResult;
    std::vector<std::string> amColumns;
    int amRow = -1;
};

// The statements of a script, split at the semicolons outside quotes.
std::vector<std::string> Statements(const std::string& rxScript)
{
    std::vector<std::string> alStatements;
    std::string alCurrent;
    char alQuote = 0;
    for (std::size_t i = 0; i < rxScript.size(); ++i)
    {
        const char c = rxScript[i];
        if (alQuote == '$' && rxScript.compare(i, 2, "$$") == 0)
        {
            alQuote = 0;
            alCurrent += c;
            ++i;
        }
        else if (alQuote == '$' || (alQuote && c != alQuote))
            ;
        else if (alQuote)
            alQuote = 0;
        else if (c == '\'' || c == '"')
            alQuote = c;
        else if (rxScript.compare(i, 2, "$$") == 0)
        {
            alQuote = '$';
            alCurrent += c;
            ++i;
        }
        else if (c == ';')
        {
            if (!Trimmed(alCurrent).empty())
                alStatements.push_back(alCurrent);
            alCurrent.clear();
            continue;
        }
        alCurrent += c;
    }
    if (!Trimmed(alCurrent).empty())
        alStatements.push_back(alCurrent);
    return alStatements;
}

bool IsRollback(const std::string& rxStatement)
{
    std::string alText = Lowered(Trimmed(rxStatement));
    while (!alText.empty() && (alText.back() == ';' || std::isspace(static_cast<unsigned char>(alText.back()))))
        alText.pop_back();
    return alText == "rollback";
}
} // namespace

PGConnection::PGConnection(const std::string& rxServer)
{
    if (NamesPassword(rxServer))
        throw DBServerException("The database server text names a password: keep it in the password file");
    // A host that does not answer is given up after a while; the text's own
    // timeout wins.
    const char* const cgKeys[] = {"connect_timeout", "fallback_application_name", "dbname", nullptr};
    const char* const cgValues[] = {"10", "tintward", rxServer.c_str(), nullptr};
    pmConnection = PQconnectdbParams(cgKeys, cgValues, 1);
    if (!pmConnection || PQstatus(pmConnection) != CONNECTION_OK)
    {
        std::string alText = pmConnection ? Trimmed(PQerrorMessage(pmConnection)) : std::string("out of memory");
        PQfinish(pmConnection);
        throw DBServerException("Cannot connect to the database server: " + alText);
    }
    PQsetNoticeReceiver(pmConnection, &Quiet, nullptr);
}

PGConnection::~PGConnection()
{
    PQfinish(pmConnection);
}

void PGConnection::EnsureConnected(bool axIsRollback)
{
    if (PQstatus(pmConnection) == CONNECTION_OK)
        return;
    if (amLostInTransaction && !axIsRollback)
        throw DBServerException(std::string("SQL error: ") + cgLost + ": the transaction was rolled back");
    amLostInTransaction = false;
    amInTransaction = false;
    PQreset(pmConnection);
    if (PQstatus(pmConnection) != CONNECTION_OK)
        throw DBServerException(std::string("SQL error: ") + cgLost + ": " + Trimmed(PQerrorMessage(pmConnection)));
    ++amReconnects;
}

void PGConnection::AfterCommand()
{
    if (PQstatus(pmConnection) != CONNECTION_OK)
    {
        amLostInTransaction = amInTransaction;
        return;
    }
    const PGTransactionStatusType alStatus = PQtransactionStatus(pmConnection);
    amInTransaction = alStatus == PQTRANS_INTRANS || alStatus == PQTRANS_INERROR || alStatus == PQTRANS_ACTIVE;
}

PGresult* PGConnection::Run(const std::string& rxText, const SQLParameters& rxParameters, const std::string& rxShown)
{
    std::vector<const char*> alValues;
    alValues.reserve(rxParameters.size());
    std::vector<std::string> alIntegers(rxParameters.size());
    for (std::size_t i = 0; i < rxParameters.size(); ++i)
    {
        const SQLValue& rlValue = rxParameters[i];
        if (rlValue.IsInteger())
            alIntegers[i] = std::to_string(rlValue.GetInteger());
        alValues.push_back(rlValue.IsNull() ? nullptr
                           : rlValue.IsInteger() ? alIntegers[i].c_str()
                                                 : rlValue.GetText().c_str());
    }
    PGresult* plResult = PQexecParams(pmConnection, rxText.c_str(), int(alValues.size()), nullptr, alValues.data(),
                                      nullptr, nullptr, 0);
    AfterCommand();
    const ExecStatusType alStatus = PQresultStatus(plResult);
    if (alStatus == PGRES_TUPLES_OK || alStatus == PGRES_COMMAND_OK)
        return plResult;
    std::string alText = plResult ? Trimmed(PQresultErrorMessage(plResult)) : std::string();
    if (alText.empty())
        alText = Trimmed(PQerrorMessage(pmConnection));
    PQclear(plResult);
    if (PQstatus(pmConnection) != CONNECTION_OK)
        alText = std::string(cgLost) + ": " + alText;
    throw DBServerException("SQL error: " + alText + " in \"" + rxShown + "\"");
}

SQLResult PGConnection::Query(const std::string& rxStatement, const SQLParameters& rxParameters)
{
    EnsureConnected(IsRollback(rxStatement));
    if (Statements(rxStatement).size() != 1)
        throw DBServerException("SQL error: one statement expected in \"" + rxStatement + "\"");
    std::size_t alCount = 0;
    const std::string alText = PGSpelling(rxStatement, alCount);
    if (alCount != rxParameters.size())
        throw DBServerException("SQL error: " + std::to_string(rxParameters.size())
                                + " values for the parameters of \"" + rxStatement + "\"");
    NoteSchemaChange(rxStatement);
    Result alResult(Run(alText, rxParameters, rxStatement));
    SQLResult alRows;
    alRows.amColumns = ColumnNames(alResult.Get());
    const int alColumns = PQnfields(alResult.Get());
    const int alCountRows = PQntuples(alResult.Get());
    alRows.amRows.reserve(std::size_t(alCountRows));
    for (int r = 0; r < alCountRows; ++r)
    {
        SQLRow alRow(static_cast<std::size_t>(alColumns));
        for (int c = 0; c < alColumns; ++c)
            if (!PQgetisnull(alResult.Get(), r, c))
                alRow[c] = std::string(PQgetvalue(alResult.Get(), r, c), std::size_t(PQgetlength(alResult.Get(), r, c)));
        alRows.amRows.push_back(std::move(alRow));
    }
    FollowExplicitIds(rxStatement);
    return alRows;
}

std::unique_ptr<DBCursor> PGConnection::Cursor(const std::string& rxStatement, const SQLParameters& rxParameters)
{
    EnsureConnected(false);
    std::size_t alCount = 0;
    const std::string alText = PGSpelling(rxStatement, alCount);
    if (alCount != rxParameters.size())
        throw DBServerException("SQL error: " + std::to_string(rxParameters.size())
                                + " values for the parameters of \"" + rxStatement + "\"");
    return std::make_unique<PGCursor>(Run(alText, rxParameters, rxStatement));
}

void PGConnection::ExecuteScript(const std::string& rxScript)
{
    if (PQstatus(pmConnection) != CONNECTION_OK && amLostInTransaction && IsRollback(rxScript))
    {
        // The server rolled the transaction back when the connection broke.
        amLostInTransaction = false;
        amInTransaction = false;
        return;
    }
    EnsureConnected(IsRollback(rxScript));
    for (const std::string& rlStatement : Statements(rxScript))
    {
        std::size_t alCount = 0;
        const std::string alText = PGSpelling(rlStatement, alCount);
        if (alCount != 0)
            throw DBServerException("SQL error: a script takes no parameters");
        NoteSchemaChange(rlStatement);
        PQclear(Run(alText, {}, rlStatement));
        FollowExplicitIds(rlStatement);
    }
}

void PGConnection::Begin(const std::string& rxExclusiveTable)
{
    ExecuteScript("BEGIN;");
    if (!rxExclusiveTable.empty())
        ExecuteScript("LOCK TABLE " + QuoteName(rxExclusiveTable) + " IN SHARE ROW EXCLUSIVE MODE;");
}

void PGConnection::TakeWriterTurn()
{
    // A transaction-level advisory lock: it ends with the transaction, and
    // with the session of a workstation that died.
    Query("SELECT pg_advisory_xact_lock(84876, 1)");
}

std::vector<std::string> PGConnection::TableNames()
{
    std::vector<std::string> alNames;
    for (const SQLRow& rlRow : Query("SELECT table_name FROM information_schema.tables"
                                     " WHERE table_schema = current_schema() ORDER BY table_name")
                                   .amRows)
        alNames.push_back(rlRow.at(0).value_or(std::string()));
    return alNames;
}

std::vector<std::string> PGConnection::TableColumns(const std::string& rxTable)
{
    const std::string alTable = Lowered(rxTable);
    if (const auto alKnown = amColumns.find(alTable); alKnown != amColumns.end())
        return alKnown->second;
    std::vector<std::string> alColumns;
    for (const SQLRow& rlRow :
         Query("SELECT a.attname FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid"
               " WHERE c.relname = ? AND c.relnamespace = current_schema()::regnamespace AND c.relkind = 'r'"
               " AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum",
               {alTable})
             .amRows)
        alColumns.push_back(rlRow.at(0).value_or(std::string()));
    if (!alColumns.empty())
        amColumns[alTable] = alColumns;
    return alColumns;
}

void PGConnection::NoteSchemaChange(const std::string& rxStatement)
{
    const std::size_t alStart = rxStatement.find_first_not_of(" \t\r\n");
    if (alStart == std::string::npos)
        return;
    const std::string alHead = Lowered(rxStatement.substr(alStart, 8));
    for (const char* plChange : {"create", "alter", "drop", "rollback"})
        if (alHead.rfind(plChange, 0) == 0)
            amColumns.clear();
}

std::string PGConnection::QuoteName(const std::string& rxName) const
{
    // Names are written unquoted in the schema: the server keeps them in
    // small letters.
    std::string alText = "\"";
    for (char c : Lowered(rxName))
        alText += c == '"' ? std::string("\"\"") : std::string(1, c);
    return alText + "\"";
}

std::optional<long long> PGConnection::Insert(const std::string& rxTable, const std::string& rxNames,
                                              const SQLParameters& rxValues)
{
    const std::vector<std::string> alColumns = TableColumns(rxTable);
    const bool alHasId = std::find(alColumns.begin(), alColumns.end(), "id") != alColumns.end();
    std::string alStatement = "INSERT INTO " + QuoteName(rxTable)
                              + (rxValues.empty() ? std::string(" DEFAULT VALUES")
                                                  : " (" + rxNames + ") VALUES (" + Marks(rxValues.size()) + ")");
    if (!alHasId)
    {
        Query(alStatement, rxValues);
        return std::nullopt;
    }
    const SQLResult alResult = Query(alStatement + " RETURNING id", rxValues);
    if (alResult.amRows.empty() || !alResult.amRows.front().at(0))
        return std::nullopt;
    return std::stoll(*alResult.amRows.front().at(0));
}

void PGConnection::FollowExplicitIds(const std::string& rxStatement)
{
    // "INSERT INTO name (… id …)": a row with an id of its own; new ids
    // continue after the largest, as on SQLite.
    std::size_t alAt = rxStatement.find_first_not_of(" \t\r\n");
    if (alAt == std::string::npos || strncasecmp(rxStatement.c_str() + alAt, "insert into", 11) != 0)
        return;
    const std::string alText = Lowered(rxStatement);
    alAt = alText.find_first_not_of(" \t\r\n", alAt + 11);
    std::size_t alEnd = alText.find_first_of(" \t\r\n(", alAt);
    const std::size_t alOpen = alText.find('(', alAt);
    const std::size_t alClose = alText.find(')', alAt);
    if (alAt == std::string::npos || alEnd == std::string::npos || alOpen == std::string::npos
        || alClose == std::string::npos || alText.find_first_not_of(" \t\r\n", alEnd) != alOpen)
        return;
    std::string alTable = alText.substr(alAt, alEnd - alAt);
    alTable.erase(std::remove(alTable.begin(), alTable.end(), '"'), alTable.end());
    bool alNamesId = false;
    std::string alName;
    for (std::size_t i = alOpen + 1; i <= alClose; ++i)
    {
        const char c = alText[i];
        if (c == ',' || c == ')')
        {
            const std::size_t alFirst = alName.find_first_not_of(" \t\r\n");
            alNamesId = alNamesId || (alFirst != std::string::npos && Trimmed(alName.substr(alFirst)) == "id");
            alName.clear();
        }
        else if (c != '"')
            alName += c;
    }
    if (!alNamesId
        || Query("SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema()"
                 " AND table_name = ? AND column_name = 'id' AND is_identity = 'YES'",
                 {alTable})
               .amRows.empty())
        return;
    Query("SELECT setval(pg_get_serial_sequence(?, 'id'), GREATEST((SELECT MAX(id) FROM " + QuoteName(alTable)
              + "), 1))",
          {QuoteName(alTable)});
}

std::optional<DBSession> PGConnection::Session()
{
    const SQLResult alResult =
        Query("SELECT pid, backend_start::text FROM pg_stat_activity WHERE pid = pg_backend_pid()");
    if (alResult.amRows.empty())
        throw DBServerException("SQL error: the server does not show this session");
    return DBSession{std::stoll(alResult.amRows.front().at(0).value_or("0")),
                     alResult.amRows.front().at(1).value_or("")};
}

bool PGConnection::IsSessionAlive(const DBSession& rxSession)
{
    // The server's statistics hold still inside a transaction: read afresh.
    Query("SELECT pg_stat_clear_snapshot()");
    return !Query("SELECT 1 FROM pg_stat_activity WHERE pid = ? AND backend_start::text = ?",
                  {rxSession.amPid, rxSession.amStart})
                .amRows.empty();
}

std::string PGConnection::ShortName() const
{
    const char* plName = PQdb(pmConnection);
    return plName ? plName : "";
}

std::unique_ptr<DBConnection> OpenDBConnection(const std::string& rxFile, const std::string& rxServer,
                                               int axBusyTimeoutMs)
{
    if (!rxServer.empty())
        return std::make_unique<PGConnection>(rxServer);
    return std::make_unique<SQLiteConnection>(rxFile, axBusyTimeoutMs);
}
