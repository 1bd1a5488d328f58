/*
 * Implements the three kinds of measure value, spectrum, colour vector and density, and the list
 * that owns them. A spectrum stores a start, an end and a count, from which the step between
 * values is computed whenever an index or a wavelength is converted. Vector arithmetic works on
 * the coordinates alone. The list takes ownership of what is inserted, refuses other object
 * classes, and copies by cloning each element according to its class id.
 */
#include "exchange/q27/Q27Values.h"

#include "exchange/q27/ConversionSettings.h"
#include "platform/colour/ReflectanceSpectrum.h"

#include <algorithm>
#include <cmath>

using namespace q27;

THSpectrum::THSpectrum(const THPhysMeasCond& rxConditions) : amConditions(rxConditions)
{
    SetStandardRange();
}

bool THSpectrum::GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const
{
    switch (axIndex)
    {
    case 0:
        return Describe(rxMember, MemberKind::UShort, &amStart);
    case 1:
        return Describe(rxMember, MemberKind::UShort, &amEnd);
    case 2:
        return Describe(rxMember, MemberKind::UShort, &amCount);
    case 3:
        return DescribeObject(rxMember, amConditions);
    case 4:
        // The count comes from amCount and not from the vector's size, and is read at the time of
        // the call. A change to amCount therefore shows only in a description fetched afterwards.
        return Describe(rxMember, MemberKind::DynamicArray, &amValues, amCount, 0, MemberKind::Fixed);
    }
    return false;
}

// Values are limited only upwards, to 10.0, and an empty vector passes that part.
bool THSpectrum::CheckData() const
{
    return InRange(amStart, 300, 1000) && InRange(amEnd, 300, 1000) && InRange(amCount, 1, 1000)
           && amConditions.CheckData()
           && std::all_of(amValues.begin(), amValues.end(), [](THFixed16 v) { return v.ToFloat() <= 10.0f; });
}

long THSpectrum::GetSize() const
{
    return long(sizeof(THSpectrum) + amConditions.GetSize() + 2 * amValues.size());
}

void THSpectrum::SetStandardRange()
{
    amStart = StandardStart;
    amEnd = StandardEnd;
    amCount = StandardCount;
}

void THSpectrum::SetToWhite()
{
    SetStandardRange();
    amValues.assign(StandardCount, THFixed16{16384});
}

// Values go through the device space conversion when a ConversionSettings instance exists, and are
// otherwise taken as they are. They are read by position, so the source's first StandardCount
// values must match the standard range.
void THSpectrum::SetFromReflectance(const ReflectanceSpectrum& rxSpectrum)
{
    ReflectanceSpectrum alDevice = rxSpectrum;
    if (auto plSettings = pellucor::jobtoq27::ConversionSettings::Instance())
        alDevice = plSettings->ToDeviceSpace(rxSpectrum);
    SetStandardRange();
    amValues.resize(StandardCount);
    for (int i = 0; i < StandardCount; ++i)
        amValues[size_t(i)] = THFixed16::FromFloat(float(alDevice[i]));
}

// Rounds down to the value at or below the wavelength. With 380 to 730 and 36 values the step is
// 350 / 35 = 10, so 545 gives 16.5 and then 16. A wavelength outside the range, such as 740 with
// index 36, gives 0, which callers cannot tell from a true first index.
int THSpectrum::GetIndexOfWavelength(int axWavelength) const
{
    // Keeps both divisions below from dividing by zero: amCount - 1 is at least 1 and the step is
    // not 0.
    if (amCount < 2 || amEnd == amStart)
        return 0;
    double alIndex = (double(axWavelength) - amStart) / ((double(amEnd) - amStart) / (amCount - 1));
    long alTruncated = long(std::trunc(alIndex));
    return alTruncated >= 0 && alTruncated < amCount ? int(alTruncated) : 0;
}

// The reverse mapping: with 380 to 730 and 36 values, index 16 gives 380 + 16 * 10 = 540. A
// fractional result is cut off. The result is 0 for an index out of range, and for any index when
// there are fewer than two values.
int THSpectrum::GetWavelengthOfIndex(int axIndex) const
{
    if (axIndex < 0 || axIndex >= amCount || amCount < 2)
        return 0;
    return int(std::trunc(amStart + axIndex * ((double(amEnd) - amStart) / (amCount - 1))));
}

THColorVector::THColorVector(float axA, float axB, float axC, const THMeasureConditions& rxConditions)
    : amCoordinates{axA, axB, axC}, amConditions(rxConditions), amValid(1)
{
}

bool THColorVector::GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const
{
    switch (axIndex)
    {
    case 0:
        return DescribeArray(rxMember, amCoordinates, MemberKind::Float);
    case 1:
        return DescribeObject(rxMember, amConditions);
    case 2:
        return Describe(rxMember, MemberKind::Flag, &amValid);
    }
    return false;
}

void THColorVector::SetConditions(const THPhysMeasCond& rxPhysical, const RODEduveMeasCond& rxColorimetric)
{
    amConditions = THMeasureConditions(rxPhysical, rxColorimetric);
}

namespace
{
// Combines coordinate by coordinate and writes into rxVector, whose conditions and amValid stay as
// they are; those of rxOther are ignored. Using the same vector on both sides works, since each
// coordinate is read before it is written.
template <typename Op> THColorVector& Apply(THColorVector& rxVector, const THColorVector& rxOther, Op axOp)
{
    for (int i = 0; i < 3; ++i)
        rxVector.amCoordinates[i] = axOp(rxVector.amCoordinates[i], rxOther.amCoordinates[i]);
    return rxVector;
}
} // namespace

