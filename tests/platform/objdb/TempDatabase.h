#pragma once
// A database file in a temporary folder of its own, and a second connection
// that sees only what was committed.

#include "platform/objdb/DBServer.h"

#include <gtest/gtest.h>

#include <string>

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

// The committed state of a database file, read through a connection of its own.
class CommittedView
{
public:
    explicit CommittedView(const std::string& rxPath) : amPath(rxPath) {}
    // The first column of the first row of a query, "" without a row.
    std::string Scalar(const std::string& rxQuery) const;
    int Count(const std::string& rxTable, const std::string& rxWhere = "") const;
    void Execute(const std::string& rxScript) const;

private:
    std::string amPath;
};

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
