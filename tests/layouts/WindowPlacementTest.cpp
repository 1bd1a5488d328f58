// The placement of top-level windows kept in the user settings, on a 1280 x 1024 screen.

#include "tests/layouts/LayoutTest.h"

#include "domain/AppServices.h"
#include "platform/gui/Application.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/SysWin.h"
#include "platform/gui/System.h"
#include "platform/gui/WorkWindow.h"
#include "platform/util/UserConfig.h"
#include "tests/platform/util/TempDir.h"
#include "layouts/WindowPlacement.h"

#include <boost/make_shared.hpp>

namespace
{
// These tests store keys in a temporary user configuration, attach a WindowPlacement to a window
// and check where the window ends up. The other direction is tested by letting the placement go
// out of scope and reading the keys back. Screen size, frame size and configuration are shared by
// the whole process, so the fixture sets up the screen and the configuration before a test and
// resets both sizes after it. A second fixture adds a panel and window frames to the same scheme.
class PlacementTest : public LayoutTest
{
protected:
    PlacementTest()
    {
        System::SetScreenSizeForTest(Size(1280, 1024));
        UserConfig::CreateUserConfig(amDir / "user.ini", "test");
        amMain.Show();
    }
    // The frame size is reset here as well, although this constructor does not set it: the framed
    // fixture and one of its tests do, and the value would otherwise carry over into later tests.
    ~PlacementTest() override
    {
        System::SetScreenSizeForTest(Size());
        SysWin::SetFrameSizeForTest(Size());
    }

    void Store(const char* pxKey, const char* pxValue) { UserConfig::Instance()->WriteKey("Win", pxKey, pxValue); }

    struct Case
    {
        // A key left out of a case is not stored, so the default for it applies.
        std::vector<std::pair<const char*, const char*>> amKeys;
        Point amPos;
        Size amSize;
    };
    // Places a window by each case's stored keys, hidden or shown first.
    void ExpectPlaced(const std::vector<Case>& rxCases, bool axShownFirst)
    {
        for (const Case& rlCase : rxCases)
        {
            // Removes the keys of the case before. Otherwise a stored size of 300 x 200 would
            // still be found by the next case, which expects the default of 640 x 480.
            UserConfig::Instance()->DeleteGroup("Win");
            for (const auto& [rlKey, rlValue] : rlCase.amKeys)
                Store(rlKey, rlValue);
            ModelessDialog alWindow(nullptr);
            // Whether the window is shown yet decides if its frame can be taken into account when
            // it is placed.
            if (axShownFirst)
                alWindow.Show();
            WindowPlacement alPlacement(alWindow, "Win", true);
            SCOPED_TRACE(rlCase.amSize.Width());
            EXPECT_EQ(alWindow.GetPosPixel(), rlCase.amPos);
            EXPECT_EQ(alWindow.GetSizePixel(), rlCase.amSize);
            EXPECT_FALSE(alWindow.IsMaximized());
        }
    }
    // Answers "none" for a missing key, which is how the tests recognise that nothing was written.
    String Stored(const char* pxKey) const { return UserConfig::Instance()->ReadKey("Win", pxKey, "none"); }

    TempDir amDir;
    WorkWindow amMain{nullptr}; // the application's main window
};

struct Silent : AppServices
{
    bool IsSilentStart() override { return true; }
};
} // namespace

// Sizes are kept between 480 x 280 and the screen, and posX 5000 becomes 1280 - 50 = 1230, so 50
// pixels remain on the screen. A slightly negative position such as -20 is kept, and text that is
// no number counts as 0.
TEST_F(PlacementTest, StoredPlacesAreCorrectedOntoTheScreen)
{
    ExpectPlaced({
                     {{}, Point(0, 0), Size(640, 480)},
                     {{{"sizeX", "300"}, {"sizeY", "200"}}, Point(0, 0), Size(480, 280)},
                     {{{"posX", "5000"}, {"posY", "40"}}, Point(1230, 40), Size(640, 480)},
                     {{{"sizeX", "3000"}, {"sizeY", "2000"}, {"posX", "100"}}, Point(100, 0), Size(1280, 1024)},
                     {{{"posX", "-20"}, {"posY", "abc"}}, Point(-20, 0), Size(640, 480)},
                 },
                 false);
}

// Nine tenths of 1280 are 1152; nine tenths of 1024 are 921.6, cut to 921. Other windows without
// stored keys get 640 x 480.
TEST_F(PlacementTest, TheMainWindowDefaultsToNineTenthsOfTheScreen)
{
    WindowPlacement alPlacement(amMain, "Win", true);
    EXPECT_EQ(amMain.GetSizePixel(), Size(1152, 921));
}

TEST_F(PlacementTest, MaxOtherThanNoMaximises)
{
    // The values are accepted by exclusion. A missing key does not maximise, as the cases of the
    // first test show.
    for (const char* plValue : {"yes", "1"})
    {
        Store("Max", plValue);
        ModelessDialog alWindow(nullptr);
        alWindow.Show();
        WindowPlacement alPlacement(alWindow, "Win", true);
        EXPECT_TRUE(alWindow.IsMaximized()) << plValue;
    }
}

