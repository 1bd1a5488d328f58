/*
 * Decides whether a sample is within tolerance, from colour values for the colour modes and from
 * spectra for density. Both entry points reduce the pair to a difference, sample minus standard
 * where the sign counts, and pass it to a small limit test. Those tests check the factor again
 * because they are also called directly, as the ellipsoid fit does. Density answers depend on a
 * user setting as well as on the arguments, so the same spectra can be judged differently after it
 * changes.
 */
#include "domain/ToleranceJudgement.h"

#include "platform/base/String.h"
#include "platform/colour/CMetry.h"
#include "platform/colour/DeltaE.h"
#include "platform/colour/DensityVector.h"
#include "platform/colour/LCHqvVector.h"
#include "platform/colour/SpectralBands.h"
#include "platform/util/UserConfig.h"

#include <cmath>

namespace
{
// The numbers are the modes as tolerances carry them and as TolSet numbers its rows; a changed
// number would judge a tolerance by another formula.
enum ToleranceMode
{
    eCIE_dE = 0,
    eCIE_dLab = 1,
    eFMC = 2,
    eCMC = 3,
    eQV_dLab = 4,
    eQV_dE = 5,
    e94_dE = 6,
    e_dD = 7,
    eCIE_dLCH = 8,
    eQV_dLCH = 9,
    e2000_dE = 10,
};

bool IsUsableFactor(float axFactor)
{
    // Also false for a factor that is not a number.
    return axFactor > 0.0f;
}

// The setting "Density"/"Substrate", read anew for every use.
long SubstrateSetting()
{
    return UserConfig::Instance()->ReadKey("Density", "Substrate", "0").ToLong();
}

LABqvVector ToLABqv(const LABVector& rxLab)
{
    return LABqvVector(LCHqvVector(rxLab));
}

// The density difference under the filter of maximum density: the sample's
// density at the wavelength where the standard's is highest. False when that
// wavelength lies outside the spectrum.
bool MaxDensityDifference(const ReflectanceSpectrum& rxSample, const ReflectanceSpectrum& rxStandard,
                          double& rxDifference)
{
    float alMaxDensity = 0.0f;
    const short alWavelength = CMetry::Instance().GetMaxDensity(rxStandard, alMaxDensity, SubstrateSetting() != 0);
    // Index of a band in steps of 10 starting at 380: 380 gives 0 and 550 gives 17. A wavelength
    // below 380, such as 370, gives a negative index and is refused before the array is read.
    const int alIndex = alWavelength / 10 - 38;
    if (alIndex < 0 || alIndex >= SpectralBands::Count)
        return false;
    // Relative to the paper only with the setting 1 and a paper defined.
    double alReflectances[SpectralBands::Count];
    CMetry::Instance().GetReflectances(rxSample, SubstrateSetting() == 1, alReflectances);
    rxDifference = DensityVector::Density(alReflectances[alIndex]) - alMaxDensity;
    return true;
}
} // namespace

bool ToleranceJudgement::IsDeltaEInside(float axDeltaE, float axLimit, float axFactor)
{
    // With a limit of 2 and a factor of 1.5, a difference of 3 is still inside. A difference that
    // is not a number fails the comparison and is outside.
    return IsUsableFactor(axFactor) && axDeltaE <= axLimit * axFactor;
}

bool ToleranceJudgement::IsBoxInside(const ColorVector& rxDifference, const Values& rxValues, float axFactor)
{
    if (!IsUsableFactor(axFactor))
        return false;
    // Positive differences are held against values 0 to 2: with 0.5 and factor 1, 0.4 is inside
    // and 0.5 is not.
    for (int c = 0; c < 3; ++c)
        if (rxDifference[c] > 0.0f && rxDifference[c] >= rxValues[c] * axFactor)
            return false;
    // The other differences are held against values 3 to 5 as magnitudes. Exactly 0 is tested here
    // too, so a downward limit of 0 rejects even a sample equal to the standard.
    for (int c = 0; c < 3; ++c)
        if (rxDifference[c] <= 0.0f && -rxDifference[c] >= rxValues[c + 3] * axFactor)
            return false;
    return true;
}

