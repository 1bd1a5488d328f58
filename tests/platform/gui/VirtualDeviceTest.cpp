// Pixels drawn on a virtual device.

#include "platform/gui/AppFonts.h"
#include "platform/gui/RecordingDevice.h"
#include "platform/gui/VirtualDevice.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// One channel at 0x80 or above is enough to count as paper, so the light edges of smoothed text
// are not ink.
bool IsInk(const Color& rxColor)
{
    return rxColor.GetRed8() < 0x80 && rxColor.GetGreen8() < 0x80 && rxColor.GetBlue8() < 0x80;
}

// The smallest rectangle around every dark pixel, in pixels.
Rectangle InkBox(VirtualDevice& rxDevice)
{
    Size alSize = rxDevice.GetOutputSizePixel();
    // GetBitmap takes its position and size in the current map mode. The default mode makes them
    // pixels, and the caller's mode is put back afterwards.
    MapMode alMapMode = rxDevice.ChangeMapMode(MapMode());
    Bitmap alPicture = rxDevice.GetBitmap(Point(0, 0), alSize);
    rxDevice.ChangeMapMode(alMapMode);
    const BitmapPixels& rlPixels = *alPicture.GetPixels();
    // The box starts inside out, so the first ink pixel sets all four sides. A right side still at
    // -1 means that no ink was found.
    long alLeft = alSize.Width(), alTop = alSize.Height(), alRight = -1, alBottom = -1;
    for (long y = 0; y < rlPixels.GetSizePixel().Height(); ++y)
        for (long x = 0; x < rlPixels.GetSizePixel().Width(); ++x)
            if (IsInk(rlPixels.GetPixel(x, y)))
            {
                alLeft = std::min(alLeft, x);
                alRight = std::max(alRight, x);
                alTop = std::min(alTop, y);
                alBottom = std::max(alBottom, y);
            }
    return alRight < 0 ? Rectangle() : Rectangle(alLeft, alTop, alRight, alBottom);
}

// One row of pixels as text: '#' for ink, '.' for paper.
std::string Row(const VirtualDevice& rxDevice, long axY, long axFrom, long axTo)
{
    std::string alRow;
    // Both ends are included: 0 to 11 gives twelve characters.
    for (long x = axFrom; x <= axTo; ++x)
        alRow += IsInk(rxDevice.GetPixel(Point(x, axY))) ? '#' : '.';
    return alRow;
}

// Sizes the device and reports a refused size as a test failure, so that later pixel checks are
// not left unexplained.
VirtualDevice& Sized(VirtualDevice& rxDevice, long axWidth, long axHeight)
{
    EXPECT_TRUE(rxDevice.SetOutputSizePixel(Size(axWidth, axHeight)));
    return rxDevice;
}
} // namespace

TEST(VirtualDevice, TextLandsWhereTextSizeAndMapModeSay)
{
    struct Case { MapMode amMapMode; Point amAt; };
    // Plain pixels, an origin with an even scale, and a negative origin with different scales
    // across and down, which would show up swapped axes.
    const Case alCases[] = {
        {MapMode(), Point(20, 10)},
        {MapMode(MAP_PIXEL, Point(15, 5), Fraction(2, 1), Fraction(2, 1)), Point(10, 8)},
        {MapMode(MAP_PIXEL, Point(-40, 0), Fraction(5, 4), Fraction(3, 2)), Point(60, 20)},
    };
    for (const Case& rlCase : alCases)
    {
        VirtualDevice alDevice;
        Sized(alDevice, 400, 200);
        alDevice.ChangeMapMode(rlCase.amMapMode);
        Font alFont(Size(0, 16));
        alDevice.ChangeFont(alFont);
        // An H at each end puts upright stems near both sides of the cell, and no letter reaches
        // below the base line.
        String alText("HXH");
        alDevice.DrawText(rlCase.amAt, alText);

        // The expected place comes from the device's own GetTextSize and LogicToPixel, so
        // measuring, mapping and drawing must agree with each other.
        Rectangle alCell = alDevice.LogicToPixel(Rectangle(rlCase.amAt, alDevice.GetTextSize(alText)));
        Rectangle alInk = InkBox(alDevice);
        ASSERT_FALSE(alInk.IsEmpty());
        // The capitals fill the cell's width but for their side bearings and
        // stand on the base line below the cell's top.
        EXPECT_GE(alInk.Left(), alCell.Left());
        // A tenth of the cell's width is allowed for the side bearing: 5 pixels in a cell 50 wide.
        EXPECT_LE(alInk.Left(), alCell.Left() + alCell.GetWidth() / 10);
        EXPECT_LE(alInk.Right(), alCell.Right());
        EXPECT_GE(alInk.Right(), alCell.Right() - alCell.GetWidth() / 10);
        EXPECT_GT(alInk.Top(), alCell.Top());
        EXPECT_LT(alInk.Bottom(), alCell.Bottom());
        EXPECT_GT(alInk.GetHeight(), alCell.GetHeight() / 2);
    }
}

