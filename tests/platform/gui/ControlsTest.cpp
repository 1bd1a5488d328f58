/*
 * Operates the controls both as the program does, through their methods, and as a user does,
 * through mouse and key events sent to the Qt widgets behind them. The main rule checked is that
 * select, click and modify handlers run for the user's changes and stay silent for the program's.
 * Other cases cover entry positions, scrolling, limits, bitmaps and layout. All controls are
 * locals of a test body with the fixture's window as parent, so they are destroyed before it.
 */
#include "GuiTest.h"

#include "platform/gui/Button.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Edit.h"
#include "platform/gui/FixedBitmap.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/ScrollBar.h"
#include "platform/gui/StatusBar.h"
#include "platform/gui/WindowImpl.h"
#include "platform/gui/WorkWindow.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>

namespace
{
class Controls : public GuiTest
{
protected:
    Controls() : amWork(nullptr)
    {
        amWork.SetOutputSizePixel(Size(500, 400));
        amWork.Show();
    }
    // Counts the handler's calls.
    Link Counter(int& rxCount)
    {
        // The Link holds a reference to the count, so it may only be called while the test's
        // variable lives.
        return Link([&rxCount](void*) {
            ++rxCount;
            return 1L;
        });
    }
    WorkWindow amWork;
};

// Clicks the middle of a row counted from 0. The cast is unchecked, so the list must be a plain
// one, not a drop-down, and the row must be in view. Qt gives the item's rectangle in viewport
// coordinates, which is why the click goes to the viewport and not to the list itself.
void ClickEntry(ListBox& rxList, int axRow)
{
    auto* plList = static_cast<QListWidget*>(guiqt::OutputOf(&rxList));
    QRect alRect = plList->visualItemRect(plList->item(axRow));
    QTest::mouseClick(plList->viewport(), Qt::LeftButton, Qt::NoModifier, alRect.center());
}
} // namespace

TEST_F(Controls, ListSelectRunsOnTheUsersChoiceOnly)
{
    ListBox alList(&amWork, WB_BORDER);
    alList.SetPosSizePixel(Point(10, 10), Size(200, 150));
    alList.Show();
    int alSelects = 0;
    alList.ChangeSelectHdl(Counter(alSelects));
    for (const char* plText : {"alpha", "beta", "gamma"})
        alList.InsertEntry(String(plText));
    alList.SelectEntryPos(1);
    EXPECT_EQ(alSelects, 0) << "the program's selection is no user choice";
    EXPECT_EQ(alList.GetSelectEntryPos(), 1);
    ClickEntry(alList, 2);
    EXPECT_EQ(alSelects, 1);
    EXPECT_EQ(alList.GetSelectEntry(), String("gamma"));
    EXPECT_EQ(alList.GetSelectEntryCount(), 1) << "a plain list selects one entry";
    alList.SetNoSelection();
    // The same value that reports a text not found also stands for no selection.
    EXPECT_EQ(alList.GetSelectEntryPos(), LISTBOX_ENTRY_NOTFOUND);
}

TEST_F(Controls, ListEntriesByPositionTextAndBitmap)
{
    ListBox alList(&amWork, WB_SORT);
    alList.InsertEntry(String("b"));
    alList.InsertEntry(String("a"), Bitmap(ResId(2020)));
    // The wanted position 0 is overruled: a and b already stand at 0 and 1, so c lands at 2, and
    // that is the position returned.
    EXPECT_EQ(alList.InsertEntry(String("c"), 0), 2) << "a sorted list places the entry itself";
    EXPECT_EQ(alList.GetEntry(0), String("a"));
    EXPECT_EQ(alList.GetEntryPos(String("c")), 2);
    EXPECT_EQ(alList.GetEntryBitmap(0), Bitmap(ResId(2020)));
    EXPECT_EQ(alList.GetEntryBitmapSize(0), Size(9, 9));
    // Entry 1 is b, which was inserted without a bitmap; asking for one gives an empty bitmap.
    EXPECT_TRUE(alList.GetEntryBitmap(1).IsEmpty());
    alList.RemoveEntry(String("a"));
    EXPECT_EQ(alList.GetEntryCount(), 2);
    EXPECT_EQ(alList.GetEntryPos(String("a")), LISTBOX_ENTRY_NOTFOUND);
    EXPECT_GT(alList.GetItemHeight(), 0);
}

