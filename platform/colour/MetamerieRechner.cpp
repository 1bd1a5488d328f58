/*
 * Computes the metamerism index by taking sample and standard to CIELAB under both illuminants and
 * comparing how far each one shifts.
 */
#include "platform/colour/MetamerieRechner.h"

#include "platform/colour/LABVector.h"

#include <cmath>
#include <limits>

MetamerieRechner::MetamerieRechner(const ReflectanceSpectrum& rxStandard, const IllumClass& rxReference,
                                   const IllumClass& rxTest, const ObserverClass& rxObserver)
    : amStandard(rxStandard), amReference(rxReference), amTest(rxTest), amObserver(rxObserver)
{
}

Metamerie MetamerieRechner::RechneMetamerie(const ReflectanceSpectrum& rxSample) const
{
    // Zero would read as a perfect match, so a missing spectrum gives NaN.
    if (!rxSample.IsValid() || !amStandard.IsValid())
        return Metamerie(std::numeric_limits<float>::quiet_NaN());
    const auto alLab = [this](const ReflectanceSpectrum& rxSpectrum, const IllumClass& rxIllum) {
        // Each spectrum is taken under its own physical conditions, with the illuminant and
        // observer of the calculator.
        const MeasuringCondition alCondition(rxIllum, amObserver, DStdClass(), rxSpectrum.GetPhysicalConditions());
        return LABVector(XYZVector(rxSpectrum, alCondition)).GetValue();
    };
    const LabValue q1 = alLab(rxSample, amReference), q2 = alLab(rxSample, amTest);
    const LabValue p1 = alLab(amStandard, amReference), p2 = alLab(amStandard, amTest);
    // If L* falls by 2.0 for the sample and by 0.5 for the standard, dL is 1.5; equal shifts give
    // 0 even when the two colours already differ under the reference.
    const double dL = (q1.L - q2.L) - (p1.L - p2.L);
    const double da = (q1.a - q2.a) - (p1.a - p2.a);
    const double db = (q1.b - q2.b) - (p1.b - p2.b);
    return Metamerie(float(std::sqrt(dL * dL + da * da + db * db)));
}
