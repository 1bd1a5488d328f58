#pragma once
// Dates and times as the display windows show them: "05.03.09", "05.03.2009",
// "07:05", "07:05:09".

#include "platform/base/DateTime.h"
#include "platform/base/String.h"

// A leading "0" for 0 to 9.
String FormatTwoDigits(int axNumber);
String FormatShortDate(const Date& rxDate);
String FormatLongDate(const Date& rxDate);
String FormatShortTime(const Time& rxTime);
String FormatLongTime(const Time& rxTime);
