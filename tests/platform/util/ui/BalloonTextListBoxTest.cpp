/*
 * Checks when a list box shows a balloon for an entry too wide for it, what the balloon holds and
 * where it stands, and what takes it down again. The fixture switches the tooltip setting on and
 * builds a small list inside a work window. Most tests then hand mouse events straight to the list
 * and read the balloon's state back through a subclass that opens it up. The last test sends its
 * move through Qt instead, to show that real events take the same path.
 */
#include "../../gui/GuiTest.h"

#include "platform/gui/WindowImpl.h"
#include "platform/gui/WorkWindow.h"
#include "platform/util/UserConfig.h"
#include "platform/util/ui/GenericBalloonTextListBox.h"

#include <QListWidget>
#include <QtTest/QTest>

namespace
{
const char* const cgLongText = "A rather long entry whose text does not fit into the list";

// Opens up the inherited balloon and scroll bar check, so the tests read the list's own state
// instead of searching the screen for a balloon.
class TestList : public GenericBalloonTextListBox<ListBox>
{
public:
    using GenericBalloonTextListBox<ListBox>::GenericBalloonTextListBox;
    const FixedBalloonText& Balloon() const { return amBalloon; }
    bool BalloonUp() const { return amBalloon.IsVisible(); }
    using GenericBalloonTextListBox<ListBox>::HasVerticalScrollbar;
};

// A texter that says which entry and where its text starts.
class PositionTexter : public BalloonTextInterface
{
public:
    // Leaves out any check of the text's width, so even an entry that fits gets a balloon. For
    // entry 0 with its text starting at 4 the answer would be "0@4".
    String GetBalloonText(ListBox&, OutputDevice&, long axTextStart, uint16_t axEntry) override
    {
        return String(std::to_string(axEntry) + "@" + std::to_string(axTextStart));
    }
};

// A list of 150 x 100 pixels at (20, 30): "Red", a long text, "Blue".
class BalloonList : public GuiTest
{
protected:
    BalloonList() : amWork(nullptr)
    {
        // The setting lives in a shared instance and a test may switch it off, so it is written
        // anew for each test.
        UserConfig::Instance()->WriteKey("Tooltips", "TooltipsAnzeigen", "1");
        amWork.SetOutputSizePixel(Size(400, 300));
        amWork.Show();
        amList.SetPosSizePixel(Point(20, 30), Size(150, 100));
        amList.Show();
        for (const char* plText : {"Red", cgLongText, "Blue"})
            amList.InsertEntry(String(plText));
        Process();
    }
    // The middle of entry axEntry, axX pixels from the list's left edge.
    MouseEvent At(uint16_t axEntry, long axX = 20) const
    {
        // Counts rows from the top of the list, so it is right only while the list is not
        // scrolled. With rows 16 pixels high, entry 1 gives y = 16 + 8 = 24.
        return MouseEvent(Point(axX, axEntry * amList.GetItemHeight() + amList.GetItemHeight() / 2), 0);
    }

