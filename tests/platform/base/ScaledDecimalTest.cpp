#include "platform/base/ScaledDecimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <random>
#include <string>

namespace
{
std::uint64_t Bits(double axValue)
{
    return std::bit_cast<std::uint64_t>(axValue);
}

double FromChars(const std::string& rxText)
{
    double alValue = 0;
    const auto alResult = std::from_chars(rxText.data(), rxText.data() + rxText.size(), alValue);
    EXPECT_EQ(alResult.ec, std::errc()) << rxText;
    return alValue;
}

// Read, expected to take the whole text.
double ReadWhole(const std::string& rxText)
{
    double alValue = -12345.0;
    EXPECT_EQ(ScaledDecimal::Read(rxText.data(), rxText.data() + rxText.size(), alValue), rxText.data() + rxText.size())
        << rxText;
    return alValue;
}
} // namespace

// Quotients whose rounding to 64 bits lands halfway between two doubles
// although the exact value does not: rounded a second time they would give
// the wrong neighbour. Beside them, exact halves and the plain forms.
TEST(ScaledDecimal, QuotientsNearAHalfwayPointReadAsFromChars)
{
    const char* const clTexts[] = {
        "0.000000723317102035274757", "271495914.79729864", "3038240987.6786201", "2.90565946308485068",
        "444.127649954380189", "0.007071883525001155992", "0.5781835125191144287", "2.2042657448082561",
        "0.0009141583989546660", "82315.349850755847", "0.000000000077952525313032696", "0.00000624893898271084123",
        // Exactly halfway: ties to even.
        "8842139568051193.5", "18123858568793126.0", "30170493343547518", "4503599627370497.5",
        // 17 digits as most doubles are written, and the smallest and largest counts.
        "0.12345678901234567", "-0.55511151231257827", "9999999999999999999", "0.000000000000000000000000001", "7"};
    for (const char* plText : clTexts)
    {
        SCOPED_TRACE(plText);
        EXPECT_EQ(Bits(ReadWhole(plText)), Bits(FromChars(plText)));
    }
}

// Random 16 to 19 digit mantissas, above the plain division's 2^53.
TEST(ScaledDecimal, RandomLongMantissasReadAsFromChars)
{
    std::mt19937_64 alRandom(20261216);
    for (int i = 0; i < 300000 && !HasFailure(); ++i)
    {
        std::string alText = std::to_string(alRandom() % 10000000000000000000u);
        const int alPlaces = int(alRandom() % (ScaledDecimal::MaxPlaces + 1));
        if (int(alText.size()) <= alPlaces)
            alText.insert(0, std::size_t(alPlaces) + 1 - alText.size(), '0');
        alText.insert(alText.size() - std::size_t(alPlaces), 1, '.');
        if (alText.back() == '.')
            alText.pop_back();
        EXPECT_EQ(Bits(ReadWhole(alText)), Bits(FromChars(alText))) << alText;
    }
}

// The scaled value itself where its rounding is known: a tie goes to the
// even neighbour, a remainder past it to the next one up.
TEST(ScaledDecimal, ScaledRoundsToNearestEven)
{
    struct Case
    {
        std::uint64_t amDigits;
        int amPlaces;
        double amExpected;
    };
    const Case clCases[] = {
        {9007199254740993u, 0, 9007199254740992.0},  // 2^53 + 1: a tie, down to even
        {9007199254740995u, 0, 9007199254740996.0},  // 2^53 + 3: a tie, up to even
        {90071992547409931u, 1, 9007199254740994.0}, // just past the tie
        {45035996273704965u, 1, 4503599627370496.0}, // 2^52 + 0.5
        {45035996273704975u, 1, 4503599627370498.0}, // 2^52 + 1.5
        {18446744073709551615u, 0, 18446744073709551616.0},
        {0u, 27, 0.0},
        {5u, 1, 0.5},
        {125u, 3, 0.125},
    };
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(std::to_string(rlCase.amDigits) + "e-" + std::to_string(rlCase.amPlaces));
        EXPECT_EQ(ScaledDecimal::Scaled(rlCase.amDigits, rlCase.amPlaces), rlCase.amExpected);
    }
}

// Where the digits end, and the forms left to the caller.
TEST(ScaledDecimal, ReadStopsAfterTheDigitsAndRefusesOtherForms)
{
    const std::string alText = "-1.25e3";
    double alValue = 0;
    EXPECT_EQ(ScaledDecimal::Read(alText.data(), alText.data() + alText.size(), alValue), alText.data() + 5);
    EXPECT_EQ(alValue, -1.25);
    for (const std::string alRefused :
         {"", "-", ".5", "7.", "+1", "12345678901234567890", "1.0000000000000000000001", "0.0000000000000000000000000001"})
    {
        SCOPED_TRACE(alRefused);
        EXPECT_EQ(ScaledDecimal::Read(alRefused.data(), alRefused.data() + alRefused.size(), alValue), nullptr);
    }
}

// Digits read a word at a time end at the first byte that is none, wherever
// in the word it stands, whatever follows (bytes from 0xFA carry into the
// next when tested), and the value is the one std::from_chars reads.
TEST(ScaledDecimal, DigitsEndAtEveryPlaceOfAWord)
{
    std::mt19937_64 alRandom(64);
    const std::string clEnds[] = {" ", "/", ":", "\xFA", "\xFF", ",", "\x80"};
    for (int alWhole = 1; alWhole <= 19; ++alWhole)
        for (int alFraction = 0; alWhole + alFraction <= 19; ++alFraction)
            for (const std::string& rlEnd : clEnds)
            {
                std::string alNumber(1, char('1' + alRandom() % 9));
                while (int(alNumber.size()) < alWhole + alFraction)
                    alNumber += char('0' + alRandom() % 10);
                if (alFraction > 0)
                    alNumber.insert(std::size_t(alWhole), 1, '.');
                const std::string alText = alNumber + rlEnd + "12345678901234567";
                SCOPED_TRACE(alText);
                double alValue = 0;
                EXPECT_EQ(ScaledDecimal::Read(alText.data(), alText.data() + alText.size(), alValue),
                          alText.data() + alNumber.size());
                EXPECT_EQ(Bits(alValue), Bits(FromChars(alNumber)));
            }
}
