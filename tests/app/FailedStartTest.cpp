// A start that fails for a reason of the site or the system ends the
// program, offscreen, with 1 and the reason on stderr: folders it cannot use,
// settings it cannot read, its shipped files missing or of no texts, a
// database it cannot open or that is another program's.

#include "tests/platform/util/WaitFor.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/tw-users/ToolProcess.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace fs = std::filesystem;

namespace
{
// Far more than a start takes on a loaded machine.
constexpr auto cgFailedStartBound = std::chrono::seconds(120);
// The user the program runs as where root's rights would let it write anywhere.
constexpr uid_t cgNobody = 65534;

// The settings of a site whose database is a server's.
constexpr const char* cgServerSettings = "[Database]\r\nServer=host=db1 dbname=tintward\r\n";

std::string SettingsTold(const fs::path& rxSite, const std::string& rxReason)
{
    return "The settings file " + (rxSite / "config" / "tintward.ini").string() + " cannot be read: " + rxReason + ".";
}

// An SQLite file of another program, as it left it.
void MakeForeignDatabase(const fs::path& rxFile)
{
    fs::create_directories(rxFile.parent_path());
    sqlite3* plDB = nullptr;
    ASSERT_EQ(sqlite3_open(rxFile.c_str(), &plDB), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(plDB, "CREATE TABLE Invoice (ID INTEGER PRIMARY KEY, Total TEXT);", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(plDB);
}

class FailedStartTest : public ::testing::Test
{
protected:
    FailedStartTest()
    {
        fs::remove_all(amBase);
        fs::create_directories(amSite / "run");
        fs::create_directories(amSite / "home");
        fs::permissions(amSite / "run", fs::perms::owner_all, fs::perm_options::replace);
    }
    ~FailedStartTest() override { fs::remove_all(amBase); }

    // The folders the program makes or writes itself belong to that user.
    void GiveTo(uid_t axUser, std::initializer_list<const char*> axFolders)
    {
        for (const char* plFolder : axFolders)
        {
            fs::create_directories(amSite / plFolder);
            ASSERT_EQ(chown((amSite / plFolder).c_str(), axUser, axUser), 0) << plFolder;
        }
    }

    struct Ended
    {
        bool amEnded = false;
        int amCode = -1;
        std::string amErr;
    };

    // The program offscreen on the site, started as rxProgram names it (the
    // shipped files lie in its ../share/tintward) and run as that user; once
    // the log holds the line it gets SIGTERM, as a user's quit at a box.
    Ended Run(const std::string& rxProgram, uid_t axUser, const char* pxThenSigterm = nullptr)
    {
        const fs::path alErr = amBase / "stderr";
        const int alErrFd = open(alErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        // The system's reasons in the C locale's words, whatever the test's locale.
        std::vector<std::string> alEnvironment = {"QT_QPA_PLATFORM=offscreen", "LC_ALL=C",
                                                  "XDG_RUNTIME_DIR=" + (amSite / "run").string(),
                                                  "HOME=" + (amSite / "home").string()};
        const size_t alOwn = alEnvironment.size();
        for (char** plEntry = environ; *plEntry; ++plEntry)
        {
            const std::string_view alName = std::string_view(*plEntry).substr(0, std::string_view(*plEntry).find('=') + 1);
            if (std::none_of(alEnvironment.begin(), alEnvironment.begin() + long(alOwn),
                             [&](const std::string& rxOwn) { return rxOwn.rfind(alName, 0) == 0; }))
                alEnvironment.emplace_back(*plEntry);
        }
        std::vector<char*> alEnvp;
        for (std::string& rlEntry : alEnvironment)
            alEnvp.push_back(rlEntry.data());
        alEnvp.push_back(nullptr);
        std::string alArgv0 = rxProgram, alOption = "--data-dir", alDir = amSite.string();
        char* alArgv[] = {alArgv0.data(), alOption.data(), alDir.data(), nullptr};
        const pid_t alChild = fork();
        if (alChild == 0)
        {
            dup2(alErrFd, 2);
            if (axUser != geteuid() && (setgroups(0, nullptr) != 0 || setgid(axUser) != 0 || setuid(axUser) != 0))
                _exit(126);
            execve(TestPaths::Of("tintward"), alArgv, alEnvp.data());
            _exit(127);
        }
        close(alErrFd);
        Ended alRun;
        if (alChild < 0)
            return alRun;
        if (pxThenSigterm)
        {
            const bool alShown = WaitFor(
                [&] {
                    siginfo_t alEnd = {};
                    const bool alGone = waitid(P_PID, id_t(alChild), &alEnd, WEXITED | WNOHANG | WNOWAIT) != 0 ||
                                        alEnd.si_pid != 0;
                    return alGone || ReadAll(amSite / "data" / "tintward.log").find(pxThenSigterm) != std::string::npos;
                },
                cgFailedStartBound);
            EXPECT_TRUE(alShown) << pxThenSigterm << " not logged";
            kill(alChild, SIGTERM);
        }
        int alStatus = 0;
        alRun.amEnded = EndsWithin(alChild, cgFailedStartBound, alStatus);
        if (alRun.amEnded && WIFEXITED(alStatus))
            alRun.amCode = WEXITSTATUS(alStatus);
        alRun.amErr = ReadAll(alErr);
        return alRun;
    }

    const fs::path amBase = fs::temp_directory_path() / ("tw-failedstart-" + std::to_string(getpid()));
    const fs::path amSite = amBase / "site";
};
} // namespace

TEST_F(FailedStartTest, AStartThatFailsForTheSiteEndsWith1AndTellsWhyOnStderr)
{
    // A program whose shipped files are those of the test.
    const fs::path alShare = amBase / "installed" / "share" / "tintward";
    const std::string alInstalled = (amBase / "installed" / "bin" / "tintward").string();
    const auto alWriteLanguageFile = [&](const std::string& rxBytes) {
        fs::create_directories(alShare);
        std::ofstream(alShare / "TW.LNG", std::ios::binary | std::ios::trunc) << rxBytes;
    };
    const auto alLanguageTold = [&](const std::string& rxReason) {
        return "The language file " + (alShare / "TW.LNG").string() + " cannot be read: " + rxReason + ".";
    };
    const struct
    {
        const char* pmName;
        std::function<void(const fs::path&)> amMake;
        // Where the program is started from: its shipped files are missing there.
        std::optional<std::string> amProgram;
        const char* pmSigtermAt;
        std::function<std::string(const fs::path&)> amTold;
        // Root reads every file: the program runs as nobody.
        bool amAsNobody = false;
    } alCases[] = {
        {"the data folder's path taken by a file",
         [](const fs::path& rxSite) { std::ofstream(rxSite / "data") << "x"; },
         std::nullopt, nullptr,
         [](const fs::path& rxSite) {
             return "The folder " + (rxSite / "data").string() + " cannot be created: Not a directory.";
         }},
        {"a language file that is not there", [](const fs::path&) {},
         (fs::temp_directory_path() / "tw-nowhere" / "bin" / "tintward").string(), nullptr,
         [](const fs::path&) {
             return "The language file " + (fs::temp_directory_path() / "tw-nowhere/share/tintward/TW.LNG").string() +
                    " cannot be read.";
         }},
        {"a language file of bytes that no text holds",
         [&](const fs::path&) { alWriteLanguageFile(std::string("\x7F" "ELF\x02\x01\x01\0\0\0\0\0", 12) + "\x03\0>\0"); },
         alInstalled, nullptr, [&](const fs::path&) { return alLanguageTold("it is not UTF-8 text"); }},
        {"a language file of lines that are no texts",
         [&](const fs::path&) { alWriteLanguageFile("<html>\n<body>Not found</body>\n</html>\n"); }, alInstalled, nullptr,
         [&](const fs::path&) { return alLanguageTold("it holds no texts"); }},
        {"an empty language file", [&](const fs::path&) { alWriteLanguageFile(""); }, alInstalled, nullptr,
         [&](const fs::path&) { return alLanguageTold("it holds no texts"); }},
        // Its own box tells the reason; the signal answers it.
        {"a database that is a folder",
         [](const fs::path& rxSite) { fs::create_directories(rxSite / "data" / "twsqlite.db"); }, std::nullopt,
         "cannot be opened",
         [](const fs::path& rxSite) {
             return "No database connection: The database " + (rxSite / "data" / "twsqlite.db").string() +
                    " cannot be opened: ";
         }},
        {"a database of another program",
         [](const fs::path& rxSite) { MakeForeignDatabase(rxSite / "data" / "twsqlite.db"); }, std::nullopt,
         "cannot be opened",
         [](const fs::path& rxSite) {
             return "No database connection: The database " + (rxSite / "data" / "twsqlite.db").string() +
                    " cannot be opened: The database holds the tables of another program.";
         }},
        {"a lock file that is no database",
         [](const fs::path& rxSite) {
             fs::create_directories(rxSite / "data");
             std::ofstream(rxSite / "data" / "twsqlite.db.locks") << std::string(4096, 'x');
         },
         std::nullopt, "cannot be opened",
         [](const fs::path& rxSite) {
             return "No database connection: The lock file " + (rxSite / "data" / "twsqlite.db.locks").string() +
                    " cannot be opened: SQL error: file is not a database.";
         }},
        // The settings name the site's database: never another one in their place.
        {"tintward.ini a link to nothing",
         [](const fs::path& rxSite) {
             fs::create_directories(rxSite / "config");
             fs::create_symlink("nowhere.ini", rxSite / "config" / "tintward.ini");
         },
         std::nullopt, nullptr,
         [](const fs::path& rxSite) {
             return SettingsTold(rxSite, "it is a link to nowhere.ini, which does not exist");
         }},
        {"tintward.ini a folder",
         [](const fs::path& rxSite) { fs::create_directories(rxSite / "config" / "tintward.ini"); }, std::nullopt,
         nullptr, [](const fs::path& rxSite) { return SettingsTold(rxSite, "not a regular file"); }},
        {"tintward.ini a FIFO",
         [](const fs::path& rxSite) {
             fs::create_directories(rxSite / "config");
             ASSERT_EQ(mkfifo((rxSite / "config" / "tintward.ini").c_str(), 0600), 0);
         },
         std::nullopt, nullptr, [](const fs::path& rxSite) { return SettingsTold(rxSite, "not a regular file"); }},
        {"tintward.ini in UTF-16",
         [](const fs::path& rxSite) {
             fs::create_directories(rxSite / "config");
             std::string alText = "\xFF\xFE";
             for (const char c : std::string(cgServerSettings))
                 alText += std::string{c, '\0'};
             std::ofstream(rxSite / "config" / "tintward.ini", std::ios::binary) << alText;
         },
         std::nullopt, nullptr, [](const fs::path& rxSite) { return SettingsTold(rxSite, "it is not UTF-8 text"); }},
        {"tintward.ini that its user may not read",
         [](const fs::path& rxSite) {
             const fs::path alIni = rxSite / "config" / "tintward.ini";
             std::ofstream(alIni) << cgServerSettings;
             fs::permissions(alIni, fs::perms::none, fs::perm_options::replace);
             ASSERT_EQ(chown(alIni.c_str(), cgNobody, cgNobody), 0);
         },
         std::nullopt, nullptr, [](const fs::path& rxSite) { return SettingsTold(rxSite, "Permission denied"); },
         true},
    };
    for (const auto& rlCase : alCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        if (rlCase.amAsNobody && geteuid() != 0)
            continue;
        fs::remove_all(amSite / "config");
        fs::remove_all(amSite / "data");
        if (rlCase.amAsNobody)
        {
            ASSERT_EQ(chmod(amBase.c_str(), 0755), 0);
            ASSERT_EQ(chmod(amSite.c_str(), 0755), 0);
            GiveTo(cgNobody, {"config", "data", "run", "home"});
        }
        rlCase.amMake(amSite);
        const Ended alRun = Run(rlCase.amProgram.value_or(TestPaths::Of("tintward")),
                                rlCase.amAsNobody ? cgNobody : geteuid(), rlCase.pmSigtermAt);
        ASSERT_TRUE(alRun.amEnded);
        EXPECT_EQ(alRun.amCode, 1) << alRun.amErr;
        EXPECT_NE(alRun.amErr.find(rlCase.amTold(amSite)), std::string::npos) << alRun.amErr;
        // A start that ends before its database makes none.
        if (!rlCase.pmSigtermAt)
        {
            EXPECT_FALSE(fs::exists(amSite / "data" / "twsqlite.db"));
        }
    }
}

// Root writes in any folder: the program runs as nobody, the data folder
// root's and only readable. The program's own chmod of its folders cannot
// make it writable then, and its write probe fails as on a read-only mount.
TEST_F(FailedStartTest, AReadOnlyDataFolderEndsWith1AndTellsTheSystemsReason)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "a folder the program's user only reads needs another user than the test's";
    ASSERT_EQ(chmod(amBase.c_str(), 0755), 0);
    ASSERT_EQ(chmod(amSite.c_str(), 0755), 0);
    GiveTo(cgNobody, {"config", "run", "home"});
    fs::create_directories(amSite / "data");
    fs::permissions(amSite / "data", fs::perms(0555), fs::perm_options::replace);
    const Ended alRun = Run(TestPaths::Of("tintward"), cgNobody);
    ASSERT_TRUE(alRun.amEnded);
    EXPECT_EQ(alRun.amCode, 1) << alRun.amErr;
    const std::string alTold =
        "No file can be made in the folder " + (amSite / "data").string() + ": Permission denied.";
    EXPECT_NE(alRun.amErr.find(alTold), std::string::npos) << alRun.amErr;
}