TEST_F(Controls, ListScrollsOneEntryAtATime)
{
    ListBox alList(&amWork, WB_BORDER);
    // Far too low for 30 entries, so that there is something to scroll.
    alList.SetPosSizePixel(Point(0, 0), Size(150, 60));
    alList.Show();
    for (int alIndex = 0; alIndex < 30; ++alIndex)
        alList.InsertEntry(String(alIndex));
    Process();
    EXPECT_EQ(alList.GetFirstVisibleEntryPos(), 0);
    // 0 moves one entry forward and 1 one back. From 0 the first call leads to 1, the next back to
    // 0, and the last has no effect.
    alList.Scroll(0);
    EXPECT_EQ(alList.GetFirstVisibleEntryPos(), 1);
    alList.Scroll(1);
    alList.Scroll(1);
    EXPECT_EQ(alList.GetFirstVisibleEntryPos(), 0) << "not before the first entry";
}

TEST_F(Controls, MultiListSelectsSeveralAndDropDownListsOne)
{
    MultiListBox alMulti(&amWork);
    for (const char* plText : {"a", "b", "c"})
        alMulti.InsertEntry(String(plText));
    alMulti.SelectEntryPos(0);
    alMulti.SelectEntryPos(2);
    EXPECT_EQ(alMulti.GetSelectEntryCount(), 2);
    // The argument counts among the selected entries only. With 0 and 2 selected, index 1 gives 2;
    // once 0 is deselected, index 0 gives 2.
    EXPECT_EQ(alMulti.GetSelectEntryPos(1), 2);
    alMulti.SelectEntryPos(0, false);
    EXPECT_EQ(alMulti.GetSelectEntryPos(0), 2);

    ListBox alDropDown(&amWork, 0x0819);
    EXPECT_TRUE(alDropDown.IsDropDown());
    alDropDown.InsertEntry(String("first"));
    alDropDown.InsertEntry(String("second"));
    // A bare Qt combo box makes the first entry put into an empty list current, so the control has
    // to prevent this.
    EXPECT_EQ(alDropDown.GetSelectEntryPos(), LISTBOX_ENTRY_NOTFOUND) << "inserting selects nothing";
    alDropDown.SelectEntryPos(1);
    EXPECT_EQ(alDropDown.GetSelectEntry(), String("second"));
    EXPECT_EQ(alDropDown.GetEntry(0), String("first")) << "drop-down lists keep their order";
}

