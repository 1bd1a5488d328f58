/*
 * Exercises the window classes over Qt from both sides: some tests call a window and look at the
 * widgets that guiqt::FrameOf and guiqt::OutputOf give for it, others send Qt input to those
 * widgets and look at which virtual handlers ran. Small window subclasses record their handler
 * calls in vectors, and the tests compare these with the expected entries. Process() stands
 * between many of the actions and their expectations, and a log is cleared wherever only the calls
 * of the next step should count.
 */
#include "GuiTest.h"

#include "platform/gui/Dialog.h"
#include "platform/gui/Events.h"
#include "platform/gui/Help.h"
#include "platform/gui/MDIWindow.h"
#include "platform/gui/WindowImpl.h"
#include "tests/support/TestPaths.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>
#include <QTest>

namespace
{
// Records the virtual operations that reach it.
class RecordingChild : public MDIWindow
{
public:
    // The log is held by reference, so it has to outlive the child that writes to it.
    RecordingChild(WorkWindow* pxParent, std::vector<std::string>& rxLog, const std::string& rxName)
        : MDIWindow(pxParent), rmLog(rxLog), amName(rxName) {}
    void Activate() override { rmLog.push_back(amName + " Activate"); }
    void Deactivate() override { rmLog.push_back(amName + " Deactivate"); }
    // The width is read inside the handler, so the entry also proves that the new size is already
    // in place when Resize is called.
    void Resize() override { rmLog.push_back(amName + " Resize " + std::to_string(GetOutputSizePixel().Width())); }
    // The attempt is logged before it is decided, so a refused close leaves an entry as well. Only
    // a permitted one reaches MDIWindow::Close, which hides the window.
    bool Close() override
    {
        rmLog.push_back(amName + " Close");
        if (!amMayClose)
            return false;
        return MDIWindow::Close();
    }
    // Both children of the fixture write to one shared log, which makes the order of calls across
    // the two windows testable.
    std::vector<std::string>& rmLog;
    std::string amName;
    bool amMayClose = true;
};

bool Contains(const std::vector<std::string>& rxLog, const std::string& rxEntry)
{
    return std::find(rxLog.begin(), rxLog.end(), rxEntry) != rxLog.end();
}

// A work window with two shown children side by side and an empty log. The member order matters:
// members are built in the order of declaration, so the log and the work window exist before the
// children that refer to them, and are destroyed after them.
class MdiWindows : public GuiTest
{
protected:
    MdiWindows() : amWork(nullptr), amFirst(&amWork, amLog, "first"), amSecond(&amWork, amLog, "second")
    {
        amWork.SetOutputSizePixel(Size(600, 400));
        amWork.Show();
        amFirst.SetPosSizePixel(Point(10, 10), Size(200, 150));
        amSecond.SetPosSizePixel(Point(250, 10), Size(200, 150));
        amFirst.Show();
        amSecond.Show();
        Process();
        // Placing and showing the children can itself cause handler calls. They are dropped here
        // so that each test starts from an empty log.
        amLog.clear();
    }
    std::vector<std::string> amLog;
    WorkWindow amWork;
    RecordingChild amFirst;
    RecordingChild amSecond;
};
} // namespace

TEST_F(MdiWindows, ActivationMovesBetweenTheChildren)
{
    // The second child is brought to the front first, so that bringing up the first one is a real
    // change, whatever the set-up left active.
    amSecond.ToTop();
    Process();
    amLog.clear();
    amFirst.ToTop();
    Process();
    EXPECT_EQ(MDIApplication::GetActiveWindow(), &amFirst);
    // The whole log is compared, which fixes the order too: the old window hears of its loss
    // before the new one hears of its gain, and nothing else is reported.
    EXPECT_EQ(amLog, (std::vector<std::string>{"second Deactivate", "first Activate"}));
    amLog.clear();
    amFirst.ToTop();
    Process();
    EXPECT_TRUE(amLog.empty()) << "an active child is not activated again";
}

TEST_F(MdiWindows, ResizeReportsTheNewOutputSizeOnce)
{
    amFirst.SetOutputSizePixel(Size(220, 120));
    Process();
    EXPECT_EQ(amFirst.GetOutputSizePixel(), Size(220, 120));
    EXPECT_EQ(std::count(amLog.begin(), amLog.end(), "first Resize 220"), 1);
    amLog.clear();
    // Setting the size the window already has must not produce a second report.
    amFirst.SetOutputSizePixel(Size(220, 120));
    Process();
    EXPECT_TRUE(amLog.empty());
}

