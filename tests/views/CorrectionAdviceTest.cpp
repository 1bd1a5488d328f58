/*
 * Checks the advice worked out from the colours of a sample and a standard: which words on
 * lightness and chroma it gives and which two hue families it names. Tables of colour pairs go
 * through ComputeCorrectionAdvice, and the resulting fields are compared with the expected ones.
 * The ring functions that find a family's neighbours are also tested by themselves. Further cases
 * sit right at the thresholds, where a rounding error would change the answer. The tests share
 * only the helper Polar and can run in any order.
 */
#include "views/base/CorrectionAdvice.h"

#include "platform/colour/LABVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
// Turns lightness, chroma and a hue in degrees into L*, a*, b* with a = C cos h and b = C sin h.
// Because a and b are rounded to float, a hue worked out from them is only nearly the one given.
LABVector Polar(float axL, float axC, double axHueDegrees)
{
    const double h = axHueDegrees * std::numbers::pi / 180.0;
    return LABVector(axL, float(axC * std::cos(h)), float(axC * std::sin(h)));
}
} // namespace

TEST(CorrectionAdvice, TextsAndFamiliesOfEachDeviation)
{
    // Eleven hue sectors of 32.73 degrees: family 3 is 98.2-130.9, 7 is
    // 229.1-261.8, 10 is 261.8-294.5, 0 is 0-32.7, 12 is 327.3-360.
    struct Case
    {
        const char* amWhat;
        LABVector amSample, amStandard;
        bool amNeeded;
        int amA, amB;
        // In the first line the slots hold chroma (4 more, 5 less), lightness (8 lighter, 9
        // darker) and hue family, with -1 for no word. The second line uses 6, 7, 10 and 11 in the
        // same way.
        CorrectionLine amFirst, amSecond;
    };
    // A standard at hue 110 is in family 3, with neighbours 2 and 4. A sample at 120 gives 2 and
    // then 4, one at 100 gives them swapped. At 40 degrees, from family 3 to 5, the sample's own
    // family comes first.
    const Case alCases[] = {
        {"within 0.1: text 13 alone", LABVector(50.05f, 20, 0), LABVector(50, 20.08f, 0), false, 1, 12, {}, {}},
        {"lightness only", LABVector(50.5f, 20, 0.01f), LABVector(50, 20, 0), true, 12, 1, {-1, 8, -1}, {-1, 10, -1}},
        {"darker and less chroma", LABVector(49, 19, 0.01f), LABVector(50, 20, 0), true, 12, 1, {5, 9, -1}, {7, 11, -1}},
        {"family 3, hue 10 larger", Polar(50, 30, 120), Polar(50, 30, 110), true, 2, 4, {-1, -1, 2}, {-1, -1, 4}},
        {"family 3, hue 10 smaller", Polar(50, 30, 100), Polar(50, 30, 110), true, 4, 2, {-1, -1, 4}, {-1, -1, 2}},
        {"family 7, positive", Polar(50, 30, 245), Polar(50, 30, 240), true, 6, 10, {-1, -1, 6}, {-1, -1, 10}},
        {"family 10, negative", Polar(50, 30, 270), Polar(50, 30, 275), true, 11, 7, {-1, -1, 11}, {-1, -1, 7}},
        {"standard 350, sample 10: positive", Polar(50, 30, 10), Polar(50, 30, 350), true, 11, 0, {-1, -1, 11}, {-1, -1, 0}},
        {"standard 10, sample 350: negative", Polar(50, 30, 350), Polar(50, 30, 10), true, 1, 12, {-1, -1, 1}, {-1, -1, 12}},
        {"two steps away, 40 degrees", Polar(50, 30, 168), Polar(50, 30, 128), true, 5, 3, {-1, -1, 5}, {-1, -1, 3}},
        {"hue difference 5: no override", Polar(50, 30, 133), Polar(50, 30, 128), true, 2, 4, {-1, -1, 2}, {-1, -1, 4}},
        {"neutral standard, same family: no hue text", LABVector(50, 0.5f, 0), LABVector(50, 0, 0), true, -1, -1,
         {4, -1, -1}, {6, -1, -1}},
        {"neutral standard, sample family: no second", Polar(50, 30, 115), LABVector(50, 0, 0), true, 3, -1,
         {4, -1, -1}, {6, -1, -1}},
    };
    for (const Case& c : alCases)
    {
        const CorrectionAdvice a = ComputeCorrectionAdvice(c.amSample, c.amStandard);
        EXPECT_EQ(a.amNeeded, c.amNeeded) << c.amWhat;
        EXPECT_EQ(a.amFamilyA, c.amA) << c.amWhat;
        EXPECT_EQ(a.amFamilyB, c.amB) << c.amWhat;
        EXPECT_EQ(a.amFirst, c.amFirst) << c.amWhat;
        EXPECT_EQ(a.amSecond, c.amSecond) << c.amWhat;
    }
}

