/*
 * Turns reflectances into the K/S of the colorant alone, per band and per tristimulus value, and
 * back into reflectances for a scaled strength. The KSSpectrum constructor fills the band values
 * and both tristimulus sets, which later calls only read. ColorantKS holds the formulas for both
 * kinds of colorant, and ToReflectance inverts them. FarbstaerkeRechner gives each sample the
 * standard's substrate, type and band or component, so that its ratio compares like with like.
 */
#include "platform/colour/KSSpectrum.h"

#include "platform/colour/ColorVector.h"
#include "platform/colour/IlluminantRepository.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr double clLowest = 0.0001;
constexpr double clHighestStrength = 10.0;

double KubelkaMunk(double axReflectance)
{
    // The floor prevents a division by zero: R = 0 counts as 0.0001 and gives about 4999.
    const double R = std::max(axReflectance, clLowest);
    return (1.0 - R) * (1.0 - R) / (2.0 * R);
}

// The reflectance of an opaque layer of the given K/S.
double InverseKubelkaMunk(double axKS)
{
    // The root of k = (1 - R)^2 / 2R that is at most 1: k = 0.25 gives 1.25 - 0.75 = 0.5. A
    // negative k, which can arise when the spectrum is lighter than its substrate, counts as 0 and
    // gives 1.0.
    const double k = std::max(axKS, 0.0);
    return 1.0 + k - std::sqrt(k * k + 2.0 * k);
}

// D65 with the 10 degree observer, whatever the current condition.
XyzValue TristimulusOf(const ReflectanceSpectrum& rxSpectrum)
{
    auto alD65 = pellucor::cmetry::IlluminantRepository::Get("D65");
    // If the repository has no D65, the empty handle makes the weights come from the default
    // illuminant.
    const MeasuringCondition alCondition(alD65 ? IllumClass(alD65) : IllumClass(), ObserverClass(TenDeg), DStdClass(),
                                         PhysicalConditions());
    return XYZVector(rxSpectrum, alCondition).GetValue();
}

double Component(const XyzValue& rxXYZ, int axComponent)
{
    return axComponent == 0 ? rxXYZ.X : axComponent == 1 ? rxXYZ.Y : rxXYZ.Z;
}

double Ratio(double axSample, double axStandard)
{
    // Must come first: a NaN standard would pass the next test as if it had no strength and yield
    // an ordinary number.
    if (std::isnan(axSample) || std::isnan(axStandard))
        return std::numeric_limits<double>::quiet_NaN();
    // There is nothing to divide by here: a sample with some strength gets the cap, one without
    // any counts as equal.
    if (!(axStandard > 0.0))
        return axSample > 0.0 ? clHighestStrength : 1.0;
    // Only the upper end is limited: 0.6 against 0.4 gives 1.5 and 30 against 2 gives 10, but a
    // sample lighter than the substrate can give a negative ratio.
    return std::min(axSample / axStandard, clHighestStrength);
}
} // namespace

KSSpectrum::KSSpectrum(const ReflectanceSpectrum& rxSpectrum, const ReflectanceSpectrum& rxSubstrate,
                       KSFarbartType axType)
    : amSpectrum(rxSpectrum),
      amSubstrate(rxSubstrate.IsValid() ? rxSubstrate : ReflectanceSpectrum(1.0)),
      amType(axType == KS_Lasierend ? KS_Lasierend : KS_Deckend)
{
    for (int i = 0; i < SpectralBands::Count; ++i)
        amKS[i] = ColorantKS(amSpectrum.GetValues()[i], amSubstrate.GetValues()[i]);
    amXYZ = TristimulusOf(amSpectrum);
    amSubstrateXYZ = TristimulusOf(amSubstrate);
}

