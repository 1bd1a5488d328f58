/*
 * Builds the same job on every run: a straight-line spectrum for the standard, and samples whose
 * base and slope stray from it by small amounts drawn from a generator with a fixed seed.
 */
#pragma once
// The job the display benchmarks paint: one series with that many spectral
// samples near the standard, all in the filter window, judged by CIEDE2000.

#include "domain/Auftrag.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "platform/colour/ReflectanceSpectrum.h"
#include "platform/instrument/TPtMesswert.h"

#include <boost/make_shared.hpp>

#include <random>
#include <vector>

// Value i is axBase + axSlope * i, so 0.2 and 0.01 give a line from 0.2 up to 0.55 at the 36th
// value.
inline TPtMesswert BenchSpectral(double axBase, double axSlope)
{
    std::vector<double> alValues(36);
    for (size_t i = 0; i < alValues.size(); ++i)
        alValues[i] = axBase + axSlope * double(i);
    return TPtMesswert(ReflectanceSpectrum(alValues));
}

inline boost::shared_ptr<Auftrag> BenchSpectralJob(int axSamples, int axCurrent = 0)
{
    const boost::shared_ptr<Serie> plSerie = boost::make_shared<Serie>(BenchSpectral(0.2, 0.01));
    Toleranz alTolerance;
    alTolerance.SetToleranceModus(CXFToleranceModusType(10));
    alTolerance.SetV(1.0f, 1.0f, 1.0f, 1.0f, 0, 0);
    plSerie->SetToleranz(alTolerance);
    std::mt19937 alRandom(4711);
    std::uniform_real_distribution<double> alNear(-0.01, 0.01);
    // The slope strays by at most 0.01 / 40 = 0.00025, or 0.00875 at the last value; with the
    // base's 0.01 no value lies further than 0.01875 from the standard.
    for (int i = 0; i < axSamples; ++i)
        plSerie->AddSample(
            boost::make_shared<Sample>(BenchSpectral(0.2 + alNear(alRandom), 0.01 + alNear(alRandom) / 40.0)));
    plSerie->SetMinFilterPos(0);
    plSerie->SetMaxFilterPos(axSamples - 1);
    plSerie->SetCurSamplePos(axCurrent);
    const boost::shared_ptr<Auftrag> plJob = boost::make_shared<Auftrag>();
    plJob->AddSerie(plSerie);
    return plJob;
}
