#pragma once
// The search filter of a card index: patterns for the name and the
// additional information ("*" matches any text, case is ignored). An empty
// pattern matches everything. Edit runs through a replaceable editor: the
// program's is ObjectFilterDialog, tests script their own.

#include "platform/base/String.h"

#include <boost/function.hpp>

class ObjectIdQuery;
class Window;
class objectId;

class ObjectFilter
{
public:
    using Editor = boost::function<bool(Window*, ObjectFilter&)>;

    // True when the user confirmed; the filter changes only then.
    bool Edit(Window* pxParent);
    bool DoesFilterMatch(const objectId& rxObject) const;
    // Narrows the query to the filter's patterns.
    void Apply(ObjectIdQuery& rxQuery) const;
    bool IsEmpty() const { return amName.IsEmpty() && amInfo.IsEmpty(); }
    // Whether the additional-information pattern is a condition: anything
    // but "*" (the empty pattern included) counts as one.
    bool IsFilterBeschreibung() const { return amInfo != String("*"); }

    const String& GetName() const { return amName; }
    void SetName(const String& rxPattern) { amName = rxPattern; }
    const String& GetInfo() const { return amInfo; }
    void SetInfo(const String& rxPattern) { amInfo = rxPattern; }

    // An empty editor restores the dialog.
    static void InstallEditor(const Editor& rxEditor);

    // Whether the text matches the pattern ("*" any text, case ignored).
    static bool Matches(const String& rxPattern, const String& rxText);

private:
    String amName;
    String amInfo;
};
