/*
 * Reduces a sample to one number, its difference from the series' standard. The constructor reads
 * the standard's values once and decides whether the value type has a value at all; Of then
 * computes against that copy and reports NaN where there is none, which the painters filter out
 * with IsPlottable. The tolerance and the equal-strength standard are still read from the
 * referenced series at each call, so the series has to outlive the object.
 */
#include "views/plot/SampleValue.h"

#include "domain/Serie.h"
#include "platform/colour/CMetry.h"
#include "platform/colour/LCHqvVector.h"
#include "views/base/DisplayValueType.h"
#include "views/base/SpectralValues.h"
#include "views/base/ToleranceLabels.h"

#include <limits>

namespace
{
constexpr double cgNoValue = std::numeric_limits<double>::quiet_NaN();

// The component a difference value type shows: 0 lightness, 1 and 2 the others.
int ComponentOf(int axValueType)
{
    switch (axValueType)
    {
    case VT_DA: case VT_DC: case VT_DAQV: case VT_DCQV: return 1;
    case VT_DB: case VT_DH: case VT_DBQV: case VT_DHQV: return 2;
    default: return 0;
    }
}
} // namespace

std::optional<TPtMesswert> EqualStrengthSample(const TPtMesswert& rxSample, const TPtMesswert& rxStandard)
{
    if (!rxSample.IsSpectrum())
        return std::nullopt;
    return SpectralValues::AtEqualStrength(rxSample, rxStandard);
}

ColorVector ToQv(const LABVector& rxLab) { return LABqvVector(LCHqvVector(rxLab)); }

SampleValue::SampleValue(const Serie& rxSerie, int axValueType)
    : rmSerie(rxSerie), amValueType(axValueType), amComponent(ComponentOf(axValueType))
{
    // Each case prepares what Of needs for it. An unlisted value type leaves amAvailable false,
    // and Of then returns NaN.
    switch (axValueType)
    {
    case VT_DL: case VT_DA: case VT_DB: case VT_DC: case VT_DH:
    case VT_DLQV: case VT_DAQV: case VT_DBQV: case VT_DLQV_POLAR: case VT_DCQV: case VT_DHQV:
        amStandardLab = rxSerie.GetLab();
        amStandardQv = ToQv(amStandardLab);
        amAvailable = true;
        break;
    case VT_DE:
        amStandardXYZ = rxSerie.GetXYZ();
        amAvailable = true;
        break;
    case VT_EQUAL_STRENGTH:
        amStandardXYZ = rxSerie.GetXYZ();
        amAvailable = rxSerie.IsSpectrum();
        break;
    case VT_DYE_STRENGTH:
        pmDyeStrength = std::make_unique<DyeStrengthValues>(rxSerie);
        amAvailable = pmDyeStrength->IsValid();
        break;
    case VT_DENSITY:
        pmDensity = std::make_unique<DensityValues>(rxSerie, rxSerie.GetDensityFilter());
        amAvailable = rxSerie.IsSpectrum();
        break;
    default:
        break;
    }
}

SampleValue::~SampleValue() = default;

double SampleValue::Of(const TPtMesswert& rxSample) const
{
    if (!amAvailable)
        return cgNoValue;
    switch (amValueType)
    {
    case VT_DL: case VT_DA: case VT_DB:
        return (rxSample.GetLab() - amStandardLab)[amComponent];
    case VT_DC: case VT_DH:
        // Chroma and hue come from their own difference vector, sample first and standard second,
        // at components 1 and 2.
        return dLCHVector(rxSample.GetLab(), amStandardLab)[amComponent];
    case VT_DLQV: case VT_DAQV: case VT_DBQV: case VT_DLQV_POLAR:
        return (ToQv(rxSample.GetLab()) - amStandardQv)[amComponent];
    case VT_DCQV: case VT_DHQV:
        return dLCHqvVector(rxSample.GetLab(), amStandardLab)[amComponent];
    case VT_DE:
        return DeltaEByTolerance(rxSample.GetXYZ(), amStandardXYZ, rmSerie.GetToleranz());
    case VT_EQUAL_STRENGTH:
    {
        // A sample may lack a spectrum even when the standard has one, so the result is tested for
        // each sample.
        const std::optional<TPtMesswert> alEqual = EqualStrengthSample(rxSample, rmSerie);
        return alEqual ? DeltaEByTolerance(alEqual->GetXYZ(), amStandardXYZ, rmSerie.GetToleranz()) : cgNoValue;
    }
    case VT_DYE_STRENGTH:
        // The strength is a ratio to the standard: 1.05 becomes +5 percent, and equal strength
        // becomes 0.
        return (double(pmDyeStrength->DS(rxSample)) - 1.0) * 100.0;
    case VT_DENSITY:
        return pmDensity->Difference(rxSample);
    default:
        return cgNoValue;
    }
}
