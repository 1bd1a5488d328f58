#include "platform/colour/IlluminantRepository.h"

#include "platform/colour/ColourDataFile.h"

#include <boost/make_shared.hpp>

namespace pellucor::cmetry
{
namespace
{
// Colour-matching functions on the file's grid.
struct ColourMatching
{
    std::vector<double> amX, amY, amZ;
};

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
    static void Compute(const ColourDataFile& rxFile, const std::vector<double>& rxPower,
                        const ColourMatching& rxObserver, SpectralWeights& rxWeights)
    {
        const auto alProduct = [&](const std::vector<double>& rxFunction, double* pxBands) {
            std::vector<double> alValues(rxPower.size());
            for (std::size_t p = 0; p < rxPower.size(); ++p)
                alValues[p] = rxPower[p] * rxFunction[p];
            rxFile.ToBands(alValues, pxBands);
        };
        alProduct(rxObserver.amX, rxWeights.amX);
        alProduct(rxObserver.amY, rxWeights.amY);
        alProduct(rxObserver.amZ, rxWeights.amZ);
        double alSumY = 0.0;
        for (double alWeight : rxWeights.amY)
            alSumY += alWeight;
        if (!(alSumY > 0.0))
            rxFile.Fail("an illuminant has no power in the visible range");
        rxWeights.amWhite = XyzValue();
        for (int i = 0; i < SpectralBands::Count; ++i)
        {
            rxWeights.amX[i] *= 100.0 / alSumY;
            rxWeights.amY[i] *= 100.0 / alSumY;
            rxWeights.amZ[i] *= 100.0 / alSumY;
            rxWeights.amWhite.X += rxWeights.amX[i];
            rxWeights.amWhite.Y += rxWeights.amY[i];
            rxWeights.amWhite.Z += rxWeights.amZ[i];
        }
    }

    SpectralWeights amTwoDegree;
    SpectralWeights amTenDegree;

private:
    std::string amName;
    std::string amDisplay;
};

ColourMatching ReadObserver(const ColourDataFile& rxFile, const char* pxName)
{
    const pugi::xml_node alNode = rxFile.GetRoot().find_child_by_attribute("Observer", "name", pxName);
    if (!alNode)
        rxFile.Fail(std::string("the observer ") + pxName + " is missing");
    return {rxFile.ReadValues(alNode.child("x")), rxFile.ReadValues(alNode.child("y")),
            rxFile.ReadValues(alNode.child("z"))};
}

NamedCollection<IIlluminant> ParseIlluminants(const ColourDataFile& rxFile)
{
    const ColourMatching alTwoDegree = ReadObserver(rxFile, "TwoDeg");
    const ColourMatching alTenDegree = ReadObserver(rxFile, "TenDeg");
    NamedCollection<IIlluminant> alCollection;
    for (const pugi::xml_node& rlNode : rxFile.GetRoot().children("Illuminant"))
    {
        auto alIlluminant = boost::make_shared<TabulatedIlluminant>(rxFile.Attribute(rlNode, "name"),
                                                                    rxFile.Attribute(rlNode, "display"));
        const std::vector<double> alPower = rxFile.ReadValues(rlNode);
        TabulatedIlluminant::Compute(rxFile, alPower, alTwoDegree, alIlluminant->amTwoDegree);
        TabulatedIlluminant::Compute(rxFile, alPower, alTenDegree, alIlluminant->amTenDegree);
        alCollection.Add(alIlluminant, rlNode.attribute("default").as_bool(), rxFile);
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
} // namespace pellucor::cmetry
