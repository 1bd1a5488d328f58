/*
 * Checks how dates and times become text and how a plot marker is drawn. The thin cross is judged
 * by the pixels of a virtual device, because its result is a set of covered points. The bold cross
 * is judged by the calls a recording device keeps, which hold the corners, pen and brush of each
 * call. In both cases the device must have its own pen back afterwards.
 */
#include "views/base/DateTimeText.h"
#include "views/base/PlotMarker.h"

#include "platform/gui/RecordingDevice.h"
#include "platform/gui/VirtualDevice.h"

#include <gtest/gtest.h>

TEST(DateTimeText, PartsHaveTwoDigitsAndTheLongDateTheWholeYear)
{
    struct Case { String amText; const char* amExpected; };
    // Two digits are a minimum, not a cut: 123 stays whole, and -3 already fills two places with
    // its sign. Likewise the long date leaves the year 987 at three digits.
    const Case alCases[] = {
        {FormatShortDate(Date(5, 3, 2009)), "05.03.09"},
        {FormatLongDate(Date(5, 3, 2009)), "05.03.2009"},
        {FormatShortDate(Date(31, 12, 2000)), "31.12.00"},
        {FormatLongDate(Date(1, 1, 987)), "01.01.987"},
        {FormatShortTime(Time(7, 5, 9)), "07:05"},
        {FormatLongTime(Time(7, 5, 9)), "07:05:09"},
        {FormatLongTime(Time(23, 59, 0)), "23:59:00"},
        {FormatTwoDigits(0), "00"},
        {FormatTwoDigits(10), "10"},
        {FormatTwoDigits(123), "123"},
        {FormatTwoDigits(-3), "-3"},
    };
    for (const Case& rlCase : alCases)
        EXPECT_EQ(rlCase.amText, String(rlCase.amExpected));
}

TEST(PlotMarker, ThinCrossCoversItsDiagonalsAndRestoresThePen)
{
    VirtualDevice alDevice;
    ASSERT_TRUE(alDevice.SetOutputSizePixel(Size(100, 100)));
    // A wide dashed green pen differs from the marker's in every respect, so the comparison at the
    // end would notice a pen left behind.
    Pen alPen(Color(COL_GREEN), 3, PEN_DASH);
    alDevice.ChangePen(alPen);
    PlotMarker alMarker(&alDevice, Point(50, 50), 4, Color(COL_BLUE));
    alMarker.DrawCross();
    // Size 4 reaches from 46 to 54 with both ends drawn; 45 and 55 must stay white.
    for (int d = -4; d <= 4; ++d)
    {
        EXPECT_EQ(alDevice.GetPixel(Point(50 + d, 50 + d)), Color(COL_BLUE)) << d;
        EXPECT_EQ(alDevice.GetPixel(Point(50 + d, 50 - d)), Color(COL_BLUE)) << d;
    }
    EXPECT_EQ(alDevice.GetPixel(Point(45, 45)), Color(COL_WHITE));
    EXPECT_EQ(alDevice.GetPixel(Point(55, 55)), Color(COL_WHITE));
    EXPECT_EQ(alDevice.GetPixel(Point(51, 50)), Color(COL_WHITE));
    EXPECT_EQ(alDevice.GetPen(), alPen);
}

TEST(PlotMarker, BoldCrossIsTheFilledSixteenCornerX)
{
    RecordingDevice alDevice;
    Brush alBrush(Color(COL_YELLOW), BRUSH_NULL);
    alDevice.ChangeFillInBrush(alBrush);
    PlotMarker alMarker(&alDevice, Point(20, 30), 6, Color(COL_BLACK), Color(COL_GREEN));
    alMarker.DrawBoldCross();

    ASSERT_EQ(alDevice.GetCalls().size(), 1u);
    const DrawCall& rlCall = alDevice.GetCalls()[0];
    EXPECT_EQ(rlCall.amKind, DRAW_POLYGON);
    // Centre (20, 30) and size 6 span 14 to 26 by 24 to 36. The arms are cut 2 units from each
    // corner, as in 14 + 2 = 16, and meet 2 units from the centre, as in 30 - 2 = 28.
    const std::vector<Point> alExpected = {
        Point(14, 24), Point(16, 24), Point(20, 28), Point(24, 24), Point(26, 24), Point(26, 26),
        Point(22, 30), Point(26, 34), Point(26, 36), Point(24, 36), Point(20, 32), Point(16, 36),
        Point(14, 36), Point(14, 34), Point(18, 30), Point(14, 26)};
    EXPECT_EQ(rlCall.amLogical, alExpected);
    EXPECT_EQ(rlCall.amState.amPen, Pen(Color(COL_BLACK), 1, PEN_SOLID));
    EXPECT_EQ(rlCall.amState.amFillBrush, Brush(Color(COL_GREEN), BRUSH_SOLID));
    EXPECT_EQ(alDevice.GetFillInBrush(), alBrush);
    EXPECT_EQ(alDevice.GetPen(), Pen());
}

TEST(PlotMarker, StyleOneDrawsTheBoldCross)
{
    RecordingDevice alDevice;
    PlotMarker alMarker(&alDevice, Point(10, 10), 3, Color(COL_RED));
    alMarker.Draw();
    EXPECT_EQ(alDevice.GetCalls(DRAW_LINE).size(), 2u);
    alMarker.SetStyle(1);
    alMarker.SetFillColour(Color(COL_CYAN));
    alMarker.Draw();
    ASSERT_EQ(alDevice.GetCalls(DRAW_POLYGON).size(), 1u);
    EXPECT_EQ(alDevice.GetCalls(DRAW_POLYGON)[0].amState.amFillBrush.GetColor(), Color(COL_CYAN));
    // The light red fill of the short constructor.
    PlotMarker alDefault(&alDevice, Point(10, 10), 3, Color(COL_RED));
    alDefault.DrawBoldCross();
    // Index 1, because the device still holds the polygon of the first marker.
    EXPECT_EQ(alDevice.GetCalls(DRAW_POLYGON)[1].amState.amFillBrush.GetColor(), Color(COL_LIGHTRED));
}
