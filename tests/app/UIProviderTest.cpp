#include "app/TintWardenUIProvider.h"

#include "app/Plugins.h"
#include "platform/gui/BitmapTable.h"
#include "platform/util/RecordingVisualizerDisplays.h"
#include "platform/util/ui/StartupLogo.h"
#include "tests/platform/util/TempDir.h"
#include "tests/platform/util/ui/UiTest.h"

#include "platform/base/RegisterTopWindow.h"
#include "platform/base/ScriptedBoxRunner.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <sys/stat.h>

namespace
{
// Windows are only compared here, never used: any distinct addresses do.
int agMainWindow, agDialog;
Window* const pgMainWindow = reinterpret_cast<Window*>(&agMainWindow);
Window* const pgDialog = reinterpret_cast<Window*>(&agDialog);

// Keeps one entry per call in order, so a test can check both the changes of the wait state and
// that no needless call came between them.
class RecordingWaitDisplay : public WaitDisplay
{
public:
    void ShowWait(bool axWaiting) override { amShown.push_back(axWaiting); }
    std::vector<bool> amShown;
};

class UIProviderTest : public ::testing::Test
{
protected:
    // The callback turns whatever the scripted runner reports into a test failure. Tests queue
    // their answers with Expect before they post a message, and read the boxes back through
    // amBoxes.
    void SetUp() override
    {
        amBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
        amDisplay.reset(new RecordingWaitDisplay);
        WaitHandler::InstallDisplay(amDisplay);
    }
    // Runner and display are installed globally and would outlive the fixture, so empty pointers
    // take their place before the next test.
    void TearDown() override
    {
        BoxRunner::Install({});
        WaitHandler::InstallDisplay({});
    }

    boost::shared_ptr<ScriptedBoxRunner> amBoxes;
    boost::shared_ptr<RecordingWaitDisplay> amDisplay;
    TintWardenUIProvider amProvider{nullptr};
};
} // namespace

TEST_F(UIProviderTest, MessagesBecomeBoxesOfTheirKindWithTheText)
{
    // Registration lasts as long as this object. While it is the only one, its window becomes the
    // parent of each box.
    RegisterTopWindow alMain(pgMainWindow);
    for (int i = 0; i < 3; ++i)
        amBoxes->Expect(RET_OK);
    amProvider.PostInfo("Grün ist gut");
    amProvider.PostWarning("Achtung");
    amProvider.PostError("No database connection");
    // An ASSERT, because the lines below index into the list and must not run when it is shorter.
    ASSERT_EQ(amBoxes->Shown().size(), 3u);
    EXPECT_EQ(amBoxes->Shown()[0].amKind, BoxKind::Info);
    EXPECT_EQ(amBoxes->Shown()[1].amKind, BoxKind::Warning);
    EXPECT_EQ(amBoxes->Shown()[1].amStyle, 0);
    EXPECT_EQ(amBoxes->Shown()[2].amKind, BoxKind::Error);
    EXPECT_EQ(amBoxes->Shown()[2].amStyle, 0);
    EXPECT_EQ(amBoxes->ShownTexts(), (std::vector<std::string>{"Grün ist gut", "Achtung", "No database connection"}));
    for (const auto& rlBox : amBoxes->Shown())
        EXPECT_EQ(rlBox.pmParent, pgMainWindow);
    EXPECT_TRUE(amProvider.HasUserInterface());
}

TEST_F(UIProviderTest, MessageOpensOverTheDialogThatIsActive)
{
    RegisterTopWindow alMain(pgMainWindow);
    amBoxes->Expect(RET_OK);
    amBoxes->Expect(RET_OK);
    {
        // Registered on top of the main window for this block only. When it ends, the main window
        // is the active one again and parents the second box.
        RegisterTopWindow alDialog(pgDialog);
        amProvider.PostError("while the dialog runs");
    }
    amProvider.PostError("after it closed");
    ASSERT_EQ(amBoxes->Shown().size(), 2u);
    EXPECT_EQ(amBoxes->Shown()[0].pmParent, pgDialog);
    EXPECT_EQ(amBoxes->Shown()[1].pmParent, pgMainWindow);
}

