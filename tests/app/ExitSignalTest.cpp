// SIGTERM ends the started program, offscreen, as a quit does, also while a
// box waits for an answer: at the login box at start, with a box over the
// main window, and with a QuickCompare job open, whose store question it
// answers "No".

#include "platform/util/PostOffice.h"
#include "tests/platform/util/WaitFor.h"
#include "tests/tools/tw-users/ToolProcess.h"

#include <gtest/gtest.h>

#include <optional>

namespace fs = std::filesystem;

namespace
{
// Far more than a start takes on a loaded machine; an end takes a few seconds.
constexpr auto cgStartBound = std::chrono::seconds(120);
constexpr auto cgEndBound = std::chrono::seconds(20);

class ExitSignalTest : public ::testing::Test
{
protected:
    ExitSignalTest()
    {
        fs::remove_all(amSite);
        fs::create_directories(amSite / "run");
        fs::permissions(amSite / "run", fs::perms::owner_all, fs::perm_options::replace);
        // The post office of the test and of the program share one folder.
        if (const char* plRuntime = getenv("XDG_RUNTIME_DIR"))
            amRuntime = plRuntime;
        setenv("XDG_RUNTIME_DIR", (amSite / "run").c_str(), 1);
    }
    ~ExitSignalTest() override
    {
        if (amChild > 0)
        {
            int alStatus = 0;
            EndsWithin(amChild, std::chrono::milliseconds(0), alStatus);
        }
        fs::remove_all(amSite);
        if (amRuntime)
            setenv("XDG_RUNTIME_DIR", amRuntime->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }

    // The program, or the build of it of that name, with the words after its
    // own; it finds its shipped files beside the program.
    void Start(const char* pxBuild = "tintward", std::vector<std::string> axWords = {})
    {
        axWords.insert(axWords.begin(), {TestPaths::Of("tintward"), "--data-dir", amSite.string()});
        amChild = SpawnOffscreen(TestPaths::Of(pxBuild), std::move(axWords));
        ASSERT_GT(amChild, 0);
    }

    std::string Log() const { return ReadAll(amSite / "data" / "tintward.log"); }

    // Waits until the log holds the line; false when the program ended first or the bound passed.
    bool LogShows(const std::string& rxLine) const
    {
        bool alEnded = false;
        WaitFor(
            [&] {
                siginfo_t alEnd = {};
                alEnded = waitid(P_PID, id_t(amChild), &alEnd, WEXITED | WNOHANG | WNOWAIT) != 0 || alEnd.si_pid != 0;
                return alEnded || Log().find(rxLine) != std::string::npos;
            },
            cgStartBound);
        return !alEnded && Log().find(rxLine) != std::string::npos;
    }

    // Sends SIGTERM and answers whether the program ended within the bound with code 0.
    bool EndsCleanlyOnSigterm()
    {
        kill(amChild, SIGTERM);
        int alStatus = 0;
        const bool alEnded = EndsWithin(amChild, cgEndBound, alStatus);
        amChild = -1;
        return alEnded && WIFEXITED(alStatus) && WEXITSTATUS(alStatus) == 0;
    }

    const fs::path amSite = fs::temp_directory_path() / ("tw-exitsignal-" + std::to_string(getpid()));
    pid_t amChild = -1;
    std::optional<std::string> amRuntime;
};
} // namespace

TEST_F(ExitSignalTest, AtTheLoginBoxTheStartEndsAsACancelledLoginDoes)
{
    const ToolRun alAdd = RunUsersTool(amSite, {"add", "admin", "--administrator"}, "s3cret\ns3cret\n", amSite / "tool");
    ASSERT_EQ(alAdd.amCode, 0) << alAdd.amErr;
    Start();
    // The login box follows this line with no event loop between.
    ASSERT_TRUE(LogShows("[Startup] Setup Access control")) << Log();
    EXPECT_TRUE(EndsCleanlyOnSigterm()) << "the login box held the program";
    const std::string alLog = Log();
    EXPECT_NE(alLog.find("Login cancelled"), std::string::npos) << alLog;
    EXPECT_NE(alLog.find("[Startup] CleanUp"), std::string::npos) << alLog;
    EXPECT_EQ(alLog.find("[Startup] Run"), std::string::npos) << "no window after the cancelled login";
}

TEST_F(ExitSignalTest, WithABoxOverTheMainWindowTheRunEndsAsAQuitDoes)
{
    // The name held here makes the program tell of another instance in a
    // box, the first thing its event loop does.
    PostOffice::CreatePostOffice("tintward");
    Start();
    ASSERT_TRUE(LogShows("[Startup] Run")) << Log();
    const bool alEnded = EndsCleanlyOnSigterm();
    PostOffice::DestroyPostOffice();
    EXPECT_TRUE(alEnded) << "the box held the program";
    const std::string alLog = Log();
    EXPECT_NE(alLog.find("is in use by a running program"), std::string::npos) << alLog;
    size_t alPos = alLog.find("[Startup] Run");
    for (const char* plLabel : {"[Startup] Shutdown", "[Startup] Save", "[Startup] CleanUp"})
    {
        alPos = alLog.find(plLabel, alPos);
        EXPECT_NE(alPos, std::string::npos) << plLabel << " in " << alLog;
    }
    const std::string alSettings = ReadAll(amSite / "config" / "user.ini");
    EXPECT_NE(alSettings.find("JobOpen=false"), std::string::npos) << "the job closed: " << alSettings;
    EXPECT_NE(alSettings.find("[AppWindow]"), std::string::npos) << "the placement saved: " << alSettings;
}

// An unstored QuickCompare job, and one whose store question waits: the
// signal answers "No" and the run ends, the log telling why the job was not
// stored.
TEST_F(ExitSignalTest, WithAQuickCompareJobOpenTheJobIsClosedUnstoredAndTheRunEnds)
{
    const struct
    {
        const char* pmState;
        std::vector<std::string> amWords;
        const char* pmReady;
    } alCases[] = {
        {"the job open", {}, "[Test] A QuickCompare job is open"},
        {"its store question waiting", {"--close-job"}, "[Test] Its close asks"},
    };
    const std::string alNotStored = "The QuickCompare job was not stored: the program was ended by a signal.";
    for (const auto& rlCase : alCases)
    {
        SCOPED_TRACE(rlCase.pmState);
        fs::remove_all(amSite / "data");
        fs::remove_all(amSite / "config");
        Start("tintward-quickcompare", rlCase.amWords);
        ASSERT_TRUE(LogShows(rlCase.pmReady)) << Log();
        EXPECT_TRUE(EndsCleanlyOnSigterm()) << "the job held the program";
        const std::string alLog = Log();
        const size_t alAt = alLog.find(alNotStored);
        ASSERT_NE(alAt, std::string::npos) << alLog;
        EXPECT_EQ(alLog.find(alNotStored, alAt + 1), std::string::npos) << "told once: " << alLog;
        size_t alPos = alAt;
        for (const char* plLabel : {"[Startup] Shutdown", "[Startup] Save", "[Startup] CleanUp"})
        {
            alPos = alLog.find(plLabel, alPos);
            EXPECT_NE(alPos, std::string::npos) << plLabel << " in " << alLog;
        }
        EXPECT_NE(ReadAll(amSite / "config" / "user.ini").find("JobOpen=false"), std::string::npos);
    }
}

// A failed result check's error box answered "Yes", with a QuickCompare job
// open: the process ends at once through exit with -1 (255), no shutdown
// step runs, and what the run held does not outlive the services it needs.
TEST_F(ExitSignalTest, YesInTheErrorBoxEndsTheProcessAtOnceWithMinusOne)
{
    Start("tintward-quickcompare", {"--failed-check"});
    int alStatus = 0;
    ASSERT_TRUE(EndsWithin(amChild, cgStartBound, alStatus)) << "the exit hung: " << Log();
    amChild = -1;
    ASSERT_TRUE(WIFEXITED(alStatus)) << "ended by signal " << (WIFSIGNALED(alStatus) ? WTERMSIG(alStatus) : 0);
    EXPECT_EQ(WEXITSTATUS(alStatus), 255);
    const std::string alLog = Log();
    EXPECT_NE(alLog.find("Result check failed: 3\nfile: kunde\nline: 265"), std::string::npos) << alLog;
    EXPECT_NE(alLog.find("[Startup] The program ends at once after an error report."), std::string::npos) << alLog;
    EXPECT_EQ(alLog.find("[Startup] Shutdown"), std::string::npos) << alLog;
}
