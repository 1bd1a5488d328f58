/*
 * Compares the number texts and reads of NumberText with fixed texts and with std::from_chars,
 * snprintf and strtod. The two C functions follow the current locale, so the tests that use them
 * as reference switch to "C" first. A further test writes the same values under "C" and under a
 * comma locale and expects equal texts. SampleValues supplies both the printf and the locale
 * comparison.
 */
#include "platform/base/NumberText.h"

#include "tests/support/CommaLocale.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// 0.85f is about 0.850000024 as a double; seven digits bring back 0.85. 12345678 has eight digits
// before the point, so it turns to the exponent form and its last digit is rounded away.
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
    // These values have short decimal texts. Seven digits do not tell every two floats apart, so
    // the round trip is not to be expected of arbitrary ones.
    for (float v : {0.85f, 0.2f, 0.1f, 97.5f, -0.001f})
    {
        auto alRead = NumberText::ToFloat(NumberText::FromFloat(v));
        ASSERT_TRUE(alRead);
        EXPECT_EQ(static_cast<float>(*alRead), v);
    }
}

// The whole text has to be the number: a blank on either side or a trailing letter refuses it.
// ToUnsigned takes no sign, not even the plus that ToInt accepts.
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

// Every text reads as std::from_chars reads it, to the last bit and the
// sign of a zero: the short decimals of stored values and the forms around
// the limits of exact digits (2^53, 19 digits, 22 after the point).
TEST(NumberText, FloatsReadExactlyAsFromCharsReadsThem)
{
    for (const char* plText :
         {"0", "-0", "-0.0", "0.5", "0.2045", "-12.75", "+3.25", "0.1", "0.30000000000000004", "123456.789",
          "9007199254740992", "9007199254740993", "900719925474099.3", "1234567890123456789", "12345678901234567890",
          "0.1234567890123456789", "0.0000000000000000000001", "0.00000000000000000000001", "1e5", "2.5E-3",
          "1.7976931348623157e308", "4.9e-324", "00012.5000", "79.99999999999999", "1.", ".5", "-.5", "1.2.3",
          "--1", "+-1", "-", "1e400", "271495914.79729864", "0.5781835125191144287", "-0.12345678901234567"})
    {
        SCOPED_TRACE(plText);
        const std::string_view alText(plText);
        // std::from_chars does not accept a leading plus, so it is stepped over for the reference.
        const char* plBegin = alText.data() + (alText.starts_with('+') ? 1 : 0);
        double alExpected = 0;
        const auto [plStop, alError] = std::from_chars(plBegin, alText.data() + alText.size(), alExpected);
        // A read counts only if it used the whole text and gave a finite value: "1.2.3" stops at
        // the second point, and "1e400" is out of range.
        const bool alReads = plBegin != alText.data() + alText.size() && alError == std::errc() &&
                             plStop == alText.data() + alText.size() && std::isfinite(alExpected);
        const std::optional<double> alRead = NumberText::ToFloat(alText);
        ASSERT_EQ(alRead.has_value(), alReads);
        if (alRead)
        {
            // Compared as bits because == takes -0.0 and 0.0 as equal.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(*alRead), std::bit_cast<std::uint64_t>(alExpected));
        }
    }
}

