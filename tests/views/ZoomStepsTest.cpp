/*
 * Checks the zoom ladder and the bitmaps of its two buttons. A scale given to ZoomSteps is moved
 * up to a step of the ladder, Next and Previous then walk it one step at a time and return the
 * step reached, and both stay put at its ends.
 */
#include "views/base/ZoomSteps.h"

#include "platform/gui/BitmapQt.h"
#include "platform/gui/BitmapTable.h"
#include "platform/gui/GuiQt.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ZoomSteps, StartsAtTwoAndSnapsAStoredScaleUpToAStep)
{
    EXPECT_EQ(ZoomSteps().Get(), 2.0f);
    struct Case { double amStored; float amExpected; };
    // A scale between two steps takes the upper one, so 10.5 becomes 20. Values outside 0.01 to
    // 200, infinity included, take the nearer end, and NaN, which compares with nothing, gives the
    // default of 2.
    const Case alCases[] = {
        {5.0, 5.0f}, {2.5, 3.0f}, {0.001, 0.01f}, {500.0, 200.0f}, {200.0, 200.0f}, {0.01, 0.01f},
        {0.011, 0.02f}, {10.5, 20.0f}, {-3.0, 0.01f}, {std::nan(""), 2.0f}, {HUGE_VAL, 200.0f},
    };
    for (const Case& rlCase : alCases)
        EXPECT_EQ(ZoomSteps(rlCase.amStored).Get(), rlCase.amExpected) << rlCase.amStored;
}

TEST(ZoomSteps, PreviousAndNextWalkTheWholeLadder)
{
    ZoomSteps alZoom(0.01);
    for (int i = 1; i < ZoomSteps::NrOfSteps; ++i)
        EXPECT_EQ(alZoom.Next(), ZoomSteps::Steps[i]) << i;
    // One call more than there are steps: the top is kept.
    EXPECT_EQ(alZoom.Next(), 200.0f);
    for (int i = ZoomSteps::NrOfSteps - 2; i >= 0; --i)
        EXPECT_EQ(alZoom.Previous(), ZoomSteps::Steps[i]) << i;
    EXPECT_EQ(alZoom.Previous(), 0.01f);
    EXPECT_EQ(alZoom.Get(), 0.01f);

    ZoomSteps alOne(1.0);
    // The copy moves on its own: one goes down from 1 while the other goes up from it.
    ZoomSteps alOther = alOne;
    EXPECT_EQ(alOne.Previous(), 0.5f);
    EXPECT_EQ(alOther.Next(), 2.0f);
    ZoomSteps alTen(10.0);
    EXPECT_EQ(ZoomSteps(alTen).Next(), 20.0f);
    EXPECT_EQ(alTen.Previous(), 9.0f);
}

TEST(ZoomSteps, TheButtonsBitmapsAreOursAndShowPlusAndMinus)
{
    guiqt::EnsureQtApplication();
    for (uint32_t alId : {1041u, 1042u, 1141u, 1142u, 1241u, 1242u, 1341u, 1342u})
        EXPECT_EQ(BitmapTable::GetSizePixel(Bitmap(ResId(alId))), Size(26, 25)) << alId;
    // The plus has a vertical bar through the middle, the minus not.
    for (uint32_t alState : {0u, 100u, 200u})
    {
        const QImage alMinus = guiqt::ImageOf(Bitmap(ResId(1041 + alState)));
        const QImage alPlus = guiqt::ImageOf(Bitmap(ResId(1042 + alState)));
        // Both signs share the centre. (12, 7) lies above it, where the minus shows the same
        // colour as the background at (5, 5).
        EXPECT_EQ(alMinus.pixel(12, 12), alPlus.pixel(12, 12)) << alState;
        EXPECT_EQ(alMinus.pixel(12, 7), alMinus.pixel(5, 5)) << alState;
        EXPECT_NE(alPlus.pixel(12, 7), alPlus.pixel(5, 5)) << alState;
    }
}
