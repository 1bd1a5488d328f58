/*
 * Gives each test a database of its own: an SQLite file in a temporary folder or, when
 * TW_TEST_POSTGRES names a server, a PostgreSQL database. There the file path still identifies the
 * database: it is hashed to a name, cloned from a template on first use and noted, then dropped
 * when its TempFolder goes or the program ends. CommittedView looks at the same data through
 * connections separate from DBServer's, so it sees what was committed. Triggers and a page limit
 * make writes fail on demand, and are undone by the matching call with the same table.
 */
#include "TempDatabase.h"

#include "platform/base/NumberText.h"
#include "platform/objdb/DBConnection.h"
#include "platform/objdb/PGConnection.h"
#include "platform/objdb/RowLocks.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace
{
// Has to be SQL that both SQLite and PostgreSQL accept, and needs a database without these tables,
// as no CREATE TABLE allows for an existing one.
const char* const cgSchema = R"(
CREATE TABLE Thing (ID INTEGER PRIMARY KEY, Name TEXT, Note TEXT, Amount TEXT, Kind TEXT DEFAULT 'plain');
CREATE TABLE Link (JobID INTEGER NOT NULL, SerieID INTEGER NOT NULL, OrderPosition TEXT,
                   PRIMARY KEY (JobID, SerieID));
CREATE TABLE Unique1 (ID INTEGER PRIMARY KEY, Code TEXT UNIQUE NOT NULL);
)";

// A file is read and written as by another program, without the checks of
// foreign keys.
std::unique_ptr<DBConnection> RawConnection(const std::string& rxPath, bool axFile)
{
    const std::string alServer = axFile ? std::string() : TestServerDatabase(rxPath);
    std::unique_ptr<DBConnection> plConnection = OpenDBConnection(rxPath, alServer, 5000);
    // On PostgreSQL the replica role also silences ordinary triggers, so one made by AddFailure
    // stops writes of other sessions but not those of this connection.
    plConnection->ExecuteScript(alServer.empty() ? "PRAGMA foreign_keys=OFF;" : "SET session_replication_role = replica;");
    return plConnection;
}
} // namespace

namespace
{
bool DatabaseExists(PGConnection& rxMaintenance, const std::string& rxName)
{
    return !rxMaintenance.Query("SELECT 1 FROM pg_database WHERE datname = ?", {rxName}).amRows.empty();
}

// The empty database the test databases of this program are cloned from,
// made by the first of its processes; ctest runs its tests side by side.
std::string ProgramTemplate(PGConnection& rxMaintenance)
{
    std::string alName = "tw_template_";
    // The name goes unquoted into CREATE DATABASE, so anything but letters and digits becomes an
    // underscore: My-Tests gives tw_template_my_tests.
    for (const char c : std::string(program_invocation_short_name))
        alName += std::isalnum(static_cast<unsigned char>(c)) ? char(std::tolower(static_cast<unsigned char>(c))) : '_';
    if (DatabaseExists(rxMaintenance, alName))
        return alName;
    rxMaintenance.Query("SELECT pg_advisory_lock(hashtext(?))", {alName});
    // Asked again under the lock, since another process may have made the template while this one
    // waited.
    if (!DatabaseExists(rxMaintenance, alName))
        rxMaintenance.ExecuteScript("CREATE DATABASE " + alName + " TEMPLATE template0 ENCODING 'UTF8' IS_TEMPLATE true;");
    rxMaintenance.Query("SELECT pg_advisory_unlock(hashtext(?))", {alName});
    return alName;
}

// The server databases made for paths, dropped with their folder or at the
// end of the program (not by a child process the test forked).
class MadeDatabases
{
public:
    ~MadeDatabases() { DropUnder(""); }
    void Add(const std::string& rxPath, const std::string& rxName) { amNames.emplace(rxPath, rxName); }
    // Made by this process and not dropped since: no need to ask the server.
    bool Has(const std::string& rxName) const
    {
        return getpid() == amMaker
               && std::any_of(amNames.begin(), amNames.end(), [&](const auto& rxMade) { return rxMade.second == rxName; });
    }
    // Drops the databases whose path begins with rxFolder; the empty text matches every path,
    // which is how the destructor clears the rest.
    void DropUnder(const std::string& rxFolder)
    {
        if (amNames.empty() || getpid() != amMaker)
            return;
        try
        {
            PGConnection alMaintenance(TestServer());
            for (auto p = amNames.begin(); p != amNames.end();)
            {
                if (p->first.compare(0, rxFolder.size(), rxFolder) != 0)
                {
                    ++p;
                    continue;
                }
                // FORCE ends sessions still connected, which would otherwise make the DROP fail.
                // The entry is erased only afterwards, so a failed one stays noted for a later
                // try.
                alMaintenance.ExecuteScript("DROP DATABASE IF EXISTS " + p->second + " WITH (FORCE);");
                p = amNames.erase(p);
            }
        }
        catch (const std::exception&)
        {
            // The cluster goes with its folder at the end of the run.
        }
    }

private:
    std::map<std::string, std::string> amNames;
    const pid_t amMaker = getpid();
};

MadeDatabases& Made()
{
    static MadeDatabases agMade;
    return agMade;
}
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
    if (!TestServer().empty())
        Made().DropUnder(amPath + "/");
    std::error_code alError;
    std::filesystem::remove_all(amPath, alError);
}

