#pragma once
// Colour vectors: three floats with the measuring condition they belong to.
// A vector made without a condition takes the current one of CMetry.

#include "platform/colour/ColourFormulas.h"
#include "platform/colour/MeasuringCondition.h"

#include <array>

class LABVector;
class ReflectanceSpectrum;

class ColorVector
{
public:
    ColorVector();
    ColorVector(float ax0, float ax1, float ax2);
    ColorVector(float ax0, float ax1, float ax2, const MeasuringCondition& rxCondition)
        : amV{ax0, ax1, ax2}, amCondition(rxCondition) {}

    // Components 0 to 2; throws std::out_of_range for any other index.
    float operator[](int axIndex) const;
    float& operator[](int axIndex);
    std::array<float, 3> getV() const { return {amV[0], amV[1], amV[2]}; }

    ColorVector& operator+=(const ColorVector& rxOther);
    ColorVector& operator-=(const ColorVector& rxOther);

    const MeasuringCondition& GetMeasuringCondition() const { return amCondition; }
    void SetMeasuringCondition(const MeasuringCondition& rxCondition) { amCondition = rxCondition; }
    const IllumClass& GetIllum() const { return amCondition.GetIllum(); }
    const ObserverClass& GetObserver() const { return amCondition.GetObserver(); }
    const PhysicalConditions& GetPhysicalConditions() const { return amCondition.GetPhysicalConditions(); }

    // The components with axDecimals decimals, separated by " / ".
    String GetText(int axDecimals = 2) const;
    explicit operator String() const { return GetText(); }

protected:
    void Set(double ax0, double ax1, double ax2)
    {
        amV[0] = float(ax0);
        amV[1] = float(ax1);
        amV[2] = float(ax2);
    }
    // dL, dC and the signed dH of two polar values.
    void SetDifference(const LchValue& rxSample, const LchValue& rxStandard);

    float amV[3];
    MeasuringCondition amCondition;
};

ColorVector operator+(ColorVector axLeft, const ColorVector& rxRight);
ColorVector operator-(ColorVector axLeft, const ColorVector& rxRight);

// Tristimulus values, Y = 100 for the white of the condition.
class XYZVector : public ColorVector
{
public:
    using ColorVector::ColorVector;
    // The spectrum under the condition's illuminant and observer.
    XYZVector(const ReflectanceSpectrum& rxSpectrum, const MeasuringCondition& rxCondition);
    explicit XYZVector(const ReflectanceSpectrum& rxSpectrum);
    // Back from CIELAB under the vector's own condition.
    explicit XYZVector(const LABVector& rxLab);

    XyzValue GetValue() const { return {amV[0], amV[1], amV[2]}; }
};
