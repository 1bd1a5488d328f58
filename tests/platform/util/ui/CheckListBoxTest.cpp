/*
 * Checks a list box whose entries carry a check mark: which clicks toggle the mark, and which
 * colours it is drawn in. The fixture fills a shown list with three entries, and its click helper
 * sends real Qt clicks to a row at a given x. The drawing test builds its own list under a tinted
 * palette and reads the pixels of the entry's bitmap.
 */
#include "../../gui/GuiTest.h"

#include "platform/gui/BitmapTable.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/WindowImpl.h"
#include "platform/gui/WorkWindow.h"
#include "platform/util/ui/CheckListBox.h"

#include <QApplication>
#include <QListWidget>
#include <QPalette>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace
{
// Three unchecked entries on a shown list, clicked as the user does.
class CheckList : public GuiTest
{
protected:
    CheckList() : amWork(nullptr)
    {
        amWork.SetOutputSizePixel(Size(400, 300));
        amWork.Show();
        amList.SetPosSizePixel(Point(20, 30), Size(200, 120));
        amList.Show();
        for (int i = 0; i < 3; ++i)
            amList.InsertEntry(i, String("Kind ") + String(std::to_string(i)), false);
        Process();
    }
    // axX in the list's output, as the mark's place is given.
    void ClickAt(uint16_t axEntry, int axX)
    {
        auto* plList = qobject_cast<QListWidget*>(guiqt::FrameOf(&amList));
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(plList);
        const QRect alRow = plList->visualItemRect(plList->item(axEntry));
        // The mark's place is given in the list's output, but the click needs viewport
        // coordinates, so x is mapped. The y comes from the row itself, and the mapped y is not
        // used.
        const QPoint alAt = plList->viewport()->mapFrom(guiqt::OutputOf(&amList), QPoint(axX, 0));
        QTest::mouseClick(plList->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(alAt.x(), alRow.center().y()));
        Process();
    }

    WorkWindow amWork;
    CheckListBox<ListBox> amList{&amWork, WB_BORDER};
};
} // namespace

TEST_F(CheckList, AClickAnywhereOnTheDrawnMarkTogglesItAndOnTheTextOnlySelects)
{
    const Rectangle alMark = amList.GetEntryBitmapRect(1);
    ASSERT_FALSE(alMark.IsEmpty());
    ASSERT_EQ(alMark.GetWidth(), CheckListBox<ListBox>::MARK_SIZE);
    // The box's ink is drawn from 2 to 12 within the mark.
    int alClicks = 0;
    // From the left ink edge over the middle to the mark's right edge, each place must toggle. The
    // mark starts unchecked, so it is checked after clicks 1 and 3 and unchecked after 2 and 4,
    // while the entry stays selected.
    for (long alX : {alMark.Left() + 2, alMark.Left() + 7, alMark.Left() + 12, alMark.Right()})
    {
        SCOPED_TRACE(alX);
        ClickAt(1, int(alX));
        ++alClicks;
        EXPECT_EQ(amList.IsChecked(1), alClicks % 2 == 1);
        EXPECT_EQ(amList.GetSelectEntryPos(), 1);
    }
    ClickAt(2, int(alMark.Right() + 30));
    EXPECT_FALSE(amList.IsChecked(2)) << "the text only selects";
    EXPECT_EQ(amList.GetSelectEntryPos(), 2);
}

TEST_F(CheckList, TheMarkStandsOnTheListsBackground)
{
    // A list whose entries stand on a tint, not on white.
    const QPalette alBefore = QApplication::palette();
    QPalette alTinted = alBefore;
    alTinted.setColor(QPalette::Base, QColor(230, 240, 250));
    QApplication::setPalette(alTinted);
    // Qt prefers a palette set for a widget class to the general one, so the tint is set for item
    // views as well.
    QApplication::setPalette(alTinted, "QAbstractItemView");
    CheckListBox<ListBox> alList(&amWork, WB_BORDER);
    // Put back as soon as the list exists, so that a failing check below cannot leave the tint to
    // other tests.
    QApplication::setPalette(alBefore);
    QApplication::setPalette(alBefore, "QAbstractItemView");
    alList.InsertEntry(0, String("Kind"), true);
    const Color alGround = alList.GetBackgroundBrush().GetColor();
    // Without the tint on the list, the pixel checks below would prove nothing.
    ASSERT_EQ(alGround, Color::FromRgb8(230, 240, 250));
    const BitmapPixels alPixels = BitmapTable::GetPixels(alList.GetEntryBitmap(0));
    EXPECT_EQ(alPixels.GetPixel(0, 0), alGround);
    EXPECT_EQ(alPixels.GetPixel(8, 4), alGround) << "inside the box";
    EXPECT_EQ(alPixels.GetPixel(2, 2), Color(COL_BLACK)) << "the box's frame";
}
