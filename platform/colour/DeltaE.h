#pragma once
// Colour differences of a sample from its standard: the sample first, the
// standard (reference) second. CMC and CIE94 weight by the standard.
// XYZ vectors go to CIELAB under the white of their own conditions.

#include "platform/colour/LABVector.h"

class DeltaE
{
public:
    static float CIELAB(const XYZVector& rxSample, const XYZVector& rxStandard);
    static float GetDeltaE(const LABVector& rxSample, const LABVector& rxStandard);
    // FMC-II on the tristimulus values.
    static float FMCII(const XYZVector& rxSample, const XYZVector& rxStandard);
    // The distance in the qv space (DIN99).
    static float LABqv(const XYZVector& rxSample, const XYZVector& rxStandard);
    // CMC(l:c); 999 when l or c is 0.
    static float CMC(const XYZVector& rxSample, const XYZVector& rxStandard, float axL, float axC);
    static float CMC(const LABVector& rxSample, const LABVector& rxStandard, float axL, float axC);
    // CIE94 with K1 0.045, K2 0.015; parameters below 0.001 count as 0.001.
    static float dE94(const XYZVector& rxSample, const XYZVector& rxStandard, float axKL, float axKC, float axKH);
    static float dE94(const LABVector& rxSample, const LABVector& rxStandard, float axKL, float axKC, float axKH);
    // CIEDE2000; parameters below 0.001 count as 0.001.
    static float dE2000(const XYZVector& rxSample, const XYZVector& rxStandard, float axKL, float axKC, float axKH);
    static float dE2000(const LABVector& rxSample, const LABVector& rxStandard, float axKL, float axKC, float axKH);
};
