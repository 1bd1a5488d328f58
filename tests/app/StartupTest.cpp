/*
 * Checks how the program starts, from the words of its command line to a full run in a process of
 * its own. The first tests call BuildArgumentList and ResolveAppFolders directly and compare the
 * argument lists, folder paths and error texts they give back. The last one forks and executes the
 * program on a temporary data folder, polls it through the post office until it reports ready,
 * ends it with SIGTERM and then reads the log, settings and database it left. Tests work in
 * folders named after the process id, which they remove at their end.
 */
#include "platform/util/AppFolders.h"
#include "app/ArgumentList.h"
#include "platform/util/PostOffice.h"
#include "platform/util/PostOfficeMessages.h"
#include "tests/platform/util/WaitFor.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/tw-users/ToolProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// Only clears the path and leaves its creation to the caller, so a test can see whether the code
// under test makes the folder itself. With process id 4711, "probe" becomes tw-startup-probe-4711
// in the system's temporary folder. Two calls with the same name in one process share a path, and
// the second wipes what the first left.
fs::path TempFolder(const char* pxName)
{
    const fs::path alPath = fs::temp_directory_path() / (std::string("tw-startup-") + pxName + "-" + std::to_string(getpid()));
    fs::remove_all(alPath);
    return alPath;
}

// The program offscreen on that data folder.
pid_t StartProgram(const fs::path& rxDataDir)
{
    // A screen as large as a desktop's, so that the main window gets its full
    // width; described in the test's own folder, which goes with it.
    const fs::path alScreen = rxDataDir / "screen.json";
    // The folder must already exist, since a stream that cannot open its file drops the text
    // silently. The unnamed stream closes at the end of the statement, so the description is
    // complete on disk before the fork.
    std::ofstream(alScreen.string()) << R"({"screens": [{"name": "s", "x": 0, "y": 0, "width": 1600, "height": 1200,
        "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    const pid_t alChild = fork();
    if (alChild == 0)
    {
        // Set after the fork, so only the child's environment changes and the test process keeps
        // its own Qt platform.
        setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + alScreen.string()).c_str(), 1);
        const char* plProgram = TestPaths::Of("tintward");
        execl(plProgram, plProgram, "--data-dir", rxDataDir.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit leaves at once, without running the exit handlers
        // or flushing the stdio buffers copied from the test process.
        _exit(127);
    }
    return alChild;
}
} // namespace

TEST(ArgumentList, QuotedWordsAreJoinedAndAnUnclosedQuoteIsDropped)
{
    using Words = std::vector<std::string>;
    // Words between quotes are joined with one space each, so the empty word in the last case
    // yields two spaces: "a", "" and "b" become "a  b". A lone quote as the last word gives one
    // empty argument, while an opened quote with text loses everything from there on, as "open
    // end" shows. Empty words outside quotes are kept.
    const struct
    {
        Words amWords;
        Words amArguments;
    } cgCases[] = {
        {{}, {}},
        {{"-S"}, {"-S"}},
        {{"-X", "\"two", "words\""}, {"-X", "two words"}},
        {{"\"one\""}, {"one"}},
        {{"\""}, {""}},
        {{"", "-S"}, {"", "-S"}},
        {{"-LNG", "70000", "\"open", "end"}, {"-LNG", "70000"}},
        {{"\"a", "", "b\"", "c"}, {"a  b", "c"}},
    };
    for (const auto& rlCase : cgCases)
    {
        Words alExpected{"/usr/bin/tintward"};
        alExpected.insert(alExpected.end(), rlCase.amArguments.begin(), rlCase.amArguments.end());
        EXPECT_EQ(BuildArgumentList("/usr/bin/tintward", rlCase.amWords), alExpected) << rlCase.amWords.size();
    }
}

TEST(AppFolders, DataDirIsTakenOutAndSplitIntoConfigAndData)
{
    const fs::path alBase = TempFolder("folders");
    std::vector<std::string> alArguments = {"-S", "--data-dir", alBase.string(), "-LNG", "1"};
    std::string alError;
    // The vector is passed by reference and shrinks: --data-dir and its value go, the other
    // arguments keep their order.
    const AppFolders alFolders = ResolveAppFolders(alArguments, "/opt/tw/bin/tintward", alError);
    EXPECT_TRUE(alError.empty()) << alError;
    EXPECT_EQ(alArguments, (std::vector<std::string>{"-S", "-LNG", "1"}));
    EXPECT_EQ(alFolders.amSettings, (alBase / "config").string());
    EXPECT_EQ(alFolders.amData, (alBase / "data").string());
    // Follows the program's path, not the data folder: /opt/tw/bin/tintward leads to
    // /opt/tw/share/tintward.
    EXPECT_EQ(alFolders.amResources, "/opt/tw/share/tintward");
    // The folder did not exist before the call, so these are the rights it was created with: 0700,
    // open to the owner alone. The mask leaves out special bits such as setgid, which a parent
    // folder may pass on.
    EXPECT_EQ(fs::status(alFolders.amData).permissions() & fs::perms::all, fs::perms::owner_all);
    fs::remove_all(alBase);
}

