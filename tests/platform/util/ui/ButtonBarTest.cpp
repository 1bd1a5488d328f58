// Bitmap buttons and their bars, the bottom bar, dialog placement and the text input dialog.

#include "tests/platform/util/ui/UiTest.h"

#include "platform/base/BitmapPixels.h"
#include "platform/gui/Events.h"
#include "platform/gui/System.h"
#include "platform/gui/WorkWindow.h"
#include "platform/util/ui/TOBitmapButtonBar.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"
#include "platform/util/ui/TextInputDialog.h"
#include "platform/util/ui/WindowPlacer.h"

#include <boost/make_shared.hpp>

#include <QColor>

namespace
{
// One resource for each button state, so that comparing bitmaps tells which state's image is
// shown.
const Bitmap cgNormal(ResId(2020));
const Bitmap cgActivated(ResId(2021));
const Bitmap cgDisabled(ResId(2022));
const Bitmap cgPressed(ResId(2023));

class ButtonBarTest : public UiTest
{
protected:
    ButtonBarTest() { amWork.Show(); }
    // The link keeps a reference to the counter, so the counter must still exist whenever a click
    // can arrive.
    Link Counter(int& rxCount)
    {
        return Link([&rxCount](void*) {
            ++rxCount;
            return 0L;
        });
    }
    WorkWindow amWork{nullptr};
};
} // namespace

TEST_F(ButtonBarTest, AButtonShowsTheImageOfItsState)
{
    TOBitmapButton alButton(&amWork, Size(32, 32), 7);
    alButton.Show();
    alButton.ChangeBitmap(cgNormal);
    EXPECT_EQ(alButton.GetShownBitmap(), cgNormal);
    alButton.SetActivated(true);
    EXPECT_EQ(alButton.GetShownBitmap(), cgNormal) << "no activated image: the normal one";
    // The button is already activated, so the image set now must show without another call to
    // SetActivated.
    alButton.ChangeActivatedBitmap(cgActivated);
    alButton.ChangePressedBitmap(cgPressed);
    alButton.ChangeBitmap(cgDisabled, BITMAPBUTTON_DISABLED);
    EXPECT_EQ(alButton.GetShownBitmap(), cgActivated);
    int alClicks = 0;
    alButton.ChangeClickHdl(Counter(alClicks));
    // The press alone only changes the image; the click is counted at the release, and only if
    // that is still inside the button.
    alButton.MouseButtonDown(MouseEvent(Point(5, 5), 1, 0, MOUSE_LEFT));
    EXPECT_EQ(alButton.GetShownBitmap(), cgPressed);
    alButton.MouseButtonUp(MouseEvent(Point(5, 5), 1, 0, MOUSE_LEFT));
    EXPECT_EQ(alClicks, 1);
    // Released outside: no click.
    alButton.MouseButtonDown(MouseEvent(Point(5, 5), 1, 0, MOUSE_LEFT));
    // x = 50 is outside the button, which is 32 pixels wide.
    alButton.MouseButtonUp(MouseEvent(Point(50, 5), 1, 0, MOUSE_LEFT));
    EXPECT_EQ(alClicks, 1);
    // The button is still activated here, so the disabled image takes precedence over the
    // activated one. The press and release that follow must leave the count at 1.
    alButton.Disable();
    EXPECT_EQ(alButton.GetShownBitmap(), cgDisabled);
    alButton.MouseButtonDown(MouseEvent(Point(5, 5), 1, 0, MOUSE_LEFT));
    alButton.MouseButtonUp(MouseEvent(Point(5, 5), 1, 0, MOUSE_LEFT));
    EXPECT_EQ(alClicks, 1);
}

