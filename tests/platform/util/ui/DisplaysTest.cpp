// The progress and text windows on screen behind the Qt-free interfaces.

#include "tests/platform/util/ui/UiTest.h"

#include "platform/util/TextFenster.h"
#include "platform/util/WaitVisualizer.h"
#include "platform/util/ui/GuiVisualizerDisplays.h"
#include "platform/util/ui/ProgressWindow.h"
#include "platform/util/ui/TextWindow.h"

#include <QApplication>

#include <boost/make_shared.hpp>

namespace
{
// Puts the real windows behind the interfaces for the length of one test. The fixture keeps its
// own pointer, through which the tests reach the open text windows.
class DisplaysTest : public UiTest
{
protected:
    DisplaysTest() : pmDisplays(boost::make_shared<GuiVisualizerDisplays>()) { VisualizerDisplays::Install(pmDisplays); }
    // Takes the displays out again, so that no later test opens windows through them.
    ~DisplaysTest() override { VisualizerDisplays::Install({}); }
    boost::shared_ptr<GuiVisualizerDisplays> pmDisplays;
};
} // namespace

TEST_F(DisplaysTest, AbortPressedDuringWorkIsAnsweredAtTheNextCheck)
{
    ProgressWindow alWindow(nullptr, "Import", "Reading", true);
    alWindow.Show();
    ASSERT_TRUE(alWindow.GetAbortButton());
    EXPECT_FALSE(alWindow.Aborted());
    // The press waits in the event queue while the work runs.
    Later([&] { alWindow.GetAbortButton()->Click(); });
    EXPECT_TRUE(alWindow.Aborted());
    // The queued press is used up by the first check, so this one shows that the abort is
    // remembered.
    EXPECT_TRUE(alWindow.Aborted());
}

TEST_F(DisplaysTest, AWaitVisualizerShowsItsProgressAndStopsOnAbort)
{
    WaitVisualizer alProgress(nullptr, "Backup", "Customers", true, true);
    alProgress.DisplayProgress(0.25, "Jobs");
    alProgress.SetColorChange(true);
    EXPECT_FALSE(alProgress.Aborted());
    // The progress window is created behind the interface, so the click has to find it among the
    // application's top-level widgets. The cast skips windows of other types, and a window without
    // an Abort button is passed over.
    Later([] {
        for (QWidget* plWidget : QApplication::topLevelWidgets())
            if (auto* plProgress = dynamic_cast<ProgressWindow*>(guiqt::WindowOf(plWidget)))
                if (plProgress->GetAbortButton())
                    plProgress->GetAbortButton()->Click();
    });
    EXPECT_TRUE(alProgress.Aborted());
}

TEST_F(DisplaysTest, TheBarFollowsTheFractionAndItsColourSwitch)
{
    ProgressWindow alWindow(nullptr, "Export", "Writing", false);
    EXPECT_FALSE(alWindow.GetAbortButton());
    alWindow.SetFraction(0.4);
    alWindow.SetColorChange(true);
    alWindow.SetText("Series 2");
    EXPECT_DOUBLE_EQ(alWindow.GetBar().GetFraction(), 0.4);
    EXPECT_TRUE(alWindow.GetBar().IsColorChange());
    EXPECT_EQ(alWindow.GetLine(), String("Series 2"));
    // A fraction above 1 is cut to a full bar.
    alWindow.SetFraction(7);
    EXPECT_DOUBLE_EQ(alWindow.GetBar().GetFraction(), 1.0);
    // Without Abort, neither the frame nor time aborts it.
    EXPECT_FALSE(alWindow.Close());
    EXPECT_FALSE(alWindow.Aborted());
    // Back from full to 0.4, so that the grabbed picture shows a partly filled bar.
    alWindow.SetFraction(0.4);
    alWindow.Show();
    EXPECT_TRUE(Grab(alWindow, "ProgressWindow"));
}

TEST_F(DisplaysTest, ATextWindowShowsItsLinesInOrder)
{
    TextFenster alText(nullptr, "Import report", 420, 220);
    for (const char* plLine : {"first line", "second line", "third line"})
        alText.AddLine(plLine);
    // With true the call returns while the window stays open, so the test can look at it; without
    // an argument it waits for the user to close it.
    alText.AnzeigenUndWarten(true);
    auto alOpen = pmDisplays->GetOpenTextWindows();
    ASSERT_EQ(alOpen.size(), 1u);
    ListBox& rlList = alOpen[0]->GetList();
    ASSERT_EQ(rlList.GetEntryCount(), 3);
    EXPECT_EQ(rlList.GetEntry(0), String("first line"));
    EXPECT_EQ(rlList.GetEntry(2), String("third line"));
    EXPECT_EQ(alOpen[0]->GetText(), String("Import report"));
    EXPECT_TRUE(Grab(*alOpen[0], "TextWindow"));
    // Closing must also take the window off the list of open ones, which is asked for afresh
    // below.
    alOpen[0]->GetCloseButton().Click();
    EXPECT_TRUE(pmDisplays->GetOpenTextWindows().empty());
}

TEST_F(DisplaysTest, ALineWiderThanTheTextWindowCanBeScrolledTo)
{
    TextFenster alText(nullptr, "Import", 300, 200);
    // 200 characters and the words after them are far wider than the 300 pixels asked for, so the
    // end can be reached only by scrolling.
    alText.AddLine(std::string(200, 'x') + " the reason at the end");
    alText.AnzeigenUndWarten(true);
    auto alOpen = pmDisplays->GetOpenTextWindows();
    ASSERT_EQ(alOpen.size(), 1u);
    EXPECT_TRUE(alOpen[0]->GetList().HasHorizontalScrollBar()) << "the rest of the line can be read";
    alOpen[0]->GetCloseButton().Click();
}

TEST_F(DisplaysTest, AWaitingTextWindowReturnsWhenTheUserClosesIt)
{
    TextFenster alText(nullptr, "Report", 300, 200);
    alText.AddLine("only line");
    bool alSeen = false;
    // Queued first, because the waiting call below returns only after the window is closed. The
    // entry is read before the click, while the window is still open.
    Later([&] {
        for (QWidget* plWidget : QApplication::topLevelWidgets())
            if (auto* plWindow = dynamic_cast<TextWindow<ModalDialog>*>(guiqt::WindowOf(plWidget)))
                if (plWindow->IsVisible())
                {
                    alSeen = plWindow->GetList().GetEntry(0) == String("only line");
                    plWindow->GetCloseButton().Click();
                }
    });
    alText.AnzeigenUndWarten();
    // Shows that the wait ended through the window found above and that it held the added line.
    EXPECT_TRUE(alSeen);
}