TEST_F(MdiWindows, CloseFromTheFrameAsksTheWindow)
{
    amFirst.amMayClose = false;
    // Closing the Qt frame stands for the user closing the window. The request has to go through
    // the virtual Close, whose refusal keeps the window visible.
    guiqt::FrameOf(&amFirst)->close();
    Process();
    EXPECT_TRUE(Contains(amLog, "first Close"));
    EXPECT_TRUE(amFirst.IsVisible());

    amFirst.amMayClose = true;
    guiqt::FrameOf(&amFirst)->close();
    Process();
    EXPECT_FALSE(amFirst.IsVisible());
    // The log was not cleared in between, so the two entries are the refused attempt and the
    // permitted one, with exactly one call for each.
    EXPECT_EQ(std::count(amLog.begin(), amLog.end(), "first Close"), 2);
}

TEST_F(MdiWindows, PositionsAreInTheWorkWindowsOutputArea)
{
    amFirst.SetPosPixel(Point(30, 40));
    EXPECT_EQ(amFirst.GetPosPixel(), Point(30, 40));
    // Maps the frame's top left corner into the output widget of the work window. This checks the
    // position against Qt itself and not just against the value that was stored.
    QPoint alInWork = guiqt::FrameOf(&amFirst)->mapTo(guiqt::OutputOf(&amWork), QPoint(0, 0));
    EXPECT_EQ(alInWork, QPoint(30, 40));
}

TEST_F(MdiWindows, ArrangementsShareTheAreaBetweenTheChildren)
{
    Rectangle alArea = amWork.GetMDIArea();
    const long alW = alArea.GetWidth();
    const long alH = alArea.GetHeight();
    // The height is shared between the two children. In an area 600 wide and 400 high each would
    // get 600 by 200, the second starting 200 below the top. Vertical shares the width in the same
    // way.
    MDIApplication::Horizontal();
    EXPECT_EQ(amFirst.GetPosPixel(), Point(0, alArea.Top()));
    EXPECT_EQ(amFirst.GetSizePixel(), Size(alW, alH / 2));
    EXPECT_EQ(amSecond.GetPosPixel(), Point(0, alArea.Top() + alH / 2));
    MDIApplication::Vertical();
    EXPECT_EQ(amFirst.GetSizePixel(), Size(alW / 2, alH));
    EXPECT_EQ(amSecond.GetPosPixel(), Point(alW / 2, alArea.Top()));
    amSecond.Minimize();
    MDIApplication::Horizontal();
    EXPECT_EQ(amFirst.GetSizePixel(), Size(alW, alH)) << "a minimised child takes no share";
    amSecond.Restore();
    // Tile and Cascade are checked only for keeping the children inside the area. Testing two
    // opposite corners is enough, because both the window and the area are upright rectangles.
    for (auto alArrange : {&MDIApplication::Tile, &MDIApplication::Cascade})
    {
        alArrange();
        for (RecordingChild* plChild : {&amFirst, &amSecond})
        {
            Rectangle alRect(plChild->GetPosPixel(), plChild->GetSizePixel());
            EXPECT_TRUE(alArea.IsInside(alRect.TopLeft()) && alArea.IsInside(alRect.BottomRight()));
        }
    }
}

TEST_F(MdiWindows, CascadeKeepsEveryWindowLargeAndStepsThemDownAndRight)
{
    const Rectangle alArea = amWork.GetMDIArea();
    // The children start far smaller than the expected result, so an arrangement that merely moved
    // them would fail. For an area 600 wide the cascaded width must be at least 600 * 2 / 3 = 400.
    amFirst.SetSizePixel(Size(60, 40));
    amSecond.SetSizePixel(Size(60, 40));
    amFirst.ToTop();
    Process();
    MDIApplication::Cascade();
    for (RecordingChild* plChild : {&amFirst, &amSecond})
    {
        EXPECT_GE(plChild->GetSizePixel().Width(), alArea.GetWidth() * 2 / 3) << "not shrunk to its title bar";
        EXPECT_GE(plChild->GetSizePixel().Height(), alArea.GetHeight() * 2 / 3);
        const Rectangle alRect(plChild->GetPosPixel(), plChild->GetSizePixel());
        EXPECT_TRUE(alArea.IsInside(alRect.TopLeft()) && alArea.IsInside(alRect.BottomRight()));
    }
    EXPECT_EQ(amFirst.GetSizePixel(), amSecond.GetSizePixel());
    // The difference is taken from the second window to the first, which is the active one. With
    // the second at (0, 0) and the first at (20, 20) it is (20, 20): positive, and equal in both
    // directions.
    const Point alStep = amFirst.GetPosPixel() - amSecond.GetPosPixel();
    EXPECT_GT(alStep.X(), 0) << "the active window comes last, to the front";
    EXPECT_EQ(alStep.X(), alStep.Y());
}

