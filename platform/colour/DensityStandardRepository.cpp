/*
 * Reads density standards from XML and serves them by name. ParseStandards checks the version and
 * the wavelength coverage, then builds a TabulatedDensityStandard for each element, its responses
 * converted to the spectral bands and normalised, and ends with Finish once the elements are
 * added. The public functions forward to one shared repository object, which holds the parser and
 * the built-in data.
 */
#include "platform/colour/DensityStandardRepository.h"

#include "platform/colour/ColourDataFile.h"

#include <boost/make_shared.hpp>

namespace pellucor::cmetry
{
namespace
{
class TabulatedDensityStandard : public IDensityStandard
{
public:
    TabulatedDensityStandard(const std::string& rxName, const std::string& rxDisplay)
        : amName(rxName), amDisplay(rxDisplay) {}

    const std::string& GetName() const override { return amName; }
    const std::string& GetDisplayString() const override { return amDisplay; }
    // axResponse must be 0 to 3. The pointer leads into this object, so the caller has to keep the
    // standard alive while reading the weights.
    const double* GetResponse(Response axResponse) const override { return amResponses[axResponse]; }

    // One response in bands, scaled to sum to 1.
    void SetResponse(const ColourDataFile& rxFile, const SampleGrid& rxGrid, Response axResponse,
                     const std::vector<double>& rxValues)
    {
        double* plBands = amResponses[axResponse];
        ColourDataFile::ToBands(rxValues, rxGrid, plBands);
        double alSum = 0.0;
        for (int i = 0; i < SpectralBands::Count; ++i)
            alSum += plBands[i];
        // The negated comparison also catches a NaN sum, which a plain test for <= 0 would let
        // through to the division.
        if (!(alSum > 0.0))
            rxFile.Fail("the density standard " + amName + " has an empty response");
        // Bands of 1, 2 and 1 with the rest 0 sum to 4 and become 0.25, 0.5 and 0.25. A
        // reflectance of 1.0 in each band therefore weighs to 1.0, which is density 0.
        for (int i = 0; i < SpectralBands::Count; ++i)
            plBands[i] /= alSum;
    }

private:
    std::string amName;
    std::string amDisplay;
    double amResponses[ResponseCount][SpectralBands::Count] = {};
};

// The file DensityStandards.xml: the root DensityStandards (version 1) gives
// one grid (attributes start, step, count in nm) that covers 380 to 730 nm;
// each DensityStandard (name, display, optional default="true") holds the
// responses Visual, Red, Green and Blue as blank-separated values on it.
NamedCollection<IDensityStandard> ParseStandards(const ColourDataFile& rxFile)
{
    // Indexed by Response, so the order must follow that enum; a swapped pair would load one
    // filter's weights as another's.
    static const char* const clElements[IDensityStandard::ResponseCount] = {"Visual", "Red", "Green", "Blue"};
    rxFile.RequireVersion("1");
    const SampleGrid alGrid = rxFile.ReadGrid(rxFile.GetRoot());
    // One check is enough for the file, since the standards share the root's grid.
    rxFile.RequireCoverage(alGrid, SpectralBands::FirstWavelength, SpectralBands::Wavelength(SpectralBands::Count - 1),
                           "the file");
    NamedCollection<IDensityStandard> alCollection;
    for (const pugi::xml_node& rlNode : rxFile.GetRoot().children("DensityStandard"))
    {
        auto alStandard = boost::make_shared<TabulatedDensityStandard>(rxFile.Attribute(rlNode, "name"),
                                                                       rxFile.Attribute(rlNode, "display"));
        for (int r = 0; r < IDensityStandard::ResponseCount; ++r)
            alStandard->SetResponse(rxFile, alGrid, IDensityStandard::Response(r),
                                    rxFile.ReadValues(rlNode.child(clElements[r]), alGrid));
        // A missing default attribute reads as false.
        alCollection.Add(alStandard, rlNode.attribute("default").as_bool(), rxFile);
    }
    alCollection.Finish(rxFile);
    return alCollection;
}

DataRepository<IDensityStandard>& Standards()
{
    // Built on the first call, so lookups work without Initialize and do not depend on the order
    // in which static objects of other source files are constructed.
    static DataRepository<IDensityStandard> alRepository(&ParseStandards, "DensityStandards",
                                                         EmbeddedDensityStandards());
    return alRepository;
}
} // namespace

void DensityStandardRepository::Initialize(const std::string& rxFilePath)
{
    Standards().Initialize(rxFilePath);
}

bool DensityStandardRepository::Exists(const std::string& rxName)
{
    return Standards().Get(rxName) != nullptr;
}

boost::shared_ptr<IDensityStandard> DensityStandardRepository::Get(const std::string& rxName)
{
    return Standards().Get(rxName);
}

boost::shared_ptr<IDensityStandard> DensityStandardRepository::GetDefault()
{
    return Standards().GetDefault();
}

std::vector<std::string> DensityStandardRepository::GetNames()
{
    return Standards().GetNames();
}
} // namespace pellucor::cmetry
