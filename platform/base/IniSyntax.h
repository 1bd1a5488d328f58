#pragma once
// The line syntax shared by the settings files and the language file:
// "[Group]" headers, "name=value" entries, ";" or "#" comments.

#include <string>
#include <string_view>
#include <vector>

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
// The lines of a text without their breaks. A line ends at LF, CR LF,
// CR CR LF or a lone CR; a break at the very end starts no further line.
std::vector<std::string_view> SplitLines(std::string_view axText);
} // namespace IniSyntax
