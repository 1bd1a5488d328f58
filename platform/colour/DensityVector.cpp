/*
 * Weighs the reflectances of a spectrum with the four responses of a density standard and stores
 * the negative logarithms, plus one for the darkest band. The constructor does this work; later
 * reads pick a stored value or let AutoFilter choose among the colour densities.
 */
#include "platform/colour/DensityVector.h"

#include "platform/colour/CMetry.h"

#include <algorithm>
#include <cmath>
#include <limits>

using pellucor::cmetry::IDensityStandard;

namespace
{
constexpr double clNeutralSpread = 0.1;
} // namespace

double DensityVector::Density(double axReflectance)
{
    // The floor keeps the logarithm finite: 0.1 gives 1.0, while 0 counts as 0.001 and gives 3.0,
    // the highest density possible.
    return -std::log10(std::max(axReflectance, LowestReflectance));
}

DensityVector::DensityVector(const ReflectanceSpectrum& rxSpectrum, bool axSubstrate)
    : DensityVector(rxSpectrum, axSubstrate, CMetry::Instance().GetMeasuringConditions().GetDStd())
{
}

DensityVector::DensityVector(const ReflectanceSpectrum& rxSpectrum, bool axSubstrate, const DStdClass& rxStandard)
    : amValid(rxSpectrum.IsValid())
{
    if (!amValid)
        return;
    double alR[SpectralBands::Count];
    CMetry::Instance().GetReflectances(rxSpectrum, axSubstrate, alR);
    for (int f = 0; f < IDensityStandard::ResponseCount; ++f)
    {
        const double* plResponse = rxStandard.GetResponse(IDensityStandard::Response(f));
        double alWeighted = 0.0;
        for (int i = 0; i < SpectralBands::Count; ++i)
            alWeighted += plResponse[i] * alR[i];
        amDensity[f] = Density(alWeighted);
    }
    // The smallest reflectance has the largest density, so the minimum is searched.
    amMaxDensity = Density(*std::min_element(alR, alR + SpectralBands::Count));
}

double DensityVector::operator[](int axFilter) const
{
    if (!amValid)
        return std::numeric_limits<double>::quiet_NaN();
    if (axFilter >= Visual && axFilter <= Yellow)
        return amDensity[axFilter];
    if (axFilter == MaxDensity)
        return amMaxDensity;
    if (axFilter == Automatic)
        return amDensity[AutoFilter()];
    return std::numeric_limits<double>::quiet_NaN();
}

int DensityVector::AutoFilter() const
{
    if (!amValid)
        return Visual;
    const double* plFirst = amDensity + Cyan;
    const double* plLast = amDensity + Yellow + 1;
    const double* plMax = std::max_element(plFirst, plLast);
    const double* plMin = std::min_element(plFirst, plLast);
    if (*plMax - *plMin < clNeutralSpread)
        return Visual;
    // Counted from amDensity, not plFirst, so the index is a Filter number: densities 0.30, 1.20
    // and 0.40 give 2, Magenta.
    return int(plMax - amDensity);
}
