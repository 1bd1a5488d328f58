#include "platform/objdb/PtDate.h"

#include "platform/base/DateTime.h"

#include <charconv>
#include <ctime>

namespace
{
// Loads make objects by the thousand, each dated now at first: the local
// time is worked out once a second.
const std::tm& LocalNow()
{
    thread_local std::time_t tgSecond = -1;
    thread_local std::tm tgLocal{};
    const std::time_t alNow = std::time(nullptr);
    if (alNow != tgSecond)
    {
        localtime_r(&alNow, &tgLocal);
        tgSecond = alNow;
    }
    return tgLocal;
}

// The number with at least axWidth digits, zeros in front.
void AppendPadded(std::string& rxText, unsigned axValue, std::size_t axWidth)
{
    char alDigits[16];
    const char* plEnd = std::to_chars(alDigits, alDigits + sizeof alDigits, axValue).ptr;
    const std::size_t alCount = std::size_t(plEnd - alDigits);
    if (alCount < axWidth)
        rxText.append(axWidth - alCount, '0');
    rxText.append(alDigits, alCount);
}

// "first-second-third" of a date or "first:second:third" of a time, the
// first of at least axWidth digits, the others of two.
std::string ThreeParts(unsigned axFirst, std::size_t axWidth, unsigned axSecond, unsigned axThird, char axSeparator)
{
    std::string alText;
    alText.reserve(axWidth + 6);
    AppendPadded(alText, axFirst, axWidth);
    alText += axSeparator;
    AppendPadded(alText, axSecond, 2);
    alText += axSeparator;
    AppendPadded(alText, axThird, 2);
    return alText;
}
} // namespace

PtDate::PtDate()
{
    const std::tm& rlNow = LocalNow();
    amYear = uint16_t(rlNow.tm_year + 1900);
    amMonth = uint8_t(rlNow.tm_mon + 1);
    amDay = uint8_t(rlNow.tm_mday);
}

PtTime::PtTime()
{
    const std::tm& rlNow = LocalNow();
    amHour = uint8_t(rlNow.tm_hour);
    amMinute = uint8_t(rlNow.tm_min);
    amSecond = uint8_t(rlNow.tm_sec);
}

std::string DatePartText(const PtDate& rxDate)
{
    return ThreeParts(rxDate.GetYear(), 4, rxDate.GetMonth(), rxDate.GetDay(), '-');
}

std::string TimePartText(const PtTime& rxTime)
{
    return ThreeParts(rxTime.GetHour(), 2, rxTime.GetMin(), rxTime.GetSec(), ':');
}
