/*
 * Tests the progress windows, the access to the current one, and the text window, all without a
 * screen. What they show goes to the installed VisualizerDisplays; the recording one used here
 * notes each event as text and can report an abort after a given number of updates. The installed
 * object is shared by the whole process, so the fixture takes it out again after each test.
 * CurrentWaitVisualizer lets code deep in a task report progress and ask for an abort without
 * being handed a window.
 */
#include "platform/base/String.h"
#include "platform/util/CurrentWaitVisualizer.h"
#include "platform/util/RecordingVisualizerDisplays.h"
#include "platform/util/TextFenster.h"
#include "platform/util/WaitVisualizer.h"

#include <gtest/gtest.h>

namespace
{
class Displays : public testing::Test
{
protected:
    void Install(int axAbortAt = 0)
    {
        // The fixture keeps its own pointer, so the events can still be read after the windows are
        // gone.
        pmDisplays.reset(new RecordingVisualizerDisplays(axAbortAt));
        VisualizerDisplays::Install(pmDisplays);
    }
    void TearDown() override { VisualizerDisplays::Install({}); }

    boost::shared_ptr<RecordingVisualizerDisplays> pmDisplays;
};
} // namespace

TEST_F(Displays, DefaultShowsNothingAndNeverAborts)
{
    WaitVisualizer alWindow(nullptr, "Title", "Text", true, true);
    alWindow.DisplayProgress(0.5, "half");
    EXPECT_FALSE(alWindow.Aborted());
    TextFenster alText(nullptr, "", 600, 440);
    alText.AddLine("line");
    alText.AnzeigenUndWarten(false); // returns at once
    // The window collects its lines itself, with or without a display.
    EXPECT_EQ(alText.GetLines().size(), 1u);
}

TEST_F(Displays, ProgressWindowShowsWhenAskedAndAbortsAtTheNthUpdate)
{
    Install(3);
    {
        WaitVisualizer alWindow(nullptr, "Import", "-", true, false);
        EXPECT_EQ(pmDisplays->amShown, 0) << "shown only on request";
        alWindow.DisplayProgress(0.25, "first");
        EXPECT_FALSE(alWindow.Aborted());
        alWindow.Show();
        // This is the third update: the call above counted twice, once for its fraction and once
        // for its text. The 1.5 is limited to 1, as the log below shows.
        alWindow.DisplayProgress(1.5);
        EXPECT_TRUE(alWindow.Aborted());
        EXPECT_EQ(pmDisplays->amShown, 1);
    }
    EXPECT_EQ(pmDisplays->amShown, 0) << "hidden when released";
    EXPECT_EQ(pmDisplays->amEvents, (std::vector<std::string>{"create Import|-", "fraction 0.250", "text first",
                                                              "show", "fraction 1.000", "hide"}));
}

TEST_F(Displays, CurrentVisualizerIsTheInnermostAliveAndSuspends)
{
    Install();
    EXPECT_FALSE(CurrentWaitVisualizer::Get());
    CurrentWaitVisualizer::Display(0.5); // none alive: nothing
    {
        CurrentWaitVisualizer alOuter("Backup", " ", true);
        auto plOuter = CurrentWaitVisualizer::Get();
        ASSERT_TRUE(plOuter);
        {
            CurrentWaitVisualizer alInner("Restore", " ", true);
            EXPECT_NE(CurrentWaitVisualizer::Get(), plOuter);
        }
        EXPECT_EQ(CurrentWaitVisualizer::Get(), plOuter);
        // Drops the events of creation and of the inner window, so the list below starts with the
        // suspension.
        pmDisplays->amEvents.clear();

        // Disable and Enable are counted. Two Disable calls hide the window once, and only the
        // second Enable shows it again, so 0.2 and 0.3 are lost and 0.4 is the first fraction to
        // arrive.
        CurrentWaitVisualizer::Disable();
        CurrentWaitVisualizer::Disable();
        CurrentWaitVisualizer::Display(0.2); // dropped
        CurrentWaitVisualizer::Enable();
        CurrentWaitVisualizer::Display(0.3); // still dropped
        CurrentWaitVisualizer::Enable();
        CurrentWaitVisualizer::Enable(); // unbalanced: nothing
        CurrentWaitVisualizer::Display(0.4);
        plOuter->DisplayProgress(String("Customer ACME"));
        EXPECT_EQ(pmDisplays->amEvents,
                  (std::vector<std::string>{"hide", "show", "fraction 0.400", "text Customer ACME"}));
    }
    EXPECT_FALSE(CurrentWaitVisualizer::Get());
    EXPECT_EQ(pmDisplays->amShown, 0);
}

TEST_F(Displays, AbortReachesWorkThroughTheCurrentListener)
{
    Install(2);
    CurrentWaitVisualizer alCurrent("Backup", " ", true);
    int alDone = 0;
    // The abort is polled before each step. Steps 0 and 1 each report one fraction, the second of
    // which reaches the limit of 2, so the loop ends at i = 2 with two steps done.
    for (int i = 0; i < 10; ++i)
    {
        auto plListener = CurrentWaitVisualizer::Get();
        if (plListener && plListener->Aborted())
            break;
        CurrentWaitVisualizer::Display(i / 10.0);
        ++alDone;
    }
    EXPECT_EQ(alDone, 2);
}

TEST_F(Displays, TextWindowHandsItsLinesToTheDisplay)
{
    Install();
    TextFenster alWindow(nullptr, "", 600, 440);
    alWindow.AddLine("a.twjx: not valid UTF-8 at byte 12");
    alWindow.AddLine("second");
    alWindow.AnzeigenUndWarten(false);
    ASSERT_EQ(pmDisplays->amTextWindows.size(), 1u);
    const auto& rlShown = pmDisplays->amTextWindows[0];
    EXPECT_EQ(rlShown.amWidth, 600);
    EXPECT_EQ(rlShown.amHeight, 440);
    EXPECT_TRUE(rlShown.amWaited);
    EXPECT_EQ(rlShown.amLines, (std::vector<std::string>{"a.twjx: not valid UTF-8 at byte 12", "second"}));
}
