/*
 * Runs SQL on a PostgreSQL server through libpq, either with the full result (Query,
 * ExecuteScript) or row by row (Cursor with PGRowStream). A statement first passes
 * EnsureConnected, which frees the connection from an open stream and reconnects after a loss,
 * then gets its server spelling, and runs prepared once its text has been seen before.
 * AfterCommand follows each command and records whether a transaction is open, so that a later
 * loss can be told apart inside and outside one. Schema changes drop the cached columns and the
 * prepared statements, and explicit ids move the table's sequence on.
 */
#include "platform/objdb/PGConnection.h"

#include "platform/objdb/DBServerException.h"
#include "platform/objdb/PGLibrary.h"
#include "platform/objdb/SQLiteConnection.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <deque>
#include <strings.h>

namespace
{
const char* const cgLost = "The connection to the database server was lost";
// Statements kept prepared on the server, and texts remembered as seen
// once; a longer text carries a list of values and is run as it is.
constexpr std::size_t cgPreparedLimit = 256;
// When one text more than this has been seen once, the whole set is dropped except for the newest
// text. The older ones then need two more runs before they are prepared.
constexpr std::size_t cgSeenLimit = 1024;
constexpr std::size_t cgPreparedLength = 4096;

std::string Trimmed(std::string axText)
{
    // Only the end is trimmed, which takes off the line break that libpq puts after its messages.
    // A text of nothing but blanks becomes empty, and callers use that as their test for no
    // content.
    while (!axText.empty() && std::isspace(static_cast<unsigned char>(axText.back())))
        axText.pop_back();
    return axText;
}

std::string Lowered(std::string axText)
{
    // The cast keeps bytes above 127, as in UTF-8 text, from reaching tolower as negative numbers,
    // for which its result is undefined.
    for (char& c : axText)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return axText;
}

// Whether the connection text names a password; libpq reads it from its
// own password file instead.
bool NamesPassword(const std::string& rxServer)
{
    char* plError = nullptr;
    // libpq parses the text itself, so both of its forms, keyword pairs and URI, are covered. The
    // array returned ends with an entry whose keyword is null, and an option that is present but
    // empty does not count as a password.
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

// Installed as the notice receiver, because libpq's default one prints the server's notices to
// stderr.
void Quiet(void*, const PGresult*) {}

// A kept statement is planned for its values at each run: the server's plan
// for any values, taken after five runs, joins a range of thousands of rows
// as if it held a few dozen. A setting of the connection text, the database,
// the role or the server's configuration stays; a server without the
// setting runs as it does.
void PlanForValues(PGconn* pxConnection)
{
    // The last argument of set_config makes the setting hold for the session and not just for the
    // transaction, so it has to be made again after a reconnect. The result is dropped unread: a
    // failure here costs speed and does not stop the connection.
    PQclear(PQexec(pxConnection, "SELECT set_config(name, 'force_custom_plan', false) FROM pg_settings"
                                 " WHERE name = 'plan_cache_mode' AND source = 'default'"));
}

// Owns one libpq result and clears it on each way out, exceptions included. Copying is deleted
// because two owners would clear the same result twice; a null result is fine, as PQclear ignores
// it.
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

// Whether each column is of one of the server's integer types (int2, int4,
// int8), whose texts are plain decimals.
std::vector<bool> IntegerColumns(const PGresult* pxResult)
{
    // The type ids of the built-in types are fixed in PostgreSQL. A column of another type,
    // numeric for example, is marked false, and GetInteger then gives no value for it even when
    // its text looks like a whole number.
    constexpr Oid cgInt8 = 20, cgInt2 = 21, cgInt4 = 23;
    std::vector<bool> alIntegers;
    for (int i = 0; i < PQnfields(pxResult); ++i)
    {
        const Oid alType = PQftype(pxResult, i);
        alIntegers.push_back(alType == cgInt8 || alType == cgInt2 || alType == cgInt4);
    }
    return alIntegers;
}

// The parameters as libpq takes them: texts, NULL as a null pointer. The
// server reads every value as text and gives it the column's type.
class ParameterTexts
{
public:
    // amIntegers gets its full size before the first pointer is taken. If it grew with push_back
    // instead, its strings would move and the c_str pointers already in amValues would dangle.
    explicit ParameterTexts(const SQLParameters& rxParameters) : amIntegers(rxParameters.size())
    {
        amValues.reserve(rxParameters.size());
        for (std::size_t i = 0; i < rxParameters.size(); ++i)
        {
            const SQLValue& rlValue = rxParameters[i];
            if (rlValue.IsInteger())
                amIntegers[i] = std::to_string(rlValue.GetInteger());
            amValues.push_back(rlValue.IsNull()      ? nullptr
                               : rlValue.IsInteger() ? amIntegers[i].c_str()
                                                     : rlValue.GetText().c_str());
        }
    }
    int Count() const { return int(amValues.size()); }
    const char* const* Values() const { return amValues.data(); }

private:
    std::vector<std::string> amIntegers;
    std::vector<const char*> amValues;
};

// The statements of a script, split at the semicolons outside quotes.
std::vector<std::string> Statements(const std::string& rxScript)
{
    // Quotes are kept in the statement and only switch the splitting off. In "INSERT INTO t VALUES
    // ('a;b'); DELETE FROM t" the first semicolon stands inside quotes and the second one splits,
    // which gives two statements. A doubled quote as in 'it''s' closes and reopens at once, so it
    // needs no case of its own. Pieces of only blanks are dropped, and the last statement needs no
    // semicolon.
    std::vector<std::string> alStatements;
    std::string alCurrent;
    char alQuote = 0;
    for (std::size_t i = 0; i < rxScript.size(); ++i)
    {
        const char c = rxScript[i];
        if (alQuote == '$' && rxScript.compare(i, 2, "$$") == 0)
        {
            // Both characters of the closing $$ are consumed here: one is appended now, the other
            // at the end of the loop body after the extra step of i. Otherwise the second $ could
            // pair up with a following one and open a new quote.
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
    // Letter case, trailing blanks and trailing semicolons do not matter: "ROLLBACK ;" counts,
    // while "ROLLBACK TO name" does not, since it leaves the transaction open.
    std::string alText = Lowered(Trimmed(rxStatement));
    while (!alText.empty() && (alText.back() == ';' || std::isspace(static_cast<unsigned char>(alText.back()))))
        alText.pop_back();
    return alText == "rollback";
}
// What a failed statement means where that is more than a failure, by the
// server's error code.
DBFault FaultOf(const PGresult* pxResult)
{
    const char* plCode = pxResult ? PQresultErrorField(pxResult, PG_DIAG_SQLSTATE) : nullptr;
    // Class 53: insufficient resources; 53100: disk full.
    return plCode && std::string_view(plCode) == "53100" ? DBFault::DiskFull : DBFault::Failed;
}
} // namespace

// The rows of a statement as the server sends them, a result of one row
// each (libpq's single-row mode), read in place: a large result is never
// held whole. Another command on the connection first sets the rest of the
// rows aside in the stream.
class PGRowStream : public DBCursor
{
public:
    // After the statement was sent: reads its first row; throws
    // DBServerException when the statement failed.
    PGRowStream(PGConnection& rxConnection, std::string axShown, std::string axPrepared)
        : pmConnection(&rxConnection), amShown(std::move(axShown)), amPrepared(std::move(axPrepared))
    {
        // Registered before the first read, because Receive takes the entry away again when the
        // statement ends at once, by a failure or without rows.
        rxConnection.pmStream = this;
        // Reading one row ahead makes a failing statement throw from Cursor and not from the first
        // Next, and it fills the column names even when there are no rows. The row goes into
        // amAside, from where Next hands it out first.
        if (PGresult* plFirst = Receive())
            amAside.push_back(plFirst);
        if (!amError.empty())
            throw DBServerException(amError, amFault);
    }
    ~PGRowStream() override
    {
        PQclear(pmRow);
        for (PGresult* plRow : amAside)
            PQclear(plRow);
        // The connection takes no other command until the results of this one are read to the end,
        // so the remaining rows are fetched and dropped. Receive sets pmConnection to null at the
        // end, which stops the loop.
        while (pmConnection)
            PQclear(Receive());
    }
    PGRowStream(const PGRowStream&) = delete;
    PGRowStream& operator=(const PGRowStream&) = delete;

    const std::vector<std::string>& Columns() const override { return amColumns; }
    bool Next() override
    {
        // Clearing the row ends the life of the views GetText gave out for it; a caller that needs
        // a text longer must copy it before the next call.
        PQclear(pmRow);
        pmRow = nullptr;
        // Rows set aside were received before those still on the connection, so they go first to
        // keep the server's order.
        if (!amAside.empty())
        {
            pmRow = amAside.front();
            amAside.pop_front();
            return true;
        }
        if (pmConnection)
            pmRow = Receive();
        if (pmRow)
            return true;
        if (amError.empty())
            return false;
        std::string alError;
        // The error comes after the good rows that preceded it, and it is thrown once: after the
        // swap amError is empty, and a further Next returns false.
        alError.swap(amError);
        throw DBServerException(alError, amFault);
    }
    bool IsNULL(int axPosition) const override { return PQgetisnull(pmRow, 0, axPosition) != 0; }
    std::string_view GetText(int axPosition) const override
    {
        return std::string_view(PQgetvalue(pmRow, 0, axPosition), std::size_t(PQgetlength(pmRow, 0, axPosition)));
    }
    std::optional<long long> GetInteger(int axPosition) const override
    {
        if (!amIntegers[std::size_t(axPosition)] || PQgetisnull(pmRow, 0, axPosition))
            return std::nullopt;
        const char* plText = PQgetvalue(pmRow, 0, axPosition);
        const char* plEnd = plText + PQgetlength(pmRow, 0, axPosition);
        long long alValue = 0;
        // The whole text must be consumed and fit into long long; otherwise the caller gets no
        // value and can still read the column with GetText.
        const auto [plStop, alError] = std::from_chars(plText, plEnd, alValue);
        if (alError != std::errc() || plStop != plEnd)
            return std::nullopt;
        return alValue;
    }

    // Reads the rest of the rows; the connection is free after it.
    void SetAside()
    {
        // The remaining rows are held in memory from here on. An error met on the way stays in
        // amError until Next has handed out the rows before it.
        while (pmConnection)
            if (PGresult* plRow = Receive())
                amAside.push_back(plRow);
    }

private:
    // The next row from the connection. At the end of the rows nullptr, the
    // statement's error kept, and the connection is free.
    PGresult* Receive()
    {
        PGConnection& rlConnection = *pmConnection;
        // In single-row mode each row comes as PGRES_SINGLE_TUPLE, and a result without rows and
        // with status PGRES_TUPLES_OK closes a successful statement. A null result has the status
        // of a fatal error and so takes the failure path below.
        PGresult* plResult = PQgetResult(rlConnection.pmConnection);
        const ExecStatusType alStatus = PQresultStatus(plResult);
        if (plResult && amColumns.empty())
        {
            amColumns = ColumnNames(plResult);
            amIntegers = IntegerColumns(plResult);
        }
        if (alStatus == PGRES_SINGLE_TUPLE)
            return plResult;
        if (alStatus != PGRES_TUPLES_OK && alStatus != PGRES_COMMAND_OK)
        {
            // The text and the fault are read from the result here, before it is cleared below.
            amError = rlConnection.FailureText(plResult, amShown);
            amFault = FaultOf(plResult);
            // A statement whose plan went stale is prepared afresh.
            if (!amPrepared.empty())
                rlConnection.amPrepared.erase(amPrepared);
        }
        if (plResult)
        {
            PQclear(plResult);
            // libpq ends a command only when PQgetResult returns null. Up to then the transaction
            // status reads as active, so AfterCommand has to come after this loop.
            while (PGresult* plMore = PQgetResult(rlConnection.pmConnection))
                PQclear(plMore);
        }
        rlConnection.AfterCommand();
        if (rlConnection.pmStream == this)
            rlConnection.pmStream = nullptr;
        // Null marks the stream as finished: Next, SetAside and the destructor stop reading, and
        // the rows already set aside remain usable without the connection.
        pmConnection = nullptr;
        return nullptr;
    }

    PGConnection* pmConnection;
    std::string amShown;
    // The server's text when it ran prepared.
    std::string amPrepared;
    std::vector<std::string> amColumns;
    std::vector<bool> amIntegers;
    DBFault amFault = DBFault::Failed;
    std::deque<PGresult*> amAside;
    PGresult* pmRow = nullptr;
    std::string amError;
};

PGConnection::PGConnection(const std::string& rxServer, int axLockWaitMs) : amLockWaitMs(axLockWaitMs)
{
    LoadPGLibrary();
    if (NamesPassword(rxServer))
        throw DBServerException("The database server text names a password: keep it in the password file");
    // A host that does not answer is given up after a while; the text's own
    // timeout wins.
    const char* const cgKeys[] = {"connect_timeout", "fallback_application_name", "dbname", nullptr};
    const char* const cgValues[] = {"10", "tintward", rxServer.c_str(), nullptr};
    // The 1 makes libpq expand dbname as a full connection text. Entries are applied in order and
    // a later one replaces an earlier one, so dbname has to stand after connect_timeout for the
    // text's own timeout to count.
    pmConnection = PQconnectdbParams(cgKeys, cgValues, 1);
    if (!pmConnection || PQstatus(pmConnection) != CONNECTION_OK)
    {
        std::string alText = pmConnection ? Trimmed(PQerrorMessage(pmConnection)) : std::string("out of memory");
        PQfinish(pmConnection);
        throw DBServerException("Cannot connect to the database server: " + alText);
    }
    // Set after the connection is made, and it stays with the connection object through PQreset.
    PQsetNoticeReceiver(pmConnection, &Quiet, nullptr);
    PlanForValues(pmConnection);
}

PGConnection::~PGConnection()
{
    // A cursor that outlives its connection keeps its rows.
    SetStreamAside();
    PQfinish(pmConnection);
}

void PGConnection::SetStreamAside()
{
    if (pmStream)
        pmStream->SetAside();
}

void PGConnection::EnsureConnected(bool axIsRollback)
{
    // Done even when the connection is fine, since an open stream would block the next command.
    SetStreamAside();
    if (PQstatus(pmConnection) == CONNECTION_OK)
        return;
    // The flag stays set when this throws, so each further statement of the lost transaction fails
    // too, until a rollback arrives. Without that, the rest of the transaction would run on a new
    // session, each statement committed by itself.
    if (amLostInTransaction && !axIsRollback)
        throw DBServerException(std::string("SQL error: ") + cgLost + ": the transaction was rolled back");
    amLostInTransaction = false;
    amInTransaction = false;
    PQreset(pmConnection);
    // A new session holds no prepared statements.
    amPrepared.clear();
    amDeallocate = false;
    if (PQstatus(pmConnection) != CONNECTION_OK)
        throw DBServerException(std::string("SQL error: ") + cgLost + ": " + Trimmed(PQerrorMessage(pmConnection)));
    PlanForValues(pmConnection);
    // Counted only once the new session is up and its plan setting made; a failed attempt throws
    // above.
    ++amReconnects;
}

void PGConnection::NoteClosedConnection(const PGresult* pxFailed)
{
    // A failure of the server's own has its code; one of libpq's may come
    // from a server that closed the connection, which libpq sees only at the
    // next read: read now, so that the next command connects again.
    if (PQstatus(pmConnection) != CONNECTION_OK || (pxFailed && PQresultErrorField(pxFailed, PG_DIAG_SQLSTATE)))
        return;
    // Reading the pending input lets libpq notice the closed socket and change its status, and
    // AfterCommand then records whether a transaction was lost with it.
    PQconsumeInput(pmConnection);
    AfterCommand();
}

void PGConnection::AfterCommand()
{
    if (PQstatus(pmConnection) != CONNECTION_OK)
    {
        // amInTransaction still holds the state from before the loss and is not changed here, so a
        // second call for the same loss comes to the same answer.
        amLostInTransaction = amInTransaction;
        return;
    }
    const PGTransactionStatusType alStatus = PQtransactionStatus(pmConnection);
    // A transaction that has failed counts as open, because the server keeps it until a rollback.
    amInTransaction = alStatus == PQTRANS_INTRANS || alStatus == PQTRANS_INERROR || alStatus == PQTRANS_ACTIVE;
}

std::string PGConnection::FailureText(const PGresult* pxResult, const std::string& rxShown)
{
    // This comes first because it can change the connection's status, which decides below whether
    // the message speaks of a lost connection.
    NoteClosedConnection(pxResult);
    std::string alText = pxResult ? Trimmed(PQresultErrorMessage(pxResult)) : std::string();
    if (alText.empty())
        alText = Trimmed(PQerrorMessage(pmConnection));
    if (PQstatus(pmConnection) != CONNECTION_OK)
        alText = std::string(cgLost) + ": " + alText;
    return "SQL error: " + alText + " in \"" + rxShown + "\"";
}

const char* PGConnection::PreparedName(const std::string& rxText, const std::string& rxShown)
{
    // Null means that the caller sends the text itself. The name returned otherwise points into
    // amPrepared and holds only until that entry is erased or the map is cleared.
    if (rxText.size() > cgPreparedLength)
        return nullptr;
    if (const auto alKnown = amPrepared.find(rxText); alKnown != amPrepared.end())
        return alKnown->second.c_str();
    // The first run of a text only notes it; the second one prepares it. A statement that runs
    // once thus costs no extra round trip and takes no place among the prepared ones.
    if (amSeenOnce.insert(rxText).second)
    {
        if (amSeenOnce.size() > cgSeenLimit)
        {
            amSeenOnce.clear();
            amSeenOnce.insert(rxText);
        }
        return nullptr;
    }
    // An aborted transaction takes no statement: the run reports it.
    if (amPrepared.size() >= cgPreparedLimit || PQtransactionStatus(pmConnection) == PQTRANS_INERROR)
        return nullptr;
    // The server's copies are dropped here, just before the next prepare, and not at the schema
    // change itself. Several changes in a row then cost a single DEALLOCATE ALL.
    if (amDeallocate)
    {
        Result alDone(PQexec(pmConnection, "DEALLOCATE ALL"));
        AfterCommand();
        if (PQresultStatus(alDone.Get()) != PGRES_COMMAND_OK)
            throw DBServerException(FailureText(alDone.Get(), "DEALLOCATE ALL"));
        amDeallocate = false;
    }
    // The count goes up for each prepare and is not set back, so a statement prepared afresh after
    // a stale plan gets a new name, such as tw8 after tw7, and does not collide with the old one
    // still on the server.
    std::string alName = "tw" + std::to_string(++amPreparedCount);
    Result alPrepared(PQprepare(pmConnection, alName.c_str(), rxText.c_str(), 0, nullptr));
    AfterCommand();
    if (PQresultStatus(alPrepared.Get()) != PGRES_COMMAND_OK)
        throw DBServerException(FailureText(alPrepared.Get(), rxShown));
    amSeenOnce.erase(rxText);
    return amPrepared.emplace(rxText, std::move(alName)).first->second.c_str();
}

void PGConnection::ForgetPrepared()
{
    // With nothing prepared there is nothing to drop, and the flag keeps its value, so a drop
    // still pending from an earlier change is not lost.
    if (!amPrepared.empty())
        amDeallocate = true;
    amPrepared.clear();
}

PGresult* PGConnection::Run(const std::string& rxText, const SQLParameters& rxParameters, const std::string& rxShown)
{
    // ExecuteScript calls this in a loop after a single EnsureConnected, so a stream opened in
    // between is set aside here.
    SetStreamAside();
    const ParameterTexts alValues(rxParameters);
    const char* plName = PreparedName(rxText, rxShown);
    PGresult* plResult = plName ? PQexecPrepared(pmConnection, plName, alValues.Count(), alValues.Values(), nullptr,
                                                 nullptr, 0)
                                : PQexecParams(pmConnection, rxText.c_str(), alValues.Count(), nullptr,
                                               alValues.Values(), nullptr, nullptr, 0);
    AfterCommand();
    const ExecStatusType alStatus = PQresultStatus(plResult);
    if (alStatus == PGRES_TUPLES_OK || alStatus == PGRES_COMMAND_OK)
        return plResult;
    // Message and fault are copied out before PQclear frees the result they come from.
    const std::string alText = FailureText(plResult, rxShown);
    const DBFault alFault = FaultOf(plResult);
    PQclear(plResult);
    // A statement whose plan went stale is prepared afresh.
    if (plName)
        amPrepared.erase(rxText);
    throw DBServerException(alText, alFault);
}

SQLResult PGConnection::Query(const std::string& rxStatement, const SQLParameters& rxParameters)
{
    EnsureConnected(IsRollback(rxStatement));
    if (Statements(rxStatement).size() != 1)
        throw DBServerException("SQL error: one statement expected in \"" + rxStatement + "\"");
    // PGSpelling reports how many parameters it met in the text. A mismatch is refused here,
    // before anything is sent.
    std::size_t alCount = 0;
    const std::string alText = PGSpelling(rxStatement, alCount);
    if (alCount != rxParameters.size())
        throw DBServerException("SQL error: " + std::to_string(rxParameters.size())
                                + " values for the parameters of \"" + rxStatement + "\"");
    // Noted before the run, so that the cached columns and plans are gone even if the statement
    // fails.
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
        // A NULL is left as the empty optional of a new row, which keeps it distinct from an empty
        // text. The length is passed along so that the text is not measured again.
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
    const ParameterTexts alValues(rxParameters);
    // Preparing may send commands of its own, so it has to be finished before the statement is
    // sent.
    const char* plName = PreparedName(alText, rxStatement);
    const int alSent = plName ? PQsendQueryPrepared(pmConnection, plName, alValues.Count(), alValues.Values(),
                                                    nullptr, nullptr, 0)
                              : PQsendQueryParams(pmConnection, alText.c_str(), alValues.Count(), nullptr,
                                                  alValues.Values(), nullptr, nullptr, 0);
    if (!alSent)
    {
        AfterCommand();
        throw DBServerException(FailureText(nullptr, rxStatement));
    }
    // libpq accepts the mode only directly after sending and before the first result is fetched.
    // If it refuses, the statement is already running, so its results are read and dropped to free
    // the connection.
    if (!PQsetSingleRowMode(pmConnection))
    {
        while (PGresult* plResult = PQgetResult(pmConnection))
            PQclear(plResult);
        AfterCommand();
        throw DBServerException("SQL error: the rows cannot be read one by one in \"" + rxStatement + "\"");
    }
    // The stream gets the server's text only when the statement ran prepared; it is the key under
    // which a failure erases the entry from amPrepared.
    return std::make_unique<PGRowStream>(*this, rxStatement, plName ? alText : std::string());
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
    // The statements are sent one by one and the first failure throws. Those before it stay
    // committed unless the script or its caller has opened a transaction.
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

void PGConnection::BeginBounded()
{
    // As long as SQLite's busy timeout; the setting ends with the transaction.
    ExecuteScript("BEGIN; SET LOCAL lock_timeout = " + std::to_string(amLockWaitMs) + ";");
}

void PGConnection::BeginRead()
{
    BeginBounded();
}

void PGConnection::Begin(const std::string& rxExclusiveTable)
{
    BeginBounded();
    // This mode shuts out other writers and other holders of the same mode, while plain reads go
    // on. When the wait runs out, the exception leaves the transaction open and failed, so the
    // caller still has to roll back.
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
    // The loop runs over a member of the temporary result; binding to it keeps the whole result
    // alive until the loop ends.
    for (const SQLRow& rlRow :
         Query("SELECT a.attname FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid"
               " WHERE c.relname = ? AND c.relnamespace = current_schema()::regnamespace AND c.relkind = 'r'"
               " AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum",
               {alTable})
             .amRows)
        alColumns.push_back(rlRow.at(0).value_or(std::string()));
    // An empty list is not cached, so a table that does not exist yet is looked up again the next
    // time.
    if (!alColumns.empty())
        amColumns[alTable] = alColumns;
    return alColumns;
}

void PGConnection::NoteSchemaChange(const std::string& rxStatement)
{
    const std::size_t alStart = rxStatement.find_first_not_of(" \t\r\n");
    if (alStart == std::string::npos)
        return;
    // Eight letters suffice for the longest word, "rollback". A rollback counts as a change
    // because it may undo a CREATE or ALTER whose columns are already cached.
    const std::string alHead = Lowered(rxStatement.substr(alStart, 8));
    for (const char* plChange : {"create", "alter", "drop", "rollback"})
        if (alHead.rfind(plChange, 0) == 0)
        {
            amColumns.clear();
            ForgetPrepared();
        }
}

std::string PGConnection::QuoteName(const std::string& rxName) const
{
    // Names are written unquoted in the schema: the server keeps them in
    // small letters.
    std::string alText = "\"";
    // Person becomes "person", and a quote inside a name is doubled: a"b becomes "a""b".
    for (char c : Lowered(rxName))
        alText += c == '"' ? std::string("\"\"") : std::string(1, c);
    return alText + "\"";
}

DBConnection::InsertStatement PGConnection::MakeInsert(const std::string& rxTable, const std::string& rxNames,
                                                      std::size_t axCount)
{
    const std::vector<std::string> alColumns = TableColumns(rxTable);
    InsertStatement alInsert;
    // The key comes back with the insert itself through RETURNING, which the server would refuse
    // for a table without a column id.
    alInsert.amReturnsKey = std::find(alColumns.begin(), alColumns.end(), "id") != alColumns.end();
    alInsert.amText = "INSERT INTO " + QuoteName(rxTable)
                      + (axCount == 0 ? std::string(" DEFAULT VALUES")
                                      : " (" + rxNames + ") VALUES (" + Marks(axCount) + ")")
                      + (alInsert.amReturnsKey ? " RETURNING id" : "");
    return alInsert;
}

std::optional<long long> PGConnection::RunInsert(InsertStatement& rxInsert, const SQLParameters& rxValues)
{
    // Going through Query gives the insert the same preparing on repetition and the same care for
    // explicit ids as other statements.
    const SQLResult alResult = Query(rxInsert.amText, rxValues);
    if (!rxInsert.amReturnsKey || alResult.amRows.empty() || !alResult.amRows.front().at(0))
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
    // Lowering keeps the length, so the positions found in rxStatement hold in alText as well.
    const std::string alText = Lowered(rxStatement);
    alAt = alText.find_first_not_of(" \t\r\n", alAt + 11);
    std::size_t alEnd = alText.find_first_of(" \t\r\n(", alAt);
    const std::size_t alOpen = alText.find('(', alAt);
    const std::size_t alClose = alText.find(')', alAt);
    // Only a column list directly after the table name qualifies. For "INSERT INTO Person (id,
    // name) VALUES (?, ?)" the name runs from 12 to 18 and the bracket at 19 is the next thing
    // that is not blank. For "INSERT INTO Person VALUES (?)" the word VALUES comes first, and
    // nothing is done.
    if (alAt == std::string::npos || alEnd == std::string::npos || alOpen == std::string::npos
        || alClose == std::string::npos || alText.find_first_not_of(" \t\r\n", alEnd) != alOpen)
        return;
    std::string alTable = alText.substr(alAt, alEnd - alAt);
    alTable.erase(std::remove(alTable.begin(), alTable.end(), '"'), alTable.end());
    bool alNamesId = false;
    std::string alName;
    // The closing bracket is included in the range because it ends the last name. Each name is
    // compared whole, so owner_id does not count as id.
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
    // The queries below pass through Query and so come back to this method, but as they start with
    // SELECT they return at the first test.
    if (!alNamesId
        || Query("SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema()"
                 " AND table_name = ? AND column_name = 'id' AND is_identity = 'YES'",
                 {alTable})
               .amRows.empty())
        return;
    // With 40 as the largest id the next new row gets 41. GREATEST skips the NULL that MAX gives
    // for an empty table and keeps the value at 1 or more, as the sequence does not accept 0. The
    // name is passed quoted as a value too, because pg_get_serial_sequence parses it as an
    // identifier.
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
    // The process id alone does not name a session, since the system uses such ids again; the
    // start time kept with it tells two sessions apart.
    return DBSession{std::stoll(alResult.amRows.front().at(0).value_or("0")),
                     alResult.amRows.front().at(1).value_or("")};
}

bool PGConnection::IsSessionAlive(const DBSession& rxSession)
{
    // The server's statistics hold still inside a transaction: read afresh.
    Query("SELECT pg_stat_clear_snapshot()");
    // Both values must match, so a new session that was given the old process id does not make the
    // old one look alive.
    return !Query("SELECT 1 FROM pg_stat_activity WHERE pid = ? AND backend_start::text = ?",
                  {rxSession.amPid, rxSession.amStart})
                .amRows.empty();
}

bool PGConnection::IsEndedByRecentStart(const DBSession& rxSession, int axGraceSeconds)
{
    // A crash of one server process restarts all the others without a new
    // postmaster: the checkpointer's start tells it, where the user may see it.
    return !Query("WITH Started AS (SELECT GREATEST(pg_postmaster_start_time(), (SELECT MAX(backend_start)"
                  " FROM pg_stat_activity WHERE backend_type = 'checkpointer')) AS At)"
                  " SELECT 1 FROM Started WHERE CAST(? AS timestamptz) < At AND now() < At + make_interval(secs => ?)",
                  {rxSession.amStart, axGraceSeconds})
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
    // A server text takes precedence and rxFile is then not used. The same timeout serves both
    // kinds: here it becomes the lock_timeout of each transaction begun through BeginBounded.
    if (!rxServer.empty())
        return std::make_unique<PGConnection>(rxServer, axBusyTimeoutMs);
    return std::make_unique<SQLiteConnection>(rxFile, axBusyTimeoutMs);
}
