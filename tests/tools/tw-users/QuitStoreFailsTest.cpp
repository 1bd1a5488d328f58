// One SIGTERM ends the program with a stored job open also where the quit's
// store of the job fails, as it does while another workstation holds the
// database past the lock wait: the failure goes to the log and stderr in
// place of a box nobody answers, and the run ends with status 0.

#include "tests/app/JobLeftOpen.h"
#include "tests/platform/util/WaitFor.h"
#include "tests/tools/tw-users/ToolBesideTheProgram.h"

#include "platform/objdb/DBConnection.h"

namespace fs = std::filesystem;

namespace
{
// Far more than a start, or the lock wait of 10 s, takes on a loaded machine.
constexpr auto cgStartBound = std::chrono::seconds(120);
// The end after the store's failure takes a few seconds.
constexpr auto cgEndBound = std::chrono::seconds(20);
} // namespace

TEST_F(ToolBesideTheProgram, OneSignalEndsTheProgramWhenTheQuitsStoreOfTheOpenJobFails)
{
    LeaveAJobOpen(amSite);
    // The program's own lines follow those of the run above.
    const size_t alFrom = ReadAll(amSite / "data" / "tintward.log").size();
    const fs::path alErr = amBase / "program.err";
    posix_spawn_file_actions_t alActions;
    posix_spawn_file_actions_init(&alActions);
    posix_spawn_file_actions_addopen(&alActions, 2, alErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string alTintward = TestPaths::Of("tintward");
    const pid_t alProgram = SpawnOffscreen(alTintward, {alTintward, "--data-dir", amSite.string()}, &alActions);
    posix_spawn_file_actions_destroy(&alActions);
    ASSERT_GT(alProgram, 0);
    const auto lLog = [&] { return ReadAll(amSite / "data" / "tintward.log").substr(alFrom); };
    const auto lRuns = [&] {
        siginfo_t alEnd = {};
        return waitid(P_PID, id_t(alProgram), &alEnd, WEXITED | WNOHANG | WNOWAIT) == 0 && alEnd.si_pid == 0;
    };
    const bool alStarted = WaitFor([&] { return !lRuns() || lLog().find("[Startup] Run") != std::string::npos; },
                                   cgStartBound) && lRuns();
    // Another workstation holds the database: the file as a whole, or the
    // job table on a server.
    const std::string alPath = (amSite / "data" / "twsqlite.db").string();
    const std::string alServer = TestServerDatabase(alPath);
    std::unique_ptr<DBConnection> plOther = OpenDBConnection(alServer.empty() ? alPath : "", alServer, 60000);
    plOther->ExecuteScript(alServer.empty() ? "BEGIN EXCLUSIVE;" : "BEGIN; LOCK TABLE Job;");

    const auto alSignalled = std::chrono::steady_clock::now();
    kill(alProgram, SIGTERM);
    const std::string alFailure = "The job Last job could not be stored.";
    const bool alFailed =
        WaitFor([&] { return !lRuns() || lLog().find(alFailure) != std::string::npos; }, cgStartBound);
    int alStatus = 0;
    const bool alEnded = EndsWithin(alProgram, cgEndBound, alStatus);
    const auto alTook =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - alSignalled);
    plOther->ExecuteScript("ROLLBACK;");
    ASSERT_TRUE(alStarted) << lLog();

    EXPECT_TRUE(alFailed) << lLog();
    EXPECT_TRUE(alEnded) << "still running " << alTook.count() << " s after the signal: " << lLog();
    EXPECT_TRUE(WIFEXITED(alStatus) && WEXITSTATUS(alStatus) == 0) << "status " << alStatus;
    const std::string alLog = lLog(), alStderr = ReadAll(alErr);
    EXPECT_NE(alLog.find(alFailure), std::string::npos) << alLog;
    const std::string alUnshown = "not shown (the program was ended by a signal)";
    for (const std::string* plText : {&alLog, &alStderr})
    {
        const size_t alAt = plText->find(alUnshown);
        ASSERT_NE(alAt, std::string::npos) << *plText;
        EXPECT_NE(plText->find("Last job", alAt), std::string::npos) << "the box names the job: " << *plText;
    }
    EXPECT_NE(alLog.find("[Startup] CleanUp"), std::string::npos) << alLog;
}
