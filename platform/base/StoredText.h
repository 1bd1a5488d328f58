#pragma once
// The one rule for every text the program keeps (names, descriptions,
// addresses, instrument texts): UTF-8 of characters an XML 1.0 file can
// carry, so that what is stored is backed up and restored as it is. Not
// kept: U+0000 to U+001F but tab, line feed and carriage return, U+FFFE,
// U+FFFF, and bytes that are no UTF-8.

#include <initializer_list>
#include <string>
#include <string_view>

namespace StoredText
{
// Empty when the text can be kept; otherwise what is wrong and where, as
// "U+0001 at character 4 cannot be kept".
std::string Fault(std::string_view axText);

// The text to show, each character that cannot be kept written as its code
// ("<U+001B>"), a byte that is no UTF-8 as "<0xFF>".
std::string Shown(std::string_view axText);

struct Field
{
    const char* pmName;
    std::string_view amText;
};
// The first fault of the fields, as "Name: U+0001 at ..."; empty when none.
std::string FirstFault(std::initializer_list<Field> axFields);
} // namespace StoredText
