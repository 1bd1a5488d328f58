/*
 * Implements the member tables, range checks and default values of the settings classes.
 * THJobSettings joins three bases into one run of member numbers: its GetStructure subtracts an
 * offset and forwards to the base that owns the index, while CheckData and SetDefaults call each
 * base and then treat its own members. Default tolerances flow from the job settings into a
 * THToleranceSettings, which copies them and is independent afterwards.
 */
#include "exchange/q27/Q27Settings.h"

#include <algorithm>
#include <cstring>

using namespace q27;

bool THDefaultToleranceSettings::GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const
{
    switch (axIndex)
    {
    case 0:
        return DescribeArray(rxMember, amClassValues, MemberKind::Float);
    case 1:
        return DescribeEnum(rxMember, amDifferenceKind);
    case 2:
        return DescribeArray(rxMember, amLimits, MemberKind::Float);
    case 3:
        return DescribeEnum(rxMember, amFormula);
    }
    // The array order is the member order: index 6 picks alWeights[2], which is amWeight1. The
    // range test comes first in the && chain, so the array is never read out of bounds.
    const float* const alWeights[] = {&amCmcWeight1, &amCmcWeight2, &amWeight1, &amWeight2, &amWeight3};
    return axIndex >= 4 && axIndex < 9 && Describe(rxMember, MemberKind::Float, alWeights[axIndex - 4]);
}

// Only the two enumerations are checked, and -1 is accepted for both. The float members may hold
// any value.
bool THDefaultToleranceSettings::CheckData() const
{
    return InRange(amDifferenceKind, -1, 2) && InRange(amFormula, -1, 7);
}

// The members have no initialisers, so each one must be set here; the constructor relies on it.
void THDefaultToleranceSettings::SetDefaults()
{
    const float alClassValues[5] = {0.15f, 0.1f, 0.1f, 0.05f, 0.1f};
    std::copy(alClassValues, alClassValues + 5, amClassValues);
    amDifferenceKind = 0;
    amLimits[0] = 3.0f;
    amLimits[1] = 1.5f;
    amLimits[2] = 1.5f;
    amFormula = 0;
    amCmcWeight1 = 2.0f;
    amCmcWeight2 = 1.0f;
    amWeight1 = amWeight2 = amWeight3 = 1.0f;
}

// Takes over the defaults except amClassValues: the class and its value come from the caller. The
// limits are copied in the body because an array member cannot be initialised from another array.
THToleranceSettings::THToleranceSettings(const THDefaultToleranceSettings& rxDefaults, int32_t axClass,
                                         float axClassValue)
    : amClass(axClass), amClassValue(axClassValue), amDifferenceKind(rxDefaults.amDifferenceKind),
      amFormula(rxDefaults.amFormula), amCmcWeight1(rxDefaults.amCmcWeight1), amCmcWeight2(rxDefaults.amCmcWeight2),
      amWeight1(rxDefaults.amWeight1), amWeight2(rxDefaults.amWeight2), amWeight3(rxDefaults.amWeight3)
{
    std::copy(rxDefaults.amLimits, rxDefaults.amLimits + 3, amLimits);
}

bool THToleranceSettings::GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const
{
    switch (axIndex)
    {
    case 0:
        return DescribeEnum(rxMember, amClass);
    case 1:
        return Describe(rxMember, MemberKind::Float, &amClassValue);
    case 2:
        return DescribeEnum(rxMember, amDifferenceKind);
    case 3:
        return DescribeArray(rxMember, amLimits, MemberKind::Float);
    case 4:
        return DescribeEnum(rxMember, amFormula);
    }
    // The same five weights as in the defaults, one index later because amClass and amClassValue
    // stand where the defaults have the single amClassValues array.
    const float* const alWeights[] = {&amCmcWeight1, &amCmcWeight2, &amWeight1, &amWeight2, &amWeight3};
    return axIndex >= 5 && axIndex < 10 && Describe(rxMember, MemberKind::Float, alWeights[axIndex - 5]);
}

bool THToleranceSettings::CheckData() const
{
    return InRange(amClass, -1, 6) && InRange(amDifferenceKind, -1, 2) && InRange(amFormula, -1, 7);
}

