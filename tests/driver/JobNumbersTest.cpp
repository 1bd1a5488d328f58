// Numbers of job files: the quick path rounds exactly as std::from_chars.
#include "driver/JobNumbers.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace Kivex;

namespace
{
// As ReadReal reads the text: a "+" before the number is passed over.
float FromChars(const std::string& rxText)
{
    const std::size_t nStart = rxText.starts_with('+') ? 1 : 0;
    float xValue = 0.0f;
    std::from_chars(rxText.data() + nStart, rxText.data() + rxText.size(), xValue);
    return xValue;
}

// Short decimals of every shape the quick path takes and some it leaves:
// up to nine digits, a point anywhere or at the end, a sign.
std::vector<std::string> GeneratedNumbers()
{
    std::mt19937 alRandom(43);
    std::vector<std::string> axTexts;
    for (int i = 0; i < 200000; ++i)
    {
        const int nDigits = 1 + int(alRandom() % 9);
        const unsigned nSign = alRandom() % 16;
        std::string alText = nSign < 4 ? "-" : nSign == 4 ? "+" : "";
        const int nPoint = int(alRandom() % unsigned(nDigits + 1));
        for (int d = 0; d < nDigits; ++d)
        {
            if (d == nPoint && d > 0)
                alText += '.';
            alText += char('0' + alRandom() % 10);
        }
        if ((nPoint == 0 || nPoint == nDigits) && alRandom() % 8 == 0)
            alText += '.';
        axTexts.push_back(alText);
    }
    return axTexts;
}

bool SameFloat(float x, float y)
{
    return std::memcmp(&x, &y, sizeof x) == 0;
}
} // namespace

TEST(JobNumbers, ReadRealAndReadRealsMatchFromChars)
{
    const std::vector<std::string> alTexts = GeneratedNumbers();
    for (std::size_t i = 0; i < alTexts.size(); i += 31)
    {
        std::string alLine = ",";
        std::array<float, 31> alExpected{};
        const std::size_t nCount = std::min<std::size_t>(31, alTexts.size() - i);
        for (std::size_t k = 0; k < nCount; ++k)
        {
            const std::string& rlText = alTexts[i + k];
            alExpected[k] = FromChars(rlText);
            ASSERT_TRUE(SameFloat(ReadReal(rlText), alExpected[k])) << rlText;
            alLine += rlText + (k % 7 == 3 ? ",," : ",");
        }
        std::array<float, 31> alValues{};
        ASSERT_EQ(ReadReals(alLine, alValues), nCount) << alLine;
        for (std::size_t k = 0; k < nCount; ++k)
            ASSERT_TRUE(SameFloat(alValues[k], alExpected[k])) << alTexts[i + k] << " in " << alLine;
    }
}

TEST(JobNumbers, PartsThatAreNoShortDecimal)
{
    struct Case
    {
        const char* pmText;
        std::vector<float> amValues;
    };
    const Case agCases[] = {
        {"", {}},
        {",,,", {}},
        {"1,2", {1, 2}},
        {"7", {7}},
        {"12.5", {12.5f}},
        {"1.,.5,+3, 4", {1, 0.5f, 3, 4}},
        {"1e3,2.5x,1.2.3,abc,-", {1000, 2.5f, 1.2f, 0, 0}},
        {"1e999,-.25,3.14159265,-0", {0, -0.25f, 3.14159265f, -0.0f}},
        {"9,\t8,", {9, 8}},
    };
    for (const Case& rlCase : agCases)
    {
        SCOPED_TRACE(rlCase.pmText);
        std::array<float, 31> alValues{};
        ASSERT_EQ(ReadReals(rlCase.pmText, alValues), rlCase.amValues.size());
        for (std::size_t k = 0; k < rlCase.amValues.size(); ++k)
        {
            EXPECT_EQ(alValues[k], rlCase.amValues[k]);
            EXPECT_EQ(std::signbit(alValues[k]), std::signbit(rlCase.amValues[k]));
        }
    }
    // A view of nothing (a missing part of a line) holds no pointer: 0, and
    // no copy from it (the sanitizer build watches).
    EXPECT_EQ(ReadReal(std::string_view()), 0.0f);
    std::array<float, 2> alNone{5.0f, 5.0f};
    EXPECT_EQ(ReadReals(std::string_view(), alNone), 0u);
    EXPECT_EQ(alNone[0], 5.0f);
    // A NUL byte inside a part: the general parse reads up to it.
    std::array<float, 2> alTwo{};
    EXPECT_EQ(ReadReals(std::string("12\0x,7", 6), alTwo), 2u);
    EXPECT_EQ(alTwo[0], 12.0f);
    EXPECT_EQ(alTwo[1], 7.0f);
    // Only as many as there is room for; a text past the quick limit too.
    std::string alLong;
    for (int i = 0; i < 400; ++i)
        alLong += "1.25,";
    std::array<float, 31> alValues{};
    EXPECT_EQ(ReadReals(alLong, alValues), 31u);
    EXPECT_EQ(alValues[30], 1.25f);
    alValues.fill(7.0f);
    EXPECT_EQ(ReadReals(alLong.substr(0, 10), alValues), 2u);
    EXPECT_EQ(alValues[2], 7.0f);
}

