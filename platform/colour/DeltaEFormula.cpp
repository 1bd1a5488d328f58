/*
 * Two parallel switches turn a plain formula number into a DeltaE call with fixed weights and into
 * the label that goes with it, so a formula added to one needs its case in the other. Both send
 * unknown numbers to CIELAB, so value and label still agree there. The other two functions build
 * the white reference and a patch in one colour.
 */
#include "platform/colour/DeltaEFormula.h"

#include "platform/colour/ColorConverter.h"
#include "platform/colour/ColorVector.h"
#include "platform/colour/DeltaE.h"
#include "platform/colour/LABVector.h"
#include "platform/colour/ReflectanceSpectrum.h"
#include "platform/colour/ToleranceFormulaLabels.h"

#include <boost/make_shared.hpp>

namespace DeltaEFormulas
{
float GetDeltaE(int axFormula, const XYZVector& rxSample, const XYZVector& rxStandard)
{
    switch (axFormula)
    {
    // With l = 2 a lightness difference counts half as much as it would at l = 1.
    case DE_CMC:
        return DeltaE::CMC(rxSample, rxStandard, 2.0f, 1.0f);
    case DE_CIE94:
        return DeltaE::dE94(rxSample, rxStandard, 1.0f, 1.0f, 1.0f);
    case DE_FMCII:
        return DeltaE::FMCII(rxSample, rxStandard);
    case DE_CIEDE2000:
        return DeltaE::dE2000(rxSample, rxStandard, 1.0f, 1.0f, 1.0f);
    case DE_LABQV:
        return DeltaE::LABqv(rxSample, rxStandard);
    // DE_CIELAB has no case of its own: 0 lands here together with numbers such as 6 or -1.
    default:
        return DeltaE::CIELAB(rxSample, rxStandard);
    }
}

String GetDeltaEString(int axFormula)
{
    using namespace ToleranceFormulaLabels;
    switch (axFormula)
    {
    case DE_CMC:
        return cgCmcDE;
    case DE_CIE94:
        return cgDE94;
    case DE_FMCII:
        return cgFmciiDE;
    case DE_CIEDE2000:
        return cgDE2000;
    case DE_LABQV:
        return cgLabqvDE;
    default:
        return cgCielabDE;
    }
}

ReflectanceSpectrum CreateWhiteSpectrum()
{
    return ReflectanceSpectrum(1.0);
}

Bitmap SpectrumToBitmap(const ReflectanceSpectrum& rxSpectrum, const Size& rxSize)
{
    const Color alColour = rxSpectrum.IsValid() ? ColorConverter::ToColor(LABVector(XYZVector(rxSpectrum)))
                                                : Color::FromRgb8(128, 128, 128);
    return Bitmap(boost::make_shared<const BitmapPixels>(rxSize, alColour));
}
} // namespace DeltaEFormulas
