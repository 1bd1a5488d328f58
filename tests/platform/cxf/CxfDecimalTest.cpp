#include "platform/cxf/CxfDecimal.h"
#include "platform/cxf/CxfXmlText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace
{
// What std::from_chars reads from the text, a leading '+' left out.
double FromChars(const std::string& rxText)
{
    const std::size_t alFirst = !rxText.empty() && rxText[0] == '+' ? 1 : 0;
    double alValue = 0;
    const auto alResult = std::from_chars(rxText.data() + alFirst, rxText.data() + rxText.size(), alValue);
    EXPECT_EQ(alResult.ec, std::errc()) << rxText;
    EXPECT_EQ(alResult.ptr, rxText.data() + rxText.size()) << rxText;
    return alValue;
}

void ExpectReadAsFromChars(const std::string& rxText)
{
    double alValue = -12345.0;
    const char* const plEnd = CxfDecimal::ValueAt(rxText.data(), rxText.data() + rxText.size(), alValue);
    ASSERT_EQ(plEnd, rxText.data() + rxText.size()) << rxText;
    const double alExpected = FromChars(rxText);
    EXPECT_EQ(alValue, alExpected) << rxText;
    EXPECT_EQ(std::signbit(alValue), std::signbit(alExpected)) << rxText;
}

// The digits as a decimal with axFraction of them after the point.
std::string Decimal(std::uint64_t axDigits, int axFraction)
{
    std::string alText = std::to_string(axDigits);
    if (int(alText.size()) <= axFraction)
        alText.insert(0, std::size_t(axFraction) + 1 - alText.size(), '0');
    alText.insert(alText.size() - std::size_t(axFraction), 1, '.');
    return alText;
}
} // namespace

// Decimals at the edges of the scaled way: above 2^53, 17 to 19 digits,
// up to 27 after the point, halfway between two doubles, and the forms
// left to std::from_chars.
TEST(CxfDecimal, EdgeValuesReadAsFromChars)
{
    const char* const clTexts[] = {
        // 17 significant digits, as the shortest text of many doubles.
        "0.10080240722166501", "0.30000000000000004", "0.99999999999999989", "9.9999999999999982",
        "0.12345678901234567", "1.0000000000000002", "-0.55511151231257827",
        // Digits just above 2^53 (9007199254740992).
        "9007199254740993.0", "0.9007199254740993", "9.007199254740993", "900719925474099.35",
        // Halfway between two doubles: ties to even, and just beside a tie.
        "4503599627370496.5", "4503599627370497.5", "4503599627370496.501", "4503599627370496.499",
        "9007199254740995.0", "9007199254740997.0", "18014398509481986.0", "18014398509481990.0",
        // 19 digits, the largest count scaled; 20 go to std::from_chars.
        "9999999999999999999", "9.999999999999999999", "0.1844674407370955161", "1.8446744073709551615",
        "1.84467440737095516159", "0.99999999999999999999",
        // Many places after the point, up to 27 and beyond.
        "0.0000000000000000000000001", "0.000000000000000000000000123", "0.0000000000000000000000001234",
        "0.0000000000000000012345678", "0.00000000000000000000001", "0.0000000000000000000000000000001",
        // Plain small values, zeros and signs.
        "0.1", "0.5", "3", "0", "-0", "-0.0", "0.000", "+0.25", "-9.999999999999999999",
        // Forms the scaled way leaves alone.
        "1.5e-3", "2.5E+0", "7.", ".5", "0000000000000000000000.25", "1e22", "123456789012345678901234567890"};
    for (const char* plText : clTexts)
    {
        SCOPED_TRACE(plText);
        ExpectReadAsFromChars(plText);
    }
}

// Random mantissas of 1 to 19 digits with 0 to 27 after the point.
TEST(CxfDecimal, RandomDecimalsReadAsFromChars)
{
    std::mt19937_64 alRandom(20261216);
    for (int i = 0; i < 200000; ++i)
    {
        const int alCount = 1 + int(alRandom() % 19);
        std::uint64_t alDigits = alRandom();
        std::uint64_t alLimit = 1;
        for (int k = 0; k < alCount; ++k)
            alLimit *= 10;
        alDigits = alCount == 19 ? alDigits % 10000000000000000000u : alDigits % alLimit;
        const int alFraction = int(alRandom() % 28);
        const std::string alText = Decimal(alDigits, alFraction);
        ExpectReadAsFromChars((i % 2 ? "-" : "") + alText);
        if (HasFailure())
            return;
    }
}

TEST(CxfDecimal, ValueEndsAtABlankAndRefusesWhatIsNoFiniteNumber)
{
    const std::string alList = "0.12345678901234567\t-1.25\n3";
    double alValue = 0;
    const char* p = CxfDecimal::ValueAt(alList.data(), alList.data() + alList.size(), alValue);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(*p, '\t');
    EXPECT_EQ(alValue, 0.12345678901234567);
    p = CxfDecimal::ValueAt(p + 1, alList.data() + alList.size(), alValue);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(*p, '\n');
    EXPECT_EQ(alValue, -1.25);
    for (const std::string alText : {"1e999", "nan", "inf", "", "-", "+", "1.5x", "0.12345678901234567,", "1..2", "--1"})
    {
        SCOPED_TRACE(alText);
        EXPECT_EQ(CxfDecimal::ValueAt(alText.data(), alText.data() + alText.size(), alValue), nullptr);
    }
}

// A single number of an attribute or element: blanks around it and a leading
// '+' are left out, the rest read as std::from_chars reads it, whole.
TEST(CxfDecimal, SingleNumbersReadAsFromChars)
{
    struct Case
    {
        const char* amText;
        const char* amExpected; // as std::from_chars reads it; nullptr when refused
    };
    const Case clCases[] = {
        {"380", "380"},
        {" \t10\r\n", "10"},
        {"+2.5", "2.5"},
        {"-0", "-0"},
        {"+-7.25", "-7.25"},
        {"0.10080240722166501", "0.10080240722166501"},
        {"12345678901234567890", "12345678901234567890"},
        {"1e3", "1e3"},
        {"1.", "1."},
        {".5", ".5"},
        {"", nullptr},
        {"  ", nullptr},
        {"+", nullptr},
        {"12 13", nullptr},
        {"1,5", nullptr},
        {"inf", nullptr},
        {"nan", nullptr},
        {"1e400", nullptr},
    };
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amText);
        double alValue = -12345.0;
        const bool alRead = CxfXmlText::ParseNumber(rlCase.amText, alValue);
        if (!rlCase.amExpected)
        {
            EXPECT_FALSE(alRead);
            EXPECT_EQ(alValue, -12345.0);
            continue;
        }
        ASSERT_TRUE(alRead);
        const double alExpected = FromChars(rlCase.amExpected);
        EXPECT_EQ(alValue, alExpected);
        EXPECT_EQ(std::signbit(alValue), std::signbit(alExpected));
    }
}
