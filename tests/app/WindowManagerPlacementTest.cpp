// The started program under a real window manager on a virtual X screen of
// 1024 x 768: a saved size larger than the screen leaves the whole window,
// its frame and its status line on the screen, and a start that fails shows
// its reason in a box. Skipped where Xvfb, openbox, xwininfo or xprop is not
// installed.

#include "tests/platform/util/WaitFor.h"
#include "tests/tools/tw-users/ToolProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
// Far more than a start takes on a loaded machine.
constexpr auto cgBound = std::chrono::seconds(90);

std::optional<std::string> FindProgram(const std::string& rxName)
{
    const char* plPath = getenv("PATH");
    std::istringstream alFolders(plPath ? plPath : "");
    for (std::string alFolder; std::getline(alFolders, alFolder, ':');)
        if (!alFolder.empty() && access((fs::path(alFolder) / rxName).c_str(), X_OK) == 0)
            return (fs::path(alFolder) / rxName).string();
    return std::nullopt;
}

std::string Output(const std::string& rxCommand)
{
    std::string alText;
    if (FILE* plPipe = popen((rxCommand + " 2>/dev/null").c_str(), "r"))
    {
        char alBuffer[512];
        while (fgets(alBuffer, sizeof alBuffer, plPipe))
            alText += alBuffer;
        pclose(plPipe);
    }
    return alText;
}

// Started with the test's environment and these additions; -1 when it does not start.
pid_t Spawn(std::vector<std::string> axArguments, const std::vector<std::string>& rxEnvironment,
            const posix_spawn_file_actions_t* pxActions = nullptr)
{
    std::vector<std::string> alEnvironment = rxEnvironment;
    for (char** plEntry = environ; *plEntry; ++plEntry)
        alEnvironment.emplace_back(*plEntry);
    std::vector<char*> alArgv, alEnvp;
    for (std::string& rlWord : axArguments)
        alArgv.push_back(rlWord.data());
    alArgv.push_back(nullptr);
    for (std::string& rlEntry : alEnvironment)
        alEnvp.push_back(rlEntry.data());
    alEnvp.push_back(nullptr);
    pid_t alPid = -1;
    return posix_spawn(&alPid, alArgv[0], pxActions, nullptr, alArgv.data(), alEnvp.data()) == 0 ? alPid : -1;
}

struct Placed
{
    std::string amId;
    long amX = 0, amY = 0, amWidth = 0, amHeight = 0;           // the window's own area on the screen
    long amLeft = 0, amRight = 0, amTop = 0, amBottom = 0;      // the frame around it
};

class WindowManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* plName : {"Xvfb", "openbox", "xwininfo", "xprop"})
            if (!FindProgram(plName))
                GTEST_SKIP() << plName << " is not installed";
        fs::remove_all(amSite);
        fs::create_directories(amSite / "run");
        fs::permissions(amSite / "run", fs::perms::owner_all, fs::perm_options::replace);
        StartScreen();
    }
    void TearDown() override
    {
        for (pid_t* plPid : {&amProgram, &amManager, &amServer})
            if (*plPid > 0)
            {
                kill(*plPid, SIGTERM);
                int alStatus = 0;
                EndsWithin(*plPid, std::chrono::seconds(20), alStatus);
            }
        fs::remove_all(amSite);
    }

    // Xvfb tells its display once it takes connections; openbox is ready once it names itself on the root window.
    void StartScreen()
    {
        int alReady[2];
        ASSERT_EQ(pipe(alReady), 0);
        posix_spawn_file_actions_t alActions;
        posix_spawn_file_actions_init(&alActions);
        posix_spawn_file_actions_addclose(&alActions, alReady[0]);
        amServer = Spawn({*FindProgram("Xvfb"), "-displayfd", std::to_string(alReady[1]), "-screen", "0", "1024x768x24",
                          "-nolisten", "tcp"},
                         {}, &alActions);
        posix_spawn_file_actions_destroy(&alActions);
        close(alReady[1]);
        std::string alNumber;
        pollfd alPoll{alReady[0], POLLIN, 0};
        char alChar = 0;
        while (poll(&alPoll, 1, int(std::chrono::milliseconds(cgBound).count())) > 0 && read(alReady[0], &alChar, 1) == 1 &&
               alChar != '\n')
            alNumber += alChar;
        close(alReady[0]);
        ASSERT_GT(amServer, 0);
        ASSERT_FALSE(alNumber.empty()) << "Xvfb gave no display";
        amDisplay = ":" + alNumber;
        amManager = Spawn({*FindProgram("openbox")}, {"DISPLAY=" + amDisplay});
        ASSERT_GT(amManager, 0);
        ASSERT_TRUE(WaitFor([&] {
            return Output("xprop -display " + amDisplay + " -root _NET_SUPPORTING_WM_CHECK").find("window id") !=
                   std::string::npos;
        }, cgBound));
    }

    // The main window once the window manager framed it.
    std::optional<Placed> MainWindow() const
    {
        std::istringstream alTree(Output("xwininfo -display " + amDisplay + " -root -tree"));
        for (std::string alLine; std::getline(alTree, alLine);)
        {
            if (alLine.find("(\"tintward\" \"TintWarden\")") == std::string::npos ||
                alLine.find("TintWarden 6") == std::string::npos)
                continue;
            Placed alPlaced;
            std::istringstream alWords(alLine);
            alWords >> alPlaced.amId;
            const size_t alAt = alLine.rfind("  +");
            if (alAt == std::string::npos ||
                std::sscanf(alLine.c_str() + alAt, "  +%ld+%ld", &alPlaced.amX, &alPlaced.amY) != 2 ||
                std::sscanf(alLine.c_str() + alLine.rfind(')') + 1, " %ldx%ld", &alPlaced.amWidth, &alPlaced.amHeight) != 2)
                return std::nullopt;
            const std::string alFrame = Output("xprop -display " + amDisplay + " -id " + alPlaced.amId + " _NET_FRAME_EXTENTS");
            const size_t alEquals = alFrame.find('=');
            if (alEquals == std::string::npos ||
                std::sscanf(alFrame.c_str() + alEquals + 1, " %ld, %ld, %ld, %ld", &alPlaced.amLeft, &alPlaced.amRight,
                            &alPlaced.amTop, &alPlaced.amBottom) != 4)
                return std::nullopt;
            return alPlaced;
        }
        return std::nullopt;
    }

    // The windows of the program that the window manager manages.
    std::vector<std::string> ProgramWindows() const
    {
        std::vector<std::string> alOwn;
        const std::string alList = Output("xprop -display " + amDisplay + " -root _NET_CLIENT_LIST");
        const size_t alAt = alList.find('#');
        if (alAt == std::string::npos)
            return alOwn;
        std::istringstream alIds(alList.substr(alAt + 1));
        for (std::string alId; std::getline(alIds >> std::ws, alId, ',');)
            if (Output("xprop -display " + amDisplay + " -id " + alId + " _NET_WM_PID").find("= " + std::to_string(amProgram)) !=
                std::string::npos)
                alOwn.push_back(alId);
        return alOwn;
    }

    const fs::path amSite = fs::temp_directory_path() / ("tw-wm-" + std::to_string(getpid()));
    std::string amDisplay;
    pid_t amServer = -1, amManager = -1, amProgram = -1;
};
} // namespace