std::string TestServer()
{
    const char* plServer = std::getenv("TW_TEST_POSTGRES");
    return plServer ? plServer : "";
}

std::string TestDatabaseName(const std::string& rxPath)
{
    std::string alPath = rxPath;
    // A path and its .locks companion share one database: a.db.locks is cut to a.db before
    // hashing.
    if (alPath.size() > 6 && alPath.compare(alPath.size() - 6, 6, ".locks") == 0)
        alPath.resize(alPath.size() - 6);
    std::ostringstream alName;
    alName << "tw_" << std::hex << std::hash<std::string>()(alPath);
    return alName.str();
}


std::string TestServerDatabase(const std::string& rxPath)
{
    const std::string alServer = TestServer();
    if (alServer.empty())
        return "";
    const std::string alName = TestDatabaseName(rxPath);
    if (Made().Has(alName))
        return alServer + " dbname=" + alName;
    PGConnection alMaintenance(alServer);
    // A database that is already there, such as the parent's seen from a forked child, is used but
    // not noted, so this process does not drop it.
    if (!DatabaseExists(alMaintenance, alName))
    {
        alMaintenance.ExecuteScript("CREATE DATABASE " + alName + " TEMPLATE " + ProgramTemplate(alMaintenance) + ";");
        Made().Add(rxPath, alName);
    }
    return alServer + " dbname=" + alName;
}

void OpenTestDatabase(const std::string& rxPath, bool axKnown)
{
    const std::string alServer = TestServerDatabase(rxPath);
    if (alServer.empty() && axKnown)
        DBServer::OpenKnown(rxPath);
    else if (alServer.empty())
        DBServer::Open(rxPath);
    else
        DBServer::OpenServer(alServer, axKnown);
}

// A file gets a new connection for each call, closed when the caller lets go of it; the server
// connection is opened at the first call and reused.
std::shared_ptr<DBConnection> CommittedView::Connection() const
{
    if (amFile || TestServer().empty())
        return RawConnection(amPath, amFile);
    if (!pmServerConnection)
        pmServerConnection = RawConnection(amPath, amFile);
    return pmServerConnection;
}

std::string Lowered(std::string axText)
{
    for (char& c : axText)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return axText;
}

// No row and a NULL both come back as empty text, so a caller cannot tell them apart.
std::string CommittedView::Scalar(const std::string& rxQuery) const
{
    const SQLResult alResult = Connection()->Query(rxQuery);
    if (alResult.amRows.empty() || alResult.amRows.front().empty())
        return "";
    return alResult.amRows.front().front().value_or("");
}