TEST_F(PlacementTest, ClosingWritesThePlacementButMaximisedOnlyMaxAndMinimisedNothing)
{
    {
        ModelessDialog alWindow(nullptr);
        alWindow.Show();
        // Declared after the window, so it is destroyed first and can still read the window's
        // place when it writes the keys.
        WindowPlacement alPlacement(alWindow, "Win");
        alWindow.SetPosSizePixel(Point(30, 40), Size(700, 500));
    }
    EXPECT_EQ(Stored("Max"), String("no"));
    EXPECT_EQ(Stored("posX"), String("30"));
    EXPECT_EQ(Stored("sizeY"), String("500"));
    {
        ModelessDialog alWindow(nullptr);
        alWindow.Show();
        WindowPlacement alPlacement(alWindow, "Win");
        alWindow.SetPosSizePixel(Point(1, 2), Size(800, 600));
        alWindow.Maximize();
    }
    EXPECT_EQ(Stored("Max"), String("yes"));
    // Still the value from the first block, not the 1 set in the second: the last normal place
    // survives a close while maximised.
    EXPECT_EQ(Stored("posX"), String("30"));
    EXPECT_EQ(Stored("sizeX"), String("700"));
    // Clears what the first two blocks wrote, so that "none" afterwards proves the minimised
    // window wrote nothing.
    UserConfig::Instance()->DeleteGroup("Win");
    {
        ModelessDialog alWindow(nullptr);
        alWindow.Show();
        WindowPlacement alPlacement(alWindow, "Win");
        alWindow.Minimize();
    }
    EXPECT_EQ(Stored("Max"), String("none"));
    EXPECT_EQ(Stored("posX"), String("none"));
}

TEST_F(PlacementTest, ASilentStartMinimises)
{
    // Has to be installed before the placement is built, as the window is already expected to be
    // minimised right after that.
    AppServices::Install(boost::make_shared<Silent>());
    ModelessDialog alWindow(nullptr);
    alWindow.Show();
    {
        WindowPlacement alPlacement(alWindow, "Win");
        EXPECT_TRUE(alWindow.IsMinimized());
    }
    // Taken out again after the placement has ended, so that later tests do not start silently.
    AppServices::Install({});
    EXPECT_EQ(Stored("Max"), String("none"));
}

TEST_F(PlacementTest, APlacementRestoredBeforeTheWindowShowsIsStoredUnchanged)
{
    Store("posX", "20");
    Store("posY", "30");
    Store("sizeX", "900");
    Store("sizeY", "700");
    // Three rounds, each reading what the one before wrote. An error of a few pixels in saving or
    // restoring would add up from start to start.
    for (int alStart = 0; alStart < 3; ++alStart)
    {
        SCOPED_TRACE(alStart);
        // As the main window at start: placed while hidden, then shown with its frame.
        WorkWindow alWindow(nullptr);
        {
            WindowPlacement alPlacement(alWindow, "Win");
            alWindow.Show();
            // Lets pending events run before the placement is destroyed, so that what showing the
            // window sets off has happened when the keys are written.
            Application::Reschedule();
        }
        EXPECT_EQ(Stored("sizeX"), String("900"));
        EXPECT_EQ(Stored("sizeY"), String("700")) << "a restart does not let the window grow";
        EXPECT_EQ(Stored("posY"), String("30"));
    }
}

// A desktop of 1024 x 768 with a panel of 28 pixels, whose window manager
// adds a title bar and borders of 2 x 24 pixels to every window.
class FramedPlacementTest : public PlacementTest
{
protected:
    // Runs after the base constructor and replaces its 1280 x 1024 screen. The second size is the
    // work area: 768 - 28 = 740.
    FramedPlacementTest()
    {
        System::SetScreenSizeForTest(Size(1024, 768), Size(1024, 740));
        SysWin::SetFrameSizeForTest(Size(2, 24));
    }
};

// The size limit is 1024 - 2 = 1022 by 740 - 24 = 716. The position 5000, 5000 becomes 974, 718,
// which is 50 pixels short of the full 1024 x 768 screen.
TEST_F(FramedPlacementTest, AShownWindowIsCutToTheWorkAreaLessItsFrame)
{
    // The position keeps to the whole screen, and is not moved to make room.
    ExpectPlaced({
                     {{{"sizeX", "1440"}, {"sizeY", "900"}}, Point(0, 0), Size(1022, 716)},
                     {{{"sizeX", "900"}, {"sizeY", "700"}, {"posX", "5000"}, {"posY", "5000"}}, Point(974, 718),
                      Size(900, 700)},
                 },
                 true);
}

TEST_F(FramedPlacementTest, AWindowPlacedBeforeItShowsIsCutOnceItsFrameIsKnown)
{
    Store("sizeX", "1440");
    Store("sizeY", "900");
    WorkWindow alWindow(nullptr);
    WindowPlacement alPlacement(alWindow, "Win", true);
    // While the window is hidden, the work area alone is the limit.
    EXPECT_EQ(alWindow.GetSizePixel(), Size(1024, 740)) << "no frame yet";
    alWindow.Show();
    Application::Reschedule();
    EXPECT_EQ(alWindow.GetSizePixel(), Size(1022, 716));
    alWindow.SetSizePixel(Size(1020, 730));
    // With this frame the limit would be 1020 x 710. The size of 1021 x 730 set next exceeds it
    // both ways, so a correction still at work would show.
    SysWin::SetFrameSizeForTest(Size(4, 30));
    alWindow.SetSizePixel(Size(1021, 730));
    Application::Reschedule();
    EXPECT_EQ(alWindow.GetSizePixel(), Size(1021, 730)) << "the user's own size later is his";
}
