/*
 * Fills the 36-value array and checks access to it. Both value constructors mark the spectrum as
 * valid, and single reads and writes pass through CheckIndex first.
 */
#include "platform/colour/ReflectanceSpectrum.h"

#include <stdexcept>
#include <string>

namespace
{
void CheckIndex(int axIndex)
{
    if (axIndex < 0 || axIndex >= SpectralBands::Count)
        throw std::out_of_range("Spectrum index " + std::to_string(axIndex) + " is outside 0 to 35");
}
} // namespace

ReflectanceSpectrum::ReflectanceSpectrum(double axValue, const PhysicalConditions& rxConditions)
    : amValid(true), amConditions(rxConditions)
{
    for (double& rlValue : amValues)
        rlValue = axValue;
}

ReflectanceSpectrum::ReflectanceSpectrum(const std::vector<double>& rxValues, const PhysicalConditions& rxConditions)
    : amValid(true), amConditions(rxConditions)
{
    // Checked before copying, since the loop reads exactly Count elements; a throw here leaves no
    // object behind.
    if (rxValues.size() != SpectralBands::Count)
        throw std::invalid_argument("A reflectance spectrum holds 36 values, not " + std::to_string(rxValues.size()));
    for (int i = 0; i < SpectralBands::Count; ++i)
        amValues[i] = rxValues[i];
}

double ReflectanceSpectrum::operator[](int axIndex) const
{
    CheckIndex(axIndex);
    return amValues[axIndex];
}

void ReflectanceSpectrum::SetValue(int axIndex, double axValue)
{
    // Comes before the write, so a bad index changes neither a value nor the valid flag.
    CheckIndex(axIndex);
    amValues[axIndex] = axValue;
    // One call is enough: on a default spectrum the other 35 values stay 0.0 and count as held
    // from then on.
    amValid = true;
}
