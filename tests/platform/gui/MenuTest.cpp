/*
 * Drives a menu bar with one popup through the program's own calls, simulated keys and mouse
 * clicks, and checks which handlers run, with which item id, and when a replaced bar is deleted.
 * The fixture installs the bar, activates the work window and records the ids the popup's handler
 * sees. Handlers run inside the selecting call, while the deletion of a replaced bar can wait for
 * the event loop, so several tests call Process() before they count.
 */
#include "EventSurvival.h"
#include "GuiTest.h"

#include "platform/gui/Accelerator.h"
#include "platform/gui/MDIWindow.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MenuImpl.h"
#include "platform/gui/WindowImpl.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

namespace
{
// Records the ids its handler sees.
struct Recorder
{
    std::vector<uint16_t> amIds;
    // The link captures this recorder's address, so the recorder must stay in place as long as a
    // selection can still call it.
    Link AsLink()
    {
        return Link([this](void* pxMenu) {
            amIds.push_back(static_cast<Menu*>(pxMenu)->GetCurItemId());
            return 1L;
        });
    }
};

class Menus : public GuiTest
{
protected:
    Menus() : amWork(nullptr)
    {
        // The bar comes from new and is not deleted here: once installed, it is deleted after
        // another bar or null replaces it. amJob is a plain member and stays the fixture's own.
        amBar = new MenuBar;
        amBar->InsertItem(1, String("~File"));
        amBar->InsertItem(2, String("~Job"));
        amJob.InsertItem(10, String("~New"));
        amJob.InsertSeparator();
        amJob.InsertItem(11, String("~Edit"));
        // Function keys are counted on from F1: KEY_F1 + 1 is F2 and KEY_F1 + 3 is F4.
        amJob.ChangeAccelKey(10, KeyCode(KEY_F1 + 1, 0));
        amJob.ChangeAccelKey(11, KeyCode(KEY_F1 + 3, 0));
        amJob.PushSelectHdl(amRecorder.AsLink());
        amBar->ChangePopupMenu(2, &amJob);
        Application::ChangeAppMenu(amBar);
        amWork.Show();
        // Qt fires a window's shortcuts only while that window is active, so without these steps
        // PressKey would reach no item.
        amWork.GrabFocus();
        QApplication::setActiveWindow(guiqt::FrameOf(&amWork));
        Process();
    }
    // The bar refers to amJob, so it is taken down and its deletion run through here, before the
    // members are destroyed.
    ~Menus() override
    {
        Application::ChangeAppMenu(nullptr);
        Process();
    }
    void PressKey(Qt::Key axKey) { QTest::keyClick(guiqt::OutputOf(&amWork), axKey); }

    WorkWindow amWork;
    PopupMenu amJob;
    MenuBar* amBar;
    Recorder amRecorder;
};
} // namespace

TEST_F(Menus, ItemsAreNamedByIdNotByPosition)
{
    // The separator takes a position of its own: item 10 is at 0, the separator at 1, item 11 at
    // 2.
    EXPECT_EQ(amJob.GetItemCount(), 3);
    EXPECT_EQ(amJob.GetItemPos(11), 2);
    EXPECT_EQ(amJob.GetItemId(1), 0) << "a separator has no id";
    EXPECT_EQ(amJob.GetItemType(1), MENUITEM_SEPARATOR);
    // Inserted at position 0, the new item moves the others down by one; their ids stay as they
    // were.
    amJob.InsertItem(12, String("First"), 0, 0);
    EXPECT_EQ(amJob.GetItemId(0), 12);
    EXPECT_EQ(amJob.GetItemPos(11), 3);
    EXPECT_EQ(amJob.GetItemText(10), String("~New"));
    // The tilde marks the shortcut letter in the program's text; Qt's action carries an ampersand
    // in its place.
    EXPECT_EQ(amJob.GetMenuImpl()->FindItem(10)->pmAction->text(), QString("&New"));
    // An id that is not in the menu is tolerated: changing it does nothing, and asking for it
    // gives false or MENU_ITEM_NOTFOUND.
    amJob.EnableItem(99, false);
    EXPECT_FALSE(amJob.IsItemEnabled(99));
    EXPECT_EQ(amJob.GetItemPos(99), MENU_ITEM_NOTFOUND);
    EXPECT_EQ(amJob.GetParentMenu(), amBar);
}

TEST_F(Menus, ACommandReachesItsHandlerByIdAndADisabledOneDoesNot)
{
    // Item 11 is chosen by the program and item 10 by its key F2; both ways end in the same
    // handler, in the order of the choices.
    EXPECT_TRUE(amJob.SelectItem(11));
    PressKey(Qt::Key_F2);
    EXPECT_EQ(amRecorder.amIds, (std::vector<uint16_t>{11, 10}));

    amJob.EnableItem(10, false);
    EXPECT_FALSE(amJob.SelectItem(10));
    PressKey(Qt::Key_F2);
    EXPECT_EQ(amRecorder.amIds.size(), 2u) << "a disabled item's key does not fire";

    amJob.EnableItem(10, true);
    PressKey(Qt::Key_F2);
    EXPECT_EQ(amRecorder.amIds.back(), 10);
    EXPECT_FALSE(amJob.SelectItem(42));
}

