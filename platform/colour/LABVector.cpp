/*
 * Fills CIELAB, LCh and difference vectors: each constructor starts the base with zeros and the
 * source's measuring condition, converts through ColourFormulas, then stores the result.
 */
#include "platform/colour/LABVector.h"

LABVector::LABVector(const XYZVector& rxXYZ) : ColorVector(0.0f, 0.0f, 0.0f, rxXYZ.GetMeasuringCondition())
{
    const LabValue alLab = ColourFormulas::XYZToLab(rxXYZ.GetValue(), amCondition.GetWhite());
    Set(alLab.L, alLab.a, alLab.b);
}

LChVector::LChVector(const LABVector& rxLab) : ColorVector(0.0f, 0.0f, 0.0f, rxLab.GetMeasuringCondition())
{
    const LchValue alLch = ColourFormulas::LabToLCh(rxLab.GetValue());
    Set(alLch.L, alLch.C, alLch.h);
}

// The result carries the sample's condition; the standard's is not looked at.
dLCHVector::dLCHVector(const LABVector& rxSample, const LABVector& rxStandard)
    : ColorVector(0.0f, 0.0f, 0.0f, rxSample.GetMeasuringCondition())
{
    SetDifference(ColourFormulas::LabToLCh(rxSample.GetValue()), ColourFormulas::LabToLCh(rxStandard.GetValue()));
}
