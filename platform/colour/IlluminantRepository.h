#pragma once
// The illuminants of the colorimetric data file "CMetryFilters.xml".
// Before CMetryFilter::Initialize the data built into the program serve.

#include "platform/colour/AstmWeights.h"
#include "platform/colour/Illuminant.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace pellucor::cmetry
{
class IlluminantRepository
{
public:
    static bool Exists(const std::string& rxName);
    // The observers whose colour-matching functions the data file gives
    // (2° and 10°), those the weights are made for.
    static bool KnowsObserver(ObserverType axObserver);
    // An empty pointer for an unknown or empty name.
    static boost::shared_ptr<IIlluminant> Get(const std::string& rxName);
    static boost::shared_ptr<IIlluminant> GetDefault();
    // The names in file order.
    static std::vector<std::string> GetNames();
};

// The tables of a data file as they stand in it (the file's format: at the
// reader, IlluminantRepository.cpp).
struct ColourTables
{
    struct Illuminant
    {
        std::string amName;
        std::string amDisplay;
        bool amDefault = false;
        AstmWeights::SampledCurve amPower;
    };
    AstmWeights::Observer amTwoDegree;
    AstmWeights::Observer amTenDegree;
    std::vector<Illuminant> amIlluminants;
};

// Reads the colour-matching functions and illuminants of a data file.
class CMetryFilter
{
public:
    // Throws std::runtime_error naming the file and the fault; the data read
    // before stay in effect then.
    static void Initialize(const std::string& rxFilePath);
    // The tables of a data file, for the tools that make weights of their own
    // from them (tools/kivex-weights); throws as Initialize does.
    static ColourTables ReadTables(const std::string& rxFilePath);
};
} // namespace pellucor::cmetry
