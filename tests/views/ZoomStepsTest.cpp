#include "views/base/ZoomSteps.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ZoomSteps, StartsAtTwoAndSnapsAStoredScaleUpToAStep)
{
    EXPECT_EQ(ZoomSteps().Get(), 2.0f);
    struct Case { double amStored; float amExpected; };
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
    EXPECT_EQ(alZoom.Next(), 200.0f);
    for (int i = ZoomSteps::NrOfSteps - 2; i >= 0; --i)
        EXPECT_EQ(alZoom.Previous(), ZoomSteps::Steps[i]) << i;
    EXPECT_EQ(alZoom.Previous(), 0.01f);
    EXPECT_EQ(alZoom.Get(), 0.01f);

    ZoomSteps alOne(1.0);
    ZoomSteps alOther = alOne;
    EXPECT_EQ(alOne.Previous(), 0.5f);
    EXPECT_EQ(alOther.Next(), 2.0f);
    ZoomSteps alTen(10.0);
    EXPECT_EQ(ZoomSteps(alTen).Next(), 20.0f);
    EXPECT_EQ(alTen.Previous(), 9.0f);
}
