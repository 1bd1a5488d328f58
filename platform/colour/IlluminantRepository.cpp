#include "platform/colour/IlluminantRepository.h"

#include "platform/colour/ColourDataFile.h"

#include <boost/make_shared.hpp>

namespace pellucor::cmetry
{
namespace
{
// The file CMetryFilters.xml, version 2:
//
//   <CMetryFilters version="2">
//     <Observer name="TwoDeg" start="360" step="1" count="471">
//       <x> 0.0001299 0.000145847 ... </x> <y> ... </y> <z> ... </z>
//     </Observer>
//     <Observer name="TenDeg" start="360" step="1" count="471"> ... </Observer>
//     <Illuminant name="D65" display="D65" default="true" start="360" step="5" count="95">
//       49.9755 52.3118 ...
//     </Illuminant>
//     ...
//   </CMetryFilters>
//
// - Every list of values is blank-separated numbers at start, start + step,
//   ... nm; count says how many (a list of another length is refused).
// - The observers TwoDeg (CIE 1931 2 degree) and TenDeg (CIE 1964 10 degree)
//   are both needed: x, y and z tabulated at 1 nm (step 1) over at least
//   360 to 780 nm, ASTM E2022's range.
// - An Illuminant is a relative spectral power on a grid of its own, of any
//   scale, covering at least the spectrum's 380 to 730 nm; between its points
//   the power is linear, outside them 0 (the CIE F series start at 380 nm).
//   name is what measurements and jobs store, display what the user sees;
//   default="true" marks the default illuminant, else the first serves. The
//   names are unique; file order is the order of GetNames.
// - Another illuminant is one more element, at the end so that the lists
//   keep their order. The equal-energy illuminant E is one:
//   <Illuminant name="E" display="E" start="300" step="5" count="107">, and
//   107 values of 100 (its CxF3 name is "E" too).
//
// Every illuminant's weights under both observers are made when the file is
// read, by ASTM E308 / E2022 (AstmWeights.h) for the 36 points of 380 to
// 730 nm and scaled so that the y weights sum to 100; the white point is the
// sum of each row.
constexpr const char* clVersion = "2";

class TabulatedIlluminant : public IIlluminant
{
public:
    TabulatedIlluminant(const std::string& rxName, const std::string& rxDisplay)
        : amName(rxName), amDisplay(rxDisplay) {}

    const std::string& GetName() const override { return amName; }
    const std::string& GetDisplayString() const override { return amDisplay; }
    const SpectralWeights& GetWeights(ObserverType axObserver) const override
    {
        return axObserver == TwoDeg ? amTwoDegree : amTenDegree;
    }

    // The weights of this illuminant under one observer, scaled to Y = 100
    // for the perfect reflector.
    static void Compute(const ColourDataFile& rxFile, const AstmWeights::SampledCurve& rxPower,
                        const AstmWeights::Observer& rxObserver, SpectralWeights& rxWeights)
    {
        const AstmWeights::WeightRows alRows =
            AstmWeights::Compute(rxPower, rxObserver, SpectralBands::FirstWavelength,
                                 SpectralBands::Wavelength(SpectralBands::Count - 1));
        double alSumY = 0.0;
        for (double alWeight : alRows.amRows[1])
            alSumY += alWeight;
        if (!(alSumY > 0.0))
            rxFile.Fail("an illuminant has no power in the visible range");
        double* const plRows[3] = {rxWeights.amX, rxWeights.amY, rxWeights.amZ};
        double alWhite[3] = {};
        for (int c = 0; c < 3; ++c)
            for (int i = 0; i < SpectralBands::Count; ++i)
            {
                plRows[c][i] = alRows.amRows[std::size_t(c)][std::size_t(i)] * 100.0 / alSumY;
                alWhite[c] += plRows[c][i];
            }
        rxWeights.amWhite = {alWhite[0], alWhite[1], alWhite[2]};
    }

