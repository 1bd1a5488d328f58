/*
 * Runs the same tests on BOOLAry and CheckAry, so a change to either must keep both alike: new
 * slots are 0, writing past the end grows the array, and equality takes in the size.
 */
#include "platform/wizard/BOOLAry.h"

#include <gtest/gtest.h>

template <typename T> class IntArrayTest : public ::testing::Test
{
};
using IntArrays = ::testing::Types<BOOLAry, CheckAry>;
TYPED_TEST_SUITE(IntArrayTest, IntArrays);

TYPED_TEST(IntArrayTest, StartsWithItsSizeOfZerosAndKeepsWhatIsWritten)
{
    TypeParam alArray(3);
    ASSERT_EQ(alArray.Count(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(alArray[i], 0) << i;
    alArray.Put(1, -7);
    alArray.Put(2, 1);
    EXPECT_EQ(alArray.Get(1), -7);
    EXPECT_EQ(alArray[2], 1);
    EXPECT_EQ(alArray[3], 0) << "past the end";
    EXPECT_EQ(TypeParam().Count(), 0u);
}

TYPED_TEST(IntArrayTest, GrowsWhenWrittenPastTheEndAndResizesAndClears)
{
    TypeParam alArray(1);
    alArray.Put(0, 5);
    // Index 4 needs five slots, so the count goes from 1 to 5 and the slots 1 to 3 between are
    // filled with 0.
    alArray.Put(4, 9);
    ASSERT_EQ(alArray.Count(), 5u);
    EXPECT_EQ(alArray[0], 5);
    EXPECT_EQ(alArray[3], 0);
    EXPECT_EQ(alArray[4], 9);
    alArray.SetCount(2);
    EXPECT_EQ(alArray.Count(), 2u);
    EXPECT_EQ(alArray[0], 5);
    alArray.SetCount(4);
    EXPECT_EQ(alArray[3], 0) << "a grown slot is 0, not what was cut";
    alArray.Clear();
    EXPECT_EQ(alArray.Count(), 0u);
}

TYPED_TEST(IntArrayTest, EqualWhenSizeAndEveryElementAgree)
{
    TypeParam alLeft(2), alRight(2);
    EXPECT_TRUE(alLeft == alRight);
    alLeft.Put(1, 1);
    EXPECT_FALSE(alLeft == alRight);
    alRight.Put(1, 1);
    EXPECT_TRUE(alLeft == alRight);
    // Now 0 1 stands against 0 1 0.
    alRight.SetCount(3);
    EXPECT_FALSE(alLeft == alRight) << "a longer array differs, also with a 0 at its end";
}
