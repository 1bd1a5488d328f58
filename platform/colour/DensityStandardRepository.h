#pragma once
// The density standards of the data file "DensityStandards.xml". Before
// Initialize the data built into the program serve.

#include "platform/colour/DensityStandard.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace pellucor::cmetry
{
class DensityStandardRepository
{
public:
    // Throws std::runtime_error naming the file and the fault; the data read
    // before stay in effect then.
    static void Initialize(const std::string& rxFilePath);

    static bool Exists(const std::string& rxName);
    // An empty pointer for an unknown or empty name.
    static boost::shared_ptr<IDensityStandard> Get(const std::string& rxName);
    static boost::shared_ptr<IDensityStandard> GetDefault();
    // The names in file order.
    static std::vector<std::string> GetNames();
};
} // namespace pellucor::cmetry
