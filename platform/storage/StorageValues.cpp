/*
 * Turns values into the texts kept in the XML and reads them back. The writers produce fixed
 * layouts that the readers take apart by position or parse to the last character. A reader returns
 * a checked value or ends in Bad, which throws with the caller's path. Integer serves both
 * whole-number readers, and DigitsAt serves dates and times once AllDigits has passed the text.
 * The last two functions fetch the text from the document themselves and add the path to their
 * messages.
 */
#include "platform/storage/StorageValues.h"

#include "platform/base/EnumConverter.h"
#include "platform/base/NumberText.h"
#include "platform/colour/ObserverClass.h"
#include "platform/instrument/ValueRules.h"

#include "platform/storage/StorageException.h"
#include "platform/util/XML.h"

#include <charconv>
#include <climits>
#include <cfloat>
#include <cmath>
#include <cstdio>

namespace
{
// Being noreturn, it lets the code after a failed check rely on the text being good, and lets
// ToBool end without a return value.
[[noreturn]] void Bad(const std::string& rxText, const std::string& rxWhere, const char* pxWhat)
{
    throw StorageException(StorageException::BAD_VALUE,
                           rxWhere + ": \"" + rxText + "\" is not " + pxWhat);
}

bool AllDigits(const std::string& rxText, std::size_t axFrom = 0)
{
    // Nothing after axFrom counts as a failure, so an empty text and a lone "-" are refused.
    // Twenty digits can still exceed a long long; from_chars catches that in Integer.
    if (rxText.size() <= axFrom || rxText.size() - axFrom > 20)
        return false;
    for (std::size_t i = axFrom; i < rxText.size(); ++i)
        if (rxText[i] < '0' || rxText[i] > '9')
            return false;
    return true;
}

long long Integer(const std::string& rxText, const std::string& rxWhere, long long axMin, long long axMax,
                  const char* pxWhat)
{
    // A minus sign is skipped only where negative values are allowed. With axMin 0 the check
    // starts at the sign itself, so "-5" and even "-0" are refused.
    const bool alSigned = axMin < 0 && !rxText.empty() && rxText[0] == '-';
    if (!AllDigits(rxText, alSigned ? 1 : 0))
        Bad(rxText, rxWhere, pxWhat);
    long long alValue = 0;
    // An overflow is reported as an error, not wrapped. The limits are compared afterwards in the
    // wider type: "2147483648" parses well but lies above INT32_MAX, so ToLong refuses it.
    const auto [plEnd, alError] = std::from_chars(rxText.data(), rxText.data() + rxText.size(), alValue);
    if (alError != std::errc() || plEnd != rxText.data() + rxText.size() || alValue < axMin || alValue > axMax)
        Bad(rxText, rxWhere, pxWhat);
    return alValue;
}

// The number of axCount digits from axFrom, all checked to be digits.
unsigned DigitsAt(const std::string& rxText, std::size_t axFrom, std::size_t axCount)
{
    // The caller must have checked length and digits, as nothing is checked here. For "20240315"
    // with axFrom 4 and axCount 2 the value goes 0, 0, 3.
    unsigned alValue = 0;
    for (std::size_t i = axFrom; i < axFrom + axCount; ++i)
        alValue = alValue * 10 + unsigned(rxText[i] - '0');
    return alValue;
}

bool IsLeap(unsigned axYear)
{
    // Century years count only when divisible by 400: 2000 is a leap year, 1900 is not.
    return (axYear % 4 == 0 && axYear % 100 != 0) || axYear % 400 == 0;
}
} // namespace

std::string StorageValues::FromDouble(double axValue, int axDecimals)
{
    char alText[64];
    const auto [plEnd, alError] =
        std::to_chars(alText, alText + sizeof alText, axValue, std::chars_format::fixed, axDecimals);
    if (alError != std::errc())
        return "0";
    // to_chars writes no terminating zero, so plEnd bounds the text. With 5 decimals -0.000001
    // comes out as "-0.00000" and loses its sign below, while "-0.00001" holds a 1 and keeps it.
    std::string alResult(alText, plEnd);
    // No "-0.00000".
    if (alResult[0] == '-' && alResult.find_first_not_of("-0.") == std::string::npos)
        alResult.erase(0, 1);
    return alResult;
}

std::string StorageValues::FromDate(const PtDate& rxDate)
{
    char alText[16];
    // Zero padding keeps each part where ToDate looks for it: year 2024, month 3, day 7 gives
    // "20240307".
    std::snprintf(alText, sizeof alText, "%04u%02u%02u", rxDate.GetYear(), rxDate.GetMonth(), rxDate.GetDay());
    return alText;
}

std::string StorageValues::FromTime(const PtTime& rxTime)
{
    char alText[16];
    std::snprintf(alText, sizeof alText, "%02u%02u%02u", rxTime.GetHour(), rxTime.GetMin(), rxTime.GetSec());
    return alText;
}

long StorageValues::ToLong(const std::string& rxText, const std::string& rxWhere)
{
    // The limits are fixed at 32 bits because long is 32 bits wide on some platforms and 64 on
    // others; the same texts are accepted on both.
    return static_cast<long>(Integer(rxText, rxWhere, INT32_MIN, INT32_MAX, "a 32-bit number"));
}

