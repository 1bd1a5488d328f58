/*
 * Converts numbers to text and back without depending on the locale. The strict readers ToInt,
 * ToUnsigned and ToFloat accept a text only when it is a number to its last character, while
 * LeadingFloat takes the number at the front and reports whether anything was left. For output,
 * Decimals rounds the exact binary value and Fixed rounds the shortest decimal text, so the two
 * can differ in the last digit.
 */
#include "platform/base/NumberText.h"

#include "platform/base/ScaledDecimal.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace NumberText
{
namespace
{
// std::to_chars with a precision gives what printf gives in the "C" locale.
std::string Printed(double axValue, std::chars_format axFormat, int axPrecision)
{
    // The longest fixed text of a double: 309 digits, sign, point, decimals
    // (at most 100).
    char alBuffer[420];
    // The limit never exceeds the buffer, as 320 + 100 is 420. A failed conversion gives an empty
    // text.
    auto [plEnd, alError] = std::to_chars(alBuffer, alBuffer + 320 + std::min(axPrecision, 100), axValue, axFormat,
                                          axPrecision);
    return std::string(alBuffer, alError == std::errc() ? plEnd : alBuffer);
}

// The range from tab to CR also covers line feed, vertical tab and form feed, the blanks strtod
// skips in the "C" locale.
bool IsBlank(char axChar)
{
    return axChar == ' ' || (axChar >= '\t' && axChar <= '\r');
}

} // namespace

// Seven significant digits, not decimals: 0.123456789 gives "0.1234568" and 12345678 gives
// "1.234568e+07".
std::string FromFloat(double axValue)
{
    return Printed(axValue, std::chars_format::general, 7);
}

// 1.005 with 2 decimals gives "1.00", because the double nearest to 1.005 lies slightly below it.
std::string Decimals(double axValue, int axDecimals)
{
    return Printed(axValue, std::chars_format::fixed, std::clamp(axDecimals, 0, 100));
}

std::string FromInt(long long axValue)
{
    return std::to_string(axValue);
}

std::optional<long long> ToInt(const std::string& rxText)
{
    const char* plBegin = rxText.data();
    const char* plEnd = plBegin + rxText.size();
    // from_chars accepts a leading minus but no plus, so the plus is skipped by hand.
    if (plBegin != plEnd && *plBegin == '+')
        ++plBegin;
    long long alValue = 0;
    auto [plStop, alError] = std::from_chars(plBegin, plEnd, alValue);
    if (plBegin == plEnd || alError != std::errc() || plStop != plEnd)
        return std::nullopt;
    return alValue;
}

// No sign is accepted, so "+5" and "-1" both give no value, as does a number too large for the
// type.
std::optional<unsigned long long> ToUnsigned(const std::string& rxText)
{
    const char* plBegin = rxText.data();
    const char* plEnd = plBegin + rxText.size();
    unsigned long long alValue = 0;
    auto [plStop, alError] = std::from_chars(plBegin, plEnd, alValue);
    if (plBegin == plEnd || alError != std::errc() || plStop != plEnd)
        return std::nullopt;
    return alValue;
}

std::optional<double> ToFloat(std::string_view axText)
{
    const char* plBegin = axText.data();
    const char* plEnd = plBegin + axText.size();
    if (plBegin != plEnd && *plBegin == '+')
        ++plBegin;
    // This result counts only if the reader reached the end of the text; otherwise from_chars
    // starts again from the same place.
    if (double alPlain = 0; ScaledDecimal::Read(plBegin, plEnd, alPlain) == plEnd)
        return alPlain;
    double alValue = 0;
    auto [plStop, alError] = std::from_chars(plBegin, plEnd, alValue);
    // from_chars also reads "inf" and "nan", which isfinite turns away here.
    if (plBegin == plEnd || alError != std::errc() || plStop != plEnd || !std::isfinite(alValue))
        return std::nullopt;
    return alValue;
}

// "12.5 mm" gives 12.5 with rxWhole false, and " -3" gives -3 with rxWhole true. Blanks after the
// number count as a rest.
double LeadingFloat(std::string_view axText, bool& rxWhole)
{
    rxWhole = false;
    const char* p = axText.data();
    const char* const plEnd = p + axText.size();
    while (p != plEnd && IsBlank(*p))
        ++p;
    const bool alNegative = p != plEnd && *p == '-';
    if (p != plEnd && (*p == '-' || *p == '+'))
        ++p;
    // from_chars takes no "+" and no "0x"; strtod takes both.
    std::chars_format alFormat = std::chars_format::general;
    // A hex digit must follow the prefix; otherwise "0x" is read as the number 0 with "x" left
    // over.
    if (plEnd - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && std::isxdigit((unsigned char)p[2]))
    {
        p += 2;
        alFormat = std::chars_format::hex;
    }
    // The sign has been taken already. Without this test from_chars would accept a second minus,
    // and "--5" would read as 5.
    if (p == plEnd || *p == '-' || *p == '+')
        return 0.0;
    double alValue = 0.0;
    auto [plStop, alError] = std::from_chars(p, plEnd, alValue, alFormat);
    if (alError == std::errc::invalid_argument)
        return 0.0;
    // A number outside the range of double reads as 0 and is not reported as whole, even if all
    // its characters were used.
    if (alError == std::errc::result_out_of_range)
        alValue = 0.0;
    rxWhole = plStop == plEnd && alError == std::errc();
    return alNegative ? -alValue : alValue;
}

// Rounds a value to what FromFloat shows of it, so 0.123456789 becomes 0.1234568; a text that does
// not read back leaves the value as it was.
double AsWritten(double axValue)
{
    return ToFloat(FromFloat(axValue)).value_or(axValue);
}

// Rounds half away from zero on the decimal digits: 1.005 with 2 decimals is "1.005" in shortest
// form, its third decimal 5 rounds up, and the result is "1.01".
std::string Fixed(double axValue, int axDecimals, char axSeparator)
{
    if (axDecimals < 0)
        axDecimals = 0;
    if (!std::isfinite(axValue))
        return FromFloat(axValue);
    // Shortest text that reads back as the value, in plain notation.
    char alBuffer[400];
    auto [plEnd, alError] = std::to_chars(alBuffer, alBuffer + sizeof alBuffer, axValue, std::chars_format::fixed);
    std::string alText(alBuffer, alError == std::errc() ? plEnd : alBuffer);
    bool alNegative = !alText.empty() && alText[0] == '-';
    if (alNegative)
        alText.erase(0, 1);
    auto alDot = alText.find('.');
    std::string alInt = alDot == std::string::npos ? alText : alText.substr(0, alDot);
    std::string alFrac = alDot == std::string::npos ? std::string() : alText.substr(alDot + 1);
    bool alRoundUp = alFrac.size() > std::size_t(axDecimals) && alFrac[axDecimals] >= '5';
    // Cuts surplus decimals or pads with zeros, so the last axDecimals characters of alDigits are
    // the fraction.
    alFrac.resize(axDecimals, '0');
    std::string alDigits = alInt + alFrac;
    if (alRoundUp)
    {
        int i = int(alDigits.size()) - 1;
        for (; i >= 0; --i)
        {
            if (alDigits[i] == '9') { alDigits[i] = '0'; continue; }
            ++alDigits[i];
            break;
        }
        // The carry ran through every digit: 9.996 with 2 decimals turns "999" into "000", and the
        // added 1 makes it "10.00".
        if (i < 0)
            alDigits.insert(alDigits.begin(), '1');
    }
    std::string alResult = alDigits.substr(0, alDigits.size() - axDecimals);
    if (axDecimals > 0)
        alResult += axSeparator + alDigits.substr(alDigits.size() - axDecimals);
    // Tested after rounding, so -0.004 with 2 decimals gives "0.00" without a minus.
    bool alZero = alDigits.find_first_not_of('0') == std::string::npos;
    return (alNegative && !alZero ? "-" : "") + alResult;
}
} // namespace NumberText
