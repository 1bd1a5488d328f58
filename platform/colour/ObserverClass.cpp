/*
 * Gives the text of an observer, using one degree sign shared by the whole process.
 */
#include "platform/colour/ObserverClass.h"

namespace
{
String& DegreeString()
{
    static String alDegree(u"\u00B0");
    return alDegree;
}
} // namespace

String ObserverClass::GetText() const
{
    switch (amType)
    {
    case TwoDeg:
        return String("2") + DegreeString();
    case TenDeg:
        return String("10") + DegreeString();
    case Custom:
        return String("Custom");
    default:
        return String();
    }
}

// Affects the texts made from now on for every observer; strings already handed out keep theirs.
void ObserverClass::SetDegreeString(const String& rxDegree)
{
    DegreeString() = rxDegree;
}
