#pragma once
// One connection to a PostgreSQL server through libpq. Internal to the
// database server. The statements of the layers above are SQLite's texts;
// PGSpelling turns them into the server's.

#include "platform/objdb/DBConnection.h"

#include <map>

struct pg_conn;

class PGConnection : public DBConnection
{
public:
    // rxServer is a libpq connection text; a password in it is refused, the
    // credentials come from libpq's service and password files. Throws
    // DBServerException with the server's text.
    explicit PGConnection(const std::string& rxServer);
    ~PGConnection() override;
    PGConnection(const PGConnection&) = delete;
    PGConnection& operator=(const PGConnection&) = delete;

    SQLResult Query(const std::string& rxStatement, const SQLParameters& rxParameters = {}) override;
    std::unique_ptr<DBCursor> Cursor(const std::string& rxStatement, const SQLParameters& rxParameters) override;
    void ExecuteScript(const std::string& rxScript) override;
    void Begin(const std::string& rxExclusiveTable = "") override;
    void TakeWriterTurn() override;

    std::vector<std::string> TableColumns(const std::string& rxTable) override;
    std::vector<std::string> TableNames() override;
    std::string QuoteName(const std::string& rxName) const override;
    std::optional<long long> Insert(const std::string& rxTable, const std::string& rxNames,
                                    const SQLParameters& rxValues) override;
    std::string RowKey() const override { return "id"; }
    std::optional<DBSession> Session() override;
    bool IsSessionAlive(const DBSession& rxSession) override;
    unsigned long Reconnects() const override { return amReconnects; }
    std::string ShortName() const override;

private:
    // Reconnects a connection that was lost outside a transaction; inside
    // one only the rollback is let through.
    void EnsureConnected(bool axIsRollback);
    void AfterCommand();
    // Runs the server's text of one statement; throws with the server's text.
    struct pg_result* Run(const std::string& rxText, const SQLParameters& rxParameters, const std::string& rxShown);
    // Moves the id sequence past ids an insert gave explicitly.
    void FollowExplicitIds(const std::string& rxStatement);

    // Forgets the tables' columns when the statement may change a table.
    void NoteSchemaChange(const std::string& rxStatement);

    pg_conn* pmConnection = nullptr;
    std::map<std::string, std::vector<std::string>> amColumns;
    bool amInTransaction = false;
    bool amLostInTransaction = false;
    unsigned long amReconnects = 0;
};

// The server's text of SQLite's: "?" and "?N" as "$N" (the number of
// parameters in rxCount), the column types of CREATE and ALTER TABLE, LIKE
// as the case-blind ILIKE. Quoted texts stay as they are.
std::string PGSpelling(const std::string& rxStatement, std::size_t& rxCount);
