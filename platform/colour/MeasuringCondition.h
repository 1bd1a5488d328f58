#pragma once
// Illuminant, observer, density standard and physical conditions of a
// measurement or a job. Small and cheap to copy: colour vectors carry one.

#include "platform/colour/DStdClass.h"
#include "platform/colour/IllumClass.h"
#include "platform/colour/ObserverClass.h"
#include "platform/colour/PhysicalConditions.h"

class MeasuringCondition
{
public:
    // The repositories' default illuminant and density standard, 10 degrees,
    // no filter, absolute white.
    MeasuringCondition();
    MeasuringCondition(const IllumClass& rxIllum, const ObserverClass& rxObserver, const DStdClass& rxDStd,
                       const PhysicalConditions& rxPhysical);

    const IllumClass& GetIllum() const { return amIllum; }
    void SetIllum(const IllumClass& rxIllum) { amIllum = rxIllum; }
    const ObserverClass& GetObserver() const { return amObserver; }
    void SetObserver(const ObserverClass& rxObserver) { amObserver = rxObserver; }
    const DStdClass& GetDStd() const { return amDStd; }
    void SetDStd(const DStdClass& rxDStd) { amDStd = rxDStd; }
    const PhysicalConditions& GetPhysicalConditions() const { return amPhysical; }
    void SetPhysicalConditions(const PhysicalConditions& rxPhysical) { amPhysical = rxPhysical; }

    // The colorimetric weights and white of illuminant and observer.
    const pellucor::cmetry::SpectralWeights& GetWeights() const { return amIllum.GetWeights(amObserver.GetObserverType()); }
    const XyzValue& GetWhite() const { return GetWeights().amWhite; }

    // "D65/10°, No filter, Absolute, Status T".
    String GetText() const;
    explicit operator String() const { return GetText(); }

    friend bool operator==(const MeasuringCondition&, const MeasuringCondition&) = default;

private:
    IllumClass amIllum;
    ObserverClass amObserver;
    DStdClass amDStd;
    PhysicalConditions amPhysical;
};

// Puts a measuring condition into effect in CMetry while it exists.
class TemporaryMeasuringCondition
{
public:
    explicit TemporaryMeasuringCondition(const MeasuringCondition& rxCondition);
    ~TemporaryMeasuringCondition();
    TemporaryMeasuringCondition(const TemporaryMeasuringCondition&) = delete;
    TemporaryMeasuringCondition& operator=(const TemporaryMeasuringCondition&) = delete;

private:
    MeasuringCondition amPrevious;
};
