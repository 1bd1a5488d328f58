/*
 * Derives tolerance values from measured samples by finding their largest differences from a
 * reference. The mode already set in the tolerance selects one of four fits: a single colour
 * difference, a box, an ellipsoid or a density. Each fit gathers all differences first and writes
 * its values last. The overload for a series only collects sample pointers and the substrate
 * setting, then calls the general one. The ellipsoid fit asks ToleranceJudgement itself whether a
 * sample is inside, so the two must keep the same order of values.
 */
#include "domain/ToleranceFromSamples.h"

#include "domain/Sample.h"
#include "domain/Serie.h"
#include "domain/ToleranceJudgement.h"
#include "platform/base/StoredEnums.h"
#include "platform/colour/DeltaE.h"
#include "platform/colour/DensityVector.h"
#include "platform/colour/LCHqvVector.h"
#include "platform/cxf/CXFTolerance.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/util/UserConfig.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
using Samples = std::vector<const TPtMesswert*>;
using Bounds = std::array<float, 3>;

// Box and density judgements count a difference equal to the limit as outside, so without this
// margin the sample that set the limit would fail at factor 1.
constexpr float clMargin = 0.01f;
constexpr double clStep = 0.1;
constexpr double clLimit = 10.0;
// Enough steps of 0.1 to bring a bound from 0 to about 10. It also ends the loop when a difference
// is too large to be enclosed within clLimit.
constexpr int clMaxPasses = 100;

// The largest negative (rxNegative) and positive (rxPositive) component of
// each difference; both start at 0.
void Extremes(const std::vector<ColorVector>& rxDifferences, Bounds& rxPositive, Bounds& rxNegative)
{
    rxPositive = {0.0f, 0.0f, 0.0f};
    rxNegative = {0.0f, 0.0f, 0.0f};
    for (const ColorVector& rlD : rxDifferences)
        for (int i = 0; i < 3; ++i)
        {
            // Differences of 0.4, -0.2 and 0.1 in one component give the bounds 0.4 and -0.2. The
            // negative bound keeps its sign, and the callers negate it. With the old bound as
            // first argument, a component that is not a number changes nothing.
            if (rlD[i] < 0.0f)
                rxNegative[i] = std::min(rxNegative[i], rlD[i]);
            else
                rxPositive[i] = std::max(rxPositive[i], rlD[i]);
        }
}

float ColourDifference(int axMode, const XYZVector& rxSample, const XYZVector& rxReference,
                       const CXFTolerance& rxTolerance)
{
    // The weights come from values 1 to 3 of the caller's tolerance. They must be set before the
    // fit, which writes value 0 only. CIE_dE is handled by the default.
    switch (axMode)
    {
    case FMC:
        return DeltaE::FMCII(rxSample, rxReference);
    case CMC:
        return DeltaE::CMC(rxSample, rxReference, rxTolerance[1], rxTolerance[2]);
    case DEQV:
        return DeltaE::LABqv(rxSample, rxReference);
    case DE94:
        return DeltaE::dE94(rxSample, rxReference, rxTolerance[1], rxTolerance[2], rxTolerance[3]);
    case DE2000:
        return DeltaE::dE2000(rxSample, rxReference, rxTolerance[1], rxTolerance[2], rxTolerance[3]);
    default:
        return DeltaE::CIELAB(rxSample, rxReference);
    }
}

void FitDeltaE(int axMode, const Samples& rxSamples, const TPtMesswert& rxReference, CXFTolerance& rxTolerance)
{
    const XYZVector alReference = rxReference.GetXYZ();
    float alMax = 0.0f;
    for (const TPtMesswert* plSample : rxSamples)
        alMax = std::max(alMax, ColourDifference(axMode, plSample->GetXYZ(), alReference, rxTolerance));
    // Largest differences of 0.8 and 1.25 give 1.26; without samples the limit is the margin
    // alone.
    rxTolerance[0] = alMax + clMargin;
}

// The box modes' coordinates: CIELAB, or the qv space's L, a, b.
ColorVector BoxCoordinates(int axMode, const TPtMesswert& rxValue)
{
    const LABVector alLab(rxValue.GetXYZ());
    // Sample and reference are each converted before FitBox subtracts them, so the difference is
    // one within the qv space, as IsColourInside forms it.
    if (axMode == LABQV)
        return LABqvVector(LCHqvVector(alLab));
    return alLab;
}

void FitBox(int axMode, const Samples& rxSamples, const TPtMesswert& rxReference, CXFTolerance& rxTolerance)
{
    const ColorVector alReference = BoxCoordinates(axMode, rxReference);
    std::vector<ColorVector> alDifferences;
    alDifferences.reserve(rxSamples.size());
    for (const TPtMesswert* plSample : rxSamples)
        alDifferences.push_back(BoxCoordinates(axMode, *plSample) - alReference);
    Bounds P, N;
    Extremes(alDifferences, P, N);
    for (int i = 0; i < 3; ++i)
    {
        // Values 0 to 2 are the widths upwards, 3 to 5 those downwards. N is 0 or negative, so
        // subtracting it adds its size: bounds of 0.4 and -0.2 in component 1 give value 1 as 0.41
        // and value 4 as 0.21.
        rxTolerance[i] = P[i] + clMargin;
        rxTolerance[i + 3] = clMargin - N[i];
    }
}

// The bounds as tolerance values: positive ones, then the negative ones as magnitudes.
ToleranceJudgement::Values AsValues(const Bounds& P, const Bounds& N)
{
    return {P[0], P[1], P[2], -N[0], -N[1], -N[2]};
}

