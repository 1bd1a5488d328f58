#pragma once
// The colour-difference formulas that lists offer by number, their display
// names, the white reference spectrum and a colour patch of a spectrum.

#include "platform/base/Bitmap.h"
#include "platform/base/Geometry.h"
#include "platform/base/String.h"

class ReflectanceSpectrum;
class XYZVector;

enum DeltaEFormula : int
{
    DE_CIELAB = 0,
    DE_CMC = 1, // l:c = 2:1
    DE_CIE94 = 2,
    DE_FMCII = 3,
    DE_CIEDE2000 = 4,
    DE_LABQV = 5,
};

namespace DeltaEFormulas
{
// The difference of the sample from the standard; a number outside the
// formulas counts as CIELAB.
float GetDeltaE(int axFormula, const XYZVector& rxSample, const XYZVector& rxStandard);
String GetDeltaEString(int axFormula);
// 36 values of 1.0 under the default physical conditions.
ReflectanceSpectrum CreateWhiteSpectrum();
// A patch of the spectrum's colour; an invalid spectrum gives grey.
Bitmap SpectrumToBitmap(const ReflectanceSpectrum& rxSpectrum, const Size& rxSize);
} // namespace DeltaEFormulas
