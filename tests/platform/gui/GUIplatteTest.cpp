/*
 * Draws a plate with a bevelled edge and reads back single pixels: first straight into a virtual
 * device, then shifted to another position, then painted by its own window. One table of sample
 * points for a 100 x 60 plate gives the expected greys, and the later tests reuse some of its
 * values at moved positions. A further test checks the child windows that cover the corners.
 */
#include "GuiTest.h"

#include "platform/gui/GUIplatte.h"
#include "platform/gui/VirtualDevice.h"
#include "platform/gui/WindowImpl.h"
#include "platform/gui/WorkWindow.h"

namespace
{
Color Grey(uint8_t axLevel) { return Color::FromRgb8(axLevel, axLevel, axLevel); }

// One sample: a position counted from the plate's top left, and the grey level expected there.
struct PlatePixel
{
    long amX;
    long amY;
    uint8_t amGrey;
};

// A 100 x 60 plate: R = 99, B = 59; bevels six pixels deep from each edge.
const PlatePixel cgPixels[] = {
    {50, 0, 0xE9}, {50, 5, 0xD6}, {50, 59, 0x9E}, {50, 58, 0x9E}, {50, 54, 0xC7},
    {0, 30, 0xD9}, {5, 30, 0xD5}, {99, 30, 0xA5}, {94, 30, 0xCA}, {50, 30, 0xD4}, {6, 6, 0xD4},
};
} // namespace

TEST_F(GuiTest, PlateBevelLiesOnTheOuterSixPixels)
{
    WorkWindow alWork(nullptr);
    GUIplatte alPlate(&alWork);
    VirtualDevice alDevice;
    alDevice.SetOutputSizePixel(Size(100, 60));
    alPlate.DrawPlate(&alDevice, Size(100, 60));
    for (const auto& rlPixel : cgPixels)
        EXPECT_EQ(alDevice.GetPixel(Point(rlPixel.amX, rlPixel.amY)), Grey(rlPixel.amGrey))
            << "at " << rlPixel.amX << "," << rlPixel.amY;
    EXPECT_EQ(alDevice.GetFillInBrush(), Brush()) << "the former fill brush is back";
    EXPECT_EQ(alPlate.GetInset(), 10);
    EXPECT_EQ(alPlate.GetVerticalInset(), 6);
}

TEST_F(GuiTest, PlateCornerPiecesCoverTheFourCorners)
{
    WorkWindow alWork(nullptr);
    GUIplatte alPlate(&alWork);
    alPlate.SetPosSizePixel(Point(0, 0), Size(100, 60));
    VirtualDevice alDevice;
    alDevice.SetOutputSizePixel(Size(100, 60));
    alPlate.DrawPlate(&alDevice, Size(100, 60));
    ASSERT_EQ(alPlate.GetChildCount(), 4);
    // The pieces are 9 x 9, so the right ones start at 100 - 9 = 91 and the lower ones at 60 - 9 =
    // 51.
    const Point cgCorners[] = {Point(0, 0), Point(91, 0), Point(0, 51), Point(91, 51)};
    for (uint16_t alIndex = 0; alIndex < 4; ++alIndex)
    {
        EXPECT_EQ(alPlate.GetChild(alIndex)->GetPosPixel(), cgCorners[alIndex]);
        EXPECT_EQ(alPlate.GetChild(alIndex)->GetSizePixel(), Size(9, 9));
        EXPECT_TRUE(alPlate.GetChild(alIndex)->IsVisible());
    }
}

TEST_F(GuiTest, PlateDrawnElsewhereIsShiftedAndTheMapModeRestored)
{
    WorkWindow alWork(nullptr);
    GUIplatte alPlate(&alWork);
    VirtualDevice alDevice;
    alDevice.SetOutputSizePixel(Size(140, 100));
    MapMode alBefore = alDevice.GetMapMode();
    alPlate.DrawAt(&alDevice, Point(20, 30), Size(100, 60));
    EXPECT_EQ(alDevice.GetMapMode(), alBefore);
    // Shifted by (20, 30), the table's point (50, 59) on the bottom edge lies at (70, 89) and (50,
    // 0) on the top edge at (70, 30).
    EXPECT_EQ(alDevice.GetPixel(Point(70, 89)), Grey(0x9E));
    EXPECT_EQ(alDevice.GetPixel(Point(70, 30)), Grey(0xE9));
}

TEST_F(GuiTest, PlateWindowPaintsItself)
{
    WorkWindow alWork(nullptr);
    alWork.SetOutputSizePixel(Size(300, 200));
    GUIplatte alPlate(&alWork);
    alPlate.SetPosSizePixel(Point(10, 10), Size(100, 60));
    alWork.Show();
    Process();
    QImage alImage = guiqt::FrameOf(&alWork)->grab().toImage();
    // The plate stands at (10, 10) in the work window, so that offset is added to each sample
    // point.
    EXPECT_EQ(QColor(alImage.pixel(10 + 50, 10 + 59)), QColor(0x9E, 0x9E, 0x9E));
    EXPECT_EQ(QColor(alImage.pixel(10 + 50, 10 + 30)), QColor(0xD4, 0xD4, 0xD4));
}