    // Must stay declared before the list, which takes its address as parent and has to be
    // destroyed first.
    WorkWindow amWork;
    TestList amList{&amWork, WB_BORDER};
};

TEST_F(BalloonList, LongTextShowsABalloonBesideItsEntry)
{
    ASSERT_GT(amList.GetItemHeight(), 0);
    amList.MouseMove(At(1));
    ASSERT_TRUE(amList.BalloonUp());
    EXPECT_EQ(amList.Balloon().GetBalloonText(), String(cgLongText));
    // The balloon is placed in the work window's coordinates: the list's corner (20, 30), moved
    // right to where the text starts and down by one row to entry 1, plus 6 pixels.
    EXPECT_EQ(amList.Balloon().GetPosPixel(),
              Point(20 + amList.GetEntryOffset(), 30 + amList.GetItemHeight() + 6));
    EXPECT_EQ(amList.Balloon().GetSizePixel().Width(), amList.Balloon().GetTextWidth(String(cgLongText)) + 4);
    EXPECT_EQ(amList.Balloon().GetBackgroundBrush().GetColor(), Color(0xFFFF, 0xFFFF, 0xE200));
    // With the mouse captured, the list still gets moves outside its area, which it needs to
    // notice that the pointer has left.
    EXPECT_TRUE(amList.IsMouseCaptured());

    amList.MouseMove(At(1, 40));
    EXPECT_TRUE(amList.BalloonUp()) << "the same entry keeps its balloon";
}

TEST_F(BalloonList, FittingTextShowsNoBalloonAndTakesTheShownOneDown)
{
    amList.MouseMove(At(0));
    EXPECT_FALSE(amList.BalloonUp());
    amList.MouseMove(At(1));
    ASSERT_TRUE(amList.BalloonUp());
    // "Blue" fits, so moving from the long entry to it must take the shown balloon down, not just
    // show no new one.
    amList.MouseMove(At(2));
    EXPECT_FALSE(amList.BalloonUp());
    amList.MouseMove(At(2, 30));
    EXPECT_FALSE(amList.BalloonUp()) << "moving on a fitting entry shows none";
}

TEST_F(BalloonList, SettingOffShowsNoBalloonAtAll)
{
    UserConfig::Instance()->WriteKey("Tooltips", "TooltipsAnzeigen", "0");
    amList.MouseMove(At(1));
    EXPECT_FALSE(amList.BalloonUp());
    UserConfig::Instance()->WriteKey("Tooltips", "TooltipsAnzeigen", "1");
    amList.MouseMove(At(1));
    EXPECT_TRUE(amList.BalloonUp()) << "the setting is read at every move";
}

TEST_F(BalloonList, PressHidesTheBalloon)
{
    amList.MouseMove(At(1));
    ASSERT_TRUE(amList.BalloonUp());
    amList.MouseButtonDown(At(1));
    EXPECT_FALSE(amList.BalloonUp());
    // The text is emptied together with the hiding, so no old text stays behind in the balloon.
    EXPECT_EQ(amList.Balloon().GetBalloonText(), String());
}

TEST_F(BalloonList, LeavingTheListOrBelowTheEntriesTakesItDown)
{
    amList.MouseMove(At(1));
    ASSERT_TRUE(amList.BalloonUp());
    // x = -3 lies left of the list. The capture must end with the balloon, or the list would go on
    // taking the mouse from other windows.
    amList.MouseMove(MouseEvent(Point(-3, 10), 0));
    EXPECT_FALSE(amList.BalloonUp());
    EXPECT_FALSE(amList.IsMouseCaptured());

    amList.MouseMove(At(1));
    ASSERT_TRUE(amList.BalloonUp());
    // Three entries fill the rows from 0 to 3 * height - 1, so this point is 2 pixels below the
    // first free row's top.
    amList.MouseMove(MouseEvent(Point(20, 3 * amList.GetItemHeight() + 2), 0));
    EXPECT_FALSE(amList.BalloonUp());

    amList.MouseMove(At(1));
    ASSERT_TRUE(amList.BalloonUp());
    amWork.Disable();
    // The same entry would normally keep its balloon; here the repeated move takes it down because
    // the parent no longer accepts input.
    amList.MouseMove(At(1));
    EXPECT_FALSE(amList.BalloonUp()) << "the parent is disabled";
}

TEST_F(BalloonList, NearTheVerticalScrollBarNoEntryIsHit)
{
    for (int i = 0; i < 20; ++i)
        amList.InsertEntry(String(cgLongText));
    Process();
    ASSERT_TRUE(amList.HasVerticalScrollbar());
    // The strip at the right edge starts at x = 128 in this list of 150 pixels: 128 hits no entry,
    // while 127 still does.
    amList.MouseMove(At(1, 150 - 22));
    EXPECT_FALSE(amList.BalloonUp());
    amList.MouseMove(At(1, 150 - 23));
    EXPECT_TRUE(amList.BalloonUp());
}

TEST_F(BalloonList, ReplacedTexterIsAskedWithTheTextStart)
{
    // "Red" fits and has no balloon by default. That it gets one here shows that the texter
    // decides, and the list only shows what it answers.
    amList.SetBalloonTextFunction(boost::make_shared<PositionTexter>());
    amList.MouseMove(At(0));
    ASSERT_TRUE(amList.BalloonUp());
    EXPECT_EQ(amList.Balloon().GetBalloonText(), String("0@" + std::to_string(amList.GetEntryOffset())));
}

TEST_F(BalloonList, RealMouseMovesReachTheList)
{
    auto* plList = static_cast<QListWidget*>(guiqt::OutputOf(&amList));
    // The row's place comes from Qt's own layout, so this test does not depend on the item height
    // used by the others.
    const QRect alRect = plList->visualItemRect(plList->item(1));
    QTest::mouseMove(plList->viewport(), QPoint(20, alRect.center().y()));
    Process();
    EXPECT_TRUE(amList.BalloonUp());
}
} // namespace
