#include "platform/colour/ColorVector.h"

#include "platform/base/NumberText.h"
#include "platform/colour/CMetry.h"
#include "platform/colour/LABVector.h"

#include <stdexcept>
#include <string>

namespace
{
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

void ColorVector::SetDifference(const LchValue& rxSample, const LchValue& rxStandard)
{
    Set(rxSample.L - rxStandard.L, rxSample.C - rxStandard.C, ColourFormulas::HueDifference(rxSample, rxStandard));
}

String ColorVector::GetText(int axDecimals) const
{
    return String(NumberText::Fixed(amV[0], axDecimals) + " / " + NumberText::Fixed(amV[1], axDecimals) + " / "
                  + NumberText::Fixed(amV[2], axDecimals));
}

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
    const double* plR = rxSpectrum.GetValues();
    // Four partial sums per component keep the additions independent.
    double alX[4] = {}, alY[4] = {}, alZ[4] = {};
    for (int i = 0; i < SpectralBands::Count; i += 4)
        for (int j = 0; j < 4; ++j)
        {
            alX[j] += plR[i + j] * rlWeights.amX[i + j];
            alY[j] += plR[i + j] * rlWeights.amY[i + j];
            alZ[j] += plR[i + j] * rlWeights.amZ[i + j];
        }
    amV[0] = float((alX[0] + alX[1]) + (alX[2] + alX[3]));
    amV[1] = float((alY[0] + alY[1]) + (alY[2] + alY[3]));
    amV[2] = float((alZ[0] + alZ[1]) + (alZ[2] + alZ[3]));
}

XYZVector::XYZVector(const ReflectanceSpectrum& rxSpectrum)
    : XYZVector(rxSpectrum, CMetry::Instance().GetMeasuringConditions())
{
}

XYZVector::XYZVector(const LABVector& rxLab) : ColorVector(0.0f, 0.0f, 0.0f, rxLab.GetMeasuringCondition())
{
    const XyzValue alXYZ = ColourFormulas::LabToXYZ(rxLab.GetValue(), amCondition.GetWhite());
    Set(alXYZ.X, alXYZ.Y, alXYZ.Z);
}
