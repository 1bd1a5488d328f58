/*
 * Draws panels with DrawShadedPanel on a small virtual device and reads single pixels back. One
 * test follows the greys of the bevel across edges and corners and checks that the caller's pen
 * and brush survive; the other covers the frame around a white panel and the panel without bevel.
 */
#include "views/base/ShadedPanel.h"

#include "platform/gui/VirtualDevice.h"

#include <gtest/gtest.h>

namespace
{
Color Grey(uint16_t axLevel)
{
    return Color(axLevel, axLevel, axLevel);
}

// The panel covers 40 x 20 pixels, edges R and B included, and keeps at least 10 pixels of margin
// so that a frame outside it can be read.
struct PanelFixture : ::testing::Test
{
    void SetUp() override { ASSERT_TRUE(amDevice.SetOutputSizePixel(Size(80, 60))); }
    VirtualDevice amDevice;
    const long L = 10, T = 10, R = 49, B = 29;
};
} // namespace

TEST_F(PanelFixture, BevelGreysLieOnTheTopAndLeftEdges)
{
    // A dashed pen and a null brush are unlike anything the panel needs, so a state that is not
    // restored shows at the end.
    const Pen alPen(Color(COL_GREEN), 2, PEN_DASH);
    const Brush alBrush(Color(COL_YELLOW), BRUSH_NULL);
    amDevice.ChangePen(alPen);
    amDevice.ChangeFillInBrush(alBrush);
    const Color C = Grey(0xB9B9);
    DrawShadedPanel(&amDevice, Rectangle(L, T, R, B), C, true, true);

    struct Case { long amX, amY; Color amColour; };
    // The bevel is three pixels deep: rows T to T + 2 on top, but columns L + 1 to L + 3 on the
    // left, because column L is the black outline. Where the two strips cross the greys are darker
    // than in either. The plain colour begins at (L + 4, T + 3), and the right and bottom edges
    // have a grey of their own.
    const Case alCases[] = {
        {L, T, Color(COL_BLACK)}, {L, T + 5, Color(COL_BLACK)}, {L, B, Color(COL_BLACK)},
        {L + 1, T, Grey(0x5C5C)}, {L + 20, T, Grey(0x5C5C)},
        {L + 5, T + 1, Grey(0x8A8A)}, {L + 5, T + 2, Grey(0xA9A9)},
        {L + 1, T + 5, Grey(0x5C5C)}, {L + 2, T + 5, Grey(0x8A8A)}, {L + 3, T + 5, Grey(0xA9A9)},
        {L + 1, T + 1, Grey(0x4D4D)}, {L + 1, T + 2, Grey(0x5757)}, {R, T, Grey(0x5757)},
        {L + 2, T + 1, Grey(0x6C6C)}, {L + 2, T + 2, Grey(0x8080)}, {L + 3, T + 1, Grey(0x8080)},
        {R, T + 1, Grey(0x8080)}, {L + 3, T + 2, Grey(0x9B9B)}, {R, T + 2, Grey(0x9B9B)}, {R, B, Grey(0x9B9B)},
        {R, T + 5, Grey(0xA9A9)}, {L + 5, B, Grey(0xA9A9)}, {L + 1, B, Grey(0xA9A9)},
        {L + 4, T + 3, C}, {L + 20, T + 10, C}, {R - 1, B - 1, C},
        // The frame is only for white panels.
        {L - 1, T - 1, Color(COL_WHITE)}, {R + 1, B + 1, Color(COL_WHITE)},
    };
    for (const Case& rlCase : alCases)
        EXPECT_EQ(amDevice.GetPixel(Point(rlCase.amX, rlCase.amY)), rlCase.amColour)
            << rlCase.amX - L << ", " << rlCase.amY - T;
    EXPECT_EQ(amDevice.GetPen(), alPen);
    EXPECT_EQ(amDevice.GetFillInBrush(), alBrush);
}

TEST_F(PanelFixture, AWhitePanelGetsAFrameInTheCurrentPen)
{
    amDevice.ChangePen(Pen(Color(COL_BLUE)));
    // Grey around the panel keeps the background distinct from both the white fill and the blue
    // frame.
    amDevice.ChangeBackgroundBrush(Brush(Color(COL_LIGHTGRAY)));
    amDevice.Erase();
    DrawShadedPanel(&amDevice, Rectangle(L, T, R, B), Color(COL_WHITE), true, false);
    for (const Point& rlPoint : {Point(L - 1, T - 1), Point(R + 1, T - 1), Point(L - 1, B + 1), Point(R + 1, B + 1),
                                 Point(L + 10, T - 1), Point(L - 1, T + 10)})
        EXPECT_EQ(amDevice.GetPixel(rlPoint), Color(COL_BLUE)) << rlPoint.X() << ", " << rlPoint.Y();
    // Without the bevel the outline is in the panel's own colour.
    for (const Point& rlPoint : {Point(L, T), Point(R, B), Point(L + 1, T + 1), Point(L + 10, T + 10)})
        EXPECT_EQ(amDevice.GetPixel(rlPoint), Color(COL_WHITE)) << rlPoint.X() << ", " << rlPoint.Y();
    // Two pixels out is background again, so the frame is one pixel wide.
    EXPECT_EQ(amDevice.GetPixel(Point(L - 2, T - 2)), Color(COL_LIGHTGRAY));

    DrawShadedPanel(&amDevice, Rectangle(L, T, R, B), Color(COL_WHITE), false, false);
    // Drawn on a fresh spot, since the blue frame of the first panel would still be there; (59,
    // 39) is where this panel's frame would have its corner.
    DrawShadedPanel(&amDevice, Rectangle(60, 40, 70, 50), Color(COL_WHITE), false, false);
    EXPECT_EQ(amDevice.GetPixel(Point(59, 39)), Color(COL_LIGHTGRAY));
}
