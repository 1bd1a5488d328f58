// The program's locks on its SQLite files hold whatever else its process
// does with those files: a file dialog on the data folder reads them to tell
// their types, and a second client beside the program then still finds the
// program there, so that every sample stored is in the database after the
// program is killed.

#include "tests/platform/objdb/TempDatabase.h"
#include "tests/tools/tw-users/ToolProcess.h"

#include <gtest/gtest.h>
#include <sqlite3.h>



namespace fs = std::filesystem;

namespace
{
// Far more than a step takes on a loaded machine.
constexpr int cgBoundMs = 120000;

// tintward-data-folder on a data folder, its standard input and output pipes.
class DataFolderProgram
{
public:
    explicit DataFolderProgram(const fs::path& rxFolder)
    {
        int alIn[2], alOut[2];
        if (pipe2(alIn, O_CLOEXEC) != 0 || pipe2(alOut, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t alActions;
        posix_spawn_file_actions_init(&alActions);
        posix_spawn_file_actions_adddup2(&alActions, alIn[0], 0);
        posix_spawn_file_actions_adddup2(&alActions, alOut[1], 1);
        const std::string alProgram = TestPaths::Of("tintward-data-folder");
        amPid = SpawnOffscreen(alProgram, {alProgram, rxFolder.string()}, &alActions);
        posix_spawn_file_actions_destroy(&alActions);
        close(alIn[0]);
        close(alOut[1]);
        amIn = alIn[1];
        amOut = alOut[0];
    }
    ~DataFolderProgram()
    {
        Kill();
        close(amIn);
        close(amOut);
    }
    pid_t Pid() const { return amPid; }

    // The next line it writes; "" when it ends or the bound passes first.
    std::string Line()
    {
        for (;;)
        {
            if (const auto alEnd = amRead.find('\n'); alEnd != std::string::npos)
            {
                std::string alLine = amRead.substr(0, alEnd);
                amRead.erase(0, alEnd + 1);
                return alLine;
            }
            pollfd alPoll{amOut, POLLIN, 0};
            char alBuffer[256];
            ssize_t alRead = 0;
            if (poll(&alPoll, 1, cgBoundMs) <= 0 || (alRead = read(amOut, alBuffer, sizeof alBuffer)) <= 0)
                return {};
            amRead.append(alBuffer, size_t(alRead));
        }
    }
    std::string Ask(const std::string& rxCommand)
    {
        const std::string alLine = rxCommand + "\n";
        if (write(amIn, alLine.data(), alLine.size()) != ssize_t(alLine.size()))
            return {};
        return Line();
    }
    // SIGKILL, and reaped.
    void Kill()
    {
        if (amPid <= 0)
            return;
        kill(amPid, SIGKILL);
        waitpid(amPid, nullptr, 0);
        amPid = -1;
    }
    // Its descriptors of files that no longer have a name.
    std::vector<std::string> DeletedFiles() const
    {
        std::vector<std::string> alDeleted;
        std::error_code alError;
        for (const auto& rlEntry : fs::directory_iterator("/proc/" + std::to_string(amPid) + "/fd", alError))
        {
            const std::string alTarget = fs::read_symlink(rlEntry.path(), alError).string();
            if (alTarget.find(" (deleted)") != std::string::npos)
                alDeleted.push_back(alTarget);
        }
        return alDeleted;
    }

private:
    pid_t amPid = -1;
    int amIn = -1;
    int amOut = -1;
    std::string amRead;
};

// The locks the process holds on files of the folder, as the information of
// its descriptors lists them: each under the descriptor it was taken through
// (/proc/locks, read in pieces, may show a lock twice while others lock).
int LocksOf(pid_t axPid, const fs::path& rxFolder)
{
    int alCount = 0;
    std::error_code alError;
    const std::string alProcess = "/proc/" + std::to_string(axPid);
    for (const auto& rlEntry : fs::directory_iterator(alProcess + "/fd", alError))
    {
        if (fs::read_symlink(rlEntry.path(), alError).parent_path() != rxFolder)
            continue;
        std::ifstream alInfo(alProcess + "/fdinfo/" + rlEntry.path().filename().string());
        for (std::string alLine; std::getline(alInfo, alLine);)
            alCount += alLine.rfind("lock:", 0) == 0 ? 1 : 0;
    }
    return alCount;
}

// A client of the file of its own, as another program beside ours: it
// connects, reads and closes.
void ConnectAndClose(const fs::path& rxDatabase)
{
    sqlite3* plDb = nullptr;
    ASSERT_EQ(sqlite3_open_v2(rxDatabase.c_str(), &plDb, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(plDb, "SELECT count(*) FROM SampleWithTolerance", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(plDb);
    EXPECT_EQ(sqlite3_close(plDb), SQLITE_OK);
}

int CountOf(const fs::path& rxDatabase, const std::string& rxQuery)
{
    sqlite3* plDb = nullptr;
    int alCount = -1;
    if (sqlite3_open_v2(rxDatabase.c_str(), &plDb, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        sqlite3_exec(
            plDb, rxQuery.c_str(),
            [](void* pxCount, int, char** pxValues, char**) {
                *static_cast<int*>(pxCount) = pxValues[0] ? std::stoi(pxValues[0]) : -1;
                return 0;
            },
            &alCount, nullptr);
    sqlite3_close(plDb);
    return alCount;
}

std::string IdOf(const std::string& rxAnswer)
{
    return rxAnswer.rfind("stored ", 0) == 0 ? rxAnswer.substr(7) : std::string("-1");
}
} // namespace

// The order of the fault: the database open, the dialog lists its files and
// closes, a sample is stored, a second client connects and closes, a sample
// is stored after it, SIGKILL. The dialog reads none of the files; a read of
// each by other code of the process leaves the locks too.
TEST(LiveDatabaseFiles, AFileDialogOnTheDataFolderLeavesTheLocksAndEverySampleStoredStays)
{
    TempFolder alSite;
    const fs::path alData = fs::path(alSite.Path()) / "data";
    const fs::path alDatabase = alData / "twsqlite.db";
    DataFolderProgram alProgram(alData);
    ASSERT_GT(alProgram.Pid(), 0);
    ASSERT_EQ(alProgram.Line(), "open");
    const int alLocks = LocksOf(alProgram.Pid(), alData);
    EXPECT_GT(alLocks, 0);
    const std::vector<std::string> alLive = {"twsqlite.db", "twsqlite.db-wal", "twsqlite.db-shm", "twsqlite.db.locks"};
    const auto lNames = [](const std::string& rxAnswer, const std::string& rxWord) {
        return rxAnswer.rfind(rxWord, 0) == 0 ? rxAnswer.substr(rxWord.size()) + " " : std::string("?");
    };

    const std::string alListed = lNames(alProgram.Ask("list"), "listed"), alOpened = lNames(alProgram.Line(), "opened");
    for (const std::string& rlFile : alLive)
        EXPECT_NE(alListed.find(" " + rlFile + " "), std::string::npos) << rlFile << " in" << alListed;
    EXPECT_EQ(alOpened, " ") << "the dialog read files";
    EXPECT_EQ(LocksOf(alProgram.Pid(), alData), alLocks) << "the dialog ended locks";
    const std::string alRead = lNames(alProgram.Ask("read"), "read");
    for (const std::string& rlFile : alLive)
        EXPECT_NE(alRead.find(" " + rlFile + " "), std::string::npos) << rlFile << " in" << alRead;
    EXPECT_EQ(LocksOf(alProgram.Pid(), alData), alLocks) << "a read of the files ended locks";

    const std::string alFirst = IdOf(alProgram.Ask("store"));
    ConnectAndClose(alDatabase);
    EXPECT_EQ(alProgram.DeletedFiles(), std::vector<std::string>{}) << "the other client took files in use";
    const std::string alSecond = IdOf(alProgram.Ask("store"));
    alProgram.Kill();

    EXPECT_EQ(CountOf(alDatabase, "SELECT count(*) FROM SampleWithTolerance WHERE ID IN (" + alFirst + ", " + alSecond
                                      + ")"),
              2)
        << "samples " << alFirst << " and " << alSecond;
}