void FitEllipsoid(int axMode, const Samples& rxSamples, const TPtMesswert& rxReference, CXFTolerance& rxTolerance)
{
    const LABVector alReference(rxReference.GetXYZ());
    std::vector<ColorVector> alDifferences;
    alDifferences.reserve(rxSamples.size());
    for (const TPtMesswert* plSample : rxSamples)
    {
        const LABVector alSample(plSample->GetXYZ());
        if (axMode == LCHqv_Elliptical)
            alDifferences.push_back(dLCHqvVector(alSample, alReference));
        else
            alDifferences.push_back(dLCHVector(alSample, alReference));
    }
    Bounds P, N;
    Extremes(alDifferences, P, N);
    // The sample that supplies a bound lies on the face of the box and so normally not inside the
    // ellipsoid, which makes at least one widening usual. For a single difference (0.3, 0, 0) the
    // first pass fails on the zero widths; after one step the first component runs from -0.1 to
    // 0.4, its quotient is -0.6, the sum 0.36, and the loop ends. Without samples it ends at once
    // and the values are 0.
    for (int alPass = 0; alPass < clMaxPasses; ++alPass)
    {
        // A sample on the ellipsoid, or any width 0, is outside.
        const ToleranceJudgement::Values alValues = AsValues(P, N);
        const bool alAllInside =
            std::all_of(alDifferences.begin(), alDifferences.end(), [&](const ColorVector& rlD) {
                // Factor 1 makes the fit independent of any check factor.
                return ToleranceJudgement::IsEllipsoidInside(rlD, alValues, 1.0f);
            });
        if (alAllInside)
            break;
        for (int i = 0; i < 3; ++i)
        {
            // Both sides grow by the same step, so the centre stays until a side reaches 10. A
            // bound that starts above 10 is brought down to 10 by the first step.
            P[i] = float(std::min(P[i] + clStep, clLimit));
            N[i] = float(-std::min(clStep - N[i], clLimit));
        }
    }
    // Built again because the last step may have changed the bounds after the test. The values are
    // written even if the passes ran out with a sample still outside.
    const ToleranceJudgement::Values alValues = AsValues(P, N);
    for (unsigned short i = 0; i < CXFTolerance::NrOfValues; ++i)
        rxTolerance[i] = alValues[i];
}

// The density at the reference's dominant filter; false without a reference spectrum.
bool FitDensity(const Samples& rxSamples, const TPtMesswert& rxReference, CXFTolerance& rxTolerance,
                bool axSubstrate)
{
    if (!rxReference.IsSpectrum())
        return false;
    const DensityVector alReference(rxReference.GetSpectrum(), axSubstrate);
    // Chosen once from the reference, so that all samples are compared under the same filter.
    const int alFilter = alReference.AutoFilter();
    double alMax = 0.0;
    for (const TPtMesswert* plSample : rxSamples)
    {
        const double alDifference =
            std::fabs(alReference[alFilter] - DensityVector(plSample->GetSpectrum(), axSubstrate)[alFilter]);
        // A sample without a spectrum has no density and raises nothing.
        if (alDifference > alMax)
            alMax = alDifference;
    }
    // Value 4 is the one IsDensityInside takes as its limit. A reference density of 1.40 with
    // samples at 1.35 and 1.48 gives 0.08 plus the margin, 0.09.
    rxTolerance[4] = float(alMax) + clMargin;
    return true;
}
} // namespace

bool ToleranceFromSamples(const std::vector<const TPtMesswert*>& rxSamples, const TPtMesswert& rxReference,
                          CXFTolerance& rxTolerance, bool axSubstrate)
{
    Samples alSamples;
    alSamples.reserve(rxSamples.size());
    // Nulls are dropped here because the fits dereference every pointer without a test.
    std::copy_if(rxSamples.begin(), rxSamples.end(), std::back_inserter(alSamples),
                 [](const TPtMesswert* plSample) { return plSample != nullptr; });
    const int alMode = rxTolerance.GetToleranceModus();
    switch (alMode)
    {
    case CIE_dE:
    case FMC:
    case CMC:
    case DEQV:
    case DE94:
    case DE2000:
        FitDeltaE(alMode, alSamples, rxReference, rxTolerance);
        return true;
    case CIE_dLab:
    case LABQV:
        FitBox(alMode, alSamples, rxReference, rxTolerance);
        return true;
    case CIE_dLCH_Elliptical:
    case LCHqv_Elliptical:
        FitEllipsoid(alMode, alSamples, rxReference, rxTolerance);
        return true;
    case D:
        return FitDensity(alSamples, rxReference, rxTolerance, axSubstrate);
    default:
        return false;
    }
}

bool ToleranceFromSamples(Serie& rxSerie, const TPtMesswert& rxReference, CXFTolerance& rxTolerance)
{
    // The series holds its samples; fetching one makes it current.
    Samples alSamples;
    for (int i = 0; i < rxSerie.GetNrOfSamples(); ++i)
    {
        boost::shared_ptr<Sample> plSample;
        // An index that delivers no sample is skipped and the rest still count. Only the raw
        // pointer is kept, so the list relies on the series holding its samples until the fit is
        // done.
        if (rxSerie.GetSample(plSample, i) == 0 && plSample)
            alSamples.push_back(plSample.get());
    }
    const bool alSubstrate = UserConfig::Instance()->ReadKey("Density", "Substrate", "0").ToLong() != 0;
    return ToleranceFromSamples(alSamples, rxReference, rxTolerance, alSubstrate);
}