TEST_F(WindowManagerTest, ASizeSavedOnALargerScreenKeepsTheWholeWindowOnTheScreen)
{
    fs::create_directories(amSite / "config");
    std::ofstream(amSite / "config" / "user.ini") << "[AppWindow]\nMax=no\nposX=0\nposY=0\nsizeX=1440\nsizeY=900\n";
    amProgram = Spawn({TestPaths::Of("tintward"), "--data-dir", amSite.string()},
                      {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + amDisplay, "XDG_RUNTIME_DIR=" + (amSite / "run").string()});
    ASSERT_GT(amProgram, 0);
    std::optional<Placed> alLast;
    const bool alOnScreen = WaitFor([&] {
        alLast = MainWindow();
        return alLast && alLast->amY - alLast->amTop >= 0 &&
               alLast->amY + alLast->amHeight + alLast->amBottom <= 768 &&
               alLast->amX + alLast->amWidth + alLast->amRight <= 1024;
    }, cgBound);
    ASSERT_TRUE(alLast) << "no framed main window";
    EXPECT_TRUE(alOnScreen) << "the window's area " << alLast->amWidth << " x " << alLast->amHeight << " at "
                            << alLast->amX << ", " << alLast->amY << ", its frame at the bottom "
                            << alLast->amBottom << ": the status line lies below the screen";
    EXPECT_GT(alLast->amHeight, 600) << "cut only by the frame";
}

// The data folder's path taken by a file: before any window of its own the
// program shows the reason in one box, and ends with 1 once it is answered
// (here by SIGTERM, which cancels it).
TEST_F(WindowManagerTest, AStartThatFailsShowsItsReasonInOneBoxBeforeItEnds)
{
    std::ofstream(amSite / "data") << "x";
    const fs::path alErr = amSite / "stderr";
    posix_spawn_file_actions_t alActions;
    posix_spawn_file_actions_init(&alActions);
    posix_spawn_file_actions_addopen(&alActions, 2, alErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    amProgram = Spawn({TestPaths::Of("tintward"), "--data-dir", amSite.string()},
                      {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + amDisplay, "XDG_RUNTIME_DIR=" + (amSite / "run").string()},
                      &alActions);
    posix_spawn_file_actions_destroy(&alActions);
    ASSERT_GT(amProgram, 0);
    bool alEnded = false;
    std::vector<std::string> alWindows;
    WaitFor([&] {
        siginfo_t alEnd = {};
        alEnded = waitid(P_PID, id_t(amProgram), &alEnd, WEXITED | WNOHANG | WNOWAIT) != 0 || alEnd.si_pid != 0;
        alWindows = ProgramWindows();
        return alEnded || !alWindows.empty();
    }, cgBound);
    EXPECT_FALSE(alEnded) << "ended without a box: " << ReadAll(alErr);
    EXPECT_EQ(alWindows.size(), 1u);
    kill(amProgram, SIGTERM);
    int alStatus = 0;
    ASSERT_TRUE(EndsWithin(amProgram, cgBound, alStatus));
    amProgram = -1;
    EXPECT_TRUE(WIFEXITED(alStatus) && WEXITSTATUS(alStatus) == 1) << alStatus;
    EXPECT_NE(ReadAll(alErr).find("The folder " + (amSite / "data").string() + " cannot be created"), std::string::npos)
        << ReadAll(alErr);
}