TEST(JobNumbers, ListPartsAtTheLimitsOfTheQuickPaths)
{
    // Seven digits with or without a point, then eight; leading zeros, a sign,
    // a part that only begins as a number, runs of commas and an end without one.
    const std::vector<std::string> alParts = {"1234567", "12345678", "123456.7", "1234567.8", "0.000001",
                                              "0.0000001", "00000012", "-5", "-0.125", "7.", "12x3",
                                              "3.5.1", "9999999", "0.9999999", "16777217", "4",
                                              // A point after one, two, three and four digits.
                                              "1.5", "12.", "12.25", "123.", "123.125", "1234.", "1234.5",
                                              // Digit runs long enough to wrap a 32-bit sum.
                                              "4294967306", "0.04294967306", "42949.67306", "99999999999999999999"};
    std::string alLine;
    for (std::size_t k = 0; k < alParts.size(); ++k)
        alLine += alParts[k] + (k % 3 == 1 ? ",,," : ",");
    alLine.pop_back();
    std::array<float, 31> alValues{};
    ASSERT_EQ(ReadReals(alLine, alValues), alParts.size());
    for (std::size_t k = 0; k < alParts.size(); ++k)
    {
        float xExpected = 0.0f;
        std::from_chars(alParts[k].data(), alParts[k].data() + alParts[k].size(), xExpected);
        EXPECT_TRUE(SameFloat(alValues[k], xExpected)) << alParts[k] << ": " << alValues[k];
        EXPECT_TRUE(SameFloat(ReadReal(alParts[k]), xExpected)) << alParts[k];
    }
}

// Scaled values give back exactly what ReadReals reads; lines with any other
// number are left to it.
TEST(JobNumbers, ScaledRealsAreTheFloatsOfReadReals)
{
    std::mt19937 alRandom(7);
    int nScaled = 0;
    for (int i = 0; i < 20000; ++i)
    {
        // Reflectance-like values with zero to five places, now and then a
        // part that is no unsigned decimal.
        const unsigned nPlaces = alRandom() % 6;
        std::string alLine = ",";
        for (int k = 0; k < 31; ++k)
        {
            const unsigned nWhole = alRandom() % (nPlaces > 2 ? 4 : 400);
            std::string alPart = std::to_string(nWhole);
            const unsigned nPartPlaces = alRandom() % (nPlaces + 1);
            if (nPartPlaces)
            {
                alPart += '.';
                for (unsigned d = 0; d < nPartPlaces; ++d)
                    alPart += char('0' + alRandom() % 10);
            }
            if (alRandom() % 500 == 0)
                alPart = alRandom() % 2 ? "-" + alPart : alPart + "e1";
            alLine += alPart + (k % 9 == 4 ? ",," : ",");
        }
        if (alRandom() % 10 == 0)
            alLine.resize(alLine.size() / 2);
        std::array<float, 31> alExpected{};
        const std::size_t nExpected = ReadReals(alLine, alExpected);
        std::array<std::int16_t, 31> alWhole{};
        int nPlacesRead = -1;
        const int nCount = ReadScaledReals(alLine, alWhole, nPlacesRead);
        if (nCount < 0)
            continue;
        ++nScaled;
        ASSERT_EQ(std::size_t(nCount), nExpected) << alLine;
        for (std::size_t k = 0; k < nExpected; ++k)
            ASSERT_TRUE(SameFloat(ScaledReal(alWhole[k], nPlacesRead), alExpected[k])) << k << " in " << alLine;
    }
    EXPECT_GT(nScaled, 5000);
}

TEST(JobNumbers, ScaledRealsAtTheirLimits)
{
    struct Case
    {
        const char* pmText;
        int amCount; // -1: left to ReadReals
        int amPlaces;
    };
    const Case agCases[] = {
        {"", 0, 0},           {",,20,21,,", 2, 0},   {"32767", 1, 0},      {"32768", -1, 0},
        {"3.2767,1", 2, 4},   {"3.2768,1", -1, 0},   {"1.23456", -1, 0},   {"3,0.0001", 2, 4},
        {"4,0.0001", -1, 0},
        {"4.0001,3", -1, 0},  {"-1,2", -1, 0},       {"1e2", -1, 0},       {"12345678", -1, 0},
        {"7.", -1, 0},        {".5", -1, 0},         {"327.67,0.5", 2, 2}, {"327.68,0.5", -1, 0},
    };
    for (const Case& rlCase : agCases)
    {
        SCOPED_TRACE(rlCase.pmText);
        std::array<std::int16_t, 31> alWhole{};
        int nPlaces = -1;
        EXPECT_EQ(ReadScaledReals(rlCase.pmText, alWhole, nPlaces), rlCase.amCount);
        if (rlCase.amCount > 0)
        {
            EXPECT_EQ(nPlaces, rlCase.amPlaces);
        }
    }
}
