/*
 * Takes CIELAB values into DIN99 and forms differences there. LABqvVector starts from an
 * LCHqvVector, so a colour goes from Lab to L99, C99, h99 and only then to L99, a99, b99.
 */
#include "platform/colour/LCHqvVector.h"

LCHqvVector::LCHqvVector(const LABVector& rxLab) : ColorVector(0.0f, 0.0f, 0.0f, rxLab.GetMeasuringCondition())
{
    const LchValue alLch99 = ColourFormulas::LabToDIN99LCh(rxLab.GetValue());
    Set(alLch99.L, alLch99.C, alLch99.h);
}

LABqvVector::LABqvVector(const LCHqvVector& rxLch) : ColorVector(0.0f, 0.0f, 0.0f, rxLch.GetMeasuringCondition())
{
    const LabValue alLab99 = ColourFormulas::DIN99LChToLab99({rxLch[0], rxLch[1], rxLch[2]});
    Set(alLab99.L, alLab99.a, alLab99.b);
}

dLCHqvVector::dLCHqvVector(const LABVector& rxSample, const LABVector& rxStandard)
    : ColorVector(0.0f, 0.0f, 0.0f, rxSample.GetMeasuringCondition())
{
    // Both colours are converted before subtracting, because DIN99 is not linear in CIELAB.
    SetDifference(ColourFormulas::LabToDIN99LCh(rxSample.GetValue()),
                  ColourFormulas::LabToDIN99LCh(rxStandard.GetValue()));
}
