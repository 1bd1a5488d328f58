/*
 * Cuts a settings text into lines and classifies a single line. SplitLines returns views into the
 * caller's text, so that text must outlive them; Parse takes one such line and copies name and
 * value into the IniLine it returns.
 */
#include "platform/base/IniSyntax.h"

namespace IniSyntax
{
std::string_view Trim(std::string_view axText)
{
    const char* clBlanks = " \t";
    auto alFirst = axText.find_first_not_of(clBlanks);
    // An all-blank text has to return here, since substr throws when it starts at npos.
    if (alFirst == std::string_view::npos)
        return {};
    auto alLast = axText.find_last_not_of(clBlanks);
    return axText.substr(alFirst, alLast - alFirst + 1);
}

std::vector<std::string_view> SplitLines(std::string_view axText)
{
    std::vector<std::string_view> alLines;
    std::size_t alStart = 0;
    while (alStart < axText.size())
    {
        const std::size_t alBreak = axText.find_first_of("\r\n", alStart);
        if (alBreak == std::string_view::npos)
        {
            alLines.push_back(axText.substr(alStart));
            break;
        }
        alLines.push_back(axText.substr(alStart, alBreak - alStart));
        std::size_t alNext = alBreak + 1;
        if (axText[alBreak] == '\r')
        {
            // CR CR LF is tested first so that it counts as one break: "a\r\r\nb" gives "a" and
            // "b", while "a\r\rb" gives an empty line between them.
            if (axText.substr(alNext, 2) == "\r\n")
                alNext += 2;
            else if (axText.substr(alNext, 1) == "\n")
                alNext += 1;
        }
        alStart = alNext;
    }
    return alLines;
}

IniLine Parse(std::string_view axLine)
{
    if (!axLine.empty() && axLine.back() == '\r')
        axLine.remove_suffix(1);
    IniLine alLine;
    std::string_view alText = Trim(axLine);
    if (alText.empty())
        return alLine;
    if (alText.front() == ';' || alText.front() == '#')
    {
        alLine.amKind = IniLine::COMMENT;
        return alLine;
    }
    if (alText.front() == '[')
    {
        // A lone "[" also ends here, so the text below has at least two characters and size() - 2
        // cannot wrap.
        if (alText.back() != ']')
        {
            alLine.amKind = IniLine::INVALID;
            return alLine;
        }
        alLine.amKind = IniLine::GROUP;
        alLine.amName = Trim(alText.substr(1, alText.size() - 2));
        return alLine;
    }
    auto alEquals = axLine.find('=');
    if (alEquals == std::string_view::npos)
    {
        alLine.amKind = IniLine::INVALID;
        return alLine;
    }
    // Cut from the untrimmed line so that the value keeps its blanks: " a = b " gives name "a" and
    // value " b ".
    alLine.amKind = IniLine::ENTRY;
    alLine.amName = Trim(axLine.substr(0, alEquals));
    alLine.amValue = axLine.substr(alEquals + 1);
    return alLine;
}
} // namespace IniSyntax
