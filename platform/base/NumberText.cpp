#include "platform/base/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace NumberText
{
std::string FromFloat(double axValue)
{
    char alBuffer[32];
    std::snprintf(alBuffer, sizeof alBuffer, "%.7g", axValue);
    return alBuffer;
}

std::string FromInt(long long axValue)
{
    return std::to_string(axValue);
}

std::optional<long long> ToInt(const std::string& rxText)
{
    const char* plBegin = rxText.data();
    const char* plEnd = plBegin + rxText.size();
    if (plBegin != plEnd && *plBegin == '+')
        ++plBegin;
    long long alValue = 0;
    auto [plStop, alError] = std::from_chars(plBegin, plEnd, alValue);
    if (plBegin == plEnd || alError != std::errc() || plStop != plEnd)
        return std::nullopt;
    return alValue;
}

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
    double alValue = 0;
    auto [plStop, alError] = std::from_chars(plBegin, plEnd, alValue);
    if (plBegin == plEnd || alError != std::errc() || plStop != plEnd || !std::isfinite(alValue))
        return std::nullopt;
    return alValue;
}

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
        if (i < 0)
            alDigits.insert(alDigits.begin(), '1');
    }
    std::string alResult = alDigits.substr(0, alDigits.size() - axDecimals);
    if (axDecimals > 0)
        alResult += axSeparator + alDigits.substr(alDigits.size() - axDecimals);
    bool alZero = alDigits.find_first_not_of('0') == std::string::npos;
    return (alNegative && !alZero ? "-" : "") + alResult;
}
} // namespace NumberText
