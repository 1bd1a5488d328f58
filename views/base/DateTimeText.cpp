/*
 * Builds each text from two-digit parts in a fixed order, independent of the system's regional
 * settings.
 */
#include "views/base/DateTimeText.h"

String FormatTwoDigits(int axNumber)
{
    String alText(axNumber);
    // Numbers outside 0 to 9 pass unpadded, so 12 stays "12" and -5 stays "-5".
    return axNumber >= 0 && axNumber < 10 ? "0" + alText : alText;
}

String FormatShortDate(const Date& rxDate)
{
    // The remainder drops the century: 2009 gives 9, padded to "09".
    return FormatTwoDigits(rxDate.GetDay()) + "." + FormatTwoDigits(rxDate.GetMonth()) + "."
           + FormatTwoDigits(rxDate.GetYear() % 100);
}

String FormatLongDate(const Date& rxDate)
{
    return FormatTwoDigits(rxDate.GetDay()) + "." + FormatTwoDigits(rxDate.GetMonth()) + "."
           + String(int(rxDate.GetYear()));
}

String FormatShortTime(const Time& rxTime)
{
    return FormatTwoDigits(rxTime.GetHour()) + ":" + FormatTwoDigits(rxTime.GetMin());
}

String FormatLongTime(const Time& rxTime)
{
    return FormatShortTime(rxTime) + ":" + FormatTwoDigits(rxTime.GetSec());
}
