/*
 * Checks edge cases of the small value types: colour channel widths, inclusive rectangle edges,
 * and dates and times outside the calendar.
 */
#include "platform/base/Color.h"
#include "platform/base/DateTime.h"
#include "platform/base/Geometry.h"

#include <gtest/gtest.h>

TEST(Values, ColourChannelsAreSixteenBit)
{
    // An 8-bit channel is widened by repeating its byte, so 0xFF becomes the full 0xFFFF.
    EXPECT_EQ(Color::FromRgb8(0xD4, 0, 0xFF).GetRed(), 0xD4D4);
    EXPECT_EQ(Color(COL_WHITE), Color(0xFFFF, 0xFFFF, 0xFFFF));
    EXPECT_EQ(Color(COL_GRAY).GetRed8(), 0x80);
}

TEST(Values, RectangleIncludesItsEdges)
{
    Rectangle alRect(Point(10, 20), Size(5, 4));
    // The edge belongs to the rectangle: 10 + 5 - 1 = 14.
    EXPECT_EQ(alRect.Right(), 14);
    EXPECT_EQ(alRect.Bottom(), 23);
    EXPECT_EQ(alRect.GetSize(), Size(5, 4));
    EXPECT_TRUE(alRect.IsInside(Point(14, 23)));
    EXPECT_FALSE(alRect.IsInside(Point(15, 23)));
    EXPECT_TRUE(Rectangle().IsEmpty());
}

TEST(Values, DatesCheckTheirCalendar)
{
    EXPECT_TRUE(Date(29, 2, 2024).IsValid());
    EXPECT_FALSE(Date(29, 2, 2023).IsValid());
    EXPECT_FALSE(Date(1, 13, 2023).IsValid());
    EXPECT_LT(Date(31, 12, 2023), Date(1, 1, 2024));
    EXPECT_FALSE(Time(24, 0).IsValid());
}
