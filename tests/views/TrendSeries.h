#pragma once
// Series for the plot and trend tests: a spectral standard with samples of
// growing depth, and Lab series with chosen differences.

#include "domain/Sample.h"
#include "domain/Serie.h"
#include "platform/colour/ReflectanceSpectrum.h"
#include "platform/instrument/TPtMesswert.h"

#include <boost/make_shared.hpp>

// A reddish reflectance; depth scales its absorption.
inline ReflectanceSpectrum TestSpectrum(double axDepth)
{
    ReflectanceSpectrum alSpectrum(0.5);
    for (int i = 0; i < 36; ++i)
        alSpectrum.SetValue(i, i < 20 ? 0.7 - axDepth * 0.03 * (20 - i) : 0.75);
    return alSpectrum;
}

// Samples 0 … n-1 of depth 1 + 0.02 i against a standard of depth 1; window
// over all of them, the current sample at axCurrent.
inline boost::shared_ptr<Serie> SpectralSerie(int axCount, int axCurrent, int axModus = 10)
{
    TPtMesswert alStandard(TestSpectrum(1.0));
    alStandard.SetBezeichnung(String("Red 7"));
    const boost::shared_ptr<Serie> plSerie = boost::make_shared<Serie>(alStandard);
    Toleranz alTolerance;
    alTolerance.SetToleranceModus(CXFToleranceModusType(axModus));
    alTolerance.SetV(1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    plSerie->SetToleranz(alTolerance);
    for (int i = 0; i < axCount; ++i)
        plSerie->AddSample(boost::make_shared<Sample>(TPtMesswert(TestSpectrum(1.0 + 0.02 * i))));
    plSerie->SetMinFilterPos(0);
    plSerie->SetMaxFilterPos(axCount - 1);
    plSerie->SetCurSamplePos(axCurrent);
    return plSerie;
}

// A series of L*a*b* values: the standard and samples at these differences.
inline boost::shared_ptr<Serie> LabSerie(const LABVector& rxStandard, std::initializer_list<LABVector> axDeltas,
                                         int axCurrent = 0)
{
    TPtMesswert alStandard;
    alStandard.SetLab(rxStandard);
    const boost::shared_ptr<Serie> plSerie = boost::make_shared<Serie>(alStandard);
    for (const LABVector& rlDelta : axDeltas)
    {
        TPtMesswert alSample;
        alSample.SetLab(LABVector(rxStandard[0] + rlDelta[0], rxStandard[1] + rlDelta[1], rxStandard[2] + rlDelta[2]));
        plSerie->AddSample(boost::make_shared<Sample>(alSample));
    }
    plSerie->SetMinFilterPos(0);
    plSerie->SetMaxFilterPos(int(axDeltas.size()) - 1);
    plSerie->SetCurSamplePos(axCurrent);
    return plSerie;
}