namespace
{
// Deletes itself in its own close handler, as the display windows do through their list.
class SelfDeleting : public MDIWindow
{
public:
    // The flag belongs to the test and is held by reference, because it has to be readable after
    // the window itself is gone.
    SelfDeleting(WorkWindow* pxParent, bool& rxDeleted) : MDIWindow(pxParent), rmDeleted(rxDeleted) {}
    ~SelfDeleting() override { rmDeleted = true; }
    bool Close() override
    {
        Hide();
        // From here on no member may be touched, so Hide() comes before it and the result is a
        // constant. The object must have been created with new.
        delete this;
        return true;
    }
    bool& rmDeleted;
};
} // namespace

TEST_F(GuiTest, AWindowDeletedInItsOwnHandlerLosesItsWidgetAfterTheHandler)
{
    WorkWindow alWork(nullptr);
    alWork.Show();
    bool alDeleted = false;
    auto* plWindow = new SelfDeleting(&alWork, alDeleted);
    plWindow->Show();
    Process();
    // A QPointer turns null when its widget is destroyed, so it can be asked safely about a widget
    // that may be gone. plWindow itself dangles after the close and is not used again.
    QPointer<QWidget> alFrame = guiqt::FrameOf(plWindow);
    alFrame->close();
    // True without any Process() in between: the close handler runs inside the call to close(),
    // and the window object is already deleted when it returns.
    EXPECT_TRUE(alDeleted);
    EXPECT_FALSE(alFrame.isNull()) << "the widget must outlive the event it is handling";
    Process();
    // Deferred deletions are sent explicitly, since processing events outside a running event loop
    // does not necessarily carry them out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alFrame.isNull());
    EXPECT_TRUE(alWork.GetMDIWindows().empty());
}

namespace
{
// Records each key's full code and then either keeps the key or hands it to Window::KeyInput,
// which is the way it reaches the parent.
class KeyWindow : public Window
{
public:
    KeyWindow(Window* pxParent, bool axTakes, std::vector<uint16_t>& rxKeys)
        : Window(pxParent), amTakes(axTakes), rmKeys(rxKeys) {}
    void KeyInput(const KeyEvent& rxEvent) override
    {
        rmKeys.push_back(rxEvent.GetKeyCode().GetFullCode());
        if (!amTakes)
            Window::KeyInput(rxEvent);
    }
    bool amTakes;
    std::vector<uint16_t>& rmKeys;
};
} // namespace

