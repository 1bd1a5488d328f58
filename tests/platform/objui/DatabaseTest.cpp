#include "platform/objui/Database.h"

#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBUpdateSteps.h"
#include "platform/objdb/ObjDBRegistration.h"
#include "platform/objdb/PtBase.h"
#include "platform/objdb/SQLFactory.h"
#include "platform/util/THVUIProvider.h"
#include "tests/platform/objdb/TempDatabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <boost/make_shared.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
class RecordingProvider : public NoUIProvider
{
public:
    void PostError(std::string axText) override { amErrors.push_back(std::move(axText)); }
    std::vector<std::string> amErrors;
};

class DatabaseConnect : public ::testing::Test
{
protected:
    void SetUp() override
    {
        amFolder = fs::temp_directory_path() / ("tw-dbconnect-" + std::to_string(getpid()));
        fs::remove_all(amFolder);
        pmProvider = boost::make_shared<RecordingProvider>();
        RegisterObjDBClasses();
        if (!DBServer::IsUpdateStepRegistered(eStepQNRAConversion))
            DBServer::RegisterDatabaseUpdateStep(eStepQNRAConversion, [] { return 0ul; });
    }
    void TearDown() override
    {
        DBServer::Close();
        fs::remove_all(amFolder);
    }
    // Runs one statement on the file outside the server.
    void Execute(const std::string& rxStatement)
    {
        sqlite3* plDB = nullptr;
        ASSERT_EQ(sqlite3_open(Database::GetPath(amFolder.string()).c_str(), &plDB), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(plDB, rxStatement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << rxStatement;
        sqlite3_close(plDB);
    }

    fs::path amFolder;
    boost::shared_ptr<RecordingProvider> pmProvider;
};
} // namespace

TEST_F(DatabaseConnect, CreatesTheDatabaseInAPrivateFolderAndRunsTheSteps)
{
    const fs::path alData = amFolder / "data";
    ASSERT_TRUE(Database::Connect(pmProvider, alData.string()));
    EXPECT_TRUE(pmProvider->amErrors.empty());
    EXPECT_EQ(DBServer::GetPath(), (alData / "twsqlite.db").string());
    EXPECT_EQ(fs::status(alData).permissions() & fs::perms::all, fs::perms::owner_all);
    const RecordSet alSteps = DBServer::ExecuteSQL("SELECT Number FROM DBUpdateStep WHERE Number = 2010071601", "");
    EXPECT_TRUE(alSteps.IsRecordValid());

    // Connecting again finds the steps done and opens the same file.
    DBServer::Close();
    ASSERT_TRUE(Database::Connect(pmProvider, alData.string()));
    EXPECT_TRUE(pmProvider->amErrors.empty());
}

TEST_F(DatabaseConnect, ADatabaseOfANewerProgramIsRefusedUnchanged)
{
    ASSERT_TRUE(Database::Connect(pmProvider, amFolder.string()));
    DBServer::Close();
    Execute("INSERT INTO DBUpdateStep (Number, Result) VALUES (2099010101, 0)");

    EXPECT_FALSE(Database::Connect(pmProvider, amFolder.string()));
    EXPECT_FALSE(DBServer::IsOpen());
    ASSERT_EQ(pmProvider->amErrors.size(), 1u);
    EXPECT_NE(pmProvider->amErrors[0].find("newer program"), std::string::npos) << pmProvider->amErrors[0];
    EXPECT_NE(pmProvider->amErrors[0].find("2099010101"), std::string::npos);
}

TEST_F(DatabaseConnect, ACorruptFileOrAFolderThatCannotBeMadeIsReported)
{
    fs::create_directories(amFolder);
    std::ofstream(Database::GetPath(amFolder.string())) << std::string(4096, 'x');
    EXPECT_FALSE(Database::Connect(pmProvider, amFolder.string()));
    EXPECT_FALSE(DBServer::IsOpen());

    const fs::path alFile = amFolder / "plain-file";
    std::ofstream(alFile.string()) << "x";
    EXPECT_FALSE(Database::Connect(pmProvider, (alFile / "data").string()));
    ASSERT_EQ(pmProvider->amErrors.size(), 2u);
    EXPECT_NE(pmProvider->amErrors[1].find("cannot be created"), std::string::npos) << pmProvider->amErrors[1];
}

TEST_F(DatabaseConnect, AFolderThatCannotBeWrittenIsToldAsSuch)
{
    ASSERT_TRUE(Database::Connect(pmProvider, amFolder.string()));
    DBServer::Close();
    const fs::perms alReadOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(amFolder, alReadOnly, fs::perm_options::replace);
    int alPipe[2];
    ASSERT_EQ(pipe(alPipe), 0);
    const pid_t alPid = fork();
    if (alPid == 0)
    {
        // The superuser writes everywhere: the connection is tried as nobody.
        close(alPipe[0]);
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        auto plProvider = boost::make_shared<RecordingProvider>();
        const bool alOpened = Database::Connect(plProvider, amFolder.string());
        const std::string alText =
            alOpened ? std::string("opened") : plProvider->amErrors.empty() ? std::string() : plProvider->amErrors[0];
        if (write(alPipe[1], alText.data(), alText.size()) != ssize_t(alText.size()))
            _exit(2);
        _exit(0);
    }
    close(alPipe[1]);
    std::string alText;
    char alBuffer[512];
    for (ssize_t alRead; (alRead = read(alPipe[0], alBuffer, sizeof alBuffer)) > 0;)
        alText.append(alBuffer, std::size_t(alRead));
    close(alPipe[0]);
    int alStatus = 0;
    waitpid(alPid, &alStatus, 0);
    fs::permissions(amFolder, fs::perms::owner_all, fs::perm_options::replace);
    ASSERT_TRUE(WIFEXITED(alStatus) && WEXITSTATUS(alStatus) == 0);
    EXPECT_EQ(alText.rfind("The database folder " + amFolder.string() + " cannot be written (", 0), 0u) << alText;
    EXPECT_EQ(alText.find("SQL"), std::string::npos) << alText;
}

TEST_F(DatabaseConnect, TheSQLLayerNeedsTheConnectionTheStepAndTheClasses)
{
    EXPECT_THROW(DB::CreateDBSQL(), std::runtime_error) << "no connection";
    ASSERT_TRUE(Database::Connect(pmProvider, amFolder.string()));
    // Only the object database's own mapper so far.
    EXPECT_THROW(DB::CreateDBSQL(), std::runtime_error);
    EXPECT_FALSE(DB::IsCreated());
    SQLFactory::Instance().Register(9999, {}, {}, "Other");
    DB::CreateDBSQL();
    EXPECT_TRUE(DB::IsCreated());
}

// What a workstation meets on a server; without TW_TEST_POSTGRES skipped.
class DatabaseConnectServer : public DatabaseConnect
{
protected:
    void SetUp() override
    {
        if (TestServer().empty())
            GTEST_SKIP() << "TW_TEST_POSTGRES names no server";
        DatabaseConnect::SetUp();
    }
    // A fresh server database for the test's name.
    std::string Fresh(const std::string& rxName) const
    {
        return TestServerDatabase((amFolder / (rxName + std::to_string(getpid()))).string());
    }
    void ExpectRefused(const std::string& rxServer, const std::string& rxCause)
    {
        pmProvider->amErrors.clear();
        EXPECT_FALSE(Database::ConnectServer(pmProvider, rxServer)) << rxServer;
        EXPECT_FALSE(DBServer::IsOpen());
        ASSERT_EQ(pmProvider->amErrors.size(), 1u) << rxServer;
        const std::string& rlError = pmProvider->amErrors[0];
        EXPECT_EQ(rlError.rfind("No database connection", 0), 0u) << rlError;
        EXPECT_EQ("No database connection: " + Database::GetLastFault(), rlError) << "the start tells it so";
        EXPECT_NE(rlError.find(rxCause), std::string::npos) << rlError;
        EXPECT_EQ(rlError.find("secret-word"), std::string::npos) << rlError;
    }
};

TEST_F(DatabaseConnectServer, ABadServerIsReportedWithItsCauseAndNothingOpens)
{
    const std::string alServer = Fresh("bad");
    const struct
    {
        std::string amServer;
        const char* pmCause;
    } cgCases[] = {
        {"host=/tmp dbname", "Wrong database server text"},
        {alServer + " password=secret-word", "names a password"},
        {"postgresql://someone:secret-word@localhost/tw", "names a password"},
        {alServer + " sslpassword=secret-word", "names a password"},
        {alServer + " user=no_such_login", "no_such_login"},
        {"host=/nonexistent-tw-folder dbname=tw", "Cannot connect"},
        {TestServer() + " dbname=no_such_database", "no_such_database"},
    };
    for (const auto& rlCase : cgCases)
        ExpectRefused(rlCase.amServer, rlCase.pmCause);
}

TEST_F(DatabaseConnectServer, ADatabaseOfAnotherProgramOrANewerOneIsRefusedUnchanged)
{
    const std::string alForeign = Fresh("foreign");
    CommittedView(amFolder.string() + "/foreign" + std::to_string(getpid())).Execute("CREATE TABLE Invoice (ID INTEGER);");
    ExpectRefused(alForeign, "another program");
    EXPECT_EQ(CommittedView(amFolder.string() + "/foreign" + std::to_string(getpid())).Tables(),
              std::vector<std::string>{"invoice"});

    const std::string alNewer = Fresh("newer");
    ASSERT_TRUE(Database::ConnectServer(pmProvider, alNewer));
    EXPECT_NE(DBServer::GetWorkstationId().find('/'), std::string::npos);
    DBServer::ExecuteSQLNoResult("INSERT INTO DBUpdateStep (Number, Result) VALUES (2099010101, 0)", false);
    DBServer::Close();
    ExpectRefused(alNewer, "2099010101");
}

namespace
{
std::string Bytes(const fs::path& rxFile)
{
    std::ifstream alIn(rxFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(alIn), std::istreambuf_iterator<char>());
}

// What SQLite would have made beside a file it wrote to.
std::vector<std::string> MadeBeside(const fs::path& rxFile)
{
    std::vector<std::string> alMade;
    for (const char* plSuffix : {"-wal", "-shm", "-journal", ".locks"})
        if (fs::exists(fs::symlink_status(rxFile.string() + plSuffix)))
            alMade.push_back(rxFile.filename().string() + plSuffix);
    return alMade;
}
} // namespace

TEST_F(DatabaseConnect, ADatabaseOfAnotherProgramIsRefusedBeforeAnythingIsWritten)
{
    const fs::path alOwn = Database::GetPath(amFolder.string());
    const fs::path alElsewhere = amFolder / "elsewhere" / "invoices.db";
    const struct
    {
        const char* pmName;
        fs::path amForeign;
        bool amLinked;
    } clCases[] = {
        {"the database file of another program", alOwn, false},
        {"the database a link to another program's file", alElsewhere, true},
    };
    for (const auto& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        fs::remove_all(amFolder);
        fs::create_directories(rlCase.amForeign.parent_path());
        fs::create_directories(amFolder);
        sqlite3* plDB = nullptr;
        ASSERT_EQ(sqlite3_open(rlCase.amForeign.c_str(), &plDB), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(plDB, "CREATE TABLE Invoice (ID INTEGER PRIMARY KEY, Total TEXT);"
                                     "INSERT INTO Invoice (Total) VALUES ('12.50');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(plDB);
        if (rlCase.amLinked)
            fs::create_symlink(rlCase.amForeign, alOwn);
        const std::string alBefore = Bytes(rlCase.amForeign);
        pmProvider->amErrors.clear();

        EXPECT_FALSE(Database::Connect(pmProvider, amFolder.string()));
        EXPECT_FALSE(DBServer::IsOpen());
        ASSERT_EQ(pmProvider->amErrors.size(), 1u);
        EXPECT_EQ(pmProvider->amErrors[0],
                  "The database " + alOwn.string() + " cannot be opened: The database holds the tables of another program.");
        EXPECT_TRUE(Bytes(rlCase.amForeign) == alBefore) << "the file is as the other program left it";
        EXPECT_EQ(MadeBeside(rlCase.amForeign), std::vector<std::string>{});
        EXPECT_EQ(MadeBeside(alOwn), std::vector<std::string>{});
    }
}

// The locks beside the database hold no data: what is wrong with them names
// them, so that no one takes the sound database for the broken one.
TEST_F(DatabaseConnect, ALockFileThatCannotBeUsedIsToldByItsOwnName)
{
    const std::string alLocks = Database::GetPath(amFolder.string()) + ".locks";
    const struct
    {
        const char* pmName;
        std::function<void()> amBreak;
        const char* pmReason;
    } clCases[] = {
        {"garbage", [&] { std::ofstream(alLocks, std::ios::trunc) << std::string(4096, 'x'); },
         "file is not a database"},
        {"a folder", [&] { fs::create_directory(alLocks); }, "unable to open"},
    };
    for (const auto& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        fs::remove_all(amFolder);
        ASSERT_TRUE(Database::Connect(pmProvider, amFolder.string()));
        DBServer::Close();
        fs::remove(alLocks);
        rlCase.amBreak();
        pmProvider->amErrors.clear();

        EXPECT_FALSE(Database::Connect(pmProvider, amFolder.string()));
        EXPECT_FALSE(DBServer::IsOpen());
        ASSERT_EQ(pmProvider->amErrors.size(), 1u);
        const std::string& rlError = pmProvider->amErrors[0];
        EXPECT_EQ(rlError.rfind("The lock file " + alLocks + " cannot be opened: ", 0), 0u) << rlError;
        EXPECT_NE(rlError.find(rlCase.pmReason), std::string::npos) << rlError;
        EXPECT_EQ(rlError.find("twsqlite.db cannot"), std::string::npos) << rlError;
        EXPECT_EQ(Database::GetLastFault(), rlError);
    }
}