TEST(VirtualDevice, TextMeasuresAsOnTheRecordingDevice)
{
    VirtualDevice alDevice;
    RecordingDevice alRecorder;
    Font alFont(Size(0, 13));
    alFont.ChangeWeight(WEIGHT_BOLD);
    alDevice.ChangeFont(alFont);
    alRecorder.ChangeFont(alFont);
    // The texts include inner and trailing blanks and a letter that takes two bytes in UTF-8.
    // Neither device needs an output size for measuring.
    for (const char* plText : {"XXXXXXXX", "dE* 94", "-188.88 ", "\xc3\x84rger"})
        EXPECT_EQ(alDevice.GetTextSize(plText), alRecorder.GetTextSize(plText)) << plText;
}

TEST(VirtualDevice, LinesAndRectanglesIncludeTheirLastPixel)
{
    VirtualDevice alDevice;
    Sized(alDevice, 20, 10);
    alDevice.ChangePen(Pen(Color(COL_BLACK)));
    // From 2 to 9 with both ends drawn makes eight pixels.
    alDevice.DrawLine(Point(2, 1), Point(9, 1));
    alDevice.ChangeFillInBrush(Brush(Color(COL_BLACK)));
    alDevice.DrawRect(Rectangle(3, 3, 8, 6));
    EXPECT_EQ(Row(alDevice, 1, 0, 11), "..########..");
    EXPECT_EQ(Row(alDevice, 3, 0, 11), "...######...");
    EXPECT_EQ(Row(alDevice, 6, 0, 11), "...######...");
    // The rectangle ends with row 6, so the row below it must stay paper.
    EXPECT_EQ(Row(alDevice, 7, 0, 11), "............");

    alDevice.Erase();
    // Without a pen the fill alone has to reach the edges: 1 to 4 is four pixels, not two.
    alDevice.ChangePen(Pen(Color(COL_BLACK), 0, PEN_NULL));
    alDevice.DrawRect(Rectangle(1, 1, 4, 2));
    EXPECT_EQ(Row(alDevice, 2, 0, 5), ".####.");
}

TEST(VirtualDevice, HollowBrushLeavesTheInside)
{
    VirtualDevice alDevice;
    Sized(alDevice, 12, 8);
    // Only the brush is hollow. The default pen still draws the outline, which row 3 crosses at 1
    // and 8.
    alDevice.ChangeFillInBrush(Brush(Color(COL_BLACK), BRUSH_NULL));
    alDevice.DrawRect(Rectangle(1, 1, 8, 5));
    EXPECT_EQ(Row(alDevice, 3, 0, 9), ".#......#.");
    alDevice.Erase();
    alDevice.DrawEllipse(Rectangle(1, 1, 9, 7));
    // Row 4 is the middle of the ellipse, (1 + 7) / 2, where it touches its left side at 1 and its
    // right side at 9. The row text stops at 7 and the right side is checked on its own.
    EXPECT_EQ(Row(alDevice, 4, 0, 7), ".#......");
    EXPECT_TRUE(IsInk(alDevice.GetPixel(Point(9, 4))));
}

TEST(VirtualDevice, FarOffLineDrawsItsVisiblePartWithItsSlope)
{
    VirtualDevice alDevice;
    Sized(alDevice, 60, 40);
    // Half as steep as it is long: it passes (40, 20) whatever the far end.
    alDevice.DrawLine(Point(0, 0), Point(2000000, 1000000));
    // At x 40 the line is at y 40 / 2 = 20. Cutting each far coordinate to 32767 on its own would
    // make the slope 1 and miss this pixel.
    EXPECT_TRUE(IsInk(alDevice.GetPixel(Point(40, 20))));
    EXPECT_FALSE(IsInk(alDevice.GetPixel(Point(40, 25))));
    // A horizontal line from far left to far right covers the whole row.
    alDevice.DrawLine(Point(-5000000, 30), Point(5000000, 30));
    EXPECT_EQ(Row(alDevice, 30, 0, 59), std::string(60, '#'));
    // A point whose 16-bit wrap would land inside draws nothing.
    alDevice.DrawPixel(Point(65536 + 5, 35), Color(COL_BLACK));
    EXPECT_FALSE(IsInk(alDevice.GetPixel(Point(5, 35))));
}

TEST(VirtualDevice, ClipRegionKeepsPixelsOutside)
{
    VirtualDevice alDevice;
    Sized(alDevice, 20, 4);
    // The region takes in its last column too: 5 to 9 leaves five pixels of a line drawn from 0 to
    // 19.
    alDevice.ChangeClipRegion(Region(Rectangle(5, 0, 9, 3)));
    alDevice.DrawLine(Point(0, 1), Point(19, 1));
    // Called without a region, this lifts the clipping, so the next line shows left of the old
    // region.
    alDevice.ChangeClipRegion();
    alDevice.DrawLine(Point(0, 2), Point(3, 2));
    EXPECT_EQ(Row(alDevice, 1, 0, 19), ".....#####..........");
    EXPECT_EQ(Row(alDevice, 2, 0, 5), "####..");
}

