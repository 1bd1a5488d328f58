#include "platform/objdb/PtDate.h"

#include "platform/base/DateTime.h"

#include <cstdio>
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
    char alText[32];
    std::snprintf(alText, sizeof alText, "%04u-%02u-%02u", rxDate.GetYear(), rxDate.GetMonth(), rxDate.GetDay());
    return alText;
}

std::string TimePartText(const PtTime& rxTime)
{
    char alText[32];
    std::snprintf(alText, sizeof alText, "%02u:%02u:%02u", rxTime.GetHour(), rxTime.GetMin(), rxTime.GetSec());
    return alText;
}
