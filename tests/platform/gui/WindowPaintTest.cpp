/*
 * Checks what windows show after painting, on real widgets. Child windows fill themselves with one
 * colour, Process lets the pending paints run, and the result is read back in two ways: from the
 * window's own pixels with GetPixel or GetBitmap, and from a grabbed image of the whole frame. The
 * tests cover where a child's drawing lands, how long drawing outside Paint lasts, when Paint is
 * called, and what a copy of a window contains.
 */
#include "GuiTest.h"

#include "platform/gui/MDIWindow.h"
#include "platform/gui/VirtualDevice.h"
#include "platform/gui/WindowImpl.h"

#include <QImage>

namespace
{
// Fills its whole output area red.
class RedChild : public MDIWindow
{
public:
    using MDIWindow::MDIWindow;
    void Paint(const Rectangle&) override
    {
        ++amPaints;
        // The pen draws the outline. In another colour it would take the edge pixels out of the
        // red area that Bounds measures.
        ChangePen(Pen(Color(COL_LIGHTRED)));
        ChangeFillInBrush(Brush(Color(COL_LIGHTRED)));
        DrawRect(Rectangle(Point(0, 0), GetOutputSizePixel()));
    }
    // Counts the calls, since a repeated Paint would leave the same pixels and go unseen.
    int amPaints = 0;
};

// The smallest rectangle around the pixels of that colour; empty without any.
QRect Bounds(const QImage& rxImage, QRgb axColor)
{
    QRect alBounds;
    for (int alY = 0; alY < rxImage.height(); ++alY)
        for (int alX = 0; alX < rxImage.width(); ++alX)
            if ((rxImage.pixel(alX, alY) & 0xFFFFFF) == (axColor & 0xFFFFFF))
                alBounds |= QRect(alX, alY, 1, 1);
    return alBounds;
}

// A plain child window that fills its output area blue.
class BlueChild : public Window
{
public:
    using Window::Window;
    void Paint(const Rectangle&) override
    {
        ChangePen(Pen(Color(COL_BLUE)));
        ChangeFillInBrush(Brush(Color(COL_BLUE)));
        DrawRect(Rectangle(Point(0, 0), GetOutputSizePixel()));
    }
};

// grab renders the widget with its children. Converting to RGB32 gives pixel values that compare
// directly with qRgb.
QImage Grab(const Window& rxWindow) { return guiqt::FrameOf(&rxWindow)->grab().toImage().convertToFormat(QImage::Format_RGB32); }
} // namespace

TEST_F(GuiTest, AGrabbedWorkWindowShowsThePaintedChildWhereItsPositionSays)
{
    WorkWindow alWork(nullptr);
    alWork.SetOutputSizePixel(Size(600, 400));
    // A bar along the top edge: the MDI area starts below it.
    Window alBar(&alWork);
    alBar.SetPosSizePixel(Point(0, 0), Size(600, 50));
    RedChild alChild(&alWork);
    alWork.Show();
    alBar.Show();
    alChild.SetPosPixel(Point(120, 80));
    alChild.SetOutputSizePixel(Size(100, 60));
    alChild.Show();
    Process();

    ASSERT_EQ(alWork.GetMDIArea().Top(), 50);
    // The position counts from the work window's corner, not from the MDI area, although that
    // starts 50 pixels lower.
    ASSERT_EQ(alChild.GetPosPixel(), Point(120, 80));
    // The child's frame: equal borders left, right and below, the title above.
    Size alOuter = alChild.GetSizePixel();
    Size alInner = alChild.GetOutputSizePixel();
    // The side borders share the extra width. An outer size of 108 by 88 around 100 by 60 gives a
    // border of 4 and a title of 88 - 60 - 4 = 24.
    long alBorder = (alOuter.Width() - alInner.Width()) / 2;
    long alTitle = alOuter.Height() - alInner.Height() - alBorder;

    QImage alImage = Grab(alWork);
    const Color alRed(COL_LIGHTRED);
    QRect alPainted = Bounds(alImage, qRgb(alRed.GetRed8(), alRed.GetGreen8(), alRed.GetBlue8()));
    ASSERT_FALSE(alPainted.isEmpty()) << "the child's drawing is not in the picture";
    // With those numbers the red starts at (124, 104). The exact size also shows that nothing
    // covers or cuts the child.
    EXPECT_EQ(alPainted, QRect(int(120 + alBorder), int(80 + alTitle), 100, 60));
}