TEST(CorrectionAdvice, HueDirectionFollowsTheShorterArcAndTheRingWraps)
{
    // The difference is sample minus standard, 10 - 350 = -340, not folded into half a circle. The
    // direction is positive all the same, since the shorter way runs 20 degrees upward.
    EXPECT_NEAR(ComputeCorrectionAdvice(Polar(50, 30, 10), Polar(50, 30, 350)).amHueDifference, -340.0, 1e-3);
    EXPECT_TRUE(ComputeCorrectionAdvice(Polar(50, 30, 10), Polar(50, 30, 350)).amPositive);
    EXPECT_FALSE(ComputeCorrectionAdvice(Polar(50, 30, 350), Polar(50, 30, 10)).amPositive);
    EXPECT_FALSE(ComputeCorrectionAdvice(Polar(50, 30, 10), Polar(51, 30, 10)).amPositive) << "no hue change";
    // The ring runs from 0 to 7, goes on with 10 to 12 and closes back to 0. The families 8 and 9
    // are not on it and have no neighbour, hence -1.
    EXPECT_EQ(RingPredecessor(0), 12);
    EXPECT_EQ(RingSuccessor(7), 10);
    EXPECT_EQ(RingSuccessor(12), 0);
    EXPECT_EQ(RingPredecessor(10), 7);
    EXPECT_EQ(RingSuccessor(8), -1);
    EXPECT_EQ(RingPredecessor(9), -1);
}

TEST(CorrectionAdvice, AWordOnlyPastATenthAndTheSamplesFamilyOnlyPastFiveDegrees)
{
    // 0.1f less 0 is exactly the threshold: a difference of 0.1 gives no word.
    struct Threshold
    {
        const char* amWhat;
        LABVector amSample, amStandard;
        bool amNeeded;
        CorrectionLine amFirst;
    };
    // The other value is 0 because 50.1f - 50 would come out slightly below 0.1f and miss the
    // edge. In the last two rows the chroma calls for a correction, yet the lightness slot stays
    // empty.
    const Threshold alThresholds[] = {
        {"dL +0.1 alone", LABVector(0.1f, 0, 0), LABVector(0, 0, 0), false, {}},
        {"dL -0.1 alone", LABVector(0, 0, 0), LABVector(0.1f, 0, 0), false, {}},
        {"dC +0.1 alone", LABVector(50, 0.1f, 0), LABVector(50, 0, 0), false, {}},
        {"dL +0.1 beside more chroma", LABVector(0.1f, 20, 0), LABVector(0, 10, 0), true, {4, -1, -1}},
        {"dL -0.1 beside less chroma", LABVector(0, 10, 0), LABVector(0.1f, 20, 0), true, {5, -1, -1}},
    };
    for (const Threshold& c : alThresholds)
    {
        const CorrectionAdvice a = ComputeCorrectionAdvice(c.amSample, c.amStandard);
        EXPECT_EQ(a.amNeeded, c.amNeeded) << c.amWhat;
        if (c.amNeeded)
        {
            EXPECT_EQ(a.amFirst, c.amFirst) << c.amWhat;
        }
    }

    // A neutral standard's family (8) is on no ring, so only the override
    // names a family: the sample's, between 5 and 355 degrees of hue change.
    struct Edge
    {
        double amSampleHue;
        int amA;
    };
    // The standard's hue counts as 0, so the sample's hue is the difference itself. 5.1 lies in
    // family 0 and 354.9 in family 12; 4.9 and 355.1 are less than 5 degrees away round the circle
    // and name none.
    const Edge alEdges[] = {{4.9, -1}, {5.1, 0}, {354.9, 12}, {355.1, -1}};
    for (const Edge& e : alEdges)
    {
        const CorrectionAdvice a = ComputeCorrectionAdvice(Polar(50, 30, e.amSampleHue), LABVector(50, 0, 0));
        EXPECT_EQ(a.amStandardFamily, 8);
        EXPECT_EQ(a.amFamilyA, e.amA) << "sample hue " << e.amSampleHue;
        EXPECT_EQ(a.amFamilyB, -1) << "sample hue " << e.amSampleHue;
    }
}
