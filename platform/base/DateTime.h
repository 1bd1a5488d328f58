/*
 * Holds a calendar date and a time of day as plain fields, which constructors and setters store
 * unchecked; IsValid is the separate step that tells whether they form a real date or time.
 * Equality and ordering both go through one number, GetDate for a date and GetTime for a time, so
 * the two kinds of comparison agree.
 */
#pragma once
// Calendar date and time of day, as the GUI library's Date and Time.

#include <compare>
#include <cstdint>

class Date
{
public:
    Date() = default;
    Date(uint16_t axDay, uint16_t axMonth, uint16_t axYear) : amDay(axDay), amMonth(axMonth), amYear(axYear) {}
    static Date Today();
    uint16_t GetDay() const { return amDay; }
    uint16_t GetMonth() const { return amMonth; }
    uint16_t GetYear() const { return amYear; }
    void SetDay(uint16_t axDay) { amDay = axDay; }
    void SetMonth(uint16_t axMonth) { amMonth = axMonth; }
    void SetYear(uint16_t axYear) { amYear = axYear; }
    // yyyymmdd, so that dates compare by their number.
    uint32_t GetDate() const { return uint32_t(amYear) * 10000 + amMonth * 100 + amDay; }
    bool IsValid() const;
    static uint16_t DaysInMonth(uint16_t axMonth, uint16_t axYear);
    // 7 March 2024 compares as 20240307 and 28 February 2024 as 20240228, so the later day has the
    // larger number.
    friend bool operator==(const Date& a, const Date& b) { return a.GetDate() == b.GetDate(); }
    friend auto operator<=>(const Date& a, const Date& b) { return a.GetDate() <=> b.GetDate(); }

private:
    // A default date is a real calendar day, 1 January 2000, not a marker for an unset one.
    uint16_t amDay = 1;
    uint16_t amMonth = 1;
    uint16_t amYear = 2000;
};

class Time
{
public:
    Time() = default;
    Time(uint16_t axHour, uint16_t axMinute, uint16_t axSecond = 0)
        : amHour(axHour), amMinute(axMinute), amSecond(axSecond) {}
    static Time Now();
    uint16_t GetHour() const { return amHour; }
    uint16_t GetMin() const { return amMinute; }
    uint16_t GetSec() const { return amSecond; }
    void SetHour(uint16_t axHour) { amHour = axHour; }
    void SetMin(uint16_t axMinute) { amMinute = axMinute; }
    void SetSec(uint16_t axSecond) { amSecond = axSecond; }
    // hhmmss.
    uint32_t GetTime() const { return uint32_t(amHour) * 10000 + amMinute * 100 + amSecond; }
    // The fields are unsigned, so upper bounds suffice: 23:59:59 passes, 24:00:00 and a second of
    // 60 do not.
    bool IsValid() const { return amHour < 24 && amMinute < 60 && amSecond < 60; }
    friend bool operator==(const Time& a, const Time& b) { return a.GetTime() == b.GetTime(); }
    friend auto operator<=>(const Time& a, const Time& b) { return a.GetTime() <=> b.GetTime(); }

private:
    uint16_t amHour = 0;
    uint16_t amMinute = 0;
    uint16_t amSecond = 0;
};
