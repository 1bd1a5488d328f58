#pragma once
// Takes a standard from a digital colour library. This workstation has no
// colour library: there is never a standard.

#include "platform/colour/MeasuringCondition.h"
#include "platform/instrument/TPtMesswert.h"

#include <boost/shared_ptr.hpp>

#include <optional>

class DigitalStandardController
{
public:
    // Without a condition the library's own is taken.
    explicit DigitalStandardController(const TPtMesswert& = TPtMesswert()) {}
    DigitalStandardController(const MeasuringCondition& rxCondition, const TPtMesswert& = TPtMesswert())
        : amCondition(rxCondition)
    {
    }

    // Empty: no standard was chosen (there is no library).
    boost::shared_ptr<TPtMesswert> GetStandard() const { return {}; }
    const std::optional<MeasuringCondition>& GetCondition() const { return amCondition; }

private:
    std::optional<MeasuringCondition> amCondition;
};