bool ToleranceJudgement::IsEllipsoidInside(const ColorVector& rxDifference, const Values& rxValues, float axFactor)
{
    if (!IsUsableFactor(axFactor))
        return false;
    // Must come before the sum below, which divides by half of this width.
    for (int c = 0; c < 3; ++c)
        if (rxValues[c] + rxValues[c + 3] == 0.0f)
            return false;
    float alSum = 0.0f;
    for (int c = 0; c < 3; ++c)
    {
        // The limits may differ on the two sides, so the ellipsoid is centred between them and not
        // on the standard. Values 2 and 1 at factor 1 give centre 0.5 and half width 1.5; a
        // difference of 2 then has the quotient -1, which alone brings the sum to 1 and puts the
        // sample outside. The factor scales centre and half width alike, so factor 2 stretches the
        // range from -1 to 2 into -2 to 4.
        const float alCentre = (rxValues[c] - rxValues[c + 3]) / 2.0f * axFactor;
        const float alHalf = (rxValues[c] + rxValues[c + 3]) / 2.0f * axFactor;
        const float alQuotient = (alCentre - rxDifference[c]) / alHalf;
        alSum += alQuotient * alQuotient;
    }
    return alSum < 1.0f;
}

bool ToleranceJudgement::IsDensityDifferenceInside(double axDifference, float axLimit, float axFactor)
{
    return IsUsableFactor(axFactor) && std::fabs(axDifference) < axLimit * axFactor;
}

bool ToleranceJudgement::IsColourInside(int axMode, const XYZVector& rxSample, const XYZVector& rxStandard,
                                        const Values& V, float axFactor)
{
    if (!IsUsableFactor(axFactor))
        return false;
    // In the modes with a single colour difference V[0] is the limit, and V[1] to V[3] are weights
    // for the formula where it takes them. The factor scales the limit, never the weights.
    switch (axMode)
    {
    case eCIE_dE:
        return IsDeltaEInside(DeltaE::CIELAB(rxSample, rxStandard), V[0], axFactor);
    case eFMC:
        return IsDeltaEInside(DeltaE::FMCII(rxSample, rxStandard), V[0], axFactor);
    case eCMC:
        return IsDeltaEInside(DeltaE::CMC(rxSample, rxStandard, V[1], V[2]), V[0], axFactor);
    case eQV_dE:
        return IsDeltaEInside(DeltaE::LABqv(rxSample, rxStandard), V[0], axFactor);
    case e94_dE:
        return IsDeltaEInside(DeltaE::dE94(rxSample, rxStandard, V[1], V[2], V[3]), V[0], axFactor);
    case e2000_dE:
        return IsDeltaEInside(DeltaE::dE2000(rxSample, rxStandard, V[1], V[2], V[3]), V[0], axFactor);
    case eCIE_dLab:
        return IsBoxInside(LABVector(rxSample) - LABVector(rxStandard), V, axFactor);
    case eQV_dLab:
        // Both colours are converted before the subtraction, because the limits apply to
        // differences within the qv space.
        return IsBoxInside(ToLABqv(LABVector(rxSample)) - ToLABqv(LABVector(rxStandard)), V, axFactor);
    case eCIE_dLCH:
        return IsEllipsoidInside(dLCHVector(LABVector(rxSample), LABVector(rxStandard)), V, axFactor);
    case eQV_dLCH:
        return IsEllipsoidInside(dLCHqvVector(LABVector(rxSample), LABVector(rxStandard)), V, axFactor);
    default:
        // Density, mode 7, ends here as well, since it cannot be judged from XYZ values.
        return false;
    }
}

bool ToleranceJudgement::IsDensityInside(const ReflectanceSpectrum& rxSample, const ReflectanceSpectrum& rxStandard,
                                         short axDensityFilter, const Values& rxValues, float axFactor)
{
    if (!IsUsableFactor(axFactor) || !rxSample.IsValid() || !rxStandard.IsValid())
        return false;
    // Read once for both density vectors, so that sample and standard are taken on the same basis.
    const bool alSubstrate = SubstrateSetting() != 0;
    const DensityVector alStandard(rxStandard, alSubstrate);
    int alFilter = axDensityFilter;
    if (alFilter == DensityVector::Automatic)
        alFilter = alStandard.AutoFilter();
    double alDifference = 0.0;
    // This choice compares at the wavelength of the standard's highest density instead of under a
    // filter; if no band belongs to that wavelength, the sample counts as outside.
    if (alFilter == DensityVector::MaxDensity)
    {
        if (!MaxDensityDifference(rxSample, rxStandard, alDifference))
            return false;
    }
    else
        alDifference = DensityVector(rxSample, alSubstrate)[alFilter] - alStandard[alFilter];
    // The sign no longer matters here: with value 4 at 0.09 and factor 1, a difference of -0.08 is
    // inside and one of 0.10 is outside.
    return IsDensityDifferenceInside(alDifference, rxValues[4], axFactor);
}
