// tintward-users where the program's settings or log are a FIFO, a folder
// or a link to a device: it answers at once on the defaults, and leaves
// the node as it was.

#include "tests/support/OtherNodes.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/tw-users/ToolProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace
{
struct Answer
{
    bool amEnded = false;
    int amCode = -1;
    std::string amOut;
};

// "tintward-users --data-dir <site> list", killed when it has not ended
// within the bound (far more than a run takes on a loaded machine).
Answer ListUsers(const fs::path& rxSite)
{
    const fs::path alIn = rxSite / "in", alOut = rxSite / "out";
    std::ofstream(alIn) << "";
    posix_spawn_file_actions_t alActions;
    posix_spawn_file_actions_init(&alActions);
    posix_spawn_file_actions_addopen(&alActions, 0, alIn.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&alActions, 1, alOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    Answer alAnswer;
    const pid_t alPid = SpawnUsersTool(rxSite, {"list"}, alActions);
    const bool alStarted = alPid > 0;
    posix_spawn_file_actions_destroy(&alActions);
    if (!alStarted)
        return alAnswer;
    const auto alDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int alStatus = 0;
    pid_t alDone = 0;
    while ((alDone = waitpid(alPid, &alStatus, WNOHANG)) == 0 && std::chrono::steady_clock::now() < alDeadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (alDone == 0)
    {
        kill(alPid, SIGKILL);
        waitpid(alPid, &alStatus, 0);
        return alAnswer;
    }
    alAnswer.amEnded = true;
    alAnswer.amCode = WIFEXITED(alStatus) ? WEXITSTATUS(alStatus) : -1;
    std::ifstream alText(alOut, std::ios::binary);
    alAnswer.amOut.assign(std::istreambuf_iterator<char>(alText), std::istreambuf_iterator<char>());
    return alAnswer;
}
} // namespace

TEST(UsersToolOwnFiles, NodesThatAreNoRegularFileNeitherHoldTheToolNorAreReplaced)
{
    const fs::path alBase = fs::temp_directory_path() / ("tw-users-nodes-" + std::to_string(getpid()));
    fs::remove_all(alBase);
    const struct
    {
        const char* pmFolder;
        const char* pmName;
    } cgFiles[] = {{"config", "tintward.ini"}, {"data", "tintward.log"}};
    int alSite = 0;
    for (const auto& rlFile : cgFiles)
        for (OtherNodes::Kind alKind : OtherNodes::cgAll)
        {
            SCOPED_TRACE(std::string(rlFile.pmName) + " as " + OtherNodes::Name(alKind));
            const fs::path alSiteFolder = alBase / ("site" + std::to_string(++alSite));
            const fs::path alNode = alSiteFolder / rlFile.pmFolder / rlFile.pmName;
            ASSERT_TRUE(OtherNodes::Make(alNode, alKind));
            const Answer alAnswer = ListUsers(alSiteFolder);
            EXPECT_TRUE(alAnswer.amEnded) << "it answers";
            EXPECT_EQ(alAnswer.amCode, 0);
            EXPECT_NE(alAnswer.amOut.find("Access control is inactive"), std::string::npos) << alAnswer.amOut;
            EXPECT_TRUE(OtherNodes::StillAsMade(alNode, alKind));
        }
    fs::remove_all(alBase);
}
