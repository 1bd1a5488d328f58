#pragma once
// Whether a sample lies inside the tolerance of its standard, every limit
// scaled by a factor. The sample comes first, the standard second. A factor
// that is not above 0 judges nothing: the answer is false.

#include <array>

class ColorVector;
class ReflectanceSpectrum;
class XYZVector;

class ToleranceJudgement
{
public:
    // The tolerance values V0 to V5; their meaning depends on the mode.
    using Values = std::array<float, 6>;

    // The colour modes 0 to 6 and 8 to 10; false for any other mode.
    static bool IsColourInside(int axMode, const XYZVector& rxSample, const XYZVector& rxStandard,
                               const Values& rxValues, float axFactor);
    // Mode 7 on the two spectra; false when either holds no values.
    // axDensityFilter 0 to 4, or 5 for the standard's automatic choice.
    static bool IsDensityInside(const ReflectanceSpectrum& rxSample, const ReflectanceSpectrum& rxStandard,
                                short axDensityFilter, const Values& rxValues, float axFactor);

    // dE <= V0 x f: equality is inside.
    static bool IsDeltaEInside(float axDeltaE, float axLimit, float axFactor);
    // Modes 1 and 4: a difference at or beyond +V[c] or -V[c+3] is outside.
    static bool IsBoxInside(const ColorVector& rxDifference, const Values& rxValues, float axFactor);
    // Modes 8 and 9: inside the ellipsoid through the box from -V[c+3] to +V[c];
    // its surface is outside, and so is any box of zero width.
    static bool IsEllipsoidInside(const ColorVector& rxDifference, const Values& rxValues, float axFactor);
    // |dD| < V4 x f: equality is outside.
    static bool IsDensityDifferenceInside(double axDifference, float axLimit, float axFactor);
};