TEST_F(UIProviderTest, TopWindowsMayCloseOutOfOrder)
{
    auto plMain = std::make_unique<RegisterTopWindow>(pgMainWindow);
    RegisterTopWindow alDialog(pgDialog);
    // Ends the older registration while the newer one still stands. It must take out its own entry
    // and not simply the latest, or the dialog would be lost here.
    plMain.reset();
    EXPECT_EQ(RegisterTopWindow::GetActiveTopWindow(), pgDialog);
}

TEST_F(UIProviderTest, WaitCursorLastsUntilTheLastCopyIsReleased)
{
    // Both pointers share one handler, so the wait ends with the last of them. The display hears
    // of the changes only: true at the start and false at the end, with nothing for the copy or
    // the first reset.
    auto plWait = amProvider.GetWaitHandler(true);
    ASSERT_TRUE(plWait);
    auto plCopy = plWait;
    EXPECT_TRUE(WaitHandler::IsWaiting());
    plWait.reset();
    EXPECT_TRUE(WaitHandler::IsWaiting());
    plCopy.reset();
    EXPECT_FALSE(WaitHandler::IsWaiting());
    EXPECT_EQ(amDisplay->amShown, (std::vector<bool>{true, false}));
}

TEST_F(UIProviderTest, SuspendingHandlerLiftsTheWaitWhileItLives)
{
    auto plWait = amProvider.GetWaitHandler(true);
    {
        WaitHandler alSuspend(false);
        EXPECT_FALSE(WaitHandler::IsWaiting());
        // Handlers nest, and the newest decides: an inner wait brings the cursor back even under a
        // suspension. At the end of the block alInner goes first, which turns waiting off, then
        // alSuspend goes and the outer wait shows again.
        WaitHandler alInner(true);
        EXPECT_TRUE(WaitHandler::IsWaiting());
    }
    EXPECT_TRUE(WaitHandler::IsWaiting());
    // A suspending handler that outlives the wait it suspended leaves no wait behind.
    auto plSuspend = amProvider.GetWaitHandler(false);
    // The wait ends while it is suspended, so the display has nothing new to show. Releasing the
    // suspension afterwards must not bring the wait back.
    plWait.reset();
    EXPECT_FALSE(WaitHandler::IsWaiting());
    plSuspend.reset();
    EXPECT_FALSE(WaitHandler::IsWaiting());
    // In order: the outer wait on, suspended, inner wait on, inner wait off, outer wait back,
    // suspended again. The two resets at the end add no entry.
    EXPECT_EQ(amDisplay->amShown, (std::vector<bool>{true, false, true, false, true, false}));
}

TEST_F(UIProviderTest, NoUIProviderShowsNothing)
{
    NoUIProvider alProvider;
    alProvider.PostInfo("a");
    alProvider.PostWarning("b");
    alProvider.PostError("c");
    EXPECT_TRUE(amBoxes->Shown().empty());
    EXPECT_FALSE(alProvider.HasUserInterface());
    // Even a request for waiting gives an empty pointer here, so callers must not use the result
    // without checking it.
    EXPECT_FALSE(alProvider.GetWaitHandler(true));
    EXPECT_FALSE(WaitHandler::IsWaiting());
}

