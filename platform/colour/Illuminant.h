#pragma once
// A CIE illuminant as the colorimetry repositories hold it.

#include "platform/base/StoredEnums.h"
#include "platform/colour/ColourFormulas.h"
#include "platform/colour/SpectralBands.h"

#include <boost/enable_shared_from_this.hpp>

#include <string>

namespace pellucor::cmetry
{
// ASTM E308 weights (by the E2022 method: AstmWeights.h) of one illuminant
// and observer for the 36 points of a reflectance spectrum; a perfect
// reflector sums to the white, whose Y is 100.
struct SpectralWeights
{
    double amX[SpectralBands::Count] = {};
    double amY[SpectralBands::Count] = {};
    double amZ[SpectralBands::Count] = {};
    XyzValue amWhite;
};

class IIlluminant : public boost::enable_shared_from_this<IIlluminant>
{
public:
    virtual ~IIlluminant() = default;
    // The name stored with measurements and jobs ("D65").
    virtual const std::string& GetName() const = 0;
    // The name shown to the user ("F11 / TL84").
    virtual const std::string& GetDisplayString() const = 0;
    // The 2 degree weights for TwoDeg, the 10 degree weights for every other observer.
    virtual const SpectralWeights& GetWeights(ObserverType axObserver) const = 0;
};
} // namespace pellucor::cmetry