TEST(VirtualDevice, PixelsCopyBackAndOver)
{
    VirtualDevice alSource;
    Sized(alSource, 10, 10);
    alSource.DrawPixel(Point(2, 3), Color(COL_RED));
    alSource.DrawPixel(Point(3, 3), Color(0x1234, 0x5656, 0xABAB));
    EXPECT_EQ(alSource.GetPixel(Point(2, 3)), Color(COL_RED));
    // The device keeps 8 bits a channel, the high byte of each 16-bit value: 0x1234 comes back as
    // 0x12.
    EXPECT_EQ(alSource.GetPixel(Point(3, 3)), Color::FromRgb8(0x12, 0x56, 0xAB));
    // A point outside the picture answers the default colour.
    EXPECT_EQ(alSource.GetPixel(Point(40, 3)), Color());

    Bitmap alCopy = alSource.GetBitmap(Point(2, 3), Size(2, 1));
    ASSERT_TRUE(alCopy.GetPixels());
    EXPECT_EQ(alCopy.GetPixels()->GetSizePixel(), Size(2, 1));
    EXPECT_EQ(alCopy.GetPixels()->GetPixel(0, 0), Color(COL_RED));

    VirtualDevice alTarget;
    Sized(alTarget, 20, 20);
    // Twice as large: the red pixel covers (10, 10) to (11, 11).
    alTarget.DrawOutDev(Point(6, 4), Size(20, 20), Point(0, 0), Size(10, 10), alSource);
    // Source pixel (2, 3) doubled and moved by (6, 4) lands at (10, 10).
    EXPECT_EQ(alTarget.GetPixel(Point(10, 10)), Color(COL_RED));
    EXPECT_EQ(alTarget.GetPixel(Point(11, 11)), Color(COL_RED));
    // The next source pixel, x 3, starts at 6 + 3 * 2 = 12.
    EXPECT_EQ(alTarget.GetPixel(Point(12, 10)), Color::FromRgb8(0x12, 0x56, 0xAB));
    // Target x 9 belongs to source x 1, which was never drawn on and is white.
    EXPECT_EQ(alTarget.GetPixel(Point(9, 10)), Color(COL_WHITE));
}

TEST(VirtualDevice, SizeOutsideTheRangeIsRefusedAndKeepsThePicture)
{
    VirtualDevice alDevice;
    Sized(alDevice, 30, 20);
    alDevice.DrawPixel(Point(1, 1), Color(COL_BLUE));
    // One width is above the accepted range, the other below it. Both refusals must leave size and
    // pixels alone.
    EXPECT_FALSE(alDevice.SetOutputSizePixel(Size(40000, 10)));
    EXPECT_FALSE(alDevice.SetOutputSizePixel(Size(0, 10)));
    EXPECT_EQ(alDevice.GetOutputSizePixel(), Size(30, 20));
    // With false the old picture is carried into the new size.
    EXPECT_TRUE(alDevice.SetOutputSizePixel(Size(40, 40), false));
    EXPECT_EQ(alDevice.GetPixel(Point(1, 1)), Color(COL_BLUE));
    alDevice.ChangeBackgroundBrush(Brush(Color(COL_YELLOW)));
    // With true the picture is erased in the current background colour, even though the size stays
    // the same.
    EXPECT_TRUE(alDevice.SetOutputSizePixel(Size(40, 40), true));
    EXPECT_EQ(alDevice.GetPixel(Point(1, 1)), Color(COL_YELLOW));
}

// The fixed-pitch font gives every character one width, so that columns of
// text line up; the application font does not.
TEST(VirtualDevice, FixedPitchFontGivesEveryCharacterOneWidth)
{
    VirtualDevice alDevice;
    alDevice.ChangeFont(AppFonts::GetFixedAppFont());
    const long alWidth = alDevice.GetTextWidth(String("MMMMMMMMMM"));
    EXPECT_GT(alWidth, 0);
    // Narrow letters, blanks and digits with signs, ten characters each like the text they are
    // compared with.
    for (const char* plText : {"iiiiiiiiii", "          ", "1.50 -2.00"})
        EXPECT_EQ(alDevice.GetTextWidth(String(plText)), alWidth) << plText;
    alDevice.ChangeFont(AppFonts::GetAppFont());
    // The counter-check: in the application font ten i are narrower than ten M.
    EXPECT_LT(alDevice.GetTextWidth(String("iiiiiiiiii")), alDevice.GetTextWidth(String("MMMMMMMMMM")));
}