TEST(AppFolders, AMissingOrUnusableDataDirIsAnError)
{
    std::vector<std::string> alMissing = {"--data-dir"};
    std::string alError;
    ResolveAppFolders(alMissing, "tintward", alError);
    EXPECT_FALSE(alError.empty());

    const fs::path alFile = TempFolder("file");
    // A regular file takes the place of the data folder, so no subfolder can be created below it.
    std::ofstream(alFile.string()) << "x";
    std::vector<std::string> alOnFile = {"--data-dir", alFile.string()};
    alError.clear();
    ResolveAppFolders(alOnFile, "tintward", alError);
    EXPECT_NE(alError.find("cannot be created"), std::string::npos) << alError;
    fs::remove(alFile);
}

// The write probe of the folders opens nothing that stands in them under
// its old name: a FIFO there does not hold the start, a link's target
// outside the folder is neither made nor emptied, and no probe is left.
TEST(AppFolders, TheWriteProbeOpensNothingThatStandsInTheFolder)
{
    const fs::path alBase = TempFolder("probe");
    const fs::path alOutside = alBase / "outside";
    fs::create_directories(alOutside);
    std::ofstream((alOutside / "kept.txt").string()) << "kept";
    // symlink_status looks at the node itself. Plain status would follow a link and report on its
    // target, so a link would never be recognised as one.
    const auto alIsFifo = [](const fs::path& rxNode) { return fs::is_fifo(fs::symlink_status(rxNode)); };
    const auto alIsLink = [](const fs::path& rxNode) { return fs::is_symlink(fs::symlink_status(rxNode)); };
    const struct
    {
        const char* pmName;
        std::function<void(const fs::path&)> amMake;
        std::function<bool(const fs::path&)> amStillAsMade;
    } cgNodes[] = {
        {"a FIFO", [](const fs::path& rxNode) { ASSERT_EQ(::mkfifo(rxNode.c_str(), 0600), 0); }, alIsFifo},
        {"a link to a file outside",
         [&](const fs::path& rxNode) { fs::create_symlink(alOutside / "kept.txt", rxNode); }, alIsLink},
        {"a link to a missing file outside",
         [&](const fs::path& rxNode) { fs::create_symlink(alOutside / "made.txt", rxNode); }, alIsLink},
    };
    // Gives each of the six pairs of node and folder a site of its own, site1 to site6, so nothing
    // left by one round can affect the next.
    int alSite = 0;
    for (const auto& rlNode : cgNodes)
        for (const char* plFolder : {"config", "data"})
        {
            SCOPED_TRACE(std::string(rlNode.pmName) + " in " + plFolder);
            const fs::path alSiteFolder = alBase / ("site" + std::to_string(++alSite));
            const fs::path alNode = alSiteFolder / plFolder / ".write-test";
            fs::create_directories(alNode.parent_path());
            rlNode.amMake(alNode);
            // In a child, so that a probe held by the node ends with it.
            const pid_t alChild = fork();
            if (alChild == 0)
            {
                std::vector<std::string> alArguments = {"--data-dir", alSiteFolder.string()};
                std::string alError;
                ResolveAppFolders(alArguments, "tintward", alError);
                // The exit code carries the result across the process border: 0 for no error, 1
                // otherwise. _exit also keeps the forked copy from going on with the remaining
                // tests.
                _exit(alError.empty() ? 0 : 1);
            }
            // A failed fork returns -1, and kill with -1 would signal every process the user may
            // reach.
            ASSERT_GT(alChild, 0);
            int alStatus = 0;
            // With WNOHANG, waitpid returns 0 while the child runs and its id once it has ended.
            // That last call also reaps the child, so no further wait may follow on this path.
            const bool alEnded = WaitFor([&] { return waitpid(alChild, &alStatus, WNOHANG) == alChild; });
            if (!alEnded)
            {
                ADD_FAILURE() << "the probe was held";
                // SIGKILL ends even a child blocked in opening a FIFO. The blocking waitpid then
                // collects it before the next round starts.
                kill(alChild, SIGKILL);
                waitpid(alChild, &alStatus, 0);
                continue;
            }
            EXPECT_TRUE(WIFEXITED(alStatus) && WEXITSTATUS(alStatus) == 0) << "both folders are writable";
            EXPECT_TRUE(rlNode.amStillAsMade(alNode));
            EXPECT_EQ(ReadAll(alOutside / "kept.txt"), "kept");
            EXPECT_FALSE(fs::exists(alOutside / "made.txt"));
            // Both folders must exist here, as directory_iterator throws otherwise. The one
            // without the node was made by the child and has to be empty; the other may hold the
            // node alone.
            for (const char* plEach : {"config", "data"})
                for (const auto& rlEntry : fs::directory_iterator(alSiteFolder / plEach))
                    EXPECT_EQ(rlEntry.path(), alNode) << "left behind";
        }
    fs::remove_all(alBase);
}

