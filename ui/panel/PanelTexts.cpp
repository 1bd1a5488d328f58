/*
 * Joins the panel's fixed texts with the numbers, dates and times given by the caller. Both public
 * functions only read their arguments and return a new string. The texts are picked by index, so
 * their order in the TextSegment has to stay as it is.
 */
#include "ui/panel/PanelTexts.h"

#include "domain/FilterData.h"
#include "platform/util/TextSegment.h"
#include "views/base/DateTimeText.h"

namespace
{
String ShortDate(const PtDate& rxDate)
{
    // The modulo leaves the last two digits of the year: 2024 gives 24.
    return FormatTwoDigits(rxDate.GetDay()) + String(".") + FormatTwoDigits(rxDate.GetMonth()) + String(".") +
           FormatTwoDigits(rxDate.GetYear() % 100);
}

String ShortTime(const PtTime& rxTime)
{
    return FormatTwoDigits(rxTime.GetHour()) + String(":") + FormatTwoDigits(rxTime.GetMin());
}
} // namespace

String MakeCounterText(const TextSegment& rxTexts, int32_t axPosition, int32_t axCount, bool axJapanese)
{
    const int32_t alFirst = axJapanese ? axCount : axPosition;
    const int32_t alSecond = axJapanese ? axPosition : axCount;
    return rxTexts[4] + String(alFirst) + rxTexts[7] + String(alSecond);
}

String MakeFilterText(const TextSegment& rxTexts, const FilterData& rxFilter)
{
    switch (rxFilter.FilterMode)
    {
    case F_All:
        return rxTexts[27];
    case F_Last:
        return rxTexts[28] + String((unsigned long)rxFilter.LastN);
    case F_FromNrToNr:
        return rxTexts[29] + String((unsigned long)rxFilter.FromNr) + rxTexts[33] +
               String((unsigned long)rxFilter.ToNr);
    case F_PlusMinus:
        return rxTexts[30] + String((unsigned long)rxFilter.PlusMinus);
    case F_Today:
        return rxTexts[31];
    case F_Date:
        return rxTexts[32] + ShortDate(rxFilter.FilterDate);
    case F_FromDateTimeToDateTime:
    {
        String alText = ShortDate(rxFilter.FromDate) + String(" ") + ShortTime(rxFilter.FromTime) + rxTexts[33];
        // The second date is left out when both ends fall on the same day, so only the closing
        // time follows.
        if (!(rxFilter.FromDate == rxFilter.ToDate))
            alText += ShortDate(rxFilter.ToDate) + String(" ");
        return alText + ShortTime(rxFilter.ToTime);
    }
    }
    // Reached only by a mode that has no case above.
    return String();
}
