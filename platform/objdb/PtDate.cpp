#include "platform/objdb/PtDate.h"

#include "platform/base/DateTime.h"

#include <cstdio>

PtDate::PtDate()
{
    Date alToday = Date::Today();
    amYear = alToday.GetYear();
    amMonth = uint8_t(alToday.GetMonth());
    amDay = uint8_t(alToday.GetDay());
}

PtTime::PtTime()
{
    Time alNow = Time::Now();
    amHour = uint8_t(alNow.GetHour());
    amMinute = uint8_t(alNow.GetMin());
    amSecond = uint8_t(alNow.GetSec());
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
