/*
 * Builds the samples and series the domain tests work on and lists sample names for comparison.
 * The names carry the order, so a test can compare SampleNames of a series with Names.
 */
#include "SerieTestData.h"

#include "platform/instrument/TPtMesswert.h"

namespace SerieTestData
{
// Sets L*a*b* values and no spectrum, for tests where that difference counts.
boost::shared_ptr<Sample> LabSample(float axL, float axA, float axB, const std::string& rxName)
{
    TPtMesswert alValue;
    alValue.SetLab(LABVector(axL, axA, axB));
    boost::shared_ptr<Sample> alSample(new Sample(alValue));
    alSample->SetBezeichnung(String(rxName));
    return alSample;
}

boost::shared_ptr<Sample> SpectralSample(double axReflectance, const std::string& rxName)
{
    boost::shared_ptr<Sample> alSample(new Sample(TPtMesswert(ReflectanceSpectrum(axReflectance))));
    alSample->SetBezeichnung(String(rxName));
    return alSample;
}

// The standard gets the same flat spectrum as its samples. A count of 0 gives a series with a
// standard and no samples.
boost::shared_ptr<Serie> SerieWithSamples(int axCount)
{
    boost::shared_ptr<Serie> alSerie(new Serie(TPtMesswert(ReflectanceSpectrum(0.5))));
    for (int i = 0; i < axCount; ++i)
        alSerie->AddSample(SpectralSample(0.5, std::to_string(i)));
    return alSerie;
}

std::vector<std::string> SampleNames(const Serie& rxSerie)
{
    std::vector<std::string> alNames;
    for (const boost::shared_ptr<Sample>& rlSample : rxSerie.GetSamples())
        alNames.push_back(rlSample->GetBezeichnung().ToStdString());
    return alNames;
}

// The second number is a count and not an end: Names(2, 3) gives "2", "3", "4".
std::vector<std::string> Names(int axFirst, int axCount)
{
    std::vector<std::string> alNames;
    for (int i = axFirst; i < axFirst + axCount; ++i)
        alNames.push_back(std::to_string(i));
    return alNames;
}
} // namespace SerieTestData