    SpectralWeights amTwoDegree;
    SpectralWeights amTenDegree;

private:
    std::string amName;
    std::string amDisplay;
};

AstmWeights::SampledCurve ReadCurve(const ColourDataFile& rxFile, const pugi::xml_node& rxGridNode,
                                    const pugi::xml_node& rxValueNode)
{
    const SampleGrid alGrid = rxFile.ReadGrid(rxGridNode);
    AstmWeights::SampledCurve alCurve;
    alCurve.amStart = alGrid.amStart;
    alCurve.amStep = alGrid.amStep;
    alCurve.amValues = rxFile.ReadValues(rxValueNode, alGrid);
    return alCurve;
}

AstmWeights::Observer ReadObserver(const ColourDataFile& rxFile, const char* pxName)
{
    const pugi::xml_node alNode = rxFile.GetRoot().find_child_by_attribute("Observer", "name", pxName);
    if (!alNode)
        rxFile.Fail(std::string("the observer ") + pxName + " is missing");
    const std::string alWhat = std::string("the observer ") + pxName;
    const SampleGrid alGrid = rxFile.ReadGrid(alNode);
    if (alGrid.amStep != 1.0)
        rxFile.Fail(alWhat + " is not tabulated at 1 nm");
    rxFile.RequireCoverage(alGrid, AstmWeights::FirstWavelength, AstmWeights::LastWavelength, alWhat);
    return {ReadCurve(rxFile, alNode, alNode.child("x")), ReadCurve(rxFile, alNode, alNode.child("y")),
            ReadCurve(rxFile, alNode, alNode.child("z"))};
}

ColourTables ReadTables(const ColourDataFile& rxFile)
{
    rxFile.RequireVersion(clVersion);
    ColourTables alTables;
    alTables.amTwoDegree = ReadObserver(rxFile, "TwoDeg");
    alTables.amTenDegree = ReadObserver(rxFile, "TenDeg");
    for (const pugi::xml_node& rlNode : rxFile.GetRoot().children("Illuminant"))
    {
        ColourTables::Illuminant alIlluminant;
        alIlluminant.amName = rxFile.Attribute(rlNode, "name");
        alIlluminant.amDisplay = rxFile.Attribute(rlNode, "display");
        alIlluminant.amDefault = rlNode.attribute("default").as_bool();
        rxFile.RequireCoverage(rxFile.ReadGrid(rlNode), SpectralBands::FirstWavelength,
                               SpectralBands::Wavelength(SpectralBands::Count - 1),
                               "the illuminant " + alIlluminant.amName);
        alIlluminant.amPower = ReadCurve(rxFile, rlNode, rlNode);
        alTables.amIlluminants.push_back(alIlluminant);
    }
    return alTables;
}

NamedCollection<IIlluminant> ParseIlluminants(const ColourDataFile& rxFile)
{
    const ColourTables alTables = ReadTables(rxFile);
    NamedCollection<IIlluminant> alCollection;
    for (const ColourTables::Illuminant& rlEntry : alTables.amIlluminants)
    {
        auto alIlluminant = boost::make_shared<TabulatedIlluminant>(rlEntry.amName, rlEntry.amDisplay);
        TabulatedIlluminant::Compute(rxFile, rlEntry.amPower, alTables.amTwoDegree, alIlluminant->amTwoDegree);
        TabulatedIlluminant::Compute(rxFile, rlEntry.amPower, alTables.amTenDegree, alIlluminant->amTenDegree);
        alCollection.Add(alIlluminant, rlEntry.amDefault, rxFile);
    }
    alCollection.Finish(rxFile);
    return alCollection;
}

DataRepository<IIlluminant>& Illuminants()
{
    static DataRepository<IIlluminant> alRepository(&ParseIlluminants, "CMetryFilters", EmbeddedCMetryFilters());
    return alRepository;
}
} // namespace

bool IlluminantRepository::Exists(const std::string& rxName)
{
    return Illuminants().Get(rxName) != nullptr;
}

bool IlluminantRepository::KnowsObserver(ObserverType axObserver)
{
    return axObserver == TwoDeg || axObserver == TenDeg;
}

boost::shared_ptr<IIlluminant> IlluminantRepository::Get(const std::string& rxName)
{
    return Illuminants().Get(rxName);
}

boost::shared_ptr<IIlluminant> IlluminantRepository::GetDefault()
{
    return Illuminants().GetDefault();
}

std::vector<std::string> IlluminantRepository::GetNames()
{
    return Illuminants().GetNames();
}

void CMetryFilter::Initialize(const std::string& rxFilePath)
{
    Illuminants().Initialize(rxFilePath);
}

ColourTables CMetryFilter::ReadTables(const std::string& rxFilePath)
{
    return pellucor::cmetry::ReadTables(ColourDataFile(rxFilePath, "CMetryFilters", false));
}
} // namespace pellucor::cmetry
