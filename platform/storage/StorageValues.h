#pragma once
// The texts of stored values: 32-bit longs, unsigned longs without a sign,
// doubles with a fixed number of decimals in the C locale, "true"/"false",
// dates YYYYMMDD and times HHMMSS. The readers are strict and throw
// StorageException (bad value, naming the path) for anything else.

#include "platform/base/StoredEnums.h"
#include "platform/objdb/PtDate.h"
#include "platform/storage/StorageException.h"

#include <string>

class XML;

namespace StorageValues
{
std::string FromDouble(double axValue, int axDecimals);
std::string FromDate(const PtDate& rxDate);
std::string FromTime(const PtTime& rxTime);

// rxWhere names the value in messages (its path).
long ToLong(const std::string& rxText, const std::string& rxWhere);
unsigned long ToUnsignedLong(const std::string& rxText, const std::string& rxWhere);
double ToDouble(const std::string& rxText, const std::string& rxWhere);
// A number that stays finite and normal (or 0) as a float, the type it is kept in.
float ToFloat(const std::string& rxText, const std::string& rxWhere);
// The value itself when it lies in [axMin, axMax]; else StorageException
// (bad value) that names the path and the range.
double InRange(double axValue, double axMin, double axMax, const std::string& rxWhere);
bool ToBool(const std::string& rxText, const std::string& rxWhere);
PtDate ToDate(const std::string& rxText, const std::string& rxWhere);
PtTime ToTime(const std::string& rxText, const std::string& rxWhere);

// A value's text converted; the place named in a refusal is made (pxWhere())
// only for the refusal: the conversion, run again with it, throws as it would have.
template <class X, class F>
X Converted(X (*pxConvert)(const std::string&, const std::string&), const std::string& rxText, F pxWhere);

// The observer of the next child of that name, one the illuminant
// repository has weights for; StorageException (bad value) for any other.
ObserverType RequiredObserver(XML& rxDocument, const std::string& rxName);

// The text of the next child of that name; StorageException (missing
// element, with its path) when none follows.
std::string Required(XML& rxDocument, const std::string& rxName);
} // namespace StorageValues

template <class X, class F>
X StorageValues::Converted(X (*pxConvert)(const std::string&, const std::string&), const std::string& rxText,
                           F pxWhere)
{
    try
    {
        return pxConvert(rxText, std::string());
    }
    catch (const StorageException&)
    {
        return pxConvert(rxText, pxWhere());
    }
}
