/*
 * Connects the colour vectors to the double-precision formulas and narrows each result to float.
 * Tristimulus arguments pass through Lab first, except in FMCII, which works on them directly,
 * while LABVector arguments go in as they are. Sample and standard keep their order, because CMC
 * and CIE94 weight by the standard and give another result when the two are swapped.
 */
#include "platform/colour/DeltaE.h"

namespace
{
LabValue Lab(const XYZVector& rxXYZ)
{
    // Each vector is taken relative to the white of its own condition, so a colour equal to that
    // white comes out at about L = 100, a = b = 0.
    return ColourFormulas::XYZToLab(rxXYZ.GetValue(), rxXYZ.GetMeasuringCondition().GetWhite());
}
} // namespace

float DeltaE::CIELAB(const XYZVector& rxSample, const XYZVector& rxStandard)
{
    return float(ColourFormulas::CIE76(Lab(rxSample), Lab(rxStandard)));
}

float DeltaE::GetDeltaE(const LABVector& rxSample, const LABVector& rxStandard)
{
    return float(ColourFormulas::CIE76(rxSample.GetValue(), rxStandard.GetValue()));
}

float DeltaE::FMCII(const XYZVector& rxSample, const XYZVector& rxStandard)
{
    // No white is passed on, so both vectors must already be scaled to Y = 100 for white.
    return float(ColourFormulas::FMCII(rxSample.GetValue(), rxStandard.GetValue()));
}

float DeltaE::LABqv(const XYZVector& rxSample, const XYZVector& rxStandard)
{
    return float(ColourFormulas::DIN99(Lab(rxSample), Lab(rxStandard)));
}

float DeltaE::CMC(const XYZVector& rxSample, const XYZVector& rxStandard, float axL, float axC)
{
    // A zero axL or axC yields 999 rather than a division by zero.
    return float(ColourFormulas::CMC(Lab(rxSample), Lab(rxStandard), axL, axC));
}

float DeltaE::CMC(const LABVector& rxSample, const LABVector& rxStandard, float axL, float axC)
{
    return float(ColourFormulas::CMC(rxSample.GetValue(), rxStandard.GetValue(), axL, axC));
}

float DeltaE::dE94(const XYZVector& rxSample, const XYZVector& rxStandard, float axKL, float axKC, float axKH)
{
    // Factors below 0.001 are raised to 0.001 in the formula, so 0 does not switch a term off but
    // makes it very large.
    return float(ColourFormulas::CIE94(Lab(rxSample), Lab(rxStandard), axKL, axKC, axKH));
}

float DeltaE::dE94(const LABVector& rxSample, const LABVector& rxStandard, float axKL, float axKC, float axKH)
{
    return float(ColourFormulas::CIE94(rxSample.GetValue(), rxStandard.GetValue(), axKL, axKC, axKH));
}

float DeltaE::dE2000(const XYZVector& rxSample, const XYZVector& rxStandard, float axKL, float axKC, float axKH)
{
    return float(ColourFormulas::CIEDE2000(Lab(rxSample), Lab(rxStandard), axKL, axKC, axKH));
}

float DeltaE::dE2000(const LABVector& rxSample, const LABVector& rxStandard, float axKL, float axKC, float axKH)
{
    return float(ColourFormulas::CIEDE2000(rxSample.GetValue(), rxStandard.GetValue(), axKL, axKC, axKH));
}
