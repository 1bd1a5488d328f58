#include "driver/JobNumbers.h"

#include <charconv>
#include <cstring>

namespace Kivex
{
namespace
{
constexpr float agPowersOfTen[] = {1.0f, 10.0f, 100.0f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};

// A line is at most 1023 characters; a longer list goes the general way.
constexpr std::size_t QUICK_TEXT_MAX = 1024;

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
// are watched for; with LIST_PART that byte must be a ",". The end of the
// number, or null when it is no such number.
template <bool LIST_PART> inline const char* UnsignedReal(const char* p, float& rxValue)
{
    unsigned nValue = 0;
    const std::size_t nWhole = AddDigits(p, nValue);
    if (nWhole - 1 >= 7) // none or more than seven
        return nullptr;
    p += nWhole;
    // Whole numbers are exact as float; seven digits fit an int.
    if (LIST_PART && *p == ',')
    {
        rxValue = float(int(nValue));
        return p;
    }
    if (*p != '.')
    {
        if (LIST_PART)
            return nullptr;
        rxValue = float(int(nValue));
        return p;
    }
    ++p;
    const std::size_t nFraction = AddDigits(p, nValue);
    p += nFraction;
    if (nFraction == 0 || nWhole + nFraction > 7 || (LIST_PART && *p != ','))
        return nullptr;
    rxValue = float(int(nValue)) / agPowersOfTen[nFraction];
    return p;
}

// As UnsignedReal, a "-" before it allowed.
inline const char* QuickReal(const char* p, float& rxValue)
{
    const bool bMinus = *p == '-';
    p = UnsignedReal<false>(p + bMinus, rxValue);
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

// The parts between commas of a text that a "," and a NUL byte follow.
std::size_t QuickReals(const char* p, const char* const plEnd, std::span<float> axValues)
{
    std::size_t nCount = 0;
    while (*p == ',')
        ++p;
    while (nCount < axValues.size() && p < plEnd)
    {
        const char* const plStart = p;
        // Most parts are plain numbers and a ",": no sign, no other end.
        p = UnsignedReal<true>(plStart, axValues[nCount]);
        if (!p)
            p = QuickReal(plStart, axValues[nCount]);
        if (!p || *p != ',')
        {
            p = plStart;
            while (*p != ',')
                ++p;
            axValues[nCount] = GeneralReal(std::string_view(plStart, std::size_t(p - plStart)));
        }
        ++nCount;
        // p is at a ",".
        do
            ++p;
        while (*p == ',');
    }
    return nCount;
}
} // namespace

float ReadReal(std::string_view axText)
{
    // Numbers are short: a longer text goes the general way.
    char alText[32];
    float xValue = 0.0f;
    if (axText.size() < sizeof alText)
    {
        std::memcpy(alText, axText.data(), axText.size());
        alText[axText.size()] = '\0';
        if (QuickReal(alText, xValue) == alText + axText.size())
            return xValue;
    }
    return GeneralReal(axText);
}

std::size_t ReadReals(std::string_view axText, std::span<float> axValues)
{
    if (axText.size() < QUICK_TEXT_MAX)
    {
        char alText[QUICK_TEXT_MAX + 2];
        std::memcpy(alText, axText.data(), axText.size());
        alText[axText.size()] = ',';
        alText[axText.size() + 1] = '\0';
        return QuickReals(alText, alText + axText.size(), axValues);
    }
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
} // namespace Kivex