double KSSpectrum::ColorantKS(double axReflectance, double axSubstrate) const
{
    // A reflectance of 0.2 over a substrate of 0.8 gives 0.5 * ln 4, about 0.69.
    if (amType == KS_Lasierend)
        return 0.5 * std::log(std::max(axSubstrate, clLowest) / std::max(axReflectance, clLowest));
    // Taking off the substrate's share makes the bare substrate 0; a lighter reflectance gives a
    // negative value.
    return KubelkaMunk(axReflectance) - KubelkaMunk(axSubstrate);
}

double KSSpectrum::operator[](int axIndex) const
{
    (void)amSpectrum[axIndex]; // throws outside 0 to 35
    return IsValid() ? amKS[axIndex] : std::numeric_limits<double>::quiet_NaN();
}

float KSSpectrum::KS(KSMethodeType axMethod) const
{
    if (axMethod == KS_MaxAbsorption)
        return float((*this)[GetMaxAbsorptionBand()]);
    return float(TristimulusKS(GetSmallestComponent()));
}

int KSSpectrum::GetMaxAbsorptionBand() const
{
    // The first of several equal bands wins. The result is a band index, not a wavelength.
    return int(std::max_element(amKS, amKS + SpectralBands::Count) - amKS);
}

int KSSpectrum::GetSmallestComponent() const
{
    int alSmallest = 0;
    // The strict comparisons settle ties in the order X, Y, Z.
    if (amXYZ.Y < Component(amXYZ, alSmallest))
        alSmallest = 1;
    if (amXYZ.Z < Component(amXYZ, alSmallest))
        alSmallest = 2;
    return alSmallest;
}

double KSSpectrum::TristimulusKS(int axComponent) const
{
    if (!IsValid())
        return std::numeric_limits<double>::quiet_NaN();
    return ColorantKS(Component(amXYZ, axComponent) / 100.0, Component(amSubstrateXYZ, axComponent) / 100.0);
}

ReflectanceSpectrum KSSpectrum::ToReflectance(double axFactor) const
{
    // The copy carries the physical conditions along, and an invalid spectrum comes back as it
    // was.
    ReflectanceSpectrum alResult = amSpectrum;
    if (!IsValid())
        return alResult;
    for (int i = 0; i < SpectralBands::Count; ++i)
    {
        const double alSubstrate = amSubstrate.GetValues()[i];
        const double alKS = axFactor * amKS[i];
        // Each branch undoes ColorantKS; the opaque one first adds the substrate's K/S again. In
        // the transparent example of 0.2 over 0.8, factor 1 returns 0.2 and factor 2 gives 0.8 /
        // 16 = 0.05.
        alResult.SetValue(i, amType == KS_Lasierend ? std::max(alSubstrate, clLowest) * std::exp(-2.0 * alKS)
                                                    : InverseKubelkaMunk(alKS + KubelkaMunk(alSubstrate)));
    }
    return alResult;
}

FarbstaerkeRechner::FarbstaerkeRechner(const KSSpectrum& rxStandard, KSMethodeType axMethod)
    : amStandard(rxStandard), amMethod(axMethod == KS_MaxAbsorption ? KS_MaxAbsorption : KS_Tristimulus)
{
}

float FarbstaerkeRechner::DS(const ReflectanceSpectrum& rxSample) const
{
    const KSSpectrum alSample(rxSample, amStandard.GetSubstrate(), amStandard.GetType());
    if (amMethod == KS_MaxAbsorption)
    {
        // The standard decides the band even if the sample absorbs most elsewhere, since strengths
        // at different wavelengths would not be comparable.
        const int alBand = amStandard.GetMaxAbsorptionBand();
        return float(Ratio(alSample[alBand], amStandard[alBand]));
    }
    const int alComponent = amStandard.GetSmallestComponent();
    return float(Ratio(alSample.TristimulusKS(alComponent), amStandard.TristimulusKS(alComponent)));
}

int FarbstaerkeRechner::GetMaxWellenlaenge() const
{
    return SpectralBands::Wavelength(amStandard.GetMaxAbsorptionBand());
}
