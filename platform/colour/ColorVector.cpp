/*
 * Implements three-component colour values that carry the measuring condition they belong to, and
 * computes tristimulus values from spectra or from CIELAB. Constructors without a condition take
 * the one CMetry holds at that moment, so it must be set before such vectors are made. Later
 * changes of the components leave the condition alone.
 */
#include "platform/colour/ColorVector.h"

#include "platform/base/NumberText.h"
#include "platform/colour/CMetry.h"
#include "platform/colour/LABVector.h"

#include <stdexcept>
#include <string>

namespace
{
// Shared by both index operators, so a wrong index throws before any component is read or a
// reference handed out.
void CheckIndex(int axIndex)
{
    if (axIndex < 0 || axIndex > 2)
        throw std::out_of_range("Colour vector component " + std::to_string(axIndex) + " is outside 0 to 2");
}
} // namespace

ColorVector::ColorVector() : ColorVector(0.0f, 0.0f, 0.0f)
{
}

ColorVector::ColorVector(float ax0, float ax1, float ax2)
    : amV{ax0, ax1, ax2}, amCondition(CMetry::Instance().GetMeasuringConditions())
{
}

float ColorVector::operator[](int axIndex) const
{
    CheckIndex(axIndex);
    return amV[axIndex];
}

float& ColorVector::operator[](int axIndex)
{
    CheckIndex(axIndex);
    return amV[axIndex];
}

// Adds components only; the left side keeps its condition, and the two conditions are not
// compared.
ColorVector& ColorVector::operator+=(const ColorVector& rxOther)
{
    for (int i = 0; i < 3; ++i)
        amV[i] += rxOther.amV[i];
    return *this;
}

ColorVector& ColorVector::operator-=(const ColorVector& rxOther)
{
    for (int i = 0; i < 3; ++i)
        amV[i] -= rxOther.amV[i];
    return *this;
}

// Differences are sample minus standard: L 52 against 50 gives +2. Hue goes through HueDifference
// because angles wrap at 360 degrees.
void ColorVector::SetDifference(const LchValue& rxSample, const LchValue& rxStandard)
{
    Set(rxSample.L - rxStandard.L, rxSample.C - rxStandard.C, ColourFormulas::HueDifference(rxSample, rxStandard));
}

String ColorVector::GetText(int axDecimals) const
{
    return String(NumberText::Fixed(amV[0], axDecimals) + " / " + NumberText::Fixed(amV[1], axDecimals) + " / "
                  + NumberText::Fixed(amV[2], axDecimals));
}

// The left operand comes by value, so the sum is built in a copy that brings its condition along.
ColorVector operator+(ColorVector axLeft, const ColorVector& rxRight)
{
    return axLeft += rxRight;
}

ColorVector operator-(ColorVector axLeft, const ColorVector& rxRight)
{
    return axLeft -= rxRight;
}

XYZVector::XYZVector(const ReflectanceSpectrum& rxSpectrum, const MeasuringCondition& rxCondition)
    : ColorVector(0.0f, 0.0f, 0.0f, rxCondition)
{
    const pellucor::cmetry::SpectralWeights& rlWeights = rxCondition.GetWeights();
    const double* R = rxSpectrum.GetValues();
    const double* Wx = rlWeights.amX;
    const double* Wy = rlWeights.amY;
    const double* Wz = rlWeights.amZ;
    // Four partial sums per component keep the additions independent.
    double x0 = 0, x1 = 0, x2 = 0, x3 = 0, y0 = 0, y1 = 0, y2 = 0, y3 = 0, z0 = 0, z1 = 0, z2 = 0, z3 = 0;
    // Each round reads four bands, so SpectralBands::Count must be a multiple of four; otherwise
    // the last round would read past the arrays.
    for (int i = 0; i < SpectralBands::Count; i += 4)
    {
        x0 += R[i] * Wx[i];
        x1 += R[i + 1] * Wx[i + 1];
        x2 += R[i + 2] * Wx[i + 2];
        x3 += R[i + 3] * Wx[i + 3];
        y0 += R[i] * Wy[i];
        y1 += R[i + 1] * Wy[i + 1];
        y2 += R[i + 2] * Wy[i + 2];
        y3 += R[i + 3] * Wy[i + 3];
        z0 += R[i] * Wz[i];
        z1 += R[i + 1] * Wz[i + 1];
        z2 += R[i + 2] * Wz[i + 2];
        z3 += R[i + 3] * Wz[i + 3];
    }
    // Regrouping these sums can change the last digits, since floating-point addition is not
    // associative.
    Set((x0 + x1) + (x2 + x3), (y0 + y1) + (y2 + y3), (z0 + z1) + (z2 + z3));
}

XYZVector::XYZVector(const ReflectanceSpectrum& rxSpectrum)
    : XYZVector(rxSpectrum, CMetry::Instance().GetMeasuringConditions())
{
}

// Uses the white of the colour's own condition, not the current one, so the XYZ values match the
// white the CIELAB values refer to.
XYZVector::XYZVector(const LABVector& rxLab) : ColorVector(0.0f, 0.0f, 0.0f, rxLab.GetMeasuringCondition())
{
    const XyzValue alXYZ = ColourFormulas::LabToXYZ(rxLab.GetValue(), amCondition.GetWhite());
    Set(alXYZ.X, alXYZ.Y, alXYZ.Z);
}