TEST_F(GuiTest, DrawingOutsidePaintStaysUntilTheAreaIsInvalidated)
{
    WorkWindow alWork(nullptr);
    alWork.SetOutputSizePixel(Size(200, 100));
    alWork.ChangeBackgroundBrush(Brush(Color(COL_WHITE)));
    alWork.Show();
    Process();
    alWork.DrawPixel(Point(10, 10), Color(COL_BLUE));
    // Events run between drawing and reading, so a repaint that wiped the pixel would be noticed.
    Process();
    EXPECT_EQ(alWork.GetPixel(Point(10, 10)), Color(COL_BLUE));
    const Color alBlue(COL_BLUE);
    EXPECT_EQ(Grab(alWork).pixel(10, 10) & 0xFFFFFF, qRgb(alBlue.GetRed8(), alBlue.GetGreen8(), alBlue.GetBlue8()) & 0xFFFFFF);

    alWork.Invalidate();
    Process();
    EXPECT_EQ(alWork.GetPixel(Point(10, 10)), Color(COL_WHITE)) << "an invalidated area is erased";
}

TEST_F(GuiTest, PaintRunsForInvalidAreasOnly)
{
    WorkWindow alWork(nullptr);
    alWork.SetOutputSizePixel(Size(400, 300));
    RedChild alChild(&alWork);
    alChild.SetOutputSizePixel(Size(100, 60));
    alWork.Show();
    alChild.Show();
    Process();
    // How often the first showing paints is left open; later counts are compared with this one.
    const int alFirst = alChild.amPaints;
    EXPECT_GE(alFirst, 1);
    alChild.DrawPixel(Point(1, 1), Color(COL_BLUE));
    Process();
    EXPECT_EQ(alChild.amPaints, alFirst) << "drawing outside Paint asks no Paint";
    // The invalid area holds the blue pixel at (1, 1), so a single Paint must cover it with red
    // again.
    alChild.Invalidate(Rectangle(Point(0, 0), Size(10, 10)));
    Process();
    EXPECT_EQ(alChild.amPaints, alFirst + 1);
    EXPECT_EQ(alChild.GetPixel(Point(1, 1)), Color(COL_LIGHTRED));
}

// Copying a window's pixels copies what the screen shows there: its own
// drawing and the child windows over it.
TEST_F(GuiTest, AWindowsPixelsHoldItsChildWindows)
{
    WorkWindow alWork(nullptr);
    alWork.SetOutputSizePixel(Size(400, 300));
    alWork.ChangeBackgroundBrush(Brush(Color(COL_WHITE)));
    BlueChild alBar(&alWork);
    alBar.SetPosSizePixel(Point(0, 0), Size(400, 40));
    alWork.Show();
    alBar.Show();
    Process();
    // Before an MDI child there is no MDI area over the window's own drawing.
    alWork.DrawPixel(Point(390, 290), Color(COL_GREEN));
    Process();
    // Copies the window's whole output area to a virtual device and answers one pixel of the copy,
    // after checking that the window itself gives the same colour there.
    const auto lCopied = [&](const Point& rxPixel) {
        const Size alSize = alWork.GetOutputSizePixel();
        VirtualDevice alCopy(alWork);
        EXPECT_TRUE(alCopy.SetOutputSize(alSize, true));
        alCopy.DrawOutDev(Point(0, 0), alSize, Point(0, 0), alSize, alWork);
        EXPECT_EQ(alCopy.GetPixel(rxPixel), alWork.GetPixel(rxPixel)) << "the copy has the window's pixel";
        return alCopy.GetPixel(rxPixel);
    };
    EXPECT_EQ(lCopied(Point(200, 20)), Color(COL_BLUE)) << "the bar along the top";
    EXPECT_EQ(lCopied(Point(390, 290)), Color(COL_GREEN)) << "the window's own drawing";
    EXPECT_EQ(lCopied(Point(200, 200)), Color(COL_WHITE)) << "the window's background";

    RedChild alChild(&alWork);
    alChild.SetPosPixel(Point(100, 80));
    alChild.SetOutputSizePixel(Size(100, 60));
    alChild.Show();
    Process();
    // Counted up from the bottom of the frame, 10 pixels clear the lower border and land in the
    // red output, whatever the height of the title.
    const Point alInChild = alChild.GetPosPixel() + Point(50, alChild.GetSizePixel().Height() - 10);
    EXPECT_EQ(lCopied(alInChild), Color(COL_LIGHTRED)) << "the MDI child's output";
    EXPECT_EQ(lCopied(Point(200, 20)), Color(COL_BLUE)) << "the bar along the top";
    // A window without children gives its own picture.
    const Bitmap alChildPixels = alChild.GetBitmap(Point(0, 0), alChild.GetOutputSizePixel());
    ASSERT_TRUE(alChildPixels.GetPixels());
    EXPECT_EQ(alChildPixels.GetPixels()->GetPixel(50, 30), Color(COL_LIGHTRED));
}
