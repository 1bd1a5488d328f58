#pragma once
// The standard observer of a measuring condition.

#include "platform/base/StoredEnums.h"
#include "platform/base/String.h"

class ObserverClass
{
public:
    ObserverClass(ObserverType axType = TenDeg) : amType(axType) {}

    ObserverType GetObserverType() const { return amType; }
    explicit operator ObserverType() const { return amType; }
    // "2°", "10°" with the degree text; "Custom"; empty for the placeholder.
    String GetText() const;
    explicit operator String() const { return GetText(); }

    // The degree sign of the texts (from the language file); "°" at first.
    static void SetDegreeString(const String& rxDegree);

    friend bool operator==(const ObserverClass&, const ObserverClass&) = default;

private:
    ObserverType amType;
};
