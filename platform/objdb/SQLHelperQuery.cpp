/*
 * Fills placeholders in statement templates, either with plain text or with a numbered parameter
 * whose value is appended to the caller's SQLParameters. ReplaceAll does the replacing for the
 * three public variants, and NextParameter makes the parameter's name. The two checks at the end
 * decide what may stand in a statement as text: a simple name or a list of ids.
 */
#include "platform/objdb/SQLHelperQuery.h"

#include <cctype>

namespace
{
// Puts rxNew in the place of every occurrence of the placeholder, with
// axWithQuotes together with the single quotes that enclose it.
void ReplaceAll(std::string& rxStatement, const std::string& rxPlaceholder, const std::string& rxNew,
                bool axWithQuotes)
{
    if (rxPlaceholder.empty())
        return;
    // The search goes on behind the inserted text, so a replacement that contains the placeholder
    // itself is not replaced again and the loop ends.
    for (std::size_t alAt = rxStatement.find(rxPlaceholder); alAt != std::string::npos;
         alAt = rxStatement.find(rxPlaceholder, alAt + rxNew.size()))
    {
        std::size_t alEnd = alAt + rxPlaceholder.size();
        // A parameter inside quotes would be a string literal, so '...' around the placeholder
        // goes too: = 'O-Name-O' becomes = ?1. Quotes are taken only as a pair.
        if (axWithQuotes && alAt > 0 && alEnd < rxStatement.size() && rxStatement[alAt - 1] == '\'' && rxStatement[alEnd] == '\'')
        {
            --alAt;
            ++alEnd;
        }
        rxStatement.replace(alAt, alEnd - alAt, rxNew);
    }
}

std::string NextParameter(const SQLValue& rxValue, SQLParameters& rxParameters)
{
    rxParameters.push_back(rxValue);
    // Numbered from 1 by position in the list: with two values bound, the next is ?3. The number
    // lets every occurrence of a placeholder share one value.
    return "?" + std::to_string(rxParameters.size());
}
} // namespace

void SQLHelperQuery::SQLReplace(std::string& rxStatement, const std::string& rxPlaceholder, const std::string& rxValue)
{
    ReplaceAll(rxStatement, rxPlaceholder, rxValue, false);
}

void SQLHelperQuery::SQLEscapeForLikeAndReplace(std::string& rxStatement, const std::string& rxPlaceholder,
                                                const std::string& rxValue, SQLParameters& rxParameters)
{
    ReplaceAll(rxStatement, rxPlaceholder, NextParameter(LikePattern(rxValue), rxParameters) + " ESCAPE '\\'", true);
}

void SQLHelperQuery::SQLBindAndReplace(std::string& rxStatement, const std::string& rxPlaceholder,
                                       const SQLValue& rxValue, SQLParameters& rxParameters)
{
    ReplaceAll(rxStatement, rxPlaceholder, NextParameter(rxValue, rxParameters), true);
}

std::string SQLHelperQuery::LikePattern(const std::string& rxText)
{
    std::string alPattern;
    for (char c : rxText)
    {
        if (c == '*')
            alPattern += '%';
        else
        {
            // The backslash is the character named in the ESCAPE clause, so it has to be escaped
            // as well. "50%_*" becomes "50\%\_%".
            if (c == '%' || c == '_' || c == '\\')
                alPattern += '\\';
            alPattern += c;
        }
    }
    return alPattern;
}

bool SQLHelperQuery::IsIdentifier(const std::string& rxName)
{
    if (rxName.empty() || std::isdigit(static_cast<unsigned char>(rxName[0])))
        return false;
    for (char c : rxName)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

bool SQLHelperQuery::IsIDList(const std::string& rxList)
{
    bool alDigitBefore = false;
    for (std::size_t i = 0; i < rxList.size(); ++i)
    {
        char c = rxList[i];
        if (std::isdigit(static_cast<unsigned char>(c)))
            alDigitBefore = true;
        else if (c == ',' && alDigitBefore)
            alDigitBefore = false;
        else if (c == '-' && (i == 0 || rxList[i - 1] == ','))
            continue;
        else
            return false;
    }
    // The list must end in a digit, which refuses "", "3," and "-". "3,-5" passes, because a minus
    // may stand at the start or right after a comma; a space is refused.
    return alDigitBefore;
}
