/*
 * Checks how shapes are cut to the device range of -32768 to 32767, both ends included. ClipLine
 * changes its two points in place and answers whether anything is left, while ClipPolygon and
 * EllipseOutline return new lists of points.
 */
#include "platform/gui/DeviceClip.h"

#include <gtest/gtest.h>

#include <cmath>

using DeviceClip::PointF;

TEST(DeviceClip, LineIsCutAtTheRangeAndKeepsItsSlope)
{
    PointF alFrom{0, 0};
    PointF alTo{200000, 100000};
    ASSERT_TRUE(DeviceClip::ClipLine(alFrom, alTo));
    EXPECT_DOUBLE_EQ(alTo.x, 32767);
    // The slope is 1/2, so the cut at x = 32767 gives y = 16383.5, not rounded.
    EXPECT_DOUBLE_EQ(alTo.y, 32767 / 2.0);
    EXPECT_DOUBLE_EQ(alFrom.x, 0);
}

TEST(DeviceClip, LineWhollyOutsideIsDropped)
{
    PointF alFrom{40000, 0};
    PointF alTo{90000, 10};
    EXPECT_FALSE(DeviceClip::ClipLine(alFrom, alTo));
    // x crosses the whole range here, but y stays at 40000.
    PointF alFrom2{-50000, 40000};
    PointF alTo2{50000, 40000};
    EXPECT_FALSE(DeviceClip::ClipLine(alFrom2, alTo2));
}

TEST(DeviceClip, LineInsideIsUnchanged)
{
    PointF alFrom{-5, 7};
    PointF alTo{32767, -32768};
    ASSERT_TRUE(DeviceClip::ClipLine(alFrom, alTo));
    EXPECT_DOUBLE_EQ(alFrom.x, -5);
    EXPECT_DOUBLE_EQ(alTo.y, -32768);
}

TEST(DeviceClip, PolygonCrossingTheRangeGetsCornersOnItsEdge)
{
    std::vector<PointF> alTriangle = {{0, 0}, {100000, 0}, {0, 100}};
    std::vector<PointF> alClipped = DeviceClip::ClipPolygon(alTriangle);
    // The corner at x = 100000 gives way to two on the edge, at y = 0 and y = 100 - 32.767 =
    // 67.233.
    ASSERT_EQ(alClipped.size(), 4u);
    for (const PointF& rlPoint : alClipped)
    {
        EXPECT_TRUE(DeviceClip::IsInside(rlPoint));
        // Every corner lies on the triangle's border: y = 100 - x / 1000 or an axis.
        EXPECT_LE(rlPoint.y, 100 - rlPoint.x / 1000 + 1e-9);
    }
    EXPECT_TRUE(DeviceClip::ClipPolygon({{40000, 0}, {50000, 0}, {45000, 10}}).empty());
}

TEST(DeviceClip, EllipseOutlineStaysCloseToTheCurve)
{
    std::vector<PointF> alOutline = DeviceClip::EllipseOutline(PointF{-1000, -500}, PointF{1000, 500});
    ASSERT_GE(alOutline.size(), 16u);
    for (std::size_t i = 0; i < alOutline.size(); ++i)
    {
        const PointF& a = alOutline[i];
        const PointF& b = alOutline[(i + 1) % alOutline.size()];
        // The half axes are 1000 and 500, hence the squares 1e6 and 2.5e5.
        EXPECT_NEAR(a.x * a.x / 1e6 + a.y * a.y / 2.5e5, 1.0, 1e-9);
        // The middle of each chord is at most about a pixel inside the curve.
        double alMx = (a.x + b.x) / 2;
        double alMy = (a.y + b.y) / 2;
        double alScale = std::sqrt(alMx * alMx / 1e6 + alMy * alMy / 2.5e5);
        EXPECT_GT(alScale, 1.0 - 1.0 / 500);
    }
}