TEST(NumberText, FixedRoundsHalfAwayFromZeroOnTheDecimalValue)
{
    struct Case { double value; int decimals; const char* text; };
    // The double nearest 2.675 lies slightly below it, so printf would give 2.67; Fixed rounds the
    // decimal 2.675 and gives 2.68. -0.004 rounds to zero and loses its sign.
    const Case cases[] = {
        {2.675, 2, "2.68"},  {1.005, 2, "1.01"}, {-2.5, 0, "-3"},   {0.5, 0, "1"},
        {9.995, 2, "10.00"}, {1.0, 3, "1.000"},  {-0.004, 2, "0.00"}, {123.456, 1, "123.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberText::Fixed(c.value, c.decimals), c.text) << c.value;
    EXPECT_EQ(NumberText::Fixed(2.5, 1, ','), "2,5");
}

namespace
{
std::string Printf(const char* pxFormat, double axValue)
{
    // The longest text needed is 1e300 with six decimals: 301 digits, the point and 6 more, 308
    // characters.
    char alText[400];
    std::snprintf(alText, sizeof alText, pxFormat, axValue);
    return alText;
}

// Values of every size and sign, ties of the decimal rounding among them.
std::vector<double> SampleValues()
{
    std::vector<double> alValues = {0.0, -0.0, 0.5, 1.5, 2.5, 0.125, 0.375, -0.125, 2.675, 1.005, 0.85f, 1.5f,
                                    -0.001, 99.99999, 1e-7, 123456789.0, 1e21, -3.25e-5, 1e300};
    // The fixed seed makes each call return the same values, which the locale test relies on when
    // it builds its text twice.
    std::mt19937 alRandom(58);
    std::uniform_real_distribution<double> alMantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> alExponent(-8, 9);
    for (int i = 0; i < 3000; ++i)
    {
        const double alValue = alMantissa(alRandom) * std::pow(10.0, alExponent(alRandom));
        // Every second value is rounded to float first, so doubles that came from floats are
        // covered too.
        alValues.push_back(i % 2 ? double(float(alValue)) : alValue);
    }
    return alValues;
}
} // namespace

TEST(NumberText, TextsAreTheBytesPrintfGivesUnderC)
{
    LocaleScope alClassic("C");
    for (double v : SampleValues())
    {
        ASSERT_EQ(NumberText::FromFloat(v), Printf("%.7g", v)) << v;
        for (int d : {0, 1, 2, 3, 4, 5, 6})
            ASSERT_EQ(NumberText::Decimals(v, d), Printf(("%." + std::to_string(d) + "f").c_str(), v)) << v << " " << d;
    }
    // Infinities have no digits to round; their texts have to match printf as well.
    for (double v : {HUGE_VAL, -HUGE_VAL})
    {
        EXPECT_EQ(NumberText::FromFloat(v), Printf("%.7g", v));
        EXPECT_EQ(NumberText::Decimals(v, 2), Printf("%.2f", v));
    }
}

TEST(NumberText, TextsAndReadsAreTheSameUnderACommaLocale)
{
    const auto alTexts = WrittenUnderCAndComma([] {
        std::string alText;
        for (double v : SampleValues())
            alText += NumberText::FromFloat(v) + " " + NumberText::Decimals(v, 3) + " " + NumberText::Fixed(v, 2) + ";";
        bool alWhole = false;
        for (const char* plText : {"1.50", "0.85", "-2.5e-3"})
            alText += NumberText::FromFloat(NumberText::ToFloat(plText).value_or(0)) + " " +
                      NumberText::FromFloat(NumberText::LeadingFloat(plText, alWhole)) + ";";
        return alText;
    });
    EXPECT_EQ(alTexts.first, alTexts.second);
    // Equal texts could still share a mistake, so the reads are also checked against known
    // results. A refused ToFloat would show up as 0 through value_or.
    EXPECT_NE(alTexts.first.find("1.5 1.5;0.85 0.85;-0.0025 -0.0025;"), std::string::npos);
}

TEST(NumberText, LeadingFloatReadsAsStrtodDoesUnderC)
{
    LocaleScope alClassic("C");
    for (const char* plText : {"1.50", "1,50", " \t2.5x", "x", "", "+1", "-0.5", "1e3", "1e", "1e+", ".5", "5.",
                               "0x1A", "-0x1p-2", "0x", "+-1", "--1", "-", "inf", "-infinity", "1.5 "})
    {
        char* plEnd = nullptr;
        // Under "C" the comma ends the number: "1,50" gives 1 and leaves ",50" unread.
        const double alExpected = std::strtod(plText, &plEnd);
        bool alWhole = false;
        const double alValue = NumberText::LeadingFloat(plText, alWhole);
        EXPECT_EQ(alValue, alExpected) << '"' << plText << '"';
        // Whole means that something was read and nothing is left. "0x" gives 0 but stops at the
        // x, so it is not whole; the empty text is not whole either.
        EXPECT_EQ(alWhole, *plText && *plEnd == '\0' && plEnd != plText) << '"' << plText << '"';
    }
}
