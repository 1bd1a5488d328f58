#pragma once
// The one value a trend plots and the numeric trend panel shows for a
// sample of a series: its difference from the series' standard in the value
// type's terms, so that chart, panel and table agree. Colour differences
// take the sample first and the standard second.

#include "platform/colour/ColorVector.h"
#include "platform/colour/LABVector.h"
#include "platform/instrument/TPtMesswert.h"

#include <memory>
#include <optional>

class DensityValues;
class DyeStrengthValues;
class Serie;

// The sample brought to the standard's colour strength; none when either
// holds no spectrum.
std::optional<TPtMesswert> EqualStrengthSample(const TPtMesswert& rxSample, const TPtMesswert& rxStandard);

// L99, a99, b99 of a CIELAB value.
ColorVector ToQv(const LABVector& rxLab);

class SampleValue
{
public:
    // Prepares what the value type needs of the series' standard, read once.
    SampleValue(const Serie& rxSerie, int axValueType);
    ~SampleValue();

    // False for a value type without a value, and for dye strength, density
    // and equal strength on a standard without spectrum.
    bool IsAvailable() const { return amAvailable; }
    // NaN when there is none (no value type, a sample without spectrum
    // where one is needed).
    double Of(const TPtMesswert& rxSample) const;

private:
    const Serie& rmSerie;
    int amValueType;
    int amComponent = 0;
    bool amAvailable = false;
    LABVector amStandardLab;
    ColorVector amStandardQv;
    XYZVector amStandardXYZ;
    std::unique_ptr<DyeStrengthValues> pmDyeStrength;
    std::unique_ptr<DensityValues> pmDensity;
};
