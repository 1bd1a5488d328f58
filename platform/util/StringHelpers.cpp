/*
 * Replaces and trims text; both Replace overloads share one template, the String one by way of a
 * copy of its UTF-16 units.
 */
#include "platform/util/StringHelpers.h"

#include <algorithm>

namespace
{
template <class Text>
void ReplaceAll(Text& rxText, const Text& rxOld, const Text& rxNew)
{
    // An empty search text matches at every position, so the loop would not end.
    if (rxOld.empty())
        return;
    // The search resumes behind the inserted text: replacing "a" by "aa" in "aa" gives "aaaa" and
    // stops.
    for (auto alPos = rxText.find(rxOld); alPos != Text::npos; alPos = rxText.find(rxOld, alPos + rxNew.size()))
        rxText.replace(alPos, rxOld.size(), rxNew);
}
} // namespace

namespace StringHelpers
{
void Replace(std::string& rxText, const std::string& rxOld, const std::string& rxNew)
{
    ReplaceAll(rxText, rxOld, rxNew);
}

void Replace(String& rxText, const String& rxOld, const String& rxNew)
{
    std::u16string alText = rxText.Units();
    ReplaceAll(alText, rxOld.Units(), rxNew.Units());
    rxText = String(alText);
}
String ReplaceCharacter(const String& rxText, char16_t axOld, char16_t axNew)
{
    std::u16string alUnits = rxText.Units();
    std::replace(alUnits.begin(), alUnits.end(), axOld, axNew);
    return String(alUnits);
}

std::string TrimBlanks(const std::string& rxText)
{
    const auto alFirst = rxText.find_first_not_of(" \t");
    if (alFirst == std::string::npos)
        return std::string();
    // A non-blank exists here, so the second search succeeds: "  ab " has first 2 and last 3,
    // length 2.
    return rxText.substr(alFirst, rxText.find_last_not_of(" \t") - alFirst + 1);
}
} // namespace StringHelpers
