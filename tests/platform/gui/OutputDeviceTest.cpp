// The device's own work, seen through the recording device: map modes,
// state changes, text measuring and the clip to 16-bit pixels.

#include "platform/gui/RecordingDevice.h"

#include <gtest/gtest.h>

namespace
{
// One factor serves both axes, so shapes keep their proportions.
MapMode Scaled(MapUnit axUnit, Point axOrigin, Fraction axScale)
{
    return MapMode(axUnit, axOrigin, axScale, axScale);
}
} // namespace

TEST(OutputDevice, MapModeMovesByTheOriginThenScales)
{
    RecordingDevice alDevice;
    // The print scheme: a 4000-pixel page laid out 800 units wide, the
    // picture's top left at pixel (500, 250).
    Fraction alScale(4000, 800);
    alDevice.ChangeMapMode(Scaled(MAP_PIXEL, Point(100, 50), alScale));
    // The origin is added first and the sum is then multiplied by 4000 / 800 = 5: (0 + 100) * 5 =
    // 500 and (0 + 50) * 5 = 250. For (10, -10) that gives 110 * 5 = 550 and 40 * 5 = 200.
    EXPECT_EQ(alDevice.LogicToPixel(Point(0, 0)), Point(500, 250));
    EXPECT_EQ(alDevice.LogicToPixel(Point(10, -10)), Point(550, 200));
    // A size has no position, so only the factor applies and the origin stays out.
    EXPECT_EQ(alDevice.LogicToPixel(Size(800, 1)), Size(4000, 5));
    EXPECT_EQ(alDevice.PixelToLogic(Point(550, 200)), Point(10, -10));
    // The device's 800 x 600 pixels divided by 5, again without the origin.
    EXPECT_EQ(alDevice.GetOutputSize(), Size(160, 120));
}

TEST(OutputDevice, TenthMillimetresFollowTheResolution)
{
    // An inch is 254 tenths of a millimetre, so at 254 pixels per inch one unit is exactly one
    // pixel.
    RecordingDevice alDevice(Size(2540, 2540), 254.0);
    alDevice.ChangeMapMode(MapMode(MAP_10TH_MM));
    EXPECT_EQ(alDevice.LogicToPixel(Point(100, 30)), Point(100, 30));
    RecordingDevice alFine(Size(6000, 6000), 600.0);
    alFine.ChangeMapMode(MapMode(MAP_10TH_MM));
    // 25.4 mm = one inch = 600 pixels.
    EXPECT_EQ(alFine.LogicToPixel(Size(254, 127)), Size(600, 300));
}

TEST(OutputDevice, EveryChangeAnswersThePreviousValue)
{
    RecordingDevice alDevice;
    Pen alRed(Color(COL_RED), 2, PEN_DASH);
    // The pattern for each property: set a value, then put the former one back. The first answer
    // is the old state, the second must equal the value just set.
    Pen alFirst = alDevice.ChangePen(alRed);
    EXPECT_EQ(alFirst, Pen());
    EXPECT_EQ(alDevice.ChangePen(alFirst), alRed);

    Brush alHollow(Color(COL_BLUE), BRUSH_NULL);
    Brush alFill = alDevice.ChangeFillInBrush(alHollow);
    EXPECT_EQ(alDevice.ChangeFillInBrush(alFill), alHollow);
    Brush alBack = alDevice.ChangeBackgroundBrush(alHollow);
    EXPECT_EQ(alDevice.GetBackgroundBrush(), alHollow);
    alDevice.ChangeBackgroundBrush(alBack);

    Font alBold;
    alBold.ChangeWeight(WEIGHT_BOLD);
    Font alOldFont = alDevice.ChangeFont(alBold);
    EXPECT_EQ(alDevice.ChangeFont(alOldFont), alBold);

    MapMode alScaled = Scaled(MAP_PIXEL, Point(1, 2), Fraction(3, 2));
    MapMode alOldMap = alDevice.ChangeMapMode(alScaled);
    EXPECT_EQ(alDevice.ChangeMapMode(alOldMap), alScaled);

    Region alClip(Rectangle(0, 0, 9, 9));
    // A fresh device has no clip, which shows as a null region; the call without an argument takes
    // the clip away again.
    EXPECT_TRUE(alDevice.ChangeClipRegion(alClip).IsNull());
    EXPECT_EQ(alDevice.ChangeClipRegion(), alClip);
    EXPECT_TRUE(alDevice.GetClipRegion().IsNull());
}

