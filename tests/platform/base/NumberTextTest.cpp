#include "platform/base/NumberText.h"

#include <gtest/gtest.h>

TEST(NumberText, FloatsKeepSevenSignificantDigits)
{
    struct Case { double value; const char* text; };
    const Case cases[] = {
        {0.85f, "0.85"},  {1.2345678, "1.234568"}, {0.1f, "0.1"}, {0.2f, "0.2"},
        {100.0, "100"},   {-3.5, "-3.5"},          {0.0, "0"},    {12345678.0, "1.234568e+07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberText::FromFloat(c.value), c.text) << c.value;
}

TEST(NumberText, ShortFloatTextsReadBackToTheSameFloat)
{
    for (float v : {0.85f, 0.2f, 0.1f, 97.5f, -0.001f})
    {
        auto alRead = NumberText::ToFloat(NumberText::FromFloat(v));
        ASSERT_TRUE(alRead);
        EXPECT_EQ(static_cast<float>(*alRead), v);
    }
}

TEST(NumberText, StrictReads)
{
    EXPECT_EQ(NumberText::ToInt("-12"), -12);
    EXPECT_EQ(NumberText::ToInt("+7"), 7);
    EXPECT_FALSE(NumberText::ToInt(""));
    EXPECT_FALSE(NumberText::ToInt(" 5"));
    EXPECT_FALSE(NumberText::ToInt("5x"));
    EXPECT_EQ(NumberText::ToUnsigned("42"), 42u);
    EXPECT_FALSE(NumberText::ToUnsigned("-1"));
    EXPECT_FALSE(NumberText::ToUnsigned("+1"));
    EXPECT_FALSE(NumberText::ToFloat("1.5 "));
    EXPECT_FALSE(NumberText::ToFloat("nan"));
}

TEST(NumberText, FixedRoundsHalfAwayFromZeroOnTheDecimalValue)
{
    struct Case { double value; int decimals; const char* text; };
    const Case cases[] = {
        {2.675, 2, "2.68"},  {1.005, 2, "1.01"}, {-2.5, 0, "-3"},   {0.5, 0, "1"},
        {9.995, 2, "10.00"}, {1.0, 3, "1.000"},  {-0.004, 2, "0.00"}, {123.456, 1, "123.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberText::Fixed(c.value, c.decimals), c.text) << c.value;
    EXPECT_EQ(NumberText::Fixed(2.5, 1, ','), "2,5");
}
