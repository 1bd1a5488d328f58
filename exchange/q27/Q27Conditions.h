/*
 * Groups the enumeration members of a measurement into two parts that can be used alone or joined
 * by inheritance. Each class describes its members by index to whoever walks the structure, and
 * CheckData succeeds only when every member is in range. A new object holds the members' own
 * initial values; SetDefaults must be called to get a usable condition.
 */
#pragma once
// The measuring conditions of the job file: the physical part (lamp,
// geometry, gloss trap, filter, mode), the colorimetric part (illuminant,
// observer, white base, density standard) and both together.

#include "exchange/q27/Q27Enums.h"

// The virtual base gives THMeasureConditions a single THBaseObject; with two, converting it to the
// base would be ambiguous.
class THPhysMeasCond : public virtual THBaseObject
{
public:
    bool GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const override;
    // Must match the number of indexes GetStructure accepts.
    short GetNrOfMemberVars() const override { return 5; }
    ClassIDTYPE GetClassID() const override { return Q27ClassID::PhysMeasCond; }
    bool CheckData() const override;
    long GetSize() const override { return long(sizeof(THPhysMeasCond)); }

    // "A", "45/0", gloss trap 0, no filter, reflection.
    void SetDefaults();

    THPhysIlluminant amIlluminant;
    THOpticalGeometry amGeometry;
    THGlossTrap amGlossTrap;
    THPhysicalFilter amFilter;
    THMeasureMode amMode;

    friend bool operator==(const THPhysMeasCond& a, const THPhysMeasCond& b);
};

class RODEduveMeasCond : public virtual THBaseObject
{
public:
    bool GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const override;
    short GetNrOfMemberVars() const override { return 4; }
    ClassIDTYPE GetClassID() const override { return Q27ClassID::ColorimetricConditions; }
    bool CheckData() const override;
    long GetSize() const override { return long(sizeof(RODEduveMeasCond)); }

    // D50, 2°, "Auto", DIN.
    void SetDefaults();

    THIllumination amIllumination;
    THObserver amObserver;
    THWhiteBase amWhiteBase;
    THDensityStd amDensityStd;

    friend bool operator==(const RODEduveMeasCond& a, const RODEduveMeasCond& b);
};

// Both parts override the same virtual functions, so this class has to override each of them
// again; otherwise there would be no single final version and it would not compile.
class THMeasureConditions : public THPhysMeasCond, public RODEduveMeasCond
{
public:
    THMeasureConditions() = default;
    THMeasureConditions(const THPhysMeasCond& rxPhysical, const RODEduveMeasCond& rxColorimetric);

    bool GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const override;
    // The 5 physical and 4 colorimetric members together.
    short GetNrOfMemberVars() const override { return 9; }
    ClassIDTYPE GetClassID() const override { return Q27ClassID::MeasureConditions; }
    bool CheckData() const override;
    long GetSize() const override { return long(sizeof(THMeasureConditions)); }

    void SetDefaults();
    // These return parts of this same object, not copies, so a change through them changes the
    // whole condition.
    THPhysMeasCond& Physical() { return *this; }
    const THPhysMeasCond& Physical() const { return *this; }
    RODEduveMeasCond& Colorimetric() { return *this; }
    const RODEduveMeasCond& Colorimetric() const { return *this; }

    // Needed because the comparisons of the two parts would fit equally well and make ==
    // ambiguous.
    friend bool operator==(const THMeasureConditions& a, const THMeasureConditions& b)
    {
        return a.Physical() == b.Physical() && a.Colorimetric() == b.Colorimetric();
    }
};
