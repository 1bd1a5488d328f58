// The typed column access of RecordSet: every value travels as text.

#include "platform/objdb/RecordSet.h"

#include "platform/base/NumberText.h"

#include <boost/lexical_cast/bad_lexical_cast.hpp>

#include <cctype>
#include <limits>
#include <typeinfo>

namespace
{
// As atoi: leading blanks, a sign, then digits up to the first other
// character; no digits give 0. Out of range saturates instead of wrapping.
template <typename T> T LikeAtoi(const std::string& rxText)
{
    // Nothing here throws: "12abc" gives 12, while "", "abc" and "-" give 0.
    std::size_t i = 0;
    // The cast to unsigned char is needed because isspace and isdigit are undefined for negative
    // char values, which bytes above 127 can be.
    while (i < rxText.size() && std::isspace(static_cast<unsigned char>(rxText[i])))
        ++i;
    bool alNegative = i < rxText.size() && rxText[i] == '-';
    if (i < rxText.size() && (rxText[i] == '-' || rxText[i] == '+'))
        ++i;
    long long alValue = 0;
    // The largest magnitude allowed: 32768 for a negative short, 32767 for a positive one. It is
    // held as long long because T cannot hold the negated minimum. T must therefore be narrower
    // than long long, as int and short are here.
    const long long clLimit = alNegative ? -static_cast<long long>(std::numeric_limits<T>::min())
                                         : static_cast<long long>(std::numeric_limits<T>::max());
    // The limit is tested after each digit, so the value stays small enough for the next
    // multiplication by ten. "40000" as short runs 4, 40, 400, 4000, 40000 and ends as 32767;
    // digits after that are not looked at.
    for (; i < rxText.size() && std::isdigit(static_cast<unsigned char>(rxText[i])); ++i)
        if ((alValue = alValue * 10 + (rxText[i] - '0')) >= clLimit)
        {
            alValue = clLimit;
            break;
        }
    return static_cast<T>(alNegative ? -alValue : alValue);
}

// The strict readers report bad text with the exception that boost::lexical_cast uses, naming T as
// the target. As it does not return, the readers can use their optional right after the check.
template <typename T> [[noreturn]] void BadText()
{
    throw boost::bad_lexical_cast(typeid(std::string), typeid(T));
}

template <typename T> T StrictSigned(const std::string& rxText)
{
    // An empty optional is tested first, so the range checks read a value only where there is one.
    // A number too large for T throws, where LikeAtoi would saturate.
    auto alValue = NumberText::ToInt(rxText);
    if (!alValue || *alValue < std::numeric_limits<T>::min() || *alValue > std::numeric_limits<T>::max())
        BadText<T>();
    return static_cast<T>(*alValue);
}

template <typename T> T StrictUnsigned(const std::string& rxText)
{
    // Only the upper bound needs a check, as the value read is already unsigned: 70000 is refused
    // for a 16-bit unsigned short.
    auto alValue = NumberText::ToUnsigned(rxText);
    if (!alValue || *alValue > std::numeric_limits<T>::max())
        BadText<T>();
    return static_cast<T>(*alValue);
}

template <typename T> T StrictFloat(const std::string& rxText)
{
    // The lower bound is lowest(), because min() of a floating type is its smallest positive
    // normal value and would refuse 0 and negatives. For float, 1e39 is above the maximum of about
    // 3.4e38 and throws.
    auto alValue = NumberText::ToFloat(rxText);
    if (!alValue || *alValue > std::numeric_limits<T>::max() || *alValue < std::numeric_limits<T>::lowest())
        BadText<T>();
    return static_cast<T>(*alValue);
}
} // namespace

// Lenient on purpose of its callers: the date and time readers pass text that runs on past the
// number, such as "03-15 10:20:30", and a strict reading would refuse it.
template <> int RecordSet::FromText<int>(const std::string& rxText)
{
    return LikeAtoi<int>(rxText);
}

template <> short RecordSet::FromText<short>(const std::string& rxText)
{
    return LikeAtoi<short>(rxText);
}

// Unlike int and short, long goes through the strict reader, so changing a column's type from int
// to long turns tolerated text into an exception.
template <> long RecordSet::FromText<long>(const std::string& rxText)
{
    return StrictSigned<long>(rxText);
}

template <> unsigned short RecordSet::FromText<unsigned short>(const std::string& rxText)
{
    return StrictUnsigned<unsigned short>(rxText);
}

template <> unsigned int RecordSet::FromText<unsigned int>(const std::string& rxText)
{
    return StrictUnsigned<unsigned int>(rxText);
}

template <> unsigned long RecordSet::FromText<unsigned long>(const std::string& rxText)
{
    return StrictUnsigned<unsigned long>(rxText);
}

template <> float RecordSet::FromText<float>(const std::string& rxText)
{
    return StrictFloat<float>(rxText);
}

template <> double RecordSet::FromText<double>(const std::string& rxText)
{
    return StrictFloat<double>(rxText);
}

template <> std::string RecordSet::FromText<std::string>(const std::string& rxText)
{
    // The text comes back unchanged, with any blanks around it.
    return rxText;
}

// The setters for numbers only make the text and hand it to the SetValue that takes text, so
// storing happens in one place.
template <> void RecordSet::SetValue<int>(const std::string& rxColumn, const int& rxValue)
{
    SetValue(rxColumn, NumberText::FromInt(rxValue));
}

template <> void RecordSet::SetValue<short>(const std::string& rxColumn, const short& rxValue)
{
    SetValue(rxColumn, NumberText::FromInt(rxValue));
}

template <> void RecordSet::SetValue<long>(const std::string& rxColumn, const long& rxValue)
{
    SetValue(rxColumn, NumberText::FromInt(rxValue));
}

template <> void RecordSet::SetValue<unsigned short>(const std::string& rxColumn, const unsigned short& rxValue)
{
    SetValue(rxColumn, NumberText::FromInt(rxValue));
}

template <> void RecordSet::SetValue<unsigned int>(const std::string& rxColumn, const unsigned int& rxValue)
{
    SetValue(rxColumn, NumberText::FromInt(rxValue));
}

template <> void RecordSet::SetValue<unsigned long>(const std::string& rxColumn, const unsigned long& rxValue)
{
    // std::to_string has its own overload for unsigned long, so values above the signed range keep
    // their digits.
    SetValue(rxColumn, std::to_string(rxValue));
}

template <> void RecordSet::SetValue<float>(const std::string& rxColumn, const float& rxValue)
{
    SetValue(rxColumn, NumberText::FromFloat(rxValue));
}

template <> void RecordSet::SetValue<double>(const std::string& rxColumn, const double& rxValue)
{
    SetValue(rxColumn, NumberText::FromFloat(rxValue));
}