TEST_F(Menus, WithoutItsOwnHandlerASelectionGoesToTheMenuAbove)
{
    Recorder alBarRecorder;
    amBar->PushSelectHdl(alBarRecorder.AsLink());
    // The empty link lies on top of the fixture's recorder and hides it, so the selection climbs
    // to the bar. The bar's handler still sees 11, the id of the chosen item, not 2, the id under
    // which the popup hangs. Popping the empty link brings the recorder back.
    amJob.PushSelectHdl(Link());
    amJob.SelectItem(11);
    EXPECT_EQ(alBarRecorder.amIds, std::vector<uint16_t>{11});
    amJob.PopSelectHdl();
    amJob.SelectItem(10);
    EXPECT_EQ(amRecorder.amIds, std::vector<uint16_t>{10});
}

TEST_F(Menus, ActivateAndDeactivateFramePopupsShowing)
{
    std::vector<std::string> alCalls;
    amJob.PushActivateHdl(Link([&](void* pxMenu) {
        alCalls.push_back("activate");
        // The usual use: enable items by the program's state before they show.
        static_cast<Menu*>(pxMenu)->EnableItem(11, false);
        return 1L;
    }));
    amJob.PushDeactivateHdl(Link([&](void*) {
        alCalls.push_back("deactivate");
        return 1L;
    }));
    QMenu* plMenu = amJob.GetMenuImpl()->pmMenu;
    // popup() returns at once, unlike Execute, so the test itself decides when the popup closes.
    plMenu->popup(QPoint(10, 10));
    Process();
    plMenu->hide();
    Process();
    EXPECT_EQ(alCalls, (std::vector<std::string>{"activate", "deactivate"}));
    // What the activate handler disabled stays disabled after the popup has closed.
    EXPECT_FALSE(amJob.IsItemEnabled(11));
}

TEST_F(Menus, PopupExecuteAnswersTheChosenIdAndRunsItsHandler)
{
    // Execute does not return until the popup is done, so the keys have to be queued before it is
    // called. Down moves to the first item, id 10, and Return chooses it.
    Later([] {
        QWidget* plPopup = QApplication::activePopupWidget();
        ASSERT_NE(plPopup, nullptr);
        QTest::keyClick(plPopup, Qt::Key_Down);
        QTest::keyClick(plPopup, Qt::Key_Return);
    });
    EXPECT_EQ(amJob.Execute(&amWork, Point(5, 5)), 10);
    EXPECT_EQ(amRecorder.amIds, std::vector<uint16_t>{10});
}

namespace
{
// Counts its deletions in a counter of the caller, held by reference, which therefore has to
// outlive the bar.
class CountedBar : public MenuBar
{
public:
    explicit CountedBar(int& rxDeleted) : rmDeleted(rxDeleted) { InsertItem(1, String("Switch")); }
    ~CountedBar() override { ++rmDeleted; }
    int& rmDeleted;
};
} // namespace

TEST_F(Menus, ABarReplacedInItsOwnHandlerIsDeletedAfterTheHandler)
{
    int alDeleted = 0;
    auto* plOld = new CountedBar(alDeleted);
    Application::ChangeAppMenu(plOld);
    EXPECT_EQ(alDeleted, 0);
    // The start value -1 would remain if the handler did not run, so the check for 0 proves that
    // it ran as well.
    int alDeletedInHandler = -1;
    plOld->PushSelectHdl(Link([&](void*) {
        Application::ChangeAppMenu(new CountedBar(alDeleted));
        alDeletedInHandler = alDeleted;
        return 1L;
    }));
    // The handler's change only marks the old bar for deletion. It is gone when SelectItem
    // returns, without a call of Process() in between.
    plOld->SelectItem(1);
    EXPECT_EQ(alDeletedInHandler, 0) << "the bar must live while its handler runs";
    EXPECT_EQ(alDeleted, 1);
    // Outside a handler the replaced bar goes with the next events.
    Application::ChangeAppMenu(new CountedBar(alDeleted));
    EXPECT_EQ(alDeleted, 1);
    Process();
    EXPECT_EQ(alDeleted, 2);
    // Three counted bars were installed in all, so a final count of 3 means one deletion for each.
    Application::ChangeAppMenu(nullptr);
    Process();
    EXPECT_EQ(alDeleted, 3);
}

