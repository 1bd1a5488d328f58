#pragma once
// Filling the named placeholders of statement templates ("R-IDs-R",
// "T-TableName-T", "'O-Name-O'"). Only identifiers, whole conditions of our
// own and internal id lists become SQL text; a value from a user or a file
// is bound as a parameter in the placeholder's place.

#include "platform/objdb/SQLParameters.h"

#include <string>

class SQLHelperQuery
{
public:
    // Replaces every occurrence of the placeholder with the text itself.
    static void SQLReplace(std::string& rxStatement, const std::string& rxPlaceholder, const std::string& rxValue);
    // Binds the value as a LIKE pattern in which "*" matches any text and
    // every other character only itself; the placeholder (with the quotes
    // around it) becomes the parameter and its ESCAPE clause.
    static void SQLEscapeForLikeAndReplace(std::string& rxStatement, const std::string& rxPlaceholder,
                                           const std::string& rxValue, SQLParameters& rxParameters);
    // Binds a plain value in the place of the placeholder (and its quotes).
    static void SQLBindAndReplace(std::string& rxStatement, const std::string& rxPlaceholder, const SQLValue& rxValue,
                                  SQLParameters& rxParameters);

    // The LIKE pattern of a search text, for "LIKE ? ESCAPE '\'".
    static std::string LikePattern(const std::string& rxText);
    // A plain table or column name.
    static bool IsIdentifier(const std::string& rxName);
    // Decimal ids separated by commas, as ConcatIDs makes them.
    static bool IsIDList(const std::string& rxList);
};
