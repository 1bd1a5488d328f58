/*
 * Gives the condition classes their member lists, range checks, defaults and comparisons. The
 * physical and colorimetric parts hand on their enumeration members by index, and the combined
 * class puts the two lists one after the other. Checks and defaults are passed down to the parts
 * in the same way.
 */
#include "exchange/q27/Q27Conditions.h"

bool THPhysMeasCond::GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const
{
    // The position in this array is the member's index; a new part also needs the bound below and
    // GetNrOfMemberVars raised.
    const THBaseObject* const alParts[] = {&amIlluminant, &amGeometry, &amGlossTrap, &amFilter, &amMode};
    return axIndex >= 0 && axIndex < 5 && q27::DescribeObject(rxMember, *alParts[axIndex]);
}

bool THPhysMeasCond::CheckData() const
{
    return amIlluminant.CheckData() && amGeometry.CheckData() && amGlossTrap.CheckData() && amFilter.CheckData()
           && amMode.CheckData();
}

void THPhysMeasCond::SetDefaults()
{
    // These are file codes, not the program's own.
    amIlluminant.SetValue(0);
    amGeometry.SetValue(35);
    amGlossTrap.SetValue(0);
    amFilter.SetValue(1);
    amMode.SetValue(0);
}

bool operator==(const THPhysMeasCond& a, const THPhysMeasCond& b)
{
    return a.amIlluminant == b.amIlluminant && a.amGeometry == b.amGeometry && a.amGlossTrap == b.amGlossTrap
           && a.amFilter == b.amFilter && a.amMode == b.amMode;
}

bool RODEduveMeasCond::GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const
{
    const THBaseObject* const alParts[] = {&amIllumination, &amObserver, &amWhiteBase, &amDensityStd};
    return axIndex >= 0 && axIndex < 4 && q27::DescribeObject(rxMember, *alParts[axIndex]);
}

bool RODEduveMeasCond::CheckData() const
{
    return amIllumination.CheckData() && amObserver.CheckData() && amWhiteBase.CheckData()
           && amDensityStd.CheckData();
}

void RODEduveMeasCond::SetDefaults()
{
    // Assigning a new object also resets the temperature to 65 and the fluorescent number to 8,
    // which SetIlluminant would leave.
    amIllumination = THIllumination(3);
    amObserver.SetValue(0);
    amWhiteBase.SetValue(2);
    amDensityStd.SetValue(0);
}

bool operator==(const RODEduveMeasCond& a, const RODEduveMeasCond& b)
{
    return a.amIllumination == b.amIllumination && a.amObserver == b.amObserver && a.amWhiteBase == b.amWhiteBase
           && a.amDensityStd == b.amDensityStd;
}

THMeasureConditions::THMeasureConditions(const THPhysMeasCond& rxPhysical, const RODEduveMeasCond& rxColorimetric)
    : THPhysMeasCond(rxPhysical), RODEduveMeasCond(rxColorimetric)
{
}

bool THMeasureConditions::GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const
{
    // Indexes 0 to 4 are physical, 5 to 8 colorimetric: 7 becomes 2, the white base. A negative
    // index goes to the physical part and 9 becomes 4, and both are refused there.
    if (axIndex < 5)
        return THPhysMeasCond::GetStructure(axIndex, rxMember);
    return RODEduveMeasCond::GetStructure(axIndex - 5, rxMember);
}

bool THMeasureConditions::CheckData() const
{
    return THPhysMeasCond::CheckData() && RODEduveMeasCond::CheckData();
}

void THMeasureConditions::SetDefaults()
{
    THPhysMeasCond::SetDefaults();
    RODEduveMeasCond::SetDefaults();
}