TEST(OutputDevice, CallsCarryTheirStateResolvedToPixels)
{
    RecordingDevice alDevice;
    alDevice.ChangeMapMode(Scaled(MAP_PIXEL, Point(0, 0), Fraction(2, 1)));
    alDevice.ChangePen(Pen(Color(COL_GREEN), 3));
    alDevice.ChangeClipRegion(Region(Rectangle(10, 10, 19, 29)));
    Font alFont(Size(5, 8));
    alDevice.ChangeFont(alFont);
    alDevice.DrawLine(Point(1, 2), Point(3, 4));

    ASSERT_EQ(alDevice.GetCalls().size(), 1u);
    const DrawCall& rlCall = alDevice.GetCalls()[0];
    EXPECT_EQ(rlCall.amKind, DRAW_LINE);
    // The call keeps the points as they were passed beside the ones scaled by 2, so a test can
    // check either.
    EXPECT_EQ(rlCall.amLogical, (std::vector<Point>{Point(1, 2), Point(3, 4)}));
    EXPECT_EQ(rlCall.amDevice, (std::vector<Point>{Point(2, 4), Point(6, 8)}));
    EXPECT_EQ(rlCall.amState.amPen.GetColor(), Color(COL_GREEN));
    // Pen width and font size follow the map mode too: 3 becomes 6, and 5 x 8 becomes 10 x 16.
    EXPECT_EQ(rlCall.amPenWidthPixel, 6);
    EXPECT_EQ(rlCall.amFontSizePixel, Size(10, 16));
    EXPECT_TRUE(rlCall.amState.amClipped);
    // The corners are inclusive and are scaled as points: 19 becomes 38 and 29 becomes 58. Scaling
    // the width of 10 instead would end at 39.
    EXPECT_EQ(rlCall.amState.amClipPixel, Rectangle(20, 20, 38, 58));
}

TEST(OutputDevice, TextSizeIsMeasuredInPixelsAndGivenInLogicalUnits)
{
    RecordingDevice alDevice;
    alDevice.SetFixedPitch(7, 13);
    EXPECT_EQ(alDevice.GetTextSize("abc"), Size(21, 13));
    // Three characters from index 2 on, "cde", at 7 pixels each make 21.
    EXPECT_EQ(alDevice.GetTextSize("abcdef", 2, 3), Size(21, 13));
    // Empty text has no width but still the height of a line.
    EXPECT_EQ(alDevice.GetTextSize(""), Size(0, 13));
    // At a factor of 1/2 a pixel is worth two logical units, so the measured 21 x 13 pixels are
    // given as 42 x 26.
    alDevice.ChangeMapMode(Scaled(MAP_PIXEL, Point(), Fraction(1, 2)));
    EXPECT_EQ(alDevice.GetTextSize("abc"), Size(42, 26));
}

TEST(OutputDevice, BundledFontMeasuresTheSameOnEveryRun)
{
    // DejaVu Sans at 12 pixels: "XXXXXXXX" advances 8 x 1400/2048 em, which
    // is 65.6 pixels, and a line is 1.164 em high.
    RecordingDevice alDevice;
    Size alSize = alDevice.GetTextSize("XXXXXXXX");
    EXPECT_NEAR(double(alSize.Width()), 65.6, 1.0);
    EXPECT_NEAR(double(alSize.Height()), 14.0, 1.0);
    Font alBold;
    alBold.ChangeWeight(WEIGHT_BOLD);
    alDevice.ChangeFont(alBold);
    EXPECT_GT(alDevice.GetTextWidth("XXXXXXXX"), alSize.Width());
    // A width of half the height is the natural width; twice that doubles the text.
    Font alWide(Size(12, 12));
    alDevice.ChangeFont(alWide);
    EXPECT_NEAR(double(alDevice.GetTextWidth("XXXXXXXX")), 2 * 65.6, 3.0);
}

