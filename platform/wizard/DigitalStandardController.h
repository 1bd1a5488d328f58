#pragma once
// Takes a standard from a digital colour library. This workstation has no
// colour library: the standard comes from a source that tests set; without
// one there is never a standard.

#include "platform/colour/MeasuringCondition.h"
#include "platform/instrument/TPtMesswert.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <optional>

class DigitalStandardController
{
public:
    // The standard chosen in the library, under the condition when one is given; empty for none.
    using Source = boost::function<boost::shared_ptr<TPtMesswert>(const std::optional<MeasuringCondition>&)>;

    // Without a condition the library's own is taken.
    explicit DigitalStandardController(const TPtMesswert& = TPtMesswert()) {}
    DigitalStandardController(const MeasuringCondition& rxCondition, const TPtMesswert& = TPtMesswert())
        : amCondition(rxCondition)
    {
    }

    // Empty: no standard was chosen (or there is no library).
    boost::shared_ptr<TPtMesswert> GetStandard() const { return TheSource() ? TheSource()(amCondition) : nullptr; }
    const std::optional<MeasuringCondition>& GetCondition() const { return amCondition; }

    // An empty source: no library.
    static void SetSource(const Source& rxSource) { TheSource() = rxSource; }

private:
    static Source& TheSource()
    {
        static Source agSource;
        return agSource;
    }

    std::optional<MeasuringCondition> amCondition;
};
