#include "GuiTest.h"

#include "platform/gui/MDIWindow.h"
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
        ChangePen(Pen(Color(COL_LIGHTRED)));
        ChangeFillInBrush(Brush(Color(COL_LIGHTRED)));
        DrawRect(Rectangle(Point(0, 0), GetOutputSizePixel()));
    }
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
    ASSERT_EQ(alChild.GetPosPixel(), Point(120, 80));
    // The child's frame: equal borders left, right and below, the title above.
    Size alOuter = alChild.GetSizePixel();
    Size alInner = alChild.GetOutputSizePixel();
    long alBorder = (alOuter.Width() - alInner.Width()) / 2;
    long alTitle = alOuter.Height() - alInner.Height() - alBorder;

    QImage alImage = Grab(alWork);
    const Color alRed(COL_LIGHTRED);
    QRect alPainted = Bounds(alImage, qRgb(alRed.GetRed8(), alRed.GetGreen8(), alRed.GetBlue8()));
    ASSERT_FALSE(alPainted.isEmpty()) << "the child's drawing is not in the picture";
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
    const int alFirst = alChild.amPaints;
    EXPECT_GE(alFirst, 1);
    alChild.DrawPixel(Point(1, 1), Color(COL_BLUE));
    Process();
    EXPECT_EQ(alChild.amPaints, alFirst) << "drawing outside Paint asks no Paint";
    alChild.Invalidate(Rectangle(Point(0, 0), Size(10, 10)));
    Process();
    EXPECT_EQ(alChild.amPaints, alFirst + 1);
    EXPECT_EQ(alChild.GetPixel(Point(1, 1)), Color(COL_LIGHTRED));
}
