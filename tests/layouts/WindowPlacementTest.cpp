// The placement of top-level windows kept in the user settings, on a 1280 x 1024 screen.

#include "tests/layouts/LayoutTest.h"

#include "domain/AppServices.h"
#include "platform/gui/Application.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/System.h"
#include "platform/gui/WorkWindow.h"
#include "platform/util/UserConfig.h"
#include "tests/platform/util/TempDir.h"
#include "layouts/WindowPlacement.h"

#include <boost/make_shared.hpp>

namespace
{
class PlacementTest : public LayoutTest
{
protected:
    PlacementTest()
    {
        System::SetScreenSizeForTest(Size(1280, 1024));
        UserConfig::CreateUserConfig(amDir / "user.ini", "test");
        amMain.Show();
    }
    ~PlacementTest() override { System::SetScreenSizeForTest(Size()); }

    void Store(const char* pxKey, const char* pxValue) { UserConfig::Instance()->WriteKey("Win", pxKey, pxValue); }
    String Stored(const char* pxKey) const { return UserConfig::Instance()->ReadKey("Win", pxKey, "none"); }

    TempDir amDir;
    WorkWindow amMain{nullptr}; // the application's main window
};

struct Silent : AppServices
{
    bool IsSilentStart() override { return true; }
};
} // namespace

TEST_F(PlacementTest, StoredPlacesAreCorrectedOntoTheScreen)
{
    struct Case
    {
        std::vector<std::pair<const char*, const char*>> amKeys;
        Point amPos;
        Size amSize;
    };
    const Case cgCases[] = {
        {{}, Point(0, 0), Size(640, 480)},
        {{{"sizeX", "300"}, {"sizeY", "200"}}, Point(0, 0), Size(480, 280)},
        {{{"posX", "5000"}, {"posY", "40"}}, Point(1230, 40), Size(640, 480)},
        {{{"sizeX", "3000"}, {"sizeY", "2000"}, {"posX", "100"}}, Point(100, 0), Size(1280, 1024)},
        {{{"posX", "-20"}, {"posY", "abc"}}, Point(-20, 0), Size(640, 480)},
    };
    for (const Case& rlCase : cgCases)
    {
        UserConfig::Instance()->DeleteGroup("Win");
        for (const auto& [rlKey, rlValue] : rlCase.amKeys)
            Store(rlKey, rlValue);
        ModelessDialog alWindow(nullptr);
        WindowPlacement alPlacement(alWindow, "Win", true);
        SCOPED_TRACE(rlCase.amSize.Width());
        EXPECT_EQ(alWindow.GetPosPixel(), rlCase.amPos);
        EXPECT_EQ(alWindow.GetSizePixel(), rlCase.amSize);
        EXPECT_FALSE(alWindow.IsMaximized());
    }
}

TEST_F(PlacementTest, TheMainWindowDefaultsToNineTenthsOfTheScreen)
{
    WindowPlacement alPlacement(amMain, "Win", true);
    EXPECT_EQ(amMain.GetSizePixel(), Size(1152, 921));
}

TEST_F(PlacementTest, MaxOtherThanNoMaximises)
{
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
    EXPECT_EQ(Stored("posX"), String("30"));
    EXPECT_EQ(Stored("sizeX"), String("700"));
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
    AppServices::Install(boost::make_shared<Silent>());
    ModelessDialog alWindow(nullptr);
    alWindow.Show();
    {
        WindowPlacement alPlacement(alWindow, "Win");
        EXPECT_TRUE(alWindow.IsMinimized());
    }
    AppServices::Install({});
    EXPECT_EQ(Stored("Max"), String("none"));
}

TEST_F(PlacementTest, APlacementRestoredBeforeTheWindowShowsIsStoredUnchanged)
{
    Store("posX", "20");
    Store("posY", "30");
    Store("sizeX", "900");
    Store("sizeY", "700");
    for (int alStart = 0; alStart < 3; ++alStart)
    {
        SCOPED_TRACE(alStart);
        // As the main window at start: placed while hidden, then shown with its frame.
        WorkWindow alWindow(nullptr);
        {
            WindowPlacement alPlacement(alWindow, "Win");
            alWindow.Show();
            Application::Reschedule();
        }
        EXPECT_EQ(Stored("sizeX"), String("900"));
        EXPECT_EQ(Stored("sizeY"), String("700")) << "a restart does not let the window grow";
        EXPECT_EQ(Stored("posY"), String("30"));
    }
}