TEST_F(Menus, ABarTheProgramDeletesItselfIsNotDeletedTwice)
{
    // As the program's own installer may do it: replace, then delete the old bar.
    int alBefore = 0;
    auto* plFirst = new CountedBar(alBefore);
    Application::ChangeAppMenu(plFirst);
    Application::ChangeAppMenu(new CountedBar(alBefore));
    // The bar is already waiting for its deletion when the program deletes it. The count must
    // still be 1 after the events have run.
    delete plFirst;
    Process();
    EXPECT_EQ(alBefore, 1);

    int alDeleted = 0;
    auto* plOld = new CountedBar(alDeleted);
    // This also replaces the second counted bar from above, whose deletion brings alBefore to 2 by
    // the end.
    Application::ChangeAppMenu(plOld);
    plOld->PushSelectHdl(Link([&](void*) {
        Application::ChangeAppMenu(nullptr);
        // Here the bar is deleted while its own handler is still running, the hardest moment:
        // SelectItem has yet to return from it.
        delete plOld;
        return 1L;
    }));
    plOld->SelectItem(1);
    Process();
    EXPECT_EQ(alDeleted, 1);
    EXPECT_EQ(alBefore, 2);
    EXPECT_EQ(Application::GetAppMenu(), nullptr);
}

namespace
{
// A bar that owns its popup, as the program's bar does: choosing the popup's
// item installs a bar of the same kind in its place.
class ReplacingBar : public MenuBar
{
public:
    explicit ReplacingBar(int& rxDeleted) : rmDeleted(rxDeleted)
    {
        InsertItem(1, String("~File"));
        amPopup.InsertItem(10, String("~Change"));
        amPopup.ChangeAccelKey(10, KeyCode(KEY_F1 + 5, 0));
        amPopup.PushSelectHdl(Link([this](void*) {
            // The new bar shares the counter, so one variable counts the deletions along the whole
            // chain of bars.
            Application::ChangeAppMenu(new ReplacingBar(rmDeleted));
            return 1L;
        }));
        ChangePopupMenu(1, &amPopup);
    }
    ~ReplacingBar() override
    {
        // Members are destroyed before the base class destructor runs. Without this line the bar
        // would still point to amPopup when it is already gone.
        ChangePopupMenu(1, nullptr);
        ++rmDeleted;
    }
    QMenu* Popup() const { return amPopup.GetMenuImpl()->pmMenu; }
    QAction* Item() { return amPopup.GetMenuImpl()->FindItem(10)->pmAction; }

    PopupMenu amPopup;
    int& rmDeleted;
};
} // namespace

// The item chosen with the mouse, with Return and with its key: the bar it
// replaces, and that bar's popup, are there until Qt has finished the event
// of the choice, and go once it is over.
TEST_F(Menus, ABarReplacedFromItsPopupOutlivesTheEventOfTheChoice)
{
    int alDeleted = 0;
    Application::ChangeAppMenu(new ReplacingBar(alDeleted));
    Process();
    const auto lOpen = [](ReplacingBar& rxBar) {
        rxBar.Popup()->popup(QPoint(10, 10));
        Process();
    };
    // Each way names the event that carries the choice and the object that receives it: the popup
    // for the click and for Return, the item's action for the key, where no popup is open. KEY_F1
    // + 5 is F6.
    const struct
    {
        const char* amWay;
        bool amWatchAction;
        QEvent::Type amEvent;
        std::function<void(ReplacingBar&)> amChoose;
    } clWays[] = {
        {"a click", false, QEvent::MouseButtonRelease,
         [&](ReplacingBar& rxBar) {
             lOpen(rxBar);
             QTest::mouseClick(rxBar.Popup(), Qt::LeftButton, {}, rxBar.Popup()->actionGeometry(rxBar.Item()).center());
         }},
        {"Return", false, QEvent::KeyPress,
         [&](ReplacingBar& rxBar) {
             lOpen(rxBar);
             rxBar.Popup()->setActiveAction(rxBar.Item());
             QTest::keyClick(rxBar.Popup(), Qt::Key_Return);
         }},
        {"its key", true, QEvent::Shortcut, [&](ReplacingBar&) { PressKey(Qt::Key_F6); }},
    };
    for (const auto& rlWay : clWays)
    {
        SCOPED_TRACE(rlWay.amWay);
        auto* plBar = static_cast<ReplacingBar*>(Application::GetAppMenu());
        // Each round replaces the bar that the round before installed, so the bar and the count
        // are read afresh.
        const int alBefore = alDeleted;
        QPointer<QMenu> alPopup(plBar->Popup());
        // The watch has to stand before the choice is made, or it would miss the event.
        EventSurvival alSurvival(rlWay.amWatchAction ? static_cast<QObject*>(plBar->Item()) : plBar->Popup(),
                                 {rlWay.amEvent});
        rlWay.amChoose(*plBar);
        EXPECT_EQ(alSurvival.Outlived(), std::vector<bool>{true});
        EXPECT_NE(Application::GetAppMenu(), plBar) << "the item was chosen";
        EXPECT_EQ(alDeleted, alBefore) << "the bar lives while Qt is in the event";
        Process();
        EXPECT_EQ(alDeleted, alBefore + 1) << "and goes after it";
        EXPECT_TRUE(alPopup.isNull()) << "with its popup";
    }
    Application::ChangeAppMenu(nullptr);
    Process();
}

