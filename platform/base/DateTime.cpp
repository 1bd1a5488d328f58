/*
 * Reads the local date and time from the system clock and checks dates against the Gregorian month
 * lengths.
 */
#include "platform/base/DateTime.h"

#include <ctime>

namespace
{
std::tm LocalNow()
{
    std::time_t alNow = std::time(nullptr);
    std::tm alTm{};
    localtime_r(&alNow, &alTm);
    return alTm;
}
} // namespace

Date Date::Today()
{
    std::tm alTm = LocalNow();
    // tm counts months from 0 and years from 1900: month 2 and year 124 mean March 2024.
    return Date(uint16_t(alTm.tm_mday), uint16_t(alTm.tm_mon + 1), uint16_t(alTm.tm_year + 1900));
}

uint16_t Date::DaysInMonth(uint16_t axMonth, uint16_t axYear)
{
    static constexpr uint16_t cgDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (axMonth < 1 || axMonth > 12)
        return 0;
    // 2000 is a leap year, 1900 is not.
    bool alLeap = (axYear % 4 == 0 && axYear % 100 != 0) || axYear % 400 == 0;
    return axMonth == 2 && alLeap ? 29 : cgDays[axMonth - 1];
}

bool Date::IsValid() const
{
    return amMonth >= 1 && amMonth <= 12 && amDay >= 1 && amDay <= DaysInMonth(amMonth, amYear);
}

Time Time::Now()
{
    std::tm alTm = LocalNow();
    return Time(uint16_t(alTm.tm_hour), uint16_t(alTm.tm_min), uint16_t(alTm.tm_sec));
}
