/*
 * Holds the shared measuring state and works on spectra band by band. GetMaxDensity builds on
 * GetReflectances, so both treat the paper white alike, while ToEqualStrength uses neither the
 * paper nor the current condition held here.
 */
#include "platform/colour/CMetry.h"

#include "platform/colour/DensityVector.h"
#include "platform/colour/KSSpectrum.h"

#include <algorithm>
#include <cmath>
#include <limits>

CMetry& CMetry::Instance()
{
    static CMetry alInstance;
    return alInstance;
}

void CMetry::GetReflectances(const ReflectanceSpectrum& rxSpectrum, bool axSubstrate, double* pxReflectances) const
{
    const bool alRelative = axSubstrate && IsPaperSpectrumDefined();
    for (int i = 0; i < SpectralBands::Count; ++i)
    {
        pxReflectances[i] = rxSpectrum.GetValues()[i];
        // The lower limit keeps a paper band of zero from causing a division by zero.
        if (alRelative)
            pxReflectances[i] /= std::max(amPaper.GetValues()[i], DensityVector::LowestReflectance);
    }
}

short CMetry::GetMaxDensity(const ReflectanceSpectrum& rxSpectrum, float& rxDensity, bool axSubstrate) const
{
    if (!rxSpectrum.IsValid())
    {
        rxDensity = std::numeric_limits<float>::quiet_NaN();
        return short(SpectralBands::FirstWavelength);
    }
    double alR[SpectralBands::Count];
    GetReflectances(rxSpectrum, axSubstrate, alR);
    // The highest density lies at the lowest reflectance, so one search is enough. Among equal
    // bands the first, shortest wavelength wins.
    const int alBand = int(std::min_element(alR, alR + SpectralBands::Count) - alR);
    rxDensity = float(DensityVector::Density(alR[alBand]));
    return short(SpectralBands::Wavelength(alBand));
}

void CMetry::ToEqualStrength(ReflectanceSpectrum& rxSample, const ReflectanceSpectrum& rxStandard)
{
    if (!rxSample.IsValid() || !rxStandard.IsValid())
        return;
    const ReflectanceSpectrum alWhite(1.0);
    const KSSpectrum alStandard(rxStandard, alWhite, KS_Deckend);
    const KSSpectrum alSample(rxSample, alWhite, KS_Deckend);
    const FarbstaerkeRechner alCalculator(alStandard, KS_Tristimulus);
    // Dividing every K/S by the strength does not give equal tristimulus
    // strength at once; a few rounds of the same correction do.
    double alScale = 1.0;
    ReflectanceSpectrum alScaled = rxSample;
    for (int alRound = 0; alRound < 30; ++alRound)
    {
        // Strengths of 1.25 and then 1.02 make alScale 1.275. Each round rescales the original K/S
        // by the whole factor, so conversion errors don't build up. An unusable strength ends the
        // loop with the last scaling kept.
        const double alStrength = alCalculator.DS(alScaled);
        if (!std::isfinite(alStrength) || alStrength <= 0.0 || std::fabs(alStrength - 1.0) < 1e-7)
            break;
        alScale *= alStrength;
        alScaled = alSample.ToReflectance(1.0 / alScale);
    }
    // A sample that needed no correction keeps its exact values.
    if (alScale != 1.0)
        rxSample = alScaled;
}