// Runs a shell command and answers what it printed.
std::string Output(const std::string& rxCommand)
{
    std::string alText;
    if (FILE* plPipe = popen(rxCommand.c_str(), "r"))
    {
        char alBuffer[256];
        // Lines longer than 255 characters arrive in several pieces, which the appending joins
        // again. If popen fails, the answer is an empty string.
        while (fgets(alBuffer, sizeof alBuffer, plPipe))
            alText += alBuffer;
        pclose(plPipe);
    }
    return alText;
}

// The program itself, offscreen: it starts on its own folders, answers the
// post office once its event loop runs, and SIGTERM ends it as a user's
// quit does.
TEST(Program, StartsOnADataDirAnswersThePostOfficeAndEndsCleanlyOnSigterm)
{
    const fs::path alBase = TempFolder("program");
    fs::create_directories(alBase / "run");
    fs::permissions(alBase / "run", fs::perms::owner_all, fs::perm_options::replace);
    // Set before the fork and before the post office is created, so the test and the program see
    // the same runtime folder.
    setenv("XDG_RUNTIME_DIR", (alBase / "run").c_str(), 1);
    const pid_t alChild = StartProgram(alBase);
    ASSERT_GE(alChild, 0);

    PostOffice* plOffice = PostOffice::CreatePostOffice("tw-probe");
    // Any value but 0 would do: the loop runs until an answer sets it to 0, so a program that
    // never answers leaves it at 9 and fails the check below.
    char alStatus = 9;
    // A loaded machine may take long to start the program.
    const auto alDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (alStatus != 0 && std::chrono::steady_clock::now() < alDeadline)
    {
        MyMemoryBlock alAnswer;
        if (!plOffice->SendAndReceive("tintward", PO_READY_STATE, MyMemoryBlock(), alAnswer, PO_WAIT_SERVE) ||
            !ReadStatusAnswer(alAnswer, alStatus))
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(alStatus, 0) << "request 5 once the event loop runs";
    MyMemoryBlock alRectangle;
    short alX = 0, alY = 0, alWidth = 0, alHeight = 0;
    ASSERT_TRUE(plOffice->SendAndReceive("tintward", PO_WINDOW_RECTANGLE, MyMemoryBlock(), alRectangle, PO_WAIT_SERVE));
    // The values must be read in the order they were packed, status first. The check of the block
    // afterwards fails if the answer was too short for all five.
    alRectangle >> alStatus >> alX >> alY >> alWidth >> alHeight;
    EXPECT_TRUE(alRectangle);
    EXPECT_GE(alWidth, 1012);
    EXPECT_GE(alHeight, 145);
    PostOffice::DestroyPostOffice();

    kill(alChild, SIGTERM);
    int alExit = 0;
    waitpid(alChild, &alExit, 0);
    // Shows that the program handled the signal itself: with SIGTERM's default action it would
    // count as killed, not as exited.
    ASSERT_TRUE(WIFEXITED(alExit));
    EXPECT_EQ(WEXITSTATUS(alExit), 0);

    const std::string alLogText = ReadAll(alBase / "data" / "tintward.log");
    size_t alPos = 0;
    for (const char* plLabel :
         {"[Startup] Setup configuration", "[Startup] Setup Language", "[Startup] Setup UI", "[Startup] Connect Database",
          "[Startup] Setup Access control", "[Startup] Setup communication", "[Startup] Setup measurement device",
          "[Startup] Setup HueRelay", "[Startup] Setup Help", "[Startup] Setup Printer", "[Startup] Run", "[Startup] Shutdown", "[Startup] Save",
          "[Startup] CleanUp"})
    {
        // Each search starts at the previous hit, so the labels must appear in this order. Once
        // one is missing, the position is npos and all later searches fail too, which makes the
        // first reported label the one to look at.
        alPos = alLogText.find(plLabel, alPos);
        EXPECT_NE(alPos, std::string::npos) << plLabel;
    }
    const std::string alSettings = ReadAll(alBase / "config" / "user.ini");
    EXPECT_NE(alSettings.find("JobOpen=false"), std::string::npos);
    EXPECT_NE(alSettings.find("[AppWindow]"), std::string::npos) << "the placement is saved";
    // Ties the saved file to the live window: the width answered by the post office must be the
    // one written at the end.
    EXPECT_NE(alSettings.find("sizeX=" + std::to_string(alWidth)), std::string::npos) << alSettings;
    EXPECT_TRUE(fs::exists(alBase / "config" / "tintward.ini"));
    // Needs the sqlite3 command line tool on the path; without it the output is empty and the
    // table checks fail.
    const std::string alTables = Output("sqlite3 " + (alBase / "data" / "twsqlite.db").string() + " .tables");
    for (const char* plTable : {"DBUpdateStep", "DatabaseId", "ObjectInfo"})
        EXPECT_NE(alTables.find(plTable), std::string::npos) << plTable << " in " << alTables;
    EXPECT_EQ(Output("sqlite3 " + (alBase / "data" / "twsqlite.db").string() +
                     " 'SELECT count(*) FROM DBUpdateStep WHERE Number = 2010071601'"),
              "1\n");
    fs::remove_all(alBase);
}
