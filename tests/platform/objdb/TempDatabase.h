#pragma once
// A database file in a temporary folder of its own, and a second connection
// that sees only what was committed. With TW_TEST_POSTGRES naming a server
// (a libpq connection text), each file path stands for a database of its own
// on that server, made at its first use.

#include "platform/objdb/DBConnection.h"
#include "platform/objdb/DBServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string File(const std::string& rxName) const { return amPath + "/" + rxName; }
    const std::string& Path() const { return amPath; }

private:
    std::string amPath;
};

// The text in small letters.
std::string Lowered(std::string axText);

// The server of TW_TEST_POSTGRES, "" for SQLite files.
std::string TestServer();
// The connection text of the server database that stands for a file path
// (a lock file's path stands for its database's); "" without a server.
std::string TestServerDatabase(const std::string& rxPath);
// The name of that server database.
std::string TestDatabaseName(const std::string& rxPath);
// DBServer::Open (axKnown: OpenKnown) of the file or of its server database.
void OpenTestDatabase(const std::string& rxPath, bool axKnown = false);

// The committed state of a database file, read through a connection of its own.
class CommittedView
{
public:
    // axFile: the SQLite file itself, also when the tests run on a server.
    explicit CommittedView(const std::string& rxPath, bool axFile = false) : amPath(rxPath), amFile(axFile) {}
    // The first column of the first row of a query, "" without a row.
    std::string Scalar(const std::string& rxQuery) const;
    int Count(const std::string& rxTable, const std::string& rxWhere = "") const;
    void Execute(const std::string& rxScript) const;
    // Every row of a query.
    SQLResult Rows(const std::string& rxQuery) const;
    // The tables, the engine's own left out, and a table's columns.
    std::vector<std::string> Tables() const;
    std::vector<std::string> Columns(const std::string& rxTable) const;
    // A trigger that refuses the event ("INSERT", "UPDATE", "DELETE") on the table
    // while the condition holds ("" always), and its removal.
    void AddFailure(const std::string& rxName, const std::string& rxEvent, const std::string& rxTable,
                    const std::string& rxCondition = "") const;
    void DropFailure(const std::string& rxName, const std::string& rxTable) const;

private:
    // A file is opened for each query; on a server the view keeps its
    // connection, as each new one costs a server process.
    std::shared_ptr<DBConnection> Connection() const;

    std::string amPath;
    bool amFile;
    mutable std::shared_ptr<DBConnection> pmServerConnection;
};

// The disk of the open database full for new rows of the table, as the
// engine tells it: on SQLite the database may grow no more (the rows fit in
// its free room still go in), on a server every new row of the table is
// refused with the server's disk-full error. Ended by the other.
void FillDisk(const std::string& rxTable);
void FreeDisk(const std::string& rxTable);

// Opens a fresh database with the tables of the engine tests.
class DatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    std::string DatabasePath() const { return amFolder.File("test.db"); }
    CommittedView Committed() const { return CommittedView(DatabasePath()); }

    TempFolder amFolder;
};