// The version notes: a window of the file's lines; none without the file; an
// empty one for a file that is there but cannot be read.
TEST(UIProviderVersionNotes, AFileThereShowsItsLinesOrAnEmptyWindow)
{
    struct Case
    {
        const char* pmWhat;
        std::function<void(const std::string&)> amMake;
        bool amWindow;
        std::vector<std::string> amLines;
    };
    // The line ends \r\n are stripped, and the last one does not produce an empty third line. The
    // folder and the FIFO exist but yield no text, so the window opens without lines. Opening a
    // FIFO for plain reading would block, as nobody writes to it here.
    const Case alCases[] = {
        {"no file", [](const std::string&) {}, false, {}},
        {"lines", [](const std::string& rxPath) { TempDir::WriteFile(rxPath, "Build 7\r\nFixed: export\r\n"); },
         true, {"Build 7", "Fixed: export"}},
        {"a folder", [](const std::string& rxPath) { std::filesystem::create_directory(rxPath); }, true, {}},
        {"a FIFO", [](const std::string& rxPath) { ASSERT_EQ(::mkfifo(rxPath.c_str(), 0600), 0); }, true, {}},
    };
    for (const Case& rlCase : alCases)
    {
        SCOPED_TRACE(rlCase.pmWhat);
        TempDir alFolder;
        const std::string alPath = alFolder / "VersionInfo.txt";
        rlCase.amMake(alPath);
        const auto plDisplays = boost::make_shared<RecordingVisualizerDisplays>();
        VisualizerDisplays::Install(plDisplays);
        TintWardenUIProvider::ShowVersionNotes(alPath);
        // Uninstalled before the first ASSERT, which leaves the test at once on failure and would
        // otherwise keep the recording display in place for later tests.
        VisualizerDisplays::Install({});
        ASSERT_EQ(plDisplays->amTextWindows.size(), rlCase.amWindow ? 1u : 0u);
        if (!rlCase.amWindow)
            continue;
        const RecordingVisualizerDisplays::TextWindow& rlWindow = plDisplays->amTextWindows[0];
        EXPECT_EQ(rlWindow.amTitle, "Version info");
        EXPECT_EQ(rlWindow.amWidth, 600);
        EXPECT_EQ(rlWindow.amHeight, 440);
        EXPECT_EQ(rlWindow.amLines, rlCase.amLines);
        EXPECT_TRUE(rlWindow.amWaited);
    }
}

TEST(UIProviderLogo, ListsTheThreeModulesRightAlignedAtTheIconRow)
{
    // Has to come first, because Qt needs its application object before windows or pixmaps are
    // made.
    guiqt::EnsureQtApplication();
    TintWardenUIProvider alProvider(nullptr);
    const boost::shared_ptr<StartupLogo> plLogo = alProvider.CreateStartupLogo();
    ASSERT_TRUE(plLogo);
    plLogo->ShowProgressText(String("Setting up the printer..."));
    const BitmapPixels alPicture = plLogo->GetPicture();
    // Three icons 32 wide end at x 727: CxF, Veranto, Veranto Polytint.
    const Color alCxF = BitmapTable::GetPixels(CxFPlugin().GetBitmap()).GetPixel(16, 12);
    const Color alVeranto = BitmapTable::GetPixels(VerantoStandardPlugin().GetBitmap()).GetPixel(16, 12);
    const Color alPolytint = BitmapTable::GetPixels(VerantoPolytintPlugin().GetBitmap()).GetPixel(16, 12);
    // With the right edge at 727, the icons start at x 631, 663 and 695, so column 16 of each lies
    // at 647, 679 and 711. Row 12 of an icon found at y 272 puts its top edge at 260.
    EXPECT_EQ(alPicture.GetPixel(727 - 96 + 16, 272), alCxF);
    EXPECT_EQ(alPicture.GetPixel(727 - 64 + 16, 272), alVeranto);
    EXPECT_EQ(alPicture.GetPixel(727 - 32 + 16, 272), alPolytint);
    // The vertical place is measured from the lower edge, so the text box keeps its distance of 30
    // if the picture's height changes.
    EXPECT_EQ(plLogo->GetTextBox().GetPosPixel(), Point(524, alPicture.GetSizePixel().Height() - 30));
    EXPECT_EQ((std::vector<std::string>{CxFPlugin().GetName(), VerantoStandardPlugin().GetName(),
                                        VerantoPolytintPlugin().GetName()}),
              (std::vector<std::string>{"CxF", "Veranto", "Veranto Polytint"}));
    plLogo->Show();
    EXPECT_FALSE(GrabPicture(*plLogo, "startup-logo-modules").empty());
}
