/*
 * Holds what a measurement leaves in a job file: a spectrum, a three-coordinate colour or a set of
 * four densities, stored together with the conditions it belongs to. The three classes share the
 * THBaseObject interface, where GetClassID tells them apart, GetNrOfMemberVars and GetStructure
 * let a caller walk the fields by index, and CheckData and GetSize report on the object.
 * THMeasureValueList owns such objects through base pointers and lends them out as plain pointers.
 */
#pragma once
// The measure values of a job-file sample: spectra, colour vectors and
// densities.

#include "exchange/q27/Q27Conditions.h"

#include <vector>

class ReflectanceSpectrum;

// The grid fields and the values are filled separately: the constructor from conditions sets a
// range but leaves amValues empty. Test the size of the vector before indexing it, not amCount.
class THSpectrum : public THBaseObject
{
public:
    // Both ends are included, so 380 to 730 in steps of 10 gives 350 / 10 + 1 = 36 values. The
    // three constants have to change together.
    static constexpr uint16_t StandardStart = 380;
    static constexpr uint16_t StandardEnd = 730;
    static constexpr uint16_t StandardCount = 36;

    THSpectrum() = default;
    // The standard range, no values.
    explicit THSpectrum(const THPhysMeasCond& rxConditions);

    bool GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const override;
    short GetNrOfMemberVars() const override { return 5; }
    ClassIDTYPE GetClassID() const override { return Q27ClassID::Spectrum; }
    bool CheckData() const override;
    long GetSize() const override;

    void SetStandardRange();
    void SetToWhite();
    // Through the calibration-space correction towards the instrument.
    void SetFromReflectance(const ReflectanceSpectrum& rxSpectrum);
    // 0 for a wavelength outside the range.
    int GetIndexOfWavelength(int axWavelength) const;
    // 0 for an index beyond the values.
    int GetWavelengthOfIndex(int axIndex) const;

    uint16_t amStart = 0;
    uint16_t amEnd = 0;
    uint16_t amCount = 0;
    THPhysMeasCond amConditions;
    std::vector<THFixed16> amValues;
};

class THColorVector : public THBaseObject
{
public:
    THColorVector() = default;
    // The coordinates stay at zero and amValid stays 0 until someone fills them.
    explicit THColorVector(const THMeasureConditions& rxConditions) : amConditions(rxConditions) {}
    THColorVector(float axA, float axB, float axC, const THMeasureConditions& rxConditions);

    bool GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const override;
    short GetNrOfMemberVars() const override { return 3; }
    // The colour spaces derived from this class inherit the ID unchanged, so code that holds a
    // base pointer cannot learn from it which space is meant.
    ClassIDTYPE GetClassID() const override { return Q27ClassID::ColorVector; }
    // Judges the conditions alone; neither the coordinates nor amValid affect the result.
    bool CheckData() const override { return amConditions.CheckData(); }
    // Also right for the derived colour spaces as long as they add no fields of their own.
    long GetSize() const override { return long(sizeof(THColorVector)); }

    void SetConditions(const THPhysMeasCond& rxPhysical, const RODEduveMeasCond& rxColorimetric);
    THColorVector& operator+=(const THColorVector& rxOther);
    THColorVector& operator-=(const THColorVector& rxOther);
    THColorVector& operator*=(const THColorVector& rxOther);
    THColorVector& operator/=(const THColorVector& rxOther);
    THColorVector& operator*=(float axFactor);
    THColorVector& operator/=(float axDivisor);
    float Length() const;

    float amCoordinates[3] = {0, 0, 0};
    THMeasureConditions amConditions;
    uint8_t amValid = 0;
};

// Colour spaces a file cannot tell apart.
class THLab : public THColorVector { public: using THColorVector::THColorVector; };
class THLCh : public THColorVector { public: using THColorVector::THColorVector; };
class THXYZ : public THColorVector { public: using THColorVector::THColorVector; };
class THxyY : public THColorVector { public: using THColorVector::THColorVector; };
class THLuv : public THColorVector { public: using THColorVector::THColorVector; };
class THRxRyRz : public THColorVector { public: using THColorVector::THColorVector; };
class THRGB : public THColorVector { public: using THColorVector::THColorVector; };

class THDensity : public THBaseObject
{
public:
    THDensity() = default;
    // The reference to an array of four makes the compiler reject an array of another length.
    THDensity(const float (&rxDensities)[4], const THPhysMeasCond& rxConditions, const THDensityStd& rxStandard);

    bool GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const override;
    short GetNrOfMemberVars() const override { return 4; }
    ClassIDTYPE GetClassID() const override { return Q27ClassID::Density; }
    bool CheckData() const override;
    long GetSize() const override { return long(sizeof(THDensity)); }

    float amDensities[4] = {0, 0, 0, 0};
    THPhysMeasCond amConditions;
    THDensityStd amStandard;
    uint8_t amValid = 0;
};

// The values of a sample: all of one of the three classes.
class THMeasureValueList : public THObjectList
{
public:
    THMeasureValueList() = default;
    // The elements are unique_ptrs and cannot be copied member by member, hence CopyFrom.
    // Declaring this constructor also suppresses the implicit move, so std::move on a list still
    // copies.
    THMeasureValueList(const THMeasureValueList& rxOther) { CopyFrom(rxOther); }
    THMeasureValueList& operator=(const THMeasureValueList& rxOther);

    size_t Count() const override { return amValues.size(); }
    const THBaseObject* At(size_t axIndex) const override;
    bool Append(std::unique_ptr<THBaseObject> pxObject) override;
    void Clear() override { amValues.clear(); }

    // The list keeps ownership, so the pointer must not be deleted. With three values, index 3
    // already gives nullptr.
    THBaseObject* Get(size_t axIndex) const { return axIndex < amValues.size() ? amValues[axIndex].get() : nullptr; }
    bool Insert(std::unique_ptr<THBaseObject> pxObject, size_t axPosition);
    bool Remove(size_t axIndex);
    // The index must be below Count(). The object that stood there is destroyed, which ends the
    // life of pointers Get returned for it.
    void Replace(size_t axIndex, std::unique_ptr<THBaseObject> pxObject) { amValues[axIndex] = std::move(pxObject); }

private:
    void CopyFrom(const THMeasureValueList& rxOther);
    std::vector<std::unique_ptr<THBaseObject>> amValues;
};
