#include "TempDatabase.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace
{
const char* const cgSchema = R"(
CREATE TABLE Thing (ID INTEGER PRIMARY KEY, Name TEXT, Note TEXT, Amount TEXT, Kind TEXT DEFAULT 'plain');
CREATE TABLE Link (JobID INTEGER NOT NULL, SerieID INTEGER NOT NULL, OrderPosition TEXT,
                   PRIMARY KEY (JobID, SerieID));
CREATE TABLE Unique1 (ID INTEGER PRIMARY KEY, Code TEXT UNIQUE NOT NULL);
)";

class RawConnection
{
public:
    explicit RawConnection(const std::string& rxPath)
    {
        if (sqlite3_open_v2(rxPath.c_str(), &pmDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + rxPath);
        sqlite3_busy_timeout(pmDb, 5000);
    }
    ~RawConnection() { sqlite3_close(pmDb); }
    sqlite3* pmDb = nullptr;
};
} // namespace

TempFolder::TempFolder()
{
    char alTemplate[] = "/tmp/twobjdb-XXXXXX";
    if (!mkdtemp(alTemplate))
        throw std::runtime_error("mkdtemp failed");
    amPath = alTemplate;
}

TempFolder::~TempFolder()
{
    std::error_code alError;
    std::filesystem::remove_all(amPath, alError);
}

std::string CommittedView::Scalar(const std::string& rxQuery) const
{
    RawConnection alConnection(amPath);
    sqlite3_stmt* plStatement = nullptr;
    if (sqlite3_prepare_v2(alConnection.pmDb, rxQuery.c_str(), -1, &plStatement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(alConnection.pmDb));
    std::string alValue;
    if (sqlite3_step(plStatement) == SQLITE_ROW && sqlite3_column_text(plStatement, 0))
        alValue = reinterpret_cast<const char*>(sqlite3_column_text(plStatement, 0));
    sqlite3_finalize(plStatement);
    return alValue;
}

int CommittedView::Count(const std::string& rxTable, const std::string& rxWhere) const
{
    return std::stoi(Scalar("SELECT COUNT(*) FROM " + rxTable + (rxWhere.empty() ? "" : " WHERE " + rxWhere)));
}

void CommittedView::Execute(const std::string& rxScript) const
{
    RawConnection alConnection(amPath);
    if (sqlite3_exec(alConnection.pmDb, rxScript.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(alConnection.pmDb));
}

void DatabaseTest::SetUp()
{
    DBServer::Open(DatabasePath());
    DBServer::ExecuteSQLNoResult(cgSchema, true);
}

void DatabaseTest::TearDown()
{
    DBServer::Close();
}
