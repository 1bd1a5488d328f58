/*
 * Turns a member variable into a MemberVarSTRUCT record, so that a GetStructure method can answer
 * an index with a kind, an address, a count and a class id. The wrappers all end in Describe,
 * which stores the address and copies no value, so a record is usable only while the object it
 * points into lives. InRange serves the CheckData methods.
 */
#pragma once
// Class ids of the job-file classes and the helpers their member
// descriptions share.

#include "platform/objdb/THBuilder.h"
#include "platform/objdb/THObjectList.h"
#include "platform/objdb/THStream.h"

namespace Q27ClassID
{
constexpr ClassIDTYPE AverageSettings = 1;
constexpr ClassIDTYPE ColorimetricConditions = 2;
constexpr ClassIDTYPE ColorVector = 5;
constexpr ClassIDTYPE Density = 6;
constexpr ClassIDTYPE DensityStd = 7;
constexpr ClassIDTYPE GlossTrap = 8;
constexpr ClassIDTYPE Illumination = 9;
constexpr ClassIDTYPE Job = 10;
constexpr ClassIDTYPE JobSettings = 11;
constexpr ClassIDTYPE MeasureConditions = 13;
constexpr ClassIDTYPE Object = 14;
constexpr ClassIDTYPE Observer = 15;
constexpr ClassIDTYPE OpticalGeometry = 16;
constexpr ClassIDTYPE PhysicalFilter = 18;
constexpr ClassIDTYPE PhysIlluminant = 19;
constexpr ClassIDTYPE PhysMeasCond = 20;
constexpr ClassIDTYPE Reference = 21;
constexpr ClassIDTYPE Sample = 24;
constexpr ClassIDTYPE Series = 25;
constexpr ClassIDTYPE Spectrum = 26;
constexpr ClassIDTYPE DefaultToleranceSettings = 28;
constexpr ClassIDTYPE ToleranceSettings = 29;
constexpr ClassIDTYPE WhiteBase = 31;
constexpr ClassIDTYPE MeasureMode = 33;
} // namespace Q27ClassID

namespace q27
{
inline bool Describe(MemberVarSTRUCT& rxOut, int32_t axKind, const void* pxLocation, uint16_t axCount = 0,
                     int32_t axClassID = 0, int32_t axElementKind = 0)
{
    rxOut.amKind = axKind;
    rxOut.amCount = axCount;
    rxOut.amLocation = const_cast<void*>(pxLocation);
    rxOut.amClassID = axClassID;
    rxOut.amElementKind = axElementKind;
    return true;
}

inline bool DescribeEnum(MemberVarSTRUCT& rxOut, const int32_t& rxValue)
{
    return Describe(rxOut, MemberKind::Enum, &rxValue, 4);
}

// The class id comes from the virtual GetClassID, so the object's real class is recorded. The
// stored address is that of its THBaseObject part, which can differ from the object's own address
// where that base is virtual, as in THJobSettings.
inline bool DescribeObject(MemberVarSTRUCT& rxOut, const THBaseObject& rxObject)
{
    return Describe(rxOut, MemberKind::Object, &rxObject, 0, rxObject.GetClassID());
}

// N is deduced, so a float[3] gives a count of 3; axKind is not deduced and must suit T.
template <typename T, size_t N> bool DescribeArray(MemberVarSTRUCT& rxOut, const T (&rxArray)[N], int32_t axKind)
{
    return Describe(rxOut, MemberKind::FixedArray, rxArray, uint16_t(N), 0, axKind);
}

inline bool InRange(long axValue, long axMin, long axMax)
{
    return axValue >= axMin && axValue <= axMax;
}
} // namespace q27
