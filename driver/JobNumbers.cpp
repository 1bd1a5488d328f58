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

// The value of a digit byte; above 9 for any other byte.
inline unsigned DigitValue(char c)
{
    return unsigned((unsigned char)c) - '0';
}

// The parts between commas of a text that a "," and a NUL byte follow.
std::size_t QuickReals(const char* p, const char* const plEnd, std::span<float> axValues)
{
    float* plValue = axValues.data();
    float* const plValuesEnd = plValue + axValues.size();
    while (*p == ',')
        ++p;
    while (plValue < plValuesEnd)
    {
        // Most parts are as UnsignedReal takes them and end with a ",": the
        // digits, then a "," or a point and more digits. Too many digits
        // wrap around and the part goes the other way, as does the NUL byte
        // after the last part.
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
            *plValue = float(int(nValue));
        }
        else if (*p == '.')
        {
            const char* const plPoint = p;
            while ((nDigit = DigitValue(*++p)) <= 9)
                nValue = nValue * 10 + nDigit;
            const std::size_t nFraction = std::size_t(p - plPoint - 1);
            if (*p != ',' || nFraction == 0 || p - plStart > 8)
                goto other;
            *plValue = float(int(nValue)) / agPowersOfTen[nFraction];
        }
        else
        {
        other:
            if (plStart >= plEnd)
                break;
            p = OtherListPart(plStart, *plValue);
        }
        ++plValue;
        // p is at a ",".
        do
            ++p;
        while (*p == ',');
    }
    return std::size_t(plValue - axValues.data());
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
