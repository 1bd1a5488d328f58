#include "driver/JobNumbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

namespace Kivex
{
namespace
{
constexpr float agPowersOfTen[] = {1.0f, 10.0f, 100.0f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};

// A line is at most 1023 characters; a longer list goes the general way.
constexpr std::size_t QUICK_TEXT_MAX = 1024;
constexpr std::size_t SCALED_REALS_MAX = 31;
constexpr unsigned SCALED_PLACES_MAX = 4;
constexpr unsigned agWholePowersOfTen[] = {1, 10, 100, 1000, 10000};

// The digits at p, at most eight, taken into rxValue; their count.
inline std::size_t AddDigits(const char* p, unsigned& rxValue)
{
    std::size_t nCount = 0;
#pragma GCC unroll 8
    for (; nCount < 8; ++nCount)
    {
        const unsigned nDigit = unsigned((unsigned char)p[nCount]) - '0';
        if (nDigit > 9)
            break;
        rxValue = rxValue * 10 + nDigit;
    }
    return nCount;
}

// Digits, "." and digits, the point and the digits after it optional, at
// most seven digits: the common case. The digits and the power of ten are
// exact as float, so one division rounds as the general parse does.
// The text goes on with a byte that ends every number, so only the digits
// are watched for. The end of the number, or null when it is no such number.
inline const char* UnsignedReal(const char* p, float& rxValue)
{
    unsigned nValue = 0;
    const std::size_t nWhole = AddDigits(p, nValue);
    if (nWhole - 1 >= 7) // none or more than seven
        return nullptr;
    p += nWhole;
    // Whole numbers are exact as float; seven digits fit an int.
    if (*p != '.')
    {
        rxValue = float(int(nValue));
        return p;
    }
    ++p;
    const std::size_t nFraction = AddDigits(p, nValue);
    p += nFraction;
    if (nFraction == 0 || nWhole + nFraction > 7)
        return nullptr;
    rxValue = float(int(nValue)) / agPowersOfTen[nFraction];
    return p;
}

// As UnsignedReal, a "-" before it allowed.
inline const char* QuickReal(const char* p, float& rxValue)
{
    const bool bMinus = *p == '-';
    p = UnsignedReal(p + bMinus, rxValue);
    if (p && bMinus)
        rxValue = -rxValue;
    return p;
}

float GeneralReal(std::string_view axText)
{
    while (!axText.empty() && (axText.front() == ' ' || axText.front() == '\t'))
        axText.remove_prefix(1);
    if (!axText.empty() && axText.front() == '+')
        axText.remove_prefix(1);
    float xValue = 0.0f;
    if (std::from_chars(axText.data(), axText.data() + axText.size(), xValue).ec != std::errc())
        return 0.0f;
    return xValue;
}

// A part that the loop of QuickReals leaves: the end of the part, at its ",".
[[gnu::noinline]] const char* OtherListPart(const char* const plStart, float& rxValue)
{
    const char* p = QuickReal(plStart, rxValue);
    if (!p || *p != ',')
    {
        p = plStart;
        while (*p != ',')
            ++p;
        rxValue = GeneralReal(std::string_view(plStart, std::size_t(p - plStart)));
    }
    return p;
}

// The digits over 10^axPlaces: both are exact as float, so one division
// rounds as the general parse does.
inline float DecimalValue(unsigned axDigits, unsigned axPlaces)
{
    return axPlaces ? float(int(axDigits)) / agPowersOfTen[axPlaces] : float(int(axDigits));
}

// The value of a digit byte; above 9 for any other byte.
inline unsigned DigitValue(char c)
{
    return unsigned((unsigned char)c) - '0';
}

// The parts between commas of a text that a "," and a NUL byte follow, at
// most axMax: a part of digits, a point and digits (at most seven digits)
// goes to axQuick(index, digits, places after the point), any other to
// axOther(index, start), which gives the end of the part, at its ",", or null
// to stop. The count of parts; SIZE_MAX when axOther stopped.
template <class Quick, class Other>
std::size_t ForEachPart(const char* p, const char* const plEnd, std::size_t axMax, Quick&& axQuick, Other&& axOther)
{
    std::size_t n = 0;
    while (*p == ',')
        ++p;
    while (n < axMax)
    {
        // Most parts are quick and end with a ",": the digits, then a "," or
        // a point and more digits. Too many digits wrap around and the part
        // goes the other way, as does the NUL byte after the last part.
        const char* const plStart = p;
        unsigned nValue = DigitValue(p[0]);
        unsigned nDigit;
        bool bLong = false;
        if (nValue > 9)
            goto other;
        // Up to three digits without a loop; more than seven go the other way.
        if ((nDigit = DigitValue(p[1])) > 9)
            p += 1;
        else
        {
            nValue = nValue * 10 + nDigit;
            if ((nDigit = DigitValue(p[2])) > 9)
                p += 2;
            else
            {
                nValue = nValue * 10 + nDigit;
                p += 3;
                while ((nDigit = DigitValue(*p)) <= 9)
                {
                    nValue = nValue * 10 + nDigit;
                    ++p;
                }
                bLong = p - plStart > 7;
            }
        }
        if (*p == ',')
        {
            if (bLong)
                goto other;
            axQuick(n, nValue, 0u);
        }
        else if (*p == '.')
        {
            const char* const plPoint = p;
            while ((nDigit = DigitValue(*++p)) <= 9)
                nValue = nValue * 10 + nDigit;
            const unsigned nFraction = unsigned(p - plPoint - 1);
            if (*p != ',' || nFraction == 0 || p - plStart > 8)
                goto other;
            axQuick(n, nValue, nFraction);
        }
        else
        {
        other:
            if (plStart >= plEnd)
                break;
            p = axOther(n, plStart);
            if (!p)
                return SIZE_MAX;
        }
        ++n;
        // p is at a ",".
        do
            ++p;
        while (*p == ',');
    }
    return n;
}

std::size_t QuickReals(const char* p, const char* const plEnd, std::span<float> axValues)
{
    float* const plValues = axValues.data();
    return ForEachPart(
        p, plEnd, axValues.size(),
        [plValues](std::size_t n, unsigned axDigits, unsigned axPlaces) { plValues[n] = DecimalValue(axDigits, axPlaces); },
        [plValues](std::size_t n, const char* plStart) { return OtherListPart(plStart, plValues[n]); });
}

// The text with a "," and a NUL byte after it, for the quick parse.
template <class Parse> std::size_t WithEnd(std::string_view axText, Parse&& axParse)
{
    // copy(), not memcpy: an empty view may hold no pointer at all.
    char alText[QUICK_TEXT_MAX + 2];
    axText.copy(alText, axText.size());
    alText[axText.size()] = ',';
    alText[axText.size() + 1] = '\0';
    return axParse(static_cast<const char*>(alText), static_cast<const char*>(alText + axText.size()));
}
} // namespace

float ReadReal(std::string_view axText)
{
    // Numbers are short: a longer text goes the general way.
    char alText[32];
    float xValue = 0.0f;
    if (axText.size() < sizeof alText)
    {
        axText.copy(alText, axText.size());
        alText[axText.size()] = '\0';
        if (QuickReal(alText, xValue) == alText + axText.size())
            return xValue;
    }
    return GeneralReal(axText);
}

std::size_t ReadReals(std::string_view axText, std::span<float> axValues)
{
    if (axText.size() < QUICK_TEXT_MAX)
        return WithEnd(axText, [axValues](const char* p, const char* plEnd) { return QuickReals(p, plEnd, axValues); });
    std::size_t nCount = 0;
    std::size_t nStart = 0;
    while (nCount < axValues.size() && nStart < axText.size())
    {
        std::size_t nComma = axText.find(',', nStart);
        if (nComma == std::string_view::npos)
            nComma = axText.size();
        if (nComma > nStart)
            axValues[nCount++] = ReadReal(axText.substr(nStart, nComma - nStart));
        nStart = nComma + 1;
    }
    return nCount;
}

int ReadScaledReals(std::string_view axText, std::span<std::int16_t> axWhole, int& rxPlaces)
{
    if (axText.size() >= QUICK_TEXT_MAX || axWhole.size() > SCALED_REALS_MAX)
        return -1;
    // The digits go straight into axWhole: when none is above 32767 they are
    // kept whole, and the places of the parts tell whether any need scaling.
    std::int16_t* const plWhole = axWhole.data();
    // Not a byte array: its stores would make every count a reload.
    std::array<std::uint16_t, SCALED_REALS_MAX> alPlaces;
    unsigned nMaxDigits = 0, nMinPlaces = SCALED_PLACES_MAX, nMaxPlaces = 0;
    const std::size_t nCount = WithEnd(axText, [&](const char* p, const char* plEnd) {
        return ForEachPart(
            p, plEnd, axWhole.size(),
            [&](std::size_t n, unsigned axDigits, unsigned axPlacesOf) {
                plWhole[n] = std::int16_t(axDigits);
                alPlaces[n] = std::uint16_t(axPlacesOf);
                nMaxDigits = std::max(nMaxDigits, axDigits);
                nMinPlaces = std::min(nMinPlaces, axPlacesOf);
                nMaxPlaces = std::max(nMaxPlaces, axPlacesOf);
            },
            [](std::size_t, const char*) { return static_cast<const char*>(nullptr); });
    });
    if (nCount == SIZE_MAX || nMaxDigits > 32767 || nMaxPlaces > SCALED_PLACES_MAX)
        return -1;
    if (nMinPlaces < nMaxPlaces)
        for (std::size_t i = 0; i < nCount; ++i)
        {
            const unsigned nWhole = unsigned(plWhole[i]) * unsigned(agWholePowersOfTen[nMaxPlaces - alPlaces[i]]);
            if (nWhole > 32767)
                return -1;
            plWhole[i] = std::int16_t(nWhole);
        }
    rxPlaces = nCount ? int(nMaxPlaces) : 0;
    return int(nCount);
}

float ScaledReal(std::int16_t axWhole, int axPlaces)
{
    return DecimalValue(unsigned(axWhole), unsigned(axPlaces));
}
} // namespace Kivex
