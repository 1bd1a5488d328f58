#pragma once
// Series and samples for the tests: samples from L*a*b* values or flat
// spectra, named so that their order shows.

#include "domain/Serie.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace SerieTestData
{
boost::shared_ptr<Sample> LabSample(float axL, float axA = 0.0f, float axB = 0.0f, const std::string& rxName = "");
boost::shared_ptr<Sample> SpectralSample(double axReflectance, const std::string& rxName = "");
// A series of samples named "0", "1", ... in measuring order.
boost::shared_ptr<Serie> SerieWithSamples(int axCount);
// The names of the series' samples, in list order.
std::vector<std::string> SampleNames(const Serie& rxSerie);
std::vector<std::string> Names(int axFirst, int axCount);
} // namespace SerieTestData