unsigned long StorageValues::ToUnsignedLong(const std::string& rxText, const std::string& rxWhere)
{
    return static_cast<unsigned long>(Integer(rxText, rxWhere, 0, UINT32_MAX, "an unsigned 32-bit number"));
}

double StorageValues::ToDouble(const std::string& rxText, const std::string& rxWhere)
{
    double alValue = 0.0;
    const char* plBegin = rxText.data();
    const char* plEnd = rxText.data() + rxText.size();
    if (plBegin != plEnd && *plBegin == '+')
        Bad(rxText, rxWhere, "a number");
    // from_chars ignores the locale and skips no leading blanks. It stops at the first character
    // that does not fit, so plStop must reach the end or "1.5x" would pass as 1.5. It also accepts
    // "inf" and "nan", hence the isfinite test.
    const auto [plStop, alError] = std::from_chars(plBegin, plEnd, alValue, std::chars_format::general);
    if (rxText.empty() || alError != std::errc() || plStop != plEnd || !std::isfinite(alValue))
        Bad(rxText, rxWhere, "a finite number");
    return alValue;
}

float StorageValues::ToFloat(const std::string& rxText, const std::string& rxWhere)
{
    const double alValue = ToDouble(rxText, rxWhere);
    // An empty fault text means the number is acceptable. The size only picks the message: a
    // refused 1e39 is called not finite, a refused 1e-40 not of normal size.
    if (!ValueRules::NumberFault(alValue).empty())
        Bad(rxText, rxWhere, std::fabs(alValue) > 1.0 ? "a finite number" : "0 or a number of normal size");
    return static_cast<float>(alValue);
}

double StorageValues::InRange(double axValue, double axMin, double axMax, const std::string& rxWhere)
{
    // Both ends belong to the range. A NaN fails both comparisons and so ends in the exception.
    if (axValue >= axMin && axValue <= axMax)
        return axValue;
    throw StorageException(StorageException::BAD_VALUE, rxWhere + ": " + NumberText::FromFloat(axValue) +
                                                            " is not within " + NumberText::FromFloat(axMin) +
                                                            " and " + NumberText::FromFloat(axMax));
}

bool StorageValues::ToBool(const std::string& rxText, const std::string& rxWhere)
{
    // The match is exact, so "True", "1" and texts with blanks are refused.
    if (rxText == "true")
        return true;
    if (rxText == "false")
        return false;
    Bad(rxText, rxWhere, "true or false");
}

PtDate StorageValues::ToDate(const std::string& rxText, const std::string& rxWhere)
{
    // The length must be settled first, since DigitsAt reads fixed positions without a check of
    // its own.
    if (rxText.size() != 8 || !AllDigits(rxText))
        Bad(rxText, rxWhere, "a date YYYYMMDD");
    const unsigned alYear = DigitsAt(rxText, 0, 4);
    const unsigned alMonth = DigitsAt(rxText, 4, 2);
    const unsigned alDay = DigitsAt(rxText, 6, 2);
    static const unsigned agDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested before it indexes agDays; the order of the conditions keeps the index
    // within 0 to 11. February gains a day in leap years: "20240229" passes with 29 against 28 +
    // 1, "20230229" is refused with 29 against 28.
    if (alYear == 0 || alMonth < 1 || alMonth > 12 || alDay < 1 ||
        alDay > agDays[alMonth - 1] + (alMonth == 2 && IsLeap(alYear) ? 1 : 0))
        Bad(rxText, rxWhere, "a valid date YYYYMMDD");
    return PtDate(static_cast<uint16_t>(alYear), static_cast<uint8_t>(alMonth), static_cast<uint8_t>(alDay));
}

PtTime StorageValues::ToTime(const std::string& rxText, const std::string& rxWhere)
{
    if (rxText.size() != 6 || !AllDigits(rxText))
        Bad(rxText, rxWhere, "a time HHMMSS");
    const unsigned alHour = DigitsAt(rxText, 0, 2);
    const unsigned alMinute = DigitsAt(rxText, 2, 2);
    const unsigned alSecond = DigitsAt(rxText, 4, 2);
    // The last time accepted is "235959"; a leap second written as 60 is refused.
    if (alHour > 23 || alMinute > 59 || alSecond > 59)
        Bad(rxText, rxWhere, "a valid time HHMMSS");
    return PtTime(static_cast<uint8_t>(alHour), static_cast<uint8_t>(alMinute), static_cast<uint8_t>(alSecond));
}

std::string StorageValues::Required(XML& rxDocument, const std::string& rxName)
{
    std::string alText;
    if (!rxDocument.GetValue(rxName, alText))
        throw StorageException(StorageException::MISSING_ELEMENT, rxDocument.GetCurrentPath() + rxName);
    return alText;
}

ObserverType StorageValues::RequiredObserver(XML& rxDocument, const std::string& rxName)
{
    // A missing child already throws in Required. A converted observer is still refused when
    // ObserverFault returns a text, which then becomes the end of the message.
    const ObserverType alObserver = EnumConverter<ObserverType>(Required(rxDocument, rxName)).ToEnum();
    if (const std::string alFault = ValueRules::ObserverFault(ObserverClass(alObserver)); !alFault.empty())
        throw StorageException(StorageException::BAD_VALUE, rxDocument.GetCurrentPath() + rxName + ": " + alFault);
    return alObserver;
}
