#include "platform/colour/ColourDataFile.h"

#include "platform/base/NumberText.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace pellucor::cmetry
{
ColourDataFile::ColourDataFile(const std::string& rxSource, const char* pxRootName, bool axIsText)
    : amSource(axIsText ? std::string("built-in ") + pxRootName : rxSource)
{
    const pugi::xml_parse_result alResult =
        axIsText ? amDocument.load_string(rxSource.c_str()) : amDocument.load_file(rxSource.c_str());
    if (!alResult)
        Fail(std::string(alResult.description()) + " at offset " + std::to_string(alResult.offset));
    amRoot = amDocument.child(pxRootName);
    if (!amRoot)
        Fail(std::string("the root element ") + pxRootName + " is missing");
    if (Attribute(amRoot, "version") != "1")
        Fail("version " + Attribute(amRoot, "version") + " is not known");
    const auto alStart = NumberText::ToFloat(Attribute(amRoot, "start"));
    const auto alStep = NumberText::ToFloat(Attribute(amRoot, "step"));
    const auto alCount = NumberText::ToUnsigned(Attribute(amRoot, "count"));
    if (!alStart || !alStep || !alCount || *alStep <= 0.0 || *alCount < 2 || *alCount > 10000)
        Fail("the attributes start, step and count do not give a wavelength range");
    amGrid = {*alStart, *alStep, static_cast<std::size_t>(*alCount)};
    if (amGrid.amStart > SpectralBands::FirstWavelength
        || amGrid.amStart + amGrid.amStep * double(amGrid.amCount - 1)
               < SpectralBands::Wavelength(SpectralBands::Count - 1))
        Fail("the wavelength range does not cover 380 to 730 nm");
}

void ColourDataFile::Fail(const std::string& rxWhat) const
{
    throw std::runtime_error("Colorimetric data " + amSource + ": " + rxWhat);
}

std::string ColourDataFile::Attribute(const pugi::xml_node& rxNode, const char* pxName) const
{
    const std::string alValue = rxNode.attribute(pxName).value();
    if (alValue.empty())
        Fail(std::string("element ") + rxNode.name() + " has no attribute " + pxName);
    return alValue;
}

std::vector<double> ColourDataFile::ReadValues(const pugi::xml_node& rxNode) const
{
    if (!rxNode)
        Fail("an element is missing");
    const pugi::xml_node alNamed = rxNode.attribute("name") ? rxNode : rxNode.parent();
    const std::string alWhere = std::string(rxNode.name()) + " of " + alNamed.attribute("name").value();
    std::istringstream alText(rxNode.text().get());
    std::vector<double> alValues;
    std::string alToken;
    while (alText >> alToken)
    {
        const auto alValue = NumberText::ToFloat(alToken);
        if (!alValue)
            Fail("\"" + alToken + "\" in " + alWhere + " is not a number");
        alValues.push_back(*alValue);
    }
    if (alValues.size() != amGrid.amCount)
        Fail(alWhere + " holds " + std::to_string(alValues.size()) + " values, not "
             + std::to_string(amGrid.amCount));
    return alValues;
}

void ColourDataFile::ToBands(const std::vector<double>& rxValues, double* pxBands) const
{
    const double alFirst = SpectralBands::FirstWavelength;
    const double alLast = SpectralBands::Wavelength(SpectralBands::Count - 1);
    std::fill(pxBands, pxBands + SpectralBands::Count, 0.0);
    for (std::size_t p = 0; p < rxValues.size(); ++p)
    {
        const double alWavelength = std::clamp(amGrid.amStart + amGrid.amStep * double(p), alFirst, alLast);
        const double alPosition = (alWavelength - alFirst) / SpectralBands::Step;
        const int alBand = std::min(static_cast<int>(std::floor(alPosition)), SpectralBands::Count - 1);
        const double alShare = alPosition - alBand;
        pxBands[alBand] += (1.0 - alShare) * rxValues[p];
        if (alShare > 0.0)
            pxBands[alBand + 1] += alShare * rxValues[p];
    }
}
} // namespace pellucor::cmetry
