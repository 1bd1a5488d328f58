/*
 * Declares the settings as plain public data, described by index through GetStructure and tested
 * by CheckData. THJobSettings inherits default tolerances and averaging instead of holding them as
 * members, and DefaultTolerances hands out that part of it. A THToleranceSettings is filled from
 * such defaults plus a class and a class value. In each class GetNrOfMemberVars must agree with
 * the indexes GetStructure answers.
 */
#pragma once
// Tolerances, default tolerances, averaging and the settings of a job file.

#include "exchange/q27/Q27Conditions.h"

// The virtual base lets THJobSettings combine this class with others and still contain one
// THBaseObject. With several, converting job settings to THBaseObject, as DescribeObject does,
// would be ambiguous.
class THDefaultToleranceSettings : public virtual THBaseObject
{
public:
    THDefaultToleranceSettings() { SetDefaults(); }

    bool GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const override;
    short GetNrOfMemberVars() const override { return 9; }
    ClassIDTYPE GetClassID() const override { return Q27ClassID::DefaultToleranceSettings; }
    bool CheckData() const override;
    long GetSize() const override { return long(sizeof(THDefaultToleranceSettings)); }

    void SetDefaults();

    // No initialisers here: the values come from SetDefaults in the constructor, so a new field
    // has to be added there too.
    float amClassValues[5];
    int32_t amDifferenceKind;
    float amLimits[3];
    int32_t amFormula;
    float amCmcWeight1;
    float amCmcWeight2;
    float amWeight1;
    float amWeight2;
    float amWeight3;
};

class THToleranceSettings : public THBaseObject
{
public:
    // Difference kinds and formulas.
    static constexpr int32_t ByFormula = 0;
    static constexpr int32_t ByCoordinate = 1;
    // Names the values 0 to 4, while CheckData lets amFormula run from -1 to 7.
    enum Formula : int32_t { CIELab = 0, CMC = 1, FMC = 2, DE94 = 3, DE2000 = 4 };

    // Builds temporary defaults and copies from them, so a new object has limits 3.0, 1.5 and 1.5.
    THToleranceSettings() : THToleranceSettings(THDefaultToleranceSettings(), 5, 0.1f) {}
    // Members 2...9 from the defaults' members 1...8.
    THToleranceSettings(const THDefaultToleranceSettings& rxDefaults, int32_t axClass, float axClassValue);

    bool GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const override;
    short GetNrOfMemberVars() const override { return 10; }
    ClassIDTYPE GetClassID() const override { return Q27ClassID::ToleranceSettings; }
    bool CheckData() const override;
    long GetSize() const override { return long(sizeof(THToleranceSettings)); }

    friend bool operator==(const THToleranceSettings& a, const THToleranceSettings& b);

    int32_t amClass;
    float amClassValue;
    int32_t amDifferenceKind;
    float amLimits[3];
    int32_t amFormula;
    float amCmcWeight1;
    float amCmcWeight2;
    float amWeight1;
    float amWeight2;
    float amWeight3;
};

class THAverageSettings : public virtual THBaseObject
{
public:
    bool GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const override;
    short GetNrOfMemberVars() const override { return 2; }
    ClassIDTYPE GetClassID() const override { return Q27ClassID::AverageSettings; }
    bool CheckData() const override;
    long GetSize() const override { return long(sizeof(THAverageSettings)); }

    void SetDefaults();

    // A lone object starts at -1 and 0, which CheckData accepts; inside THJobSettings the
    // constructor turns these into 0 and 5.
    int32_t amAveraging = -1;
    int16_t amMeasurements = 0;
};

// Members 0...8 the measuring conditions, 9...17 the default tolerances,
// 18...19 the averaging, 20...30 settings the program carries at their
// defaults.
class THJobSettings : public THMeasureConditions, public THDefaultToleranceSettings, public THAverageSettings
{
public:
    THJobSettings() { SetDefaults(); }

    bool GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const override;
    // 9 + 9 + 2 from the bases and 11 of its own.
    short GetNrOfMemberVars() const override { return 31; }
    ClassIDTYPE GetClassID() const override { return Q27ClassID::JobSettings; }
    bool CheckData() const override;
    long GetSize() const override { return long(sizeof(THJobSettings)); }

    void SetDefaults();
    // A reference to the base part, not a copy: writing through it changes these job settings.
    THDefaultToleranceSettings& DefaultTolerances() { return *this; }
    const THDefaultToleranceSettings& DefaultTolerances() const { return *this; }

    int32_t am20;
    int32_t am21;
    int16_t am22[3];
    uint8_t am23[3];
    uint8_t am24;
    float am25[5];
    float am26;
    int32_t am27;
    int32_t am28;
    int32_t am29;
    uint8_t am30;
};