TEST_F(GuiTest, KeysAWindowDoesNotTakeGoToItsParent)
{
    std::vector<uint16_t> alParentKeys;
    std::vector<uint16_t> alChildKeys;
    KeyWindow alParent(nullptr, true, alParentKeys);
    KeyWindow alChild(&alParent, false, alChildKeys);
    alParent.Show();
    alChild.Show();
    QTest::keyClick(guiqt::OutputOf(&alChild), Qt::Key_F5, Qt::ShiftModifier);
    // The full code is the key plus its modifiers: F5 lies four after F1, and shift is added on
    // top. Child and parent must both see the same code.
    EXPECT_EQ(alChildKeys, std::vector<uint16_t>{uint16_t(KEY_F1 + 4 + KEY_SHIFT)});
    EXPECT_EQ(alParentKeys, std::vector<uint16_t>{uint16_t(KEY_F1 + 4 + KEY_SHIFT)});

    alChild.amTakes = true;
    QTest::keyClick(guiqt::OutputOf(&alChild), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(alChildKeys.back(), uint16_t(KEY_A + KEY_MOD1));
    // Still the one entry from F5: a key that the child takes does not travel on to the parent.
    EXPECT_EQ(alParentKeys.size(), 1u);
}

namespace
{
class MouseWindow : public Window
{
public:
    using Window::Window;
    void MouseButtonDown(const MouseEvent& rxEvent) override { amDown.push_back(rxEvent); }
    void MouseButtonUp(const MouseEvent& rxEvent) override { amUp.push_back(rxEvent); }
    // The handlers get references that are valid only during the call, so the events are copied
    // for checking afterwards.
    std::vector<MouseEvent> amDown;
    std::vector<MouseEvent> amUp;
};
} // namespace

TEST_F(GuiTest, MouseEventsCarryOutputPositionsButtonsAndModifiers)
{
    WorkWindow alWork(nullptr);
    MouseWindow alChild(&alWork);
    alChild.SetPosSizePixel(Point(20, 30), Size(100, 80));
    alWork.Show();
    alChild.Show();
    QTest::mouseClick(guiqt::OutputOf(&alChild), Qt::RightButton, Qt::ShiftModifier, QPoint(5, 7));
    ASSERT_EQ(alChild.amDown.size(), 1u);
    ASSERT_EQ(alChild.amUp.size(), 1u);
    // The position counts from the child's own output area. The child stands at (20, 30), so a
    // position relative to the work window would have been (25, 37).
    EXPECT_EQ(alChild.amDown[0].GetPosPixel(), Point(5, 7));
    EXPECT_TRUE(alChild.amDown[0].IsRight());
    EXPECT_TRUE(alChild.amDown[0].IsShift());
    EXPECT_EQ(alChild.amDown[0].GetClicks(), 1);
}

TEST_F(GuiTest, HelpKeyOpensTheNearestWindowsHelpPage)
{
    Help alHelp;
    alHelp.SetHelpFile(String(std::string(TestPaths::Of("help"))));
    Application::ChangeHelp(&alHelp);
    WorkWindow alWork(nullptr);
    Window alInner(&alWork);
    // Only the work window has a help page, while the key goes to the inner window. The page shown
    // must therefore have been found by going up through the parents.
    alWork.ChangeHelpId(0, String("Measure.html"));
    alWork.Show();
    alInner.Show();
    QTest::keyClick(guiqt::OutputOf(&alInner), Qt::Key_F1);
    EXPECT_EQ(alHelp.GetShownPage(), String("Measure.html"));
    // The application was given a pointer to a local object, so it is taken back before alHelp
    // goes out of scope.
    Application::ChangeHelp(nullptr);
}

TEST_F(GuiTest, ChildWindowsAreHiddenUntilShownAndRememberTheirText)
{
    WorkWindow alWork(nullptr);
    Window alChild(&alWork);
    EXPECT_FALSE(alChild.IsVisible());
    alChild.SetText(String("pane"));
    EXPECT_EQ(alChild.GetText(), String("pane"));
    EXPECT_EQ(alChild.GetParent(), &alWork);
    EXPECT_EQ(alWork.GetChildCount(), 1);
    // The work window is never shown in this test, so IsVisible tells the child's own state and
    // not whether it can be seen on the screen.
    alChild.Show();
    EXPECT_TRUE(alChild.IsVisible());
    alChild.Disable();
    EXPECT_FALSE(alChild.IsEnabled());
}

namespace
{
class DragSourceWindow : public Window
{
public:
    using Window::Window;
    // Keeps the press and the move position of each request, and lets the test choose through
    // amAnswer whether the drag is accepted.
    bool StartDragAction(const MouseEvent* pxPress, const MouseEvent* pxMove, uint16_t& rxOptions, Region&) override
    {
        amStarts.push_back(pxPress->GetPosPixel());
        amMoves.push_back(pxMove->GetPosPixel());
        rxOptions = DRAG_MOVEABLE;
        return amAnswer;
    }
    void EndDragAction(DropAction axAction) override { amEnds.push_back(axAction); }
    bool amAnswer = false;
    std::vector<Point> amStarts;
    std::vector<Point> amMoves;
    std::vector<DropAction> amEnds;
};
} // namespace

TEST_F(GuiTest, DraggingWithTheLeftButtonAsksTheWindowToStartADrag)
{
    WorkWindow alWork(nullptr);
    DragSourceWindow alSource(&alWork);
    alSource.SetPosSizePixel(Point(0, 0), Size(200, 100));
    int alLinkCalls = 0;
    // The link is called in addition to the virtual StartDragAction and receives the window as its
    // argument. The count shows that it runs once for the one drag request.
    alSource.SetStartDragActionHdl(Link([&](void* pxWindow) {
        EXPECT_EQ(pxWindow, &alSource);
        ++alLinkCalls;
        return 0L;
    }));
    alWork.Show();
    alSource.Show();
    QWidget* plOutput = guiqt::OutputOf(&alSource);
    QTest::mousePress(plOutput, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseMove(plOutput, QPoint(11, 10));
    EXPECT_TRUE(alSource.amStarts.empty()) << "a small move is no drag";
    QTest::mouseMove(plOutput, QPoint(40, 30));
    ASSERT_EQ(alSource.amStarts.size(), 1u);
    // The request carries the place where the button went down, not where the drag was recognised.
    // The move position is the one that crossed the threshold.
    EXPECT_EQ(alSource.amStarts[0], Point(10, 10));
    EXPECT_EQ(alSource.amMoves[0], Point(40, 30));
    EXPECT_EQ(alLinkCalls, 1);
    EXPECT_TRUE(alSource.amEnds.empty()) << "a refused start ends nothing";
    // Releases the button so that the next press begins a new gesture with its own start position.
    QTest::mouseRelease(plOutput, Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));

    // A drag started without any data announced ends at once with no action.
    alSource.amAnswer = true;
    QTest::mousePress(plOutput, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseMove(plOutput, QPoint(60, 40));
    EXPECT_EQ(alSource.amEnds, std::vector<DropAction>{DROP_NONE});
    QTest::mouseRelease(plOutput, Qt::LeftButton, Qt::NoModifier, QPoint(60, 40));
}

namespace
{
class ActivationWindow : public WorkWindow
{
public:
    ActivationWindow() : WorkWindow(nullptr) {}
    void Activate() override { amLog.push_back("Activate"); }
    void Deactivate() override { amLog.push_back("Deactivate"); }
    std::vector<std::string> amLog;
};
} // namespace

TEST_F(GuiTest, TopLevelWindowsHearOfTheirActivation)
{
    ActivationWindow alFirst;
    ActivationWindow alSecond;
    alFirst.Show();
    alSecond.Show();
    alFirst.ToTop();
    Process();
    alSecond.ToTop();
    Process();
    // Asserted and not just expected, because back() on an empty vector is undefined. Only the
    // last entry is compared, since showing the windows may already have logged others.
    ASSERT_FALSE(alFirst.amLog.empty());
    EXPECT_EQ(alFirst.amLog.back(), "Deactivate");
    ASSERT_FALSE(alSecond.amLog.empty());
    EXPECT_EQ(alSecond.amLog.back(), "Activate");
    EXPECT_TRUE(alSecond.IsActive());
}

TEST_F(GuiTest, HelpAskedFromAModalDialogStandsInFrontOfItOnTheScreenAndStaysAfterIt)
{
    Help alHelp;
    alHelp.SetHelpFile(String(std::string(TestPaths::Of("help"))));
    WorkWindow alWork(nullptr);
    alWork.Show();
    ModalDialog alDialog(&alWork);
    alDialog.SetOutputSizePixel(Size(300, 200));
    QTextBrowser* plViewer = nullptr;
    bool alInFront = false, alOnScreen = false;
    // Execute() does not return until the dialog ends, so the checks are queued beforehand and run
    // from the dialog's own event loop. Their results are carried out in the captured flags.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(alHelp.Start(0, String("Measure.html")));
        QWidget* plModal = QApplication::activeModalWidget();
        // The viewer has a parent widget and is still found here, because Qt counts every window
        // as top level, whether it has a parent or not.
        for (QWidget* plWidget : QApplication::topLevelWidgets())
            if (auto* plBrowser = qobject_cast<QTextBrowser*>(plWidget))
                plViewer = plBrowser;
        ASSERT_TRUE(plViewer && plModal);
        // A window of the running dialog is not blocked by it.
        alInFront = plViewer->isVisible() && plViewer->parentWidget() == plModal;
        const QRect alScreen = plViewer->screen()->availableGeometry();
        // frameGeometry includes the title bar and borders, so the whole window has to fit and not
        // just its contents.
        alOnScreen = alScreen.contains(plViewer->frameGeometry());
        alDialog.EndDialog(1);
    });
    alDialog.Execute();
    EXPECT_TRUE(alInFront);
    EXPECT_TRUE(alOnScreen) << "whole on the screen";
    Process();
    // The viewer's parent was the dialog's widget while the dialog ran, so this shows that the
    // help does not disappear together with that parent.
    ASSERT_TRUE(alHelp.IsShown()) << "the help stays when the dialog has closed";
    EXPECT_EQ(alHelp.GetShownPage(), String("Measure.html"));
}
