/*
 * Reads one colour data file, or XML text held in memory, and turns its value lists into weights
 * for the bands of a reflectance spectrum. The constructor loads the document and finds its root.
 * A parser then takes a grid with ReadGrid before it calls ReadValues, which checks the list
 * length against that grid, and ToBands needs the same pair. Faults found on the way go to Fail,
 * which throws with the name of the source.
 */
#include "platform/colour/ColourDataFile.h"

#include "platform/base/NumberText.h"
#include "platform/base/RegularFile.h"
#include "platform/util/XMLSafeLoader.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace pellucor::cmetry
{
// With axIsText, rxSource is the whole document, so messages name the root element instead.
ColourDataFile::ColourDataFile(const std::string& rxSource, const char* pxRootName, bool axIsText)
    : amSource(axIsText ? std::string("built-in ") + pxRootName : rxSource)
{
    std::string alBytes;
    if (!axIsText)
    {
        // Never waits on a FIFO or device that stands at the path.
        const RegularFileInput::Result alRead = ReadRegularFile(rxSource, XMLSafeLoader::MAX_SIZE, alBytes);
        if (alRead != RegularFileInput::OK)
            Fail(RegularFileFault(alRead, XMLSafeLoader::MAX_SIZE));
    }
    // load_buffer copies the bytes, so alBytes may go when the constructor ends.
    const pugi::xml_parse_result alResult = axIsText ? amDocument.load_string(rxSource.c_str())
                                                     : amDocument.load_buffer(alBytes.data(), alBytes.size());
    if (!alResult)
        Fail(std::string(alResult.description()) + " at offset " + std::to_string(alResult.offset));
    // The root is a handle into amDocument, so it and its child nodes are valid only while this
    // object lives.
    amRoot = amDocument.child(pxRootName);
    if (!amRoot)
        Fail(std::string("the root element ") + pxRootName + " is missing");
}

void ColourDataFile::RequireVersion(const char* pxVersion) const
{
    // Compared as text, so "1" and "1.0" are different versions.
    if (Attribute(amRoot, "version") != pxVersion)
        Fail("version " + Attribute(amRoot, "version") + " is not known");
}

SampleGrid ColourDataFile::ReadGrid(const pugi::xml_node& rxNode) const
{
    const auto alStart = NumberText::ToFloat(Attribute(rxNode, "start"));
    const auto alStep = NumberText::ToFloat(Attribute(rxNode, "step"));
    const auto alCount = NumberText::ToUnsigned(Attribute(rxNode, "count"));
    // The three empty checks must stay ahead of the dereferences. A count of at least 2 also keeps
    // amCount - 1 from wrapping in RequireCoverage.
    if (!alStart || !alStep || !alCount || *alStep <= 0.0 || *alCount < 2 || *alCount > 10000)
        Fail(std::string("the attributes start, step and count of ") + rxNode.name() + " "
             + rxNode.attribute("name").value() + " do not give a wavelength range");
    return {*alStart, *alStep, static_cast<std::size_t>(*alCount)};
}

void ColourDataFile::RequireCoverage(const SampleGrid& rxGrid, double axFirst, double axLast,
                                     const std::string& rxWhat) const
{
    // The last sample lies count - 1 steps after the start: 380 nm, step 5 and count 71 reach 730
    // nm.
    if (rxGrid.amStart > axFirst || rxGrid.amStart + rxGrid.amStep * double(rxGrid.amCount - 1) < axLast)
        Fail("the wavelength range of " + rxWhat + " does not cover " + NumberText::Fixed(axFirst, 0) + " to "
             + NumberText::Fixed(axLast, 0) + " nm");
}

void ColourDataFile::Fail(const std::string& rxWhat) const
{
    throw std::runtime_error("Colorimetric data " + amSource + ": " + rxWhat);
}

std::string ColourDataFile::Attribute(const pugi::xml_node& rxNode, const char* pxName) const
{
    const std::string alValue = rxNode.attribute(pxName).value();
    // pugixml gives an empty string for a missing attribute, so one test catches both cases.
    if (alValue.empty())
        Fail(std::string("element ") + rxNode.name() + " has no attribute " + pxName);
    return alValue;
}

std::vector<double> ColourDataFile::ReadValues(const pugi::xml_node& rxNode, const SampleGrid& rxGrid) const
{
    if (!rxNode)
        Fail("an element is missing");
    // A list without a name of its own is reported under its parent's name.
    const pugi::xml_node alNamed = rxNode.attribute("name") ? rxNode : rxNode.parent();
    const std::string alWhere = std::string(rxNode.name()) + " of " + alNamed.attribute("name").value();
    std::istringstream alText(rxNode.text().get());
    std::vector<double> alValues;
    std::string alToken;
    // Reading words rather than numbers lets a bad entry be quoted in the message instead of just
    // ending the loop.
    while (alText >> alToken)
    {
        const auto alValue = NumberText::ToFloat(alToken);
        if (!alValue)
            Fail("\"" + alToken + "\" in " + alWhere + " is not a number");
        alValues.push_back(*alValue);
    }
    if (alValues.size() != rxGrid.amCount)
        Fail(alWhere + " holds " + std::to_string(alValues.size()) + " values, not "
             + std::to_string(rxGrid.amCount));
    return alValues;
}

void ColourDataFile::ToBands(const std::vector<double>& rxValues, const SampleGrid& rxGrid, double* pxBands)
{
    const double alFirst = SpectralBands::FirstWavelength;
    const double alLast = SpectralBands::Wavelength(SpectralBands::Count - 1);
    std::fill(pxBands, pxBands + SpectralBands::Count, 0.0);
    for (std::size_t p = 0; p < rxValues.size(); ++p)
    {
        // Samples outside the bands move to the nearest end, so their full value still counts
        // there.
        const double alWavelength = std::clamp(rxGrid.amStart + rxGrid.amStep * double(p), alFirst, alLast);
        const double alPosition = (alWavelength - alFirst) / SpectralBands::Step;
        const int alBand = std::min(static_cast<int>(std::floor(alPosition)), SpectralBands::Count - 1);
        // Each value is split between two neighbouring bands by distance, which keeps the sum:
        // with bands every 10 nm from 380, a value at 384 nm gives 0.6 to band 0 and 0.4 to band
        // 1.
        const double alShare = alPosition - alBand;
        pxBands[alBand] += (1.0 - alShare) * rxValues[p];
        // At the last band the share is 0, and this test then prevents a write past the end of
        // pxBands.
        if (alShare > 0.0)
            pxBands[alBand + 1] += alShare * rxValues[p];
    }
}
} // namespace pellucor::cmetry