TEST(OutputDevice, FarOffCoordinatesAreClippedNotWrapped)
{
    RecordingDevice alDevice;
    alDevice.DrawLine(Point(10, 20), Point(70000, 20));
    // 65541 - 65536 is 5, so a wrapped bottom would fall onto the top edge and flatten the
    // rectangle.
    alDevice.DrawRect(Rectangle(-100000, 5, 100000, 65541));
    alDevice.DrawPoint(Point(65546, 10));
    alDevice.DrawText(Point(10, -65526), "far");
    alDevice.DrawPolygon(Polygon({Point(0, 0), Point(131072, 0), Point(0, 100)}));

    const std::vector<DrawCall>& rlCalls = alDevice.GetCalls();
    ASSERT_EQ(rlCalls.size(), 5u);
    // A 16-bit wrap would have put the line's end at x = 4464.
    EXPECT_EQ(rlCalls[0].amDevice, (std::vector<Point>{Point(10, 20), Point(32767, 20)}));
    EXPECT_EQ(rlCalls[1].amDevice, (std::vector<Point>{Point(-32768, 5), Point(32767, 32767)}));
    // 65546 wraps to 10 and -65526 to 10: both must stay invisible.
    EXPECT_FALSE(rlCalls[2].IsVisible());
    EXPECT_FALSE(rlCalls[3].IsVisible());
    // The cut at x = 32767 removes one corner of the triangle and leaves two new ones where its
    // sides cross that line: 3 - 1 + 2 = 4.
    EXPECT_EQ(rlCalls[4].amDevice.size(), 4u);
    for (const Point& rlPoint : rlCalls[4].amDevice)
        EXPECT_LE(rlPoint.X(), 32767);
    // Only the device points are clipped; the logical ones stay as the caller gave them.
    EXPECT_EQ(rlCalls[4].amLogical[1], Point(131072, 0));
}

TEST(OutputDevice, FarOffCoordinatesUnderAScaleAreClippedToo)
{
    RecordingDevice alDevice;
    alDevice.ChangeMapMode(Scaled(MAP_PIXEL, Point(0, 0), Fraction(10, 1)));
    // Scaled by 10 the end is (65540, 32770), past the range on both axes. Limiting each
    // coordinate by itself would give y = 32767 and tilt the line. Cut along its slope of 1/2, it
    // reaches x = 32767 at about y = 16384.
    alDevice.DrawLine(Point(0, 0), Point(6554, 3277));
    const DrawCall& rlCall = alDevice.GetCalls().at(0);
    ASSERT_TRUE(rlCall.IsVisible());
    EXPECT_EQ(rlCall.amDevice[1].X(), 32767);
    EXPECT_NEAR(double(rlCall.amDevice[1].Y()), 32767 / 2.0, 1.0);
}

TEST(OutputDevice, HugeEllipseBecomesAClippedOutline)
{
    RecordingDevice alDevice;
    alDevice.DrawEllipse(Rectangle(-100000, -100000, 100000, 100000));
    alDevice.DrawEllipse(Rectangle(10, 10, 50, 30));
    const std::vector<DrawCall>& rlCalls = alDevice.GetCalls();
    ASSERT_EQ(rlCalls.size(), 2u);
    // The disc of radius 100000 covers the whole range: what is left is its square.
    ASSERT_EQ(rlCalls[0].amDevice.size(), 4u);
    for (const Point& rlPoint : rlCalls[0].amDevice)
    {
        EXPECT_TRUE(rlPoint.X() == -32768 || rlPoint.X() == 32767);
        EXPECT_TRUE(rlPoint.Y() == -32768 || rlPoint.Y() == 32767);
    }
    // An ellipse inside the range is not turned into an outline: it keeps the two corners of its
    // box.
    EXPECT_EQ(rlCalls[1].amDevice, (std::vector<Point>{Point(10, 10), Point(50, 30)}));

    alDevice.Clear();
    // This ellipse leaves the range only on the right, so a part of its curve remains and needs
    // more points than the two corners of a box.
    alDevice.DrawEllipse(Rectangle(0, -20000, 80000, 20000));
    ASSERT_TRUE(alDevice.GetCalls().at(0).amDevice.size() > 2u);
    for (const Point& rlPoint : alDevice.GetCalls()[0].amDevice)
        EXPECT_LE(rlPoint.X(), 32767);
}

TEST(OutputDevice, EmptyShapesDrawNothing)
{
    RecordingDevice alDevice;
    // One zero side is enough to make a shape empty: the ellipse is 0 x 4 and the bitmap's target
    // 0 x 10. None of these calls may be recorded.
    alDevice.DrawRect(Rectangle());
    alDevice.DrawEllipse(Rectangle(Point(5, 5), Size(0, 4)));
    alDevice.DrawPolygon(Polygon());
    alDevice.DrawBitmap(Point(0, 0), Size(0, 10), Bitmap("x.png"));
    EXPECT_TRUE(alDevice.GetCalls().empty());
}