TEST_F(ButtonBarTest, AnImageLargerThanItsButtonIsShownWholeAndSmaller)
{
    // 68 x 68, green at its edges and white inside: cut to the button's middle, no green would show.
    BitmapPixels alPixels(Size(68, 68), Color::FromRgb8(0, 160, 0));
    // The white square runs from 12 to 55 both ways, leaving a green frame 12 pixels wide. A 32
    // pixel cut from the middle would cover 18 to 49 and so hold white only.
    for (long y = 12; y < 56; ++y)
        for (long x = 12; x < 56; ++x)
            alPixels.SetPixel(x, y, Color::FromRgb8(255, 255, 255));
    TOBitmapButton alButton(&amWork, Size(32, 32), 8);
    alButton.ChangeBitmap(Bitmap(boost::make_shared<const BitmapPixels>(alPixels)));
    alButton.Show();
    const QImage alShown = GrabImage(alButton, "button-large-image");
    ASSERT_FALSE(alShown.isNull());
    // Counts pixels that are clearly green. White fails the test on red, and the wide limits leave
    // room for colours blended while scaling.
    int alGreen = 0;
    for (int y = 0; y < alShown.height(); ++y)
        for (int x = 0; x < alShown.width(); ++x)
            alGreen += QColor(alShown.pixel(x, y)).green() > 120 && QColor(alShown.pixel(x, y)).red() < 60;
    EXPECT_GT(alGreen, 20) << "the image's edges are inside the button";
}

TEST_F(ButtonBarTest, ABarLinesUpItsButtonsWithTheirGaps)
{
    TOBitmapButtonBar alBar(&amWork, Point(10, 20), BUTTONSIZE_SMALL);
    // A bar without buttons takes no room at all.
    EXPECT_EQ(alBar.GetBarSizePixel(), Size(0, 0));
    int alClicks = 0;
    alBar.AddButton(cgNormal, Counter(alClicks), 1);
    alBar.AddGap(-2);
    alBar.AddButton(cgNormal, Counter(alClicks), 2);
    alBar.AddGap(20);
    alBar.AddButton(cgNormal, Counter(alClicks), 3);
    // Small buttons are 20 pixels wide. The first ends at 20, the gap of -2 pulls the second back
    // to 18, so it ends at 38, and the gap of 20 puts the third at 58, ending at 78. A negative
    // gap thus makes buttons overlap.
    EXPECT_EQ(alBar.GetBarSizePixel(), Size(20 + 18 + 40, 20));
    EXPECT_EQ(alBar.SearchButton(2)->GetPosPixel(), Point(18, 0));
    EXPECT_EQ(alBar.SearchButton(3)->GetPosPixel(), Point(58, 0));
    EXPECT_EQ(alBar.GetBarPosSizePixel(), Rectangle(Point(10, 20), Size(78, 20)));
    alBar.EnableButton(2, false);
    EXPECT_FALSE(alBar.SearchButton(2)->IsEnabled());
    // An id without a button is skipped.
    alBar.EnableButton(99, false);
    EXPECT_EQ(alBar.SearchButton(99), nullptr);
    alBar.SearchButton(3)->Click();
    EXPECT_EQ(alClicks, 1);

    // In a vertical bar the buttons add up in height instead: two of 32 give 64, and the width
    // stays that of one button.
    TOBitmapButtonBar alColumn(&amWork, Point(0, 0), BUTTONSIZE_NORMAL, BarOrientation::Vertical);
    alColumn.AddButton(cgNormal, Link(), 1);
    alColumn.AddButton(cgNormal, Link(), 2);
    EXPECT_EQ(alColumn.GetBarSizePixel(), Size(32, 64));
    alColumn.Clear();
    EXPECT_EQ(alColumn.GetButtonCount(), 0);
}