THColorVector& THColorVector::operator+=(const THColorVector& rxOther)
{
    return Apply(*this, rxOther, [](float a, float b) { return a + b; });
}

THColorVector& THColorVector::operator-=(const THColorVector& rxOther)
{
    return Apply(*this, rxOther, [](float a, float b) { return a - b; });
}

THColorVector& THColorVector::operator*=(const THColorVector& rxOther)
{
    return Apply(*this, rxOther, [](float a, float b) { return a * b; });
}

// A zero coordinate in the divisor raises no error; floating-point division then gives an infinity
// or a NaN.
THColorVector& THColorVector::operator/=(const THColorVector& rxOther)
{
    return Apply(*this, rxOther, [](float a, float b) { return a / b; });
}

// The factor is passed by value, so it may be one of this vector's own coordinates.
THColorVector& THColorVector::operator*=(float axFactor)
{
    for (float& rlValue : amCoordinates)
        rlValue *= axFactor;
    return *this;
}

THColorVector& THColorVector::operator/=(float axDivisor)
{
    for (float& rlValue : amCoordinates)
        rlValue /= axDivisor;
    return *this;
}

// Euclidean length of the three coordinates: 3, 4 and 12 give 13.
float THColorVector::Length() const
{
    return std::sqrt(amCoordinates[0] * amCoordinates[0] + amCoordinates[1] * amCoordinates[1]
                     + amCoordinates[2] * amCoordinates[2]);
}

// The reference to an array of four makes the compiler refuse arrays of another length.
THDensity::THDensity(const float (&rxDensities)[4], const THPhysMeasCond& rxConditions, const THDensityStd& rxStandard)
    : amConditions(rxConditions), amStandard(rxStandard), amValid(1)
{
    std::copy(rxDensities, rxDensities + 4, amDensities);
}

bool THDensity::GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const
{
    switch (axIndex)
    {
    case 0:
        return DescribeArray(rxMember, amDensities, MemberKind::Float);
    case 1:
        return DescribeObject(rxMember, amConditions);
    case 2:
        return DescribeObject(rxMember, amStandard);
    case 3:
        return Describe(rxMember, MemberKind::Flag, &amValid);
    }
    return false;
}

// Both limits are inclusive, and a NaN fails because its comparisons are false.
bool THDensity::CheckData() const
{
    return std::all_of(amDensities, amDensities + 4, [](float v) { return v >= -10.0f && v <= 10.0f; })
           && amConditions.CheckData() && amStandard.CheckData();
}

namespace
{
// Clones by class id, since the list knows its elements only as THBaseObject. A new kind of value
// needs a case here, a test in IsMeasureValue and an entry in THSample::CheckData; without the
// case, its copy would be a null element.
std::unique_ptr<THBaseObject> CopyValue(const THBaseObject& rxValue)
{
    switch (rxValue.GetClassID())
    {
    case Q27ClassID::Spectrum:
        return std::make_unique<THSpectrum>(static_cast<const THSpectrum&>(rxValue));
    case Q27ClassID::ColorVector:
        return std::make_unique<THColorVector>(static_cast<const THColorVector&>(rxValue));
    case Q27ClassID::Density:
        return std::make_unique<THDensity>(static_cast<const THDensity&>(rxValue));
    }
    return nullptr;
}

// A null pointer fails as well, because dynamic_cast of null yields null.
bool IsMeasureValue(const THBaseObject* pxObject)
{
    return dynamic_cast<const THSpectrum*>(pxObject) || dynamic_cast<const THColorVector*>(pxObject)
           || dynamic_cast<const THDensity*>(pxObject);
}
} // namespace

// The self test is needed because CopyFrom clears the target first, which would empty the source
// too.
THMeasureValueList& THMeasureValueList::operator=(const THMeasureValueList& rxOther)
{
    if (this != &rxOther)
        CopyFrom(rxOther);
    return *this;
}

const THBaseObject* THMeasureValueList::At(size_t axIndex) const
{
    return Get(axIndex);
}

bool THMeasureValueList::Append(std::unique_ptr<THBaseObject> pxObject)
{
    return Insert(std::move(pxObject), amValues.size());
}

// A position equal to the size appends; a larger one is refused. The list owns the object on
// success, and on refusal it is destroyed with the parameter, so the caller does not get it back.
bool THMeasureValueList::Insert(std::unique_ptr<THBaseObject> pxObject, size_t axPosition)
{
    if (!IsMeasureValue(pxObject.get()) || axPosition > amValues.size())
        return false;
    amValues.insert(amValues.begin() + long(axPosition), std::move(pxObject));
    return true;
}

bool THMeasureValueList::Remove(size_t axIndex)
{
    if (axIndex >= amValues.size())
        return false;
    amValues.erase(amValues.begin() + long(axIndex));
    return true;
}

// A deep copy: the old elements are destroyed and the new ones are separate objects, so the two
// lists can change independently.
void THMeasureValueList::CopyFrom(const THMeasureValueList& rxOther)
{
    amValues.clear();
    for (const auto& plValue : rxOther.amValues)
        amValues.push_back(CopyValue(*plValue));
}