// Exact comparison with no margin for rounding. The limits are compared byte by byte, the other
// floats by value.
bool operator==(const THToleranceSettings& a, const THToleranceSettings& b)
{
    return a.amClass == b.amClass && a.amClassValue == b.amClassValue && a.amDifferenceKind == b.amDifferenceKind
           && std::memcmp(a.amLimits, b.amLimits, sizeof a.amLimits) == 0 && a.amFormula == b.amFormula
           && a.amCmcWeight1 == b.amCmcWeight1 && a.amCmcWeight2 == b.amCmcWeight2 && a.amWeight1 == b.amWeight1
           && a.amWeight2 == b.amWeight2 && a.amWeight3 == b.amWeight3;
}

bool THAverageSettings::GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const
{
    if (axIndex == 0)
        return DescribeEnum(rxMember, amAveraging);
    return axIndex == 1 && Describe(rxMember, MemberKind::Short, &amMeasurements);
}

bool THAverageSettings::CheckData() const
{
    return InRange(amAveraging, -1, 4) && InRange(amMeasurements, 0, 1000);
}

// Not called by a constructor of this class; THJobSettings calls it for its own averaging part.
void THAverageSettings::SetDefaults()
{
    amAveraging = 0;
    amMeasurements = 5;
}

bool THJobSettings::GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const
{
    // Without this test a negative index would pass the next comparison and go to
    // THMeasureConditions.
    if (axIndex < 0)
        return false;
    if (axIndex < 9)
        return THMeasureConditions::GetStructure(axIndex, rxMember);
    // The offsets are the member counts of the bases before: 9, then 9 + 9 = 18, then 18 + 2 = 20.
    // Index 13 becomes 4 in the default tolerances, amCmcWeight1, and index 19 becomes 1 in the
    // averaging, amMeasurements. A member added to a base shifts every later number, so these
    // limits must change with it.
    if (axIndex < 18)
        return THDefaultToleranceSettings::GetStructure(axIndex - 9, rxMember);
    if (axIndex < 20)
        return THAverageSettings::GetStructure(axIndex - 18, rxMember);
    switch (axIndex)
    {
    case 20:
        return DescribeEnum(rxMember, am20);
    case 21:
        return DescribeEnum(rxMember, am21);
    case 22:
        return DescribeArray(rxMember, am22, MemberKind::Short);
    case 23:
        return DescribeArray(rxMember, am23, MemberKind::Byte);
    case 24:
        return Describe(rxMember, MemberKind::Flag, &am24);
    case 25:
        return DescribeArray(rxMember, am25, MemberKind::Float);
    case 26:
        return Describe(rxMember, MemberKind::Float, &am26);
    case 27:
        return DescribeEnum(rxMember, am27);
    case 28:
        return DescribeEnum(rxMember, am28);
    case 29:
        return DescribeEnum(rxMember, am29);
    case 30:
        return Describe(rxMember, MemberKind::Byte, &am30);
    }
    return false;
}

// The base checks need their class names, since a plain CheckData() would call this method again.
// am24, am25 and am26 take no part in the check.
bool THJobSettings::CheckData() const
{
    bool alArrays = std::all_of(am22, am22 + 3, [](int16_t v) { return InRange(v, -1, 10); })
                    && std::all_of(am23, am23 + 3, [](uint8_t v) { return v <= 100; });
    return THMeasureConditions::CheckData() && THDefaultToleranceSettings::CheckData()
           && THAverageSettings::CheckData() && alArrays && InRange(am20, -1, 199) && InRange(am21, -1, 6)
           && InRange(am27, -1, 3) && InRange(am28, -1, 3) && InRange(am29, -1, 2) && InRange(am30, 1, 99);
}

// The bases come first, by qualified name, for the same reason as in CheckData. The values set
// here for the class's own members lie within the ranges CheckData tests, such as 10 for am30 in 1
// to 99.
void THJobSettings::SetDefaults()
{
    THMeasureConditions::SetDefaults();
    THDefaultToleranceSettings::SetDefaults();
    THAverageSettings::SetDefaults();
    am20 = 21;
    am21 = 5;
    const int16_t alShorts[3] = {0, 1, 2};
    std::copy(alShorts, alShorts + 3, am22);
    const uint8_t alBytes[3] = {80, 40, 0};
    std::copy(alBytes, alBytes + 3, am23);
    am24 = 1;
    std::fill(am25, am25 + 5, 1.0f);
    am26 = 1.15f;
    am27 = 0;
    am28 = 0;
    am29 = 1;
    am30 = 10;
}
