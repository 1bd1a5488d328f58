#pragma once
// A density standard (ISO 5-3 status) as the density-standard repository holds it.

#include "platform/colour/SpectralBands.h"

#include <boost/enable_shared_from_this.hpp>

#include <string>

namespace pellucor::cmetry
{
class IDensityStandard : public boost::enable_shared_from_this<IDensityStandard>
{
public:
    // The responses, in the order of the density filters.
    enum Response { Visual = 0, Red = 1, Green = 2, Blue = 3, ResponseCount = 4 };

    virtual ~IDensityStandard() = default;
    virtual const std::string& GetName() const = 0;
    virtual const std::string& GetDisplayString() const = 0;
    // SpectralBands::Count weights of one response, summing to 1.
    virtual const double* GetResponse(Response axResponse) const = 0;
};
} // namespace pellucor::cmetry
