/*
 * Rewrites a statement in SQLite's dialect for PostgreSQL in one pass from left to right. Quoted
 * texts, dollar-quoted bodies and line comments are copied whole; placeholders and words outside
 * them are translated, and the rest goes over byte by byte. The word helpers compare whole words
 * without regard to case. FindOutside finds where a call's arguments end and split, which the
 * translation of group_concat needs, and that branch calls PGSpelling again for the arguments.
 */
#include "platform/objdb/PGConnection.h"

#include <cctype>
#include <strings.h>
#include <vector>

namespace
{
// The cast matters: isalpha is undefined for a negative char, and the bytes of non-ASCII text can
// be negative.
bool IsWordStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

// Digits count inside a word, so INT4 is read whole and not taken for INT.
bool IsWordPart(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool Is(const std::string& rxWord, const char* pxName)
{
    return strcasecmp(rxWord.c_str(), pxName) == 0;
}

// The words of the statement up to axCount, outside quotes.
std::vector<std::string> FirstWords(const std::string& rxText, std::size_t axCount)
{
    std::vector<std::string> alWords;
    for (std::size_t i = 0; i < rxText.size() && alWords.size() < axCount;)
    {
        if (!IsWordStart(rxText[i]))
        {
            if (!std::isspace(static_cast<unsigned char>(rxText[i])))
                break;
            ++i;
            continue;
        }
        std::size_t alEnd = i;
        while (alEnd < rxText.size() && IsWordPart(rxText[alEnd]))
            ++alEnd;
        alWords.push_back(rxText.substr(i, alEnd - i));
        i = alEnd;
    }
    return alWords;
}

// The first axWanted (")" or ",") from axFrom on that stands outside quotes
// and outside the parentheses opened after axFrom; npos without one.
std::size_t FindOutside(const std::string& rxText, std::size_t axFrom, char axWanted)
{
    // To find a closing parenthesis, axFrom is the opening one: "(a, (b))" counts 1, 2, 1, 0 and
    // ends at index 7. To find a comma the depth starts at 0, so "f(a, b), c" skips the inner
    // comma and gives 7.
    int alDepth = 0;
    for (std::size_t i = axFrom; i < rxText.size(); ++i)
    {
        const char c = rxText[i];
        if (c == '\'' || c == '"')
        {
            // A doubled quote inside a text closes it and opens it again at once, so 'it''s' is
            // skipped whole.
            i = rxText.find(c, i + 1);
            if (i == std::string::npos)
                return i;
        }
        else if (c == '(')
            ++alDepth;
        else if (c == ')' && --alDepth == 0 && axWanted == ')')
            return i;
        else if (c == ',' && alDepth == 0 && axWanted == ',')
            return i;
    }
    return std::string::npos;
}

// Whether the words after position i are "PRIMARY KEY".
bool PrimaryKeyFollows(const std::string& rxText, std::size_t i)
{
    const std::vector<std::string> alWords = FirstWords(rxText.substr(i), 2);
    return alWords.size() == 2 && Is(alWords[0], "PRIMARY") && Is(alWords[1], "KEY");
}
} // namespace

// CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, n INT) becomes CREATE TABLE t (id BIGINT
// GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY , n BIGINT). BY DEFAULT still lets an insert give
// its own id.
std::string PGSpelling(const std::string& rxStatement, std::size_t& rxCount)
{
    const std::vector<std::string> alHead = FirstWords(rxStatement, 2);
    // Type names change only in these statements, so CAST(a AS INTEGER) in a SELECT keeps its
    // type.
    const bool alIsTable = alHead.size() == 2 && (Is(alHead[0], "CREATE") || Is(alHead[0], "ALTER"))
                           && Is(alHead[1], "TABLE");
    std::string alText;
    alText.reserve(rxStatement.size() + 16);
    std::size_t alNext = 0;
    rxCount = 0;
    for (std::size_t i = 0; i < rxStatement.size();)
    {
        const char c = rxStatement[i];
        if (c == '\'' || c == '"')
        {
            std::size_t alEnd = rxStatement.find(c, i + 1);
            alEnd = alEnd == std::string::npos ? rxStatement.size() : alEnd + 1;
            alText.append(rxStatement, i, alEnd - i);
            i = alEnd;
        }
        else if (c == '$' && rxStatement.compare(i, 2, "$$") == 0)
        {
            std::size_t alEnd = rxStatement.find("$$", i + 2);
            alEnd = alEnd == std::string::npos ? rxStatement.size() : alEnd + 2;
            alText.append(rxStatement, i, alEnd - i);
            i = alEnd;
        }
        else if (c == '-' && i + 1 < rxStatement.size() && rxStatement[i + 1] == '-')
        {
            // An apostrophe in a comment must not open a quoted text. The line break stays for the
            // next round.
            std::size_t alEnd = rxStatement.find('\n', i);
            alEnd = alEnd == std::string::npos ? rxStatement.size() : alEnd;
            alText.append(rxStatement, i, alEnd - i);
            i = alEnd;
        }
        else if (c == '?')
        {
            std::size_t alEnd = i + 1;
            while (alEnd < rxStatement.size() && std::isdigit(static_cast<unsigned char>(rxStatement[alEnd])))
                ++alEnd;
            const std::size_t alNumber =
                alEnd > i + 1 ? std::stoul(rxStatement.substr(i + 1, alEnd - i - 1)) : ++alNext;
            alNext = alNumber;
            // The highest number counts, not the number of marks: "a = ?1 OR b = ?1" needs one
            // parameter.
            rxCount = std::max(rxCount, alNumber);
            alText += "$" + std::to_string(alNumber);
            i = alEnd;
        }
        else if (IsWordStart(c) && (i == 0 || !IsWordPart(rxStatement[i - 1])))
        {
            std::size_t alEnd = i;
            while (alEnd < rxStatement.size() && IsWordPart(rxStatement[alEnd]))
                ++alEnd;
            const std::string alWord = rxStatement.substr(i, alEnd - i);
            const std::size_t alOpen = rxStatement.find_first_not_of(" \t", alEnd);
            if (Is(alWord, "LIKE"))
                alText += "ILIKE";
            else if (Is(alWord, "group_concat") && alOpen != std::string::npos && rxStatement[alOpen] == '('
                     && FindOutside(rxStatement, alOpen, ')') != std::string::npos)
            {
                // string_agg takes text and always a separator.
                const std::size_t alClose = FindOutside(rxStatement, alOpen, ')');
                std::size_t alInner = 0;
                const std::string alArguments =
                    PGSpelling(rxStatement.substr(alOpen + 1, alClose - alOpen - 1), alInner);
                // Only a comma outside quotes and parentheses splits the arguments: in
                // group_concat(coalesce(a, b), ';') it is the one after coalesce(a, b).
                const std::size_t alComma = FindOutside(alArguments, 0, ',');
                // Without a separator SQLite joins with a comma, so group_concat(name) becomes
                // string_agg(CAST((name) AS TEXT), ',').
                alText += "string_agg(CAST((" + alArguments.substr(0, alComma) + ") AS TEXT), "
                          + (alComma == std::string::npos ? std::string("','") : alArguments.substr(alComma + 1))
                          + ")";
                // The arguments are already written, so the pass goes on behind the closing
                // parenthesis.
                alEnd = alClose + 1;
            }
            else if (alIsTable && (Is(alWord, "INTEGER") || Is(alWord, "INT")))
                alText += PrimaryKeyFollows(rxStatement, alEnd) ? "BIGINT GENERATED BY DEFAULT AS IDENTITY" : "BIGINT";
            else if (alIsTable && Is(alWord, "REAL"))
                alText += "DOUBLE PRECISION";
            else if (alIsTable && Is(alWord, "BLOB"))
                alText += "BYTEA";
            else if (alIsTable && Is(alWord, "AUTOINCREMENT"))
                ;
            else
                alText += alWord;
            i = alEnd;
        }
        else
        {
            alText += c;
            ++i;
        }
    }
    return alText;
}
