/*
 * Converts text to and from a one-line form; the backslash is escaped too, so that Unescape can
 * tell a written escape from original text.
 */
#include "platform/util/TextEscape.h"

namespace TextEscape
{
std::string Escape(const std::string& rxText)
{
    std::string alOut;
    alOut.reserve(rxText.size());
    for (char alChar : rxText)
    {
        switch (alChar)
        {
        case '\\': alOut += "\\\\"; break;
        case '\t': alOut += "\\t"; break;
        case '\n': alOut += "\\n"; break;
        case '\r': alOut += "\\r"; break;
        default: alOut += alChar;
        }
    }
    return alOut;
}

std::string Unescape(const std::string& rxText)
{
    std::string alOut;
    alOut.reserve(rxText.size());
    for (std::size_t i = 0; i < rxText.size(); ++i)
    {
        char alChar = rxText[i];
        if (alChar == '\\' && i + 1 < rxText.size())
        {
            // Each known pair is consumed whole, left to right: two backslashes and an n give one
            // backslash and an n, not a line feed. Unknown pairs fall through and keep their
            // backslash.
            switch (rxText[i + 1])
            {
            case '\\': alOut += '\\'; ++i; continue;
            case 't': alOut += '\t'; ++i; continue;
            case 'n': alOut += '\n'; ++i; continue;
            case 'r': alOut += '\r'; ++i; continue;
            default: break;
            }
        }
        alOut += alChar;
    }
    return alOut;
}
} // namespace TextEscape
