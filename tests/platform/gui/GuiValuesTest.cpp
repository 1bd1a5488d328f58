/*
 * Checks two value types without opening a window: fractions made from a double or from two
 * integers, and numbers turned into text with a given count of decimals.
 */
#include "platform/gui/Fraction.h"
#include "platform/gui/GString.h"

#include <gtest/gtest.h>

TEST(Fraction, FromDoubleFindsTheSmallFraction)
{
    struct Case { double amValue; long amNumerator; long amDenominator; };
    const Case alCases[] = {{1.0, 1, 1}, {1.5, 3, 2}, {1.55, 31, 20}, {0.75, 3, 4}, {-1.25, -5, 4}, {1.6, 8, 5}};
    for (const Case& rlCase : alCases)
    {
        Fraction alFraction(rlCase.amValue);
        EXPECT_EQ(alFraction.GetNumerator(), rlCase.amNumerator) << rlCase.amValue;
        EXPECT_EQ(alFraction.GetDenominator(), rlCase.amDenominator) << rlCase.amValue;
    }
}

TEST(Fraction, MultiplicationTruncatesTowardZero)
{
    // 13 * 3 / 2 is 19.5 and loses its half on both sides of zero, where rounding down would give
    // -20. 13 * 31 / 20 is 20.15, hence 20.
    EXPECT_EQ(Fraction(3, 2).MulTrunc(13), 19);
    EXPECT_EQ(Fraction(3, 2).MulTrunc(-13), -19);
    EXPECT_EQ(Fraction(31, 20).MulTrunc(13), 20);
    // Exact where a double would round: 3 * (1/3) must not give 0.
    EXPECT_EQ(Fraction(1, 3).MulTrunc(3), 1);
}

TEST(Fraction, ZeroDenominatorIsInvalidAndWorthNothing)
{
    Fraction alFraction(5, 0);
    EXPECT_FALSE(alFraction.IsValid());
    EXPECT_EQ(alFraction.GetValue(), 0.0);
    EXPECT_EQ(alFraction.MulTrunc(100), 0);
    EXPECT_FALSE(Fraction(std::numeric_limits<double>::infinity()).IsValid());
}

TEST(GString, EveryFormUsesTheDecimalsAndThePoint)
{
    // The double nearest to 2.675 lies slightly below it, yet the text must round up.
    EXPECT_EQ(GString(2.675, 2), String("2.68"));
    EXPECT_EQ(GString(-12.5, 1, 0, 1), String("-12.5"));
    EXPECT_EQ(GString(0.0123456, 6, 2), String("0.012346"));
    // Rounded to zero, the number must lose its minus sign too.
    EXPECT_EQ(GString(-0.004, 2), String("0.00"));
    EXPECT_EQ(GString(120.5, 0), String("121"));
}