TEST_F(Menus, TheWindowMenuListsTheOpenChildren)
{
    MDIWindow alFirst(&amWork);
    MDIWindow alSecond(&amWork);
    alFirst.SetText(String("Table"));
    alSecond.SetText(String("Lab diagram"));
    alFirst.Show();
    alSecond.Show();
    // The child brought to the top is the one that must carry the check mark in the list.
    alSecond.ToTop();
    Process();
    MDIApplication::ChangeMDIMenu(&amJob);
    QMenu* plMenu = amJob.GetMenuImpl()->pmMenu;
    plMenu->popup(QPoint(10, 10));
    Process();
    QStringList alTexts;
    QAction* plChecked = nullptr;
    // The texts are copied while the popup is open, but plChecked is read again after hide(), so
    // its action has to survive the closing.
    for (QAction* plAction : plMenu->actions())
    {
        alTexts << plAction->text();
        if (plAction->isChecked())
            plChecked = plAction;
    }
    plMenu->hide();
    EXPECT_TRUE(alTexts.contains("&1 Table")) << alTexts.join('|').toStdString();
    EXPECT_TRUE(alTexts.contains("&2 Lab diagram"));
    ASSERT_NE(plChecked, nullptr);
    EXPECT_EQ(plChecked->text(), QString("&2 Lab diagram"));
    EXPECT_EQ(amJob.GetItemCount(), 3) << "the list is no part of the menu's items";
    MDIApplication::ChangeMDIMenu(nullptr);
}

TEST_F(Menus, InstalledAcceleratorsRunTheirItemsWhileEnabled)
{
    Accelerator alAccel;
    // KEY_F1 + 2 is F3, which no item of the fixture's popup uses, so only the accelerator can
    // answer it.
    alAccel.InsertItem(770, KeyCode(KEY_F1 + 2, 0));
    std::vector<uint16_t> alIds;
    alAccel.PushSelectHdl(Link([&](void* pxAccel) {
        alIds.push_back(static_cast<Accelerator*>(pxAccel)->GetCurItemId());
        return 1L;
    }));
    PressKey(Qt::Key_F3);
    EXPECT_TRUE(alIds.empty()) << "not installed yet";
    Application::InsertAccel(&alAccel, 1);
    PressKey(Qt::Key_F3);
    EXPECT_EQ(alIds, std::vector<uint16_t>{770});
    alAccel.EnableItem(770, false);
    PressKey(Qt::Key_F3);
    EXPECT_EQ(alIds.size(), 1u);
    // Enabled again before the removal, so that the silence afterwards can only come from
    // RemoveAccel.
    alAccel.EnableItem(770, true);
    Application::RemoveAccel(&alAccel);
    PressKey(Qt::Key_F3);
    EXPECT_EQ(alIds.size(), 1u);
}

TEST_F(Menus, CheckMarksChangeWhenChosenOnlyWithTheAutoCheckBit)
{
    amJob.InsertItem(20, String("Plain"));
    amJob.InsertItem(21, String("Auto"), MIB_AUTOCHECK);
    // Item 20 lacks the bit and keeps the mark the program gave it. Item 21 has it and goes from
    // unchecked to checked by being selected.
    amJob.CheckItem(20, true);
    amJob.SelectItem(20);
    amJob.SelectItem(21);
    EXPECT_TRUE(amJob.IsItemChecked(20));
    EXPECT_TRUE(amJob.IsItemChecked(21));
    // Triggering a checkable QAction flips its mark before the handler runs, so the menu has to
    // set the mark back.
    amJob.GetMenuImpl()->FindItem(20)->pmAction->trigger();
    EXPECT_TRUE(amJob.IsItemChecked(20)) << "Qt's own toggle is undone";
}

namespace
{
long FailingHandler(void*) { throw std::runtime_error("command failed"); }
} // namespace

TEST_F(Menus, AFailingCommandChosenByTheProgramThrowsToItsCaller)
{
    amJob.PushSelectHdl(Link(&FailingHandler));
    EXPECT_THROW(amJob.SelectItem(10), std::runtime_error);
    // The exception went straight through SelectItem to its caller, so no copy may be left stored
    // to surface a second time.
    EXPECT_FALSE(guiqt::HasStoredException());
}
