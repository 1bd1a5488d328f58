#pragma once
// The physical side of a measuring condition: measuring filter, white base
// and surface type.

#include "platform/base/StoredEnums.h"
#include "platform/base/String.h"

class ActualFilterClass
{
public:
    ActualFilterClass(ValueFilterType axType = NoFilter) : amType(axType) {}

    ValueFilterType GetFilterType() const { return amType; }
    explicit operator ValueFilterType() const { return amType; }
    // The stored text ("NoFilter"); no filter text contains another one.
    String GetText() const;
    explicit operator String() const { return GetText(); }
    String GetDisplayName() const;
    // The display name, else the stored text.
    String GetShownName() const;
    // The measuring geometry of the filter kind: 2 for the sphere (d/8)
    // filters, 0 for every other.
    int GetGeometry() const;

    // Replaces the shown name of a filter kind (from the language file).
    static void SetDisplayFilterName(ValueFilterType axType, const String& rxName);

    friend bool operator==(const ActualFilterClass&, const ActualFilterClass&) = default;

private:
    ValueFilterType amType;
};

class WBaseClass
{
public:
    WBaseClass(StoredWBaseType axType = Abs) : amType(axType) {}

    StoredWBaseType GetWBaseType() const { return amType; }
    explicit operator StoredWBaseType() const { return amType; }
    // "Paper", "Absolute", "Both"; neither of the first two contains the other.
    String GetText() const;
    explicit operator String() const { return GetText(); }

    friend bool operator==(const WBaseClass&, const WBaseClass&) = default;

private:
    StoredWBaseType amType;
};

class PhysicalConditions
{
public:
    using SurfaceType = short;

    PhysicalConditions() = default;
    PhysicalConditions(const ActualFilterClass& rxFilter, const WBaseClass& rxWBase, SurfaceType axSurface = 4)
        : amFilter(rxFilter), amWBase(rxWBase), amSurfaceType(axSurface) {}

    const ActualFilterClass& GetActualFilter() const { return amFilter; }
    void SetActualFilterClass(const ActualFilterClass& rxFilter) { amFilter = rxFilter; }
    const WBaseClass& GetWBase() const { return amWBase; }
    void SetWBaseClass(const WBaseClass& rxWBase) { amWBase = rxWBase; }
    SurfaceType GetSurfaceType() const { return amSurfaceType; }
    void SetSurfaceType(SurfaceType axSurface) { amSurfaceType = axSurface; }

    friend bool operator==(const PhysicalConditions&, const PhysicalConditions&) = default;

private:
    ActualFilterClass amFilter;
    WBaseClass amWBase;
    SurfaceType amSurfaceType = 4;
};
