/*
 * Reads an xs:dateTime by fixed positions: the first 19 characters must have the exact layout, and
 * a fraction and a zone may follow. An index then walks over these optional parts and must end
 * exactly at the end of the text. Each failed check returns an empty optional, so no partly filled
 * value gets out.
 */
#include "platform/cxf/CxfDateTime.h"

namespace
{
// Two digits at p; -1 when they are none.
int TwoDigits(const char* p)
{
    // The caller makes sure that two characters can be read at p.
    return p[0] >= '0' && p[0] <= '9' && p[1] >= '0' && p[1] <= '9' ? (p[0] - '0') * 10 + (p[1] - '0') : -1;
}

bool IsLeapYear(int axYear)
{
    // So 2000 is a leap year and 1900 is not.
    return (axYear % 4 == 0 && axYear % 100 != 0) || axYear % 400 == 0;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
} // namespace

std::optional<CxfDateTime> CxfDateTime::Parse(std::string_view axText)
{
    while (!axText.empty() && IsBlank(axText.front()))
        axText.remove_prefix(1);
    while (!axText.empty() && IsBlank(axText.back()))
        axText.remove_suffix(1);
    // Length and separators come first, which keeps all the fixed offsets below inside the text.
    if (axText.size() < 19 || axText[4] != '-' || axText[7] != '-' || axText[10] != 'T' || axText[13] != ':' ||
        axText[16] != ':')
        return std::nullopt;
    const char* const p = axText.data();
    const int alCentury = TwoDigits(p), alYearOf = TwoDigits(p + 2);
    CxfDateTime alRead;
    alRead.amMonth = TwoDigits(p + 5);
    alRead.amDay = TwoDigits(p + 8);
    alRead.amHour = TwoDigits(p + 11);
    alRead.amMinute = TwoDigits(p + 14);
    alRead.amSecond = TwoDigits(p + 17);
    // A -1 from TwoDigits fails these lower bounds too. Hour 24 and second 60 are refused.
    if (alCentury < 0 || alYearOf < 0 || alRead.amMonth < 1 || alRead.amMonth > 12 || alRead.amDay < 1 ||
        alRead.amHour < 0 || alRead.amHour > 23 || alRead.amMinute < 0 || alRead.amMinute > 59 ||
        alRead.amSecond < 0 || alRead.amSecond > 59)
        return std::nullopt;
    alRead.amYear = alCentury * 100 + alYearOf;
    static const int clDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is known to be 1 to 12 here, so the index holds. For 2023-02-29, 29 exceeds 28 +
    // 0.
    if (alRead.amYear == 0 ||
        alRead.amDay > clDays[alRead.amMonth - 1] + (alRead.amMonth == 2 && IsLeapYear(alRead.amYear) ? 1 : 0))
        return std::nullopt;
    std::size_t i = 19;
    if (i < axText.size() && axText[i] == '.')
    {
        // The fraction needs at least one digit; it is skipped, not kept.
        const std::size_t alFirst = ++i;
        while (i < axText.size() && axText[i] >= '0' && axText[i] <= '9')
            ++i;
        if (i == alFirst)
            return std::nullopt;
    }
    if (i < axText.size() && axText[i] == 'Z')
    {
        alRead.amZoneMinutes = 0;
        alRead.amZulu = true;
        ++i;
    }
    else if (i < axText.size() && (axText[i] == '+' || axText[i] == '-'))
    {
        if (axText.size() - i < 6 || axText[i + 3] != ':')
            return std::nullopt;
        const int alZoneHours = TwoDigits(p + i + 1), alZoneMinutes = TwoDigits(p + i + 4);
        if (alZoneHours < 0 || alZoneHours > 14 || alZoneMinutes < 0 || alZoneMinutes > 59 ||
            (alZoneHours == 14 && alZoneMinutes != 0))
            return std::nullopt;
        // The sign covers hours and minutes together: "-05:30" gives -330.
        alRead.amZoneMinutes = (axText[i] == '-' ? -1 : 1) * (alZoneHours * 60 + alZoneMinutes);
        i += 6;
    }
    if (i != axText.size())
        return std::nullopt;
    return alRead;
}
