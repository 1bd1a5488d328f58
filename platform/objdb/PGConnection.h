#pragma once
// One connection to a PostgreSQL server through libpq. Internal to the
// database server. The statements of the layers above are SQLite's texts;
// PGSpelling turns them into the server's.

#include "platform/objdb/DBConnection.h"

#include <map>
#include <unordered_map>
#include <unordered_set>

struct pg_conn;
class PGRowStream;

class PGConnection : public DBConnection
{
public:
    // rxServer is a libpq connection text; a password in it is refused, the
    // credentials come from libpq's service and password files. Throws
    // DBServerException with the server's text.
    // A transaction waits for another's lock at most axLockWaitMs, then its
    // statement fails.
    explicit PGConnection(const std::string& rxServer, int axLockWaitMs = 10000);
    ~PGConnection() override;
    PGConnection(const PGConnection&) = delete;
    PGConnection& operator=(const PGConnection&) = delete;

    SQLResult Query(const std::string& rxStatement, const SQLParameters& rxParameters = {}) override;
    std::unique_ptr<DBCursor> Cursor(const std::string& rxStatement, const SQLParameters& rxParameters) override;
    void ExecuteScript(const std::string& rxScript) override;
    void Begin(const std::string& rxExclusiveTable = "") override;
    void BeginRead() override;
    void TakeWriterTurn() override;

    std::vector<std::string> TableColumns(const std::string& rxTable) override;
    std::vector<std::string> TableNames() override;
    std::string QuoteName(const std::string& rxName) const override;
    InsertStatement MakeInsert(const std::string& rxTable, const std::string& rxNames, std::size_t axCount) override;
    std::optional<long long> RunInsert(InsertStatement& rxInsert, const SQLParameters& rxValues) override;
    std::string RowKey() const override { return "id"; }
    std::optional<DBSession> Session() override;
    bool IsSessionAlive(const DBSession& rxSession) override;
    bool IsEndedByRecentStart(const DBSession& rxSession, int axGraceSeconds) override;
    unsigned long Reconnects() const override { return amReconnects; }
    std::string ShortName() const override;

private:
    friend class PGRowStream;

    // Reconnects a connection that was lost outside a transaction; inside
    // one only the rollback is let through.
    void EnsureConnected(bool axIsRollback);
    void AfterCommand();
    // After a failed command: finds a connection the server closed.
    void NoteClosedConnection(const struct pg_result* pxFailed);
    // Runs the server's text of one statement; throws with the server's text.
    struct pg_result* Run(const std::string& rxText, const SQLParameters& rxParameters, const std::string& rxShown);
    // The text of a failed statement's exception, the server's own in it.
    // A connection the server closed is found first (the text says so).
    std::string FailureText(const struct pg_result* pxResult, const std::string& rxShown);
    // The name of the server's prepared statement of rxText, nullptr while
    // the text was seen only once: a text that comes back is prepared, one
    // that carries its values (an id list) costs no extra round trip.
    const char* PreparedName(const std::string& rxText, const std::string& rxShown);
    void ForgetPrepared();
    // BEGIN with the bound on waiting for locks.
    void BeginBounded();
    // An open row stream reads the rest of its rows before another command.
    void SetStreamAside();

    // Moves the id sequence past ids an insert gave explicitly.
    void FollowExplicitIds(const std::string& rxStatement);

    // Forgets the tables' columns and the prepared statements when the
    // statement may change a table.
    void NoteSchemaChange(const std::string& rxStatement);

    pg_conn* pmConnection = nullptr;
    std::map<std::string, std::vector<std::string>> amColumns;
    // The server's texts and the names they are prepared under; the texts
    // seen once.
    std::unordered_map<std::string, std::string> amPrepared;
    std::unordered_set<std::string> amSeenOnce;
    unsigned long amPreparedCount = 0;
    // The server still holds statements forgotten here.
    bool amDeallocate = false;
    PGRowStream* pmStream = nullptr;
    bool amInTransaction = false;
    bool amLostInTransaction = false;
    int amLockWaitMs;
    unsigned long amReconnects = 0;
};

// The server's text of SQLite's: "?" and "?N" as "$N" (the number of
// parameters in rxCount), the column types of CREATE and ALTER TABLE, LIKE
// as the case-blind ILIKE. Quoted texts stay as they are.
std::string PGSpelling(const std::string& rxStatement, std::size_t& rxCount);
