// The test's own X screen: a server lost after it gave its display (it ended,
// as when another server takes the number or a start fails under load) is
// replaced by a new start on a new display before the window manager runs,
// and a start that keeps failing ends within its bound, saying why each time.

#include "PrivateScreen.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

namespace fs = std::filesystem;

namespace
{
class PrivateScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const std::string alMissing = PrivateScreen::Missing(); !alMissing.empty())
            GTEST_SKIP() << alMissing << " is not installed";
        fs::remove_all(amSite);
        fs::create_directories(amSite);
        // The first amLost servers die as soon as they have given their display.
        amScreen.amOnDisplay = [this](pid_t axServer, const std::string&) {
            if (++amGiven > amLost)
                return;
            kill(axServer, SIGKILL);
            siginfo_t alInfo{};
            waitid(P_PID, id_t(axServer), &alInfo, WEXITED | WNOWAIT);
        };
    }
    void TearDown() override
    {
        amScreen.Stop();
        fs::remove_all(amSite);
    }

    const fs::path amSite = fs::temp_directory_path() / ("tw-xscreen-" + std::to_string(getpid()));
    PrivateScreen amScreen{amSite};
    int amLost = 0;
    int amGiven = 0;
};
} // namespace

TEST_F(PrivateScreenTest, AServerLostAfterItGaveItsDisplayIsReplacedByANewStart)
{
    amLost = 1;
    std::string alProblem;
    ASSERT_TRUE(amScreen.Start("640x480x24", alProblem)) << alProblem;
    EXPECT_EQ(amGiven, 2);
    EXPECT_NE(alProblem.find("start 1 of 3: Xvfb ended (signal 9) after it gave display :"), std::string::npos)
        << alProblem;
    EXPECT_GT(amScreen.Manager(), 0);
    const ScreenQuery alRoot = amScreen.Query({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"});
    EXPECT_NE(alRoot.amOut.find("window id"), std::string::npos) << alRoot.amOut << alRoot.amErr;
    EXPECT_NE(amScreen.Query({"xdpyinfo"}).amOut.find("640x480 pixels"), std::string::npos);
}

TEST_F(PrivateScreenTest, AStartThatKeepsFailingEndsWithinItsBoundSayingWhyEachTime)
{
    amLost = 3;
    std::string alProblem;
    const auto alBegin = std::chrono::steady_clock::now();
    EXPECT_FALSE(amScreen.Start("640x480x24", alProblem));
    EXPECT_LT(std::chrono::steady_clock::now() - alBegin, std::chrono::seconds(60));
    EXPECT_EQ(amGiven, 3);
    for (const char* plStart : {"start 1 of 3: Xvfb ended", "start 2 of 3: Xvfb ended", "start 3 of 3: Xvfb ended"})
        EXPECT_NE(alProblem.find(plStart), std::string::npos) << alProblem;
    EXPECT_EQ(amScreen.Server(), -1);
    EXPECT_EQ(amScreen.Manager(), -1);
    EXPECT_TRUE(amScreen.Display().empty());
}
