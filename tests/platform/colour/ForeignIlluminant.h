/*
 * Supplies an illuminant whose name the repository lacks but which can still be computed with,
 * because its weights are borrowed from the illuminant of a default-built MeasuringCondition.
 */
#pragma once
// An illuminant that the colorimetric data do not hold.

#include "platform/colour/Illuminant.h"
#include "platform/colour/MeasuringCondition.h"

#include <string>

class Moonlight : public pellucor::cmetry::IIlluminant
{
public:
    const std::string& GetName() const override { return amName; }
    const std::string& GetDisplayString() const override { return amName; }
    const pellucor::cmetry::SpectralWeights& GetWeights(ObserverType axObserver) const override
    {
        return MeasuringCondition().GetIllum().GetWeights(axObserver);
    }

private:
    std::string amName = "Moonlight";
};
