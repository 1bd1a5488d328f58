#pragma once
// The xs:dateTime of CxF3 creation dates: "CCYY-MM-DDThh:mm:ss" with
// fractions of a second and a time zone ("Z" or "+hh:mm") where they are
// given.

#include <optional>
#include <string_view>

struct CxfDateTime
{
    int amYear = 0, amMonth = 0, amDay = 0;
    int amHour = 0, amMinute = 0, amSecond = 0;
    // The zone east of UTC in minutes ("Z" is 0); none when not given.
    std::optional<int> amZoneMinutes;
    // The zone was given as "Z".
    bool amZulu = false;

    // The text read, blanks and line ends around it aside; none for any
    // other text, a day the month does not have, or the year 0000.
    static std::optional<CxfDateTime> Parse(std::string_view axText);
};