int CommittedView::Count(const std::string& rxTable, const std::string& rxWhere) const
{
    const std::string alCount =
        Scalar("SELECT COUNT(*) FROM " + rxTable + (rxWhere.empty() ? "" : " WHERE " + rxWhere));
    return int(NumberText::ToInt(alCount).value_or(-1));
}

void CommittedView::Execute(const std::string& rxScript) const
{
    Connection()->ExecuteScript(rxScript);
}

SQLResult CommittedView::Rows(const std::string& rxQuery) const
{
    return Connection()->Query(rxQuery);
}

std::vector<std::string> CommittedView::Tables() const
{
    return Connection()->TableNames();
}

std::vector<std::string> CommittedView::Columns(const std::string& rxTable) const
{
    return Connection()->TableColumns(rxTable);
}

// rxCondition is pasted into the trigger as SQL and may name NEW or OLD; left empty, every row of
// rxEvent is refused.
void CommittedView::AddFailure(const std::string& rxName, const std::string& rxEvent, const std::string& rxTable,
                               const std::string& rxCondition) const
{
    if (TestServer().empty())
    {
        Execute("CREATE TRIGGER " + rxName + " BEFORE " + rxEvent + " ON " + rxTable
                + (rxCondition.empty() ? "" : " WHEN " + rxCondition)
                + " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;");
        return;
    }
    // What a BEFORE trigger returns decides the row's fate: NEW is null on DELETE and would
    // silently skip the row, so OLD is returned there. The function carries the trigger's name,
    // which lets DropFailure find both.
    Execute("CREATE FUNCTION " + rxName + "() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF "
            + (rxCondition.empty() ? "TRUE" : rxCondition)
            + " THEN RAISE EXCEPTION 'refused by the test'; END IF; IF TG_OP = 'DELETE' THEN RETURN OLD; END IF;"
              " RETURN NEW; END $$;"
              "CREATE TRIGGER " + rxName + " BEFORE " + rxEvent + " ON " + rxTable
            + " FOR EACH ROW EXECUTE FUNCTION " + rxName + "();");
}

void CommittedView::DropFailure(const std::string& rxName, const std::string& rxTable) const
{
    if (TestServer().empty())
        Execute("DROP TRIGGER " + rxName + ";");
    else
        Execute("DROP TRIGGER " + rxName + " ON " + rxTable + "; DROP FUNCTION " + rxName + "();");
}

void FillDisk(const std::string& rxTable)
{
    if (TestServer().empty())
    {
        RecordSet alPages = DBServer::ExecuteSQL("PRAGMA page_count", "");
        ASSERT_TRUE(alPages.MoveFirst());
        // Pinning the limit to the present size makes a write that needs a new page fail, while
        // one that fits into existing pages still works. The limit belongs to the connection,
        // hence DBServer and not a CommittedView.
        DBServer::ExecuteSQLNoResult("PRAGMA max_page_count = " + alPages.GetValue(0) + ";", true);
        return;
    }
    // No space is used up here: the trigger raises the disk-full error for each row inserted into
    // rxTable, while updates and deletes go through.
    DBServer::ExecuteSQLNoResult(
        "CREATE FUNCTION DiskFull() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
        " RAISE EXCEPTION 'could not extend file: No space left on device' USING ERRCODE = '53100'; END $$;"
        "CREATE TRIGGER DiskFull BEFORE INSERT ON " + rxTable + " FOR EACH ROW EXECUTE FUNCTION DiskFull();",
        true);
}

void FreeDisk(const std::string& rxTable)
{
    if (TestServer().empty())
        DBServer::ExecuteSQLNoResult("PRAGMA max_page_count = 1073741823;", true);
    else
        DBServer::ExecuteSQLNoResult("DROP TRIGGER DiskFull ON " + rxTable + "; DROP FUNCTION DiskFull();", true);
}

void DatabaseTest::SetUp()
{
    OpenTestDatabase(DatabasePath());
    DBServer::ExecuteSQLNoResult(cgSchema, true);
}

// Runs before the fixture is destroyed, so DBServer is closed by the time the fixture's members
// go.
void DatabaseTest::TearDown()
{
    DBServer::Close();
}
