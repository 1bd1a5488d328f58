// The date-time columns of RecordSet: "YYYY-MM-DD HH:MM:SS", whose date and
// time parts are read and written separately.

#include "platform/objdb/RecordSet.h"

#include "platform/base/Assertion.h"
#include "platform/objdb/PtDate.h"

namespace
{
// Fills in for a column without text. A time written first gives "2000-00-00 10:20:30", with month
// and day still 0; a date written first gets midnight.
const char* const cgDefaultDateTime = "2000-00-00 00:00:00";

// After a position that may be npos.
std::string::size_type FindAfter(const std::string& rxText, char axChar, std::string::size_type axAfter)
{
    // Without this test npos + 1 would wrap to 0 and the search would start again at the front,
    // finding a separator that does not follow the missing one.
    return axAfter == std::string::npos ? std::string::npos : rxText.find(axChar, axAfter + 1);
}

// The column's text that a date or a time part is written into.
std::string CurrentDateTime(const RecordSet& rxRecordSet, const std::string& rxColumn)
{
    // A column that is not available, or a record set without a valid record, counts as empty
    // here, so the value is not asked for.
    std::string alCurrentValue =
        rxRecordSet.IsAvailable(rxColumn) && rxRecordSet.IsRecordValid() ? rxRecordSet.GetValue(rxColumn) : "";
    if (alCurrentValue.empty())
        alCurrentValue = cgDefaultDateTime;
    // Both SetValue versions cut at this blank. With no blank, substr would throw on npos for a
    // date, and for a time npos + 1 would be 0 and drop the date.
    TW_DATA_ASSERT(alCurrentValue.find(" ") != std::string::npos, "RecordSet");
    return alCurrentValue;
}
} // namespace

template <> PtDate RecordSet::FromText<PtDate>(const std::string& rxText)
{
    // In "2024-03-15 10:20:30" the ends are 4, 7 and 10. Each part is read from its start to the
    // end of the text, because FromText<int> stops at the first character that is no digit: "03-15
    // 10:20:30" gives 3.
    auto alYearEnd = rxText.find('-');
    auto alMonthEnd = FindAfter(rxText, '-', alYearEnd);
    auto alDayEnd = FindAfter(rxText, ' ', alMonthEnd);
    TW_DATA_ASSERT(alYearEnd != std::string::npos, "RecordSet");
    TW_DATA_ASSERT(alMonthEnd != std::string::npos, "RecordSet");
    TW_DATA_ASSERT(alDayEnd != std::string::npos, "RecordSet");
    return PtDate(uint16_t(FromText<int>(rxText)), uint8_t(FromText<int>(rxText.substr(alYearEnd + 1))),
                  uint8_t(FromText<int>(rxText.substr(alMonthEnd + 1))));
}

template <> PtTime RecordSet::FromText<PtTime>(const std::string& rxText)
{
    // In "2024-03-15 10:20:30" the marks are 10, 13 and 16, giving 10, 20 and 30. The seconds need
    // no end mark, since the reading stops at whatever follows the digits.
    auto alTimeStart = rxText.find(' ');
    auto alHourEnd = rxText.find(':');
    auto alMinuteEnd = FindAfter(rxText, ':', alHourEnd);
    TW_DATA_ASSERT(alTimeStart != std::string::npos, "RecordSet");
    TW_DATA_ASSERT(alHourEnd != std::string::npos, "RecordSet");
    TW_DATA_ASSERT(alMinuteEnd != std::string::npos, "RecordSet");
    return PtTime(uint8_t(FromText<int>(rxText.substr(alTimeStart + 1))),
                  uint8_t(FromText<int>(rxText.substr(alHourEnd + 1))),
                  uint8_t(FromText<int>(rxText.substr(alMinuteEnd + 1))));
}

template <> void RecordSet::SetValue<PtDate>(const std::string& rxColumn, const PtDate& rxDate)
{
    std::string alCurrentValue = CurrentDateTime(*this, rxColumn);
    // The tail starts at the blank itself, so the new date is joined to " 10:20:30" without adding
    // a separator.
    SetValue(rxColumn, DatePartText(rxDate) + alCurrentValue.substr(alCurrentValue.find(' ')));
}

template <> void RecordSet::SetValue<PtTime>(const std::string& rxColumn, const PtTime& rxTime)
{
    std::string alCurrentValue = CurrentDateTime(*this, rxColumn);
    // The + 1 keeps the blank after the date, to which the new time is appended.
    SetValue(rxColumn, alCurrentValue.substr(0, alCurrentValue.find(' ') + 1) + TimePartText(rxTime));
}
