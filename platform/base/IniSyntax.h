#pragma once
// The line syntax shared by the settings files and the language file:
// "[Group]" headers, "name=value" entries, ";" or "#" comments.

#include <string>
#include <string_view>

struct IniLine
{
    enum Kind { BLANK, COMMENT, GROUP, ENTRY, INVALID };
    Kind amKind = BLANK;
    std::string amName;  // group or entry name, blanks trimmed
    std::string amValue; // everything after the first '=', untouched
};

namespace IniSyntax
{
// One line without its line break (a trailing '\r' is dropped).
IniLine Parse(std::string_view axLine);
std::string_view Trim(std::string_view axText);
} // namespace IniSyntax