TEST_F(ButtonBarTest, AHeldBarIsLaidOutOnceWhenTheLastHoldEnds)
{
    TOBitmapButtonBar alBar(&amWork, Point(0, 0), BUTTONSIZE_SMALL);
    alBar.AddButton(cgNormal, Link(), 1);
    {
        // Holds nest, and each lasts until the end of its scope. Only the end of the outermost one
        // may move buttons or resize the bar.
        TOBitmapButtonBar::LayoutHold alOuter(alBar);
        alBar.Clear();
        {
            TOBitmapButtonBar::LayoutHold alInner(alBar);
            alBar.AddButton(cgNormal, Link(), 2);
            alBar.AddGap(5);
            alBar.AddButton(cgNormal, Link(), 3);
        }
        // The window keeps the size from before the hold, although its buttons have been replaced.
        // The added button still stands at (0, 0), but the computed bar size already counts the
        // new ones: 20 + 5 + 20 = 45.
        EXPECT_EQ(alBar.GetSizePixel(), Size(20, 20)) << "still held by the outer hold";
        EXPECT_EQ(alBar.SearchButton(3)->GetPosPixel(), Point(0, 0));
        EXPECT_EQ(alBar.GetBarSizePixel(), Size(45, 20));
    }
    EXPECT_EQ(alBar.GetSizePixel(), Size(45, 20));
    EXPECT_EQ(alBar.SearchButton(2)->GetPosPixel(), Point(0, 0));
    EXPECT_EQ(alBar.SearchButton(3)->GetPosPixel(), Point(25, 0));
}

TEST_F(ButtonBarTest, TheBottomBarEndsItsDialogWithoutLinks)
{
    // A fresh dialog for each button, since each round ends its dialog. OK must answer 1 and
    // Cancel 0 without a link being set.
    for (uint32_t alKind : {BOTTOMBUTTON_OK, BOTTOMBUTTON_CANCEL})
    {
        ModalDialog alDialog(nullptr);
        alDialog.SetOutputSizePixel(Size(300, 140));
        TOBottomBitmapButtonBar alBar(&alDialog);
        alBar.AddButton(BOTTOMBUTTON_OK, BOTTOMBUTTON_STANDARD);
        alBar.AddButton(BOTTOMBUTTON_CANCEL, BOTTOMBUTTON_STANDARD);
        alBar.PlaceBottom();
        // The bar takes the lowest 40 of the dialog's 140 pixels.
        EXPECT_EQ(alBar.GetPosPixel(), Point(0, 100));
        // Must be queued before Execute, which returns only once the dialog has ended. The
        // captured bar and kind are still alive then.
        Later([&] { alBar.GetButton(alKind)->Click(); });
        EXPECT_EQ(alDialog.Execute(), alKind == BOTTOMBUTTON_OK ? 1 : 0);
    }
}

TEST_F(ButtonBarTest, WindowPlacerCentresOverTheParentAndKeepsOnTheScreen)
{
    // A fixed screen size keeps the expected positions independent of the machine running the
    // test.
    System::SetScreenSizeForTest(Size(1280, 1024));
    ModalDialog alDialog(nullptr);
    alDialog.SetOutputSizePixel(Size(200, 100));
    WindowPlacer(nullptr, alDialog, WINDOWPLACER_CENTER);
    // The outer size can differ from the output size set above, so the centre is worked out from
    // what the dialog reports.
    const Size alOuter = alDialog.GetSizePixel();
    EXPECT_EQ(alDialog.GetPosPixel(), Point((1280 - alOuter.Width()) / 2, (1024 - alOuter.Height()) / 2));
    alDialog.SetOutputSizePixel(Size(2000, 100));
    WindowPlacer(nullptr, alDialog, WINDOWPLACER_CENTER);
    // Centring 2000 pixels on 1280 would give a negative x of at least -360 in size, so the
    // position is held at the screen's left edge.
    EXPECT_EQ(alDialog.GetPosPixel().X(), 0);
    // The test size belongs to System, not to this dialog, and would otherwise stay in force for
    // later tests.
    System::SetScreenSizeForTest(Size());
}

TEST_F(ButtonBarTest, TextInputDialogAnswersTheTypedText)
{
    TextInputDialog alDialog(nullptr, "Preset", "Name of the preset:", "Daily");
    // Replaces the preset "Daily" and presses OK from inside the running dialog; the text must
    // still be readable after Execute has returned.
    Later([&] {
        alDialog.GetEdit().SetText("Weekly");
        alDialog.GetButtonBar().GetButton(BOTTOMBUTTON_OK)->Click();
    });
    EXPECT_EQ(alDialog.Execute(), 1);
    EXPECT_EQ(alDialog.GetText(), String("Weekly"));
    EXPECT_TRUE(Grab(alDialog, "TextInputDialog"));
}
