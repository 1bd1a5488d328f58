/*
 * Decides whether a database object passes a name pattern and an information pattern, and lets the
 * user change both. The same two patterns work in two ways: DoesFilterMatch tests an object
 * already in memory, while Apply hands them to a query as conditions. Edit goes through one editor
 * shared by the whole program, and falls back to the dialog while none is installed.
 */
#include "platform/objui/ObjectFilter.h"

#include "platform/instrument/ObjectIdQuery.h"
#include "platform/objdb/objectId.h"
#include "platform/objui/ObjectFilterDialog.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace
{
// The function-local static is built on the first call, so InstallEditor can be used during the
// start-up of other static objects. It starts out empty, which Edit reads as "use the dialog".
ObjectFilter::Editor& InstalledEditor()
{
    static ObjectFilter::Editor alEditor;
    return alEditor;
}

std::string Lower(const String& rxText)
{
    std::string alText = rxText.ToStdString();
    // Taking each byte as unsigned char is needed: std::tolower has undefined behaviour for
    // negative values other than EOF, which a plain char above 127 may yield.
    std::transform(alText.begin(), alText.end(), alText.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return alText;
}

// Iterative "*" matching: each star may stand for any text.
bool WildMatch(const std::string& rxPattern, const std::string& rxText)
{
    // star remembers the last "*" and mark the text position up to which it has swallowed. Pattern
    // "a*c" on "abcc": the star first takes nothing, "c" fails on "b", so mark moves to 2; "c"
    // then matches but text is left over, so mark moves to 3 and the last "c" ends both.
    size_t p = 0, t = 0, star = std::string::npos, mark = 0;
    while (t < rxText.size())
    {
        if (p < rxPattern.size() && rxPattern[p] == '*')
        {
            star = p++;
            mark = t;
        }
        else if (p < rxPattern.size() && rxPattern[p] == rxText[t])
        {
            ++p;
            ++t;
        }
        else if (star != std::string::npos)
        {
            // Only the latest star is ever retried. Letting it take one more character covers
            // every possibility an earlier star could offer, so no recursion is needed.
            p = star + 1;
            t = ++mark;
        }
        else
            return false;
    }
    // The text is used up; stars left in the pattern may stand for nothing, so "ab*" matches "ab".
    while (p < rxPattern.size() && rxPattern[p] == '*')
        ++p;
    return p == rxPattern.size();
}
} // namespace

bool ObjectFilter::Edit(Window* pxParent)
{
    const Editor& rlEditor = InstalledEditor();
    if (rlEditor)
        return rlEditor(pxParent, *this);
    return ObjectFilterDialog::Run(pxParent, *this);
}

bool ObjectFilter::Matches(const String& rxPattern, const String& rxText)
{
    // The empty pattern needs its own test, because WildMatch would let it match the empty text
    // only. A pattern must cover the whole text: "lack" does not match "Black", "*lack" does.
    return rxPattern.IsEmpty() || WildMatch(Lower(rxPattern), Lower(rxText));
}

bool ObjectFilter::DoesFilterMatch(const objectId& rxObject) const
{
    return Matches(amName, rxObject.GetBezeichnung()) && Matches(amInfo, rxObject.GetZusatzInfo());
}

void ObjectFilter::Apply(ObjectIdQuery& rxQuery) const
{
    // An empty pattern sets no condition at all. The others go to the query as typed, not in lower
    // case as in Matches.
    if (!amName.IsEmpty())
        rxQuery.SetNameCondition(amName.ToStdString());
    if (!amInfo.IsEmpty())
        rxQuery.SetDescriptionCondition(amInfo.ToStdString());
}

void ObjectFilter::InstallEditor(const Editor& rxEditor)
{
    InstalledEditor() = rxEditor;
}