TEST_F(Controls, CheckAndRadioButtons)
{
    CheckBox alCheck(&amWork);
    alCheck.SetPosSizePixel(Point(10, 10), Size(120, 20));
    alCheck.Show();
    int alClicks = 0;
    alCheck.ChangeClickHdl(Counter(alClicks));
    alCheck.Check();
    EXPECT_TRUE(alCheck.IsChecked());
    EXPECT_EQ(alClicks, 0);
    // The program's Check ran no handler; this click toggles the box from checked to unchecked and
    // runs it once.
    QTest::mouseClick(guiqt::OutputOf(&alCheck), Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    EXPECT_FALSE(alCheck.IsChecked());
    EXPECT_EQ(alClicks, 1);

    RadioButton alFirst(&amWork);
    RadioButton alSecond(&amWork);
    alFirst.Check();
    alSecond.Check();
    EXPECT_FALSE(alFirst.IsChecked()) << "radio buttons of one parent form a group";
    // Qt by itself keeps the checked button of an exclusive group checked, yet the program must be
    // able to leave a group with none.
    alSecond.Check(false);
    EXPECT_FALSE(alSecond.IsChecked());
}

TEST_F(Controls, EditModifyRunsOnTheUsersTypingOnly)
{
    Edit alEdit(&amWork, WB_BORDER);
    alEdit.SetPosSizePixel(Point(10, 10), Size(120, 22));
    alEdit.Show();
    int alModifies = 0;
    alEdit.ChangeModifyHdl(Counter(alModifies));
    alEdit.SetMaxTextLen(5);
    alEdit.SetText(String("abc"));
    EXPECT_EQ(alModifies, 0);
    EXPECT_FALSE(alEdit.IsModified());
    // A position far beyond the text puts the cursor at its end, so the typing is appended.
    alEdit.SetSelection(Selection(32767));
    QTest::keyClicks(guiqt::OutputOf(&alEdit), "defg");
    EXPECT_EQ(alEdit.GetText(), String("abcde")) << "at most the maximal length";
    // Of the four keys only d and e fit into the 5 characters after abc, and each of them is a
    // change; f and g are dropped.
    EXPECT_GE(alModifies, 2);
    EXPECT_TRUE(alEdit.IsModified());
    // The end is exclusive: positions 1 and 2 of abcde are selected, and replacing bc with X gives
    // aXde.
    alEdit.SetSelection(Selection(1, 3));
    EXPECT_EQ(alEdit.GetSelected(), String("bc"));
    alEdit.ReplaceSelected(String("X"));
    EXPECT_EQ(alEdit.GetText(), String("aXde"));

    MultiLineEdit alNote(&amWork);
    alNote.Show();
    int alNoteModifies = 0;
    alNote.ChangeModifyHdl(Counter(alNoteModifies));
    // The line break has to come back unchanged, and setting the text is again no change by the
    // user.
    alNote.SetText(String("line 1\nline 2"));
    EXPECT_EQ(alNoteModifies, 0);
    EXPECT_EQ(alNote.GetText(), String("line 1\nline 2"));
    QTest::keyClicks(guiqt::OutputOf(&alNote), "x");
    EXPECT_EQ(alNoteModifies, 1);
}

TEST_F(Controls, ComboBoxEntriesLeaveTheTextAlone)
{
    ComboBox alCombo(&amWork);
    alCombo.SetText(String("typed"));
    // Neither filling nor emptying the list may touch what stands in the text field.
    alCombo.InsertEntry(String("one"));
    alCombo.InsertEntry(String("two"));
    EXPECT_EQ(alCombo.GetText(), String("typed"));
    EXPECT_EQ(alCombo.GetEntryPos(String("two")), 1);
    alCombo.Clear();
    EXPECT_EQ(alCombo.GetEntryCount(), 0);
    EXPECT_EQ(alCombo.GetText(), String("typed"));
}

TEST_F(Controls, ScrollBarThumbStaysInTheRangeLessTheVisiblePart)
{
    ScrollBar alBar(&amWork, WB_VERT);
    EXPECT_GT(alBar.GetSizePixel().Width(), 0) << "a new bar has the style's width";
    EXPECT_LT(alBar.GetSizePixel().Width(), alBar.GetSizePixel().Height());
    // The highest thumb position is the range's end less the visible size, 100 - 30 = 70. So 90 is
    // cut to 70, and -5 is raised to the range's start.
    alBar.ChangeRange(Range(0, 100));
    alBar.ChangeVisibleSize(30);
    alBar.ChangeThumbPos(90);
    EXPECT_EQ(alBar.GetThumbPos(), 70);
    alBar.ChangeThumbPos(-5);
    EXPECT_EQ(alBar.GetThumbPos(), 0);
}

TEST_F(Controls, FixedBitmapShowsATableBitmap)
{
    FixedBitmap alPicture(&amWork);
    alPicture.SetBitmap(Bitmap(std::string("logo.bmp")));
    EXPECT_EQ(alPicture.GetBitmap(), Bitmap(std::string("logo.bmp")));
    auto* plLabel = static_cast<QLabel*>(guiqt::OutputOf(&alPicture));
    // The label shows the bitmap at its own size, not scaled to the control.
    EXPECT_EQ(plLabel->pixmap().size(), QSize(760, 320));
}

namespace
{
// One item to insert; amOffset is the gap in front of it, amWidth its own width without that gap.
struct StatusItem
{
    uint16_t amId;
    long amWidth;
    long amOffset;
};
} // namespace

TEST_F(Controls, StatusBarItemsStandInTheirOrderWithWidthsAndOffsets)
{
    StatusBar alBar(&amWork, 5);
    alBar.SetPosSizePixel(Point(-2, 379), Size(502, 20));
    // The main window's layout at a width of 1012: q = 84.
    const StatusItem cgItems[] = {{4, 247, 5}, {3, 163, 5}, {5, 163, 5}, {2, 247, 5}, {1, 163, 5}};
    for (const auto& rlItem : cgItems)
        alBar.InsertItem(rlItem.amId, rlItem.amWidth, SIB_LEFT, rlItem.amOffset, STATUSBAR_APPEND);
    // Follows the right edge of the items so far. The first item starts at 5, the second at 5 +
    // 247 + 5 = 257, the third at 257 + 163 + 5 = 425. Offset and width together are multiples of
    // q: 252 is 3q and 168 is 2q.
    long alX = 0;
    for (uint16_t alPos = 0; alPos < 5; ++alPos)
    {
        const auto& rlItem = cgItems[alPos];
        EXPECT_EQ(alBar.GetItemId(alPos), rlItem.amId);
        alX += rlItem.amOffset;
        EXPECT_EQ(alBar.GetItemRect(rlItem.amId), Rectangle(Point(alX, 0), Size(rlItem.amWidth, 20)));
        alX += rlItem.amWidth;
    }
    alBar.SetItemText(3, String("2 / 7"));
    // There is no item 9: setting its text must do nothing, and asking for it gives an empty text.
    alBar.SetItemText(9, String("nobody"));
    EXPECT_EQ(alBar.GetItemText(3), String("2 / 7"));
    EXPECT_TRUE(alBar.GetItemText(9).IsEmpty());
    // Item 4 was the first, so item 3 moves up to position 0 and its left edge goes from 257 back
    // to 5, its own offset.
    alBar.RemoveItem(4);
    EXPECT_EQ(alBar.GetItemCount(), 4);
    EXPECT_EQ(alBar.GetItemPos(3), 0);
    EXPECT_EQ(alBar.GetItemRect(3).Left(), 5);
    alBar.HideItems();
    EXPECT_FALSE(alBar.AreItemsVisible());
}

// A narrow drop-down opens a list wide enough for its longest entry.
TEST_F(Controls, ANarrowDropDownOpensItsEntriesWhole)
{
    ListBox alDropDown(&amWork, 0x0801);
    alDropDown.SetPosSizePixel(Point(5, 5), Size(80, 200));
    for (const char* plText : {"Visual (b)", "Magenta (m)", "Maximum density", "Automatic"})
        alDropDown.InsertEntry(String(plText));
    // The cast also confirms that this style makes a Qt combo box, whose opened list is a separate
    // view.
    auto* plCombo = qobject_cast<QComboBox*>(alDropDown.GetWindowImpl()->pmOutput);
    ASSERT_TRUE(plCombo);
    // Measured in the font of the opened list, since the 80 pixels of the closed control say
    // nothing about it.
    const int alText = plCombo->view()->fontMetrics().horizontalAdvance(QString("Maximum density"));
    EXPECT_GE(plCombo->view()->minimumWidth(), alText);
}
