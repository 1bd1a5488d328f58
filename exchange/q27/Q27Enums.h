/*
 * Wraps each enumeration code of the file in a small class that can describe, range-check and
 * compare itself. A shared template holds the value and its limits; the derived classes add texts
 * and, where the program's codes differ, conversions. Setters of the template store without
 * checking, so CheckData has to be called to find a bad value. The illuminant stands apart because
 * it carries two extra numbers.
 */
#pragma once
// The enumeration classes of the job file: one enumeration member each
// (THIllumination has three), with their texts and the conversions from and
// to the program's own codes.

#include "exchange/q27/Q27Members.h"

// The limits are inclusive and belong to the type, so CheckData needs no table. Default is what a
// new object holds; where it is -1, that value also passes the check.
template <ClassIDTYPE Id, int32_t Default, int32_t Min, int32_t Max> class THEnumObject : public THBaseObject
{
public:
    THEnumObject() = default;
    explicit THEnumObject(int32_t axValue) : amValue(axValue) {}

    bool GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const override
    {
        return axIndex == 0 && q27::DescribeEnum(rxMember, amValue);
    }
    short GetNrOfMemberVars() const override { return 1; }
    ClassIDTYPE GetClassID() const override { return Id; }
    bool CheckData() const override { return q27::InRange(amValue, Min, Max); }
    // Derived classes add no fields, so the template's size serves them; a field added in one
    // would not be counted.
    long GetSize() const override { return long(sizeof(*this)); }

    int32_t GetValue() const { return amValue; }
    // Stores any value, in range or not.
    void SetValue(int32_t axValue) { amValue = axValue; }
    // Takes two objects of the same enumeration, so comparing a filter with an observer does not
    // compile.
    friend bool operator==(const THEnumObject& a, const THEnumObject& b) { return a.amValue == b.amValue; }

protected:
    // Protected, so that the derived conversions can set it directly.
    int32_t amValue = Default;
};

class THPhysIlluminant : public THEnumObject<Q27ClassID::PhysIlluminant, -1, -1, 3>
{
public:
    using THEnumObject::THEnumObject;
    String ToString() const;
};

class THOpticalGeometry : public THEnumObject<Q27ClassID::OpticalGeometry, -1, -1, 66>
{
public:
    using THEnumObject::THEnumObject;
    String ToString() const;
};

class THGlossTrap : public THEnumObject<Q27ClassID::GlossTrap, -1, -1, 4>
{
public:
    using THEnumObject::THEnumObject;
    String ToString() const;
};

// Unlike its siblings it starts at 0 and does not allow -1.
class THPhysicalFilter : public THEnumObject<Q27ClassID::PhysicalFilter, 0, 0, 13>
{
public:
    using THEnumObject::THEnumObject;
    String ToString() const;
    void SetFromValueFilterType(int axFilter);
    int ToValueFilterType() const;
};

class THMeasureMode : public THEnumObject<Q27ClassID::MeasureMode, -1, -1, 3>
{
public:
    using THEnumObject::THEnumObject;
    String ToString() const;
};

class THObserver : public THEnumObject<Q27ClassID::Observer, -1, -1, 2>
{
public:
    using THEnumObject::THEnumObject;
    String ToString() const;
    void SetFromObserverType(int axObserver);
    int ToObserverType() const;
};

class THWhiteBase : public THEnumObject<Q27ClassID::WhiteBase, -1, -1, 3>
{
public:
    using THEnumObject::THEnumObject;
    String ToString() const;
    // The file has three white bases but the stored type two, so "Auto" read from a file comes
    // back as "Abs" when written again.
    void SetFromStoredWBaseType(int axWhiteBase);
    int ToStoredWBaseType() const;
};

class THDensityStd : public THEnumObject<Q27ClassID::DensityStd, -1, -1, 8>
{
public:
    using THEnumObject::THEnumObject;
    String ToString() const;
    void SetFromDStdType(int axStandard);
    int ToDStdType() const;
};

// The illuminant of the colorimetric evaluation: 4 is daylight by its
// temperature number, 8 fluorescent by its number.
class THIllumination : public THBaseObject
{
public:
    // For these two codes the illuminant is complete only with its number: 4 needs the
    // temperature, 8 the fluorescent number.
    static constexpr int32_t Daylight = 4;
    static constexpr int32_t Fluorescent = 8;
    // Program code of "any other daylight" (with its temperature).
    static constexpr int DaylightIllumType = 16;

    THIllumination() = default;
    explicit THIllumination(int32_t axIlluminant) : amIlluminant(axIlluminant) {}

    bool GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const override;
    short GetNrOfMemberVars() const override { return 3; }
    ClassIDTYPE GetClassID() const override { return Q27ClassID::Illumination; }
    bool CheckData() const override;
    long GetSize() const override { return long(sizeof(*this)); }

    int32_t GetIlluminant() const { return amIlluminant; }
    // Changes the code alone; the temperature and fluorescent number keep their values and apply
    // again once a code uses them.
    void SetIlluminant(int32_t axIlluminant) { amIlluminant = axIlluminant; }
    int16_t GetTemperature() const { return amTemperature; }
    // Values outside 30...300 are ignored.
    void SetTemperature(int axTemperature);
    uint8_t GetFluorescentNumber() const { return amNumber; }
    // Values outside 1...12 are ignored.
    void SetFluorescentNumber(int axNumber);
    String ToString() const;

    // From a program illuminant code; axTemperature is the daylight number
    // of code 16.
    void SetFromIllumType(int axIllumType, int axTemperature = 65);
    int ToIllumType() const;

    friend bool operator==(const THIllumination& a, const THIllumination& b);

private:
    // No illuminant yet. The two numbers below start inside their ranges, so a new object passes
    // CheckData.
    int32_t amIlluminant = -1;
    int16_t amTemperature = 65;
    uint8_t amNumber = 8;
};
