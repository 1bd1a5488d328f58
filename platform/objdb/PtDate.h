#pragma once
// The database library's date and time of day. The default constructors give
// today and now.

#include <compare>
#include <cstdint>
#include <string>

class PtDate
{
public:
    PtDate();
    PtDate(uint16_t axYear, uint8_t axMonth, uint8_t axDay) : amYear(axYear), amMonth(axMonth), amDay(axDay) {}
    unsigned short GetYear() const { return amYear; }
    unsigned short GetMonth() const { return amMonth; }
    unsigned short GetDay() const { return amDay; }
    void ChangeYear(uint16_t axYear) { amYear = axYear; }
    void ChangeMonth(uint8_t axMonth) { amMonth = axMonth; }
    void ChangeDay(uint8_t axDay) { amDay = axDay; }
    // yyyymmdd, so that dates compare by their number.
    uint32_t GetDate() const { return uint32_t(amYear) * 10000 + amMonth * 100u + amDay; }
    friend bool operator==(const PtDate& a, const PtDate& b) { return a.GetDate() == b.GetDate(); }
    friend auto operator<=>(const PtDate& a, const PtDate& b) { return a.GetDate() <=> b.GetDate(); }

private:
    uint16_t amYear;
    uint8_t amMonth;
    uint8_t amDay;
};

class PtTime
{
public:
    PtTime();
    PtTime(uint8_t axHour, uint8_t axMinute, uint8_t axSecond) : amHour(axHour), amMinute(axMinute), amSecond(axSecond) {}
    unsigned short GetHour() const { return amHour; }
    unsigned short GetMin() const { return amMinute; }
    unsigned short GetSec() const { return amSecond; }
    void ChangeHour(uint8_t axHour) { amHour = axHour; }
    void ChangeMin(uint8_t axMinute) { amMinute = axMinute; }
    void ChangeSec(uint8_t axSecond) { amSecond = axSecond; }
    // hhmmss.
    uint32_t GetTime() const { return uint32_t(amHour) * 10000 + amMinute * 100u + amSecond; }
    friend bool operator==(const PtTime& a, const PtTime& b) { return a.GetTime() == b.GetTime(); }
    friend auto operator<=>(const PtTime& a, const PtTime& b) { return a.GetTime() <=> b.GetTime(); }

private:
    uint8_t amHour;
    uint8_t amMinute;
    uint8_t amSecond;
};

// The date part "YYYY-MM-DD" and the time part "HH:MM:SS" of the stored
// date-time text, each field padded with "0" (a wider value is written whole).
std::string DatePartText(const PtDate& rxDate);
std::string TimePartText(const PtTime& rxTime);
