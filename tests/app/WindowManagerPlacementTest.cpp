// The started program under a real window manager on a virtual X screen of
// 1024 x 768: a saved size larger than the screen leaves the whole window,
// its frame and its status line on the screen, and a start that fails shows
// its reason in a box. Skipped where Xvfb, openbox or the X utilities are not
// installed.

#include "PrivateScreen.h"
#include "tests/platform/util/WaitFor.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/tw-users/ToolProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
// Far more than a start takes on a loaded machine.
constexpr auto cgBound = std::chrono::seconds(90);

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
        if (const std::string alMissing = PrivateScreen::Missing(); !alMissing.empty())
            GTEST_SKIP() << alMissing << " is not installed";
        fs::remove_all(amSite);
        fs::create_directories(amSite / "run");
        fs::permissions(amSite / "run", fs::perms::owner_all, fs::perm_options::replace);
        std::string alProblem;
        ASSERT_TRUE(amScreen.Start("1024x768x24", alProblem)) << alProblem;
        if (!alProblem.empty())
            std::cout << "the screen was started again:\n" << alProblem;
    }
    void TearDown() override
    {
        EndProcess(amProgram);
        amScreen.Stop();
        fs::remove_all(amSite);
    }

    // The main window once the window manager framed it.
    std::optional<Placed> MainWindow() const
    {
        std::istringstream alTree(amScreen.Query({"xwininfo", "-root", "-tree"}).amOut);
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
            const std::string alFrame = amScreen.Query({"xprop", "-id", alPlaced.amId, "_NET_FRAME_EXTENTS"}).amOut;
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
        const std::string alList = amScreen.Query({"xprop", "-root", "_NET_CLIENT_LIST"}).amOut;
        const size_t alAt = alList.find('#');
        if (alAt == std::string::npos)
            return alOwn;
        std::istringstream alIds(alList.substr(alAt + 1));
        for (std::string alId; std::getline(alIds >> std::ws, alId, ',');)
            if (amScreen.Query({"xprop", "-id", alId, "_NET_WM_PID"}).amOut.find("= " + std::to_string(amProgram)) !=
                std::string::npos)
                alOwn.push_back(alId);
        return alOwn;
    }

    const fs::path amSite = fs::temp_directory_path() / ("tw-wm-" + std::to_string(getpid()));
    PrivateScreen amScreen{amSite};
    pid_t amProgram = -1;
};
} // namespace

TEST_F(WindowManagerTest, ASizeSavedOnALargerScreenKeepsTheWholeWindowOnTheScreen)
{
    fs::create_directories(amSite / "config");
    std::ofstream(amSite / "config" / "user.ini") << "[AppWindow]\nMax=no\nposX=0\nposY=0\nsizeX=1440\nsizeY=900\n";
    amProgram = SpawnProcess({TestPaths::Of("tintward"), "--data-dir", amSite.string()},
                             {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + amScreen.Display(),
                              "XDG_RUNTIME_DIR=" + (amSite / "run").string()},
                             true, {});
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
    amProgram = SpawnProcess({TestPaths::Of("tintward"), "--data-dir", amSite.string()},
                             {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + amScreen.Display(),
                              "XDG_RUNTIME_DIR=" + (amSite / "run").string()},
                             true, amSite / "stdout", alErr);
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
