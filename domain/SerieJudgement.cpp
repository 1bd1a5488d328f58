// The judgement of a series' current sample against its tolerance and
// against the check area that the open job's check factor draws around it.

#include "domain/Serie.h"

#include "domain/AppServices.h"
#include "domain/ToleranceJudgement.h"

namespace
{
const int cgDensityMode = 7;
const int cgLastMode = 10;

float CheckFactor()
{
    return float(AppServices::Get().CurrentCheckFactor());
}

// Below 1.0 the check area lies inside the tolerance; a factor that is no
// number counts as not below.
bool IsCheckAreaInner(float axFactor)
{
    return axFactor < 1.0f;
}
} // namespace

bool Serie::IsWithinInnerLimit() const
{
    return IsCheckAreaInner(CheckFactor()) ? IsCurrentSampleInCheckArea() : IsCurrentSampleInTolerance();
}

bool Serie::IsWithinOuterLimit() const
{
    return IsCheckAreaInner(CheckFactor()) ? IsCurrentSampleInTolerance() : IsCurrentSampleInCheckArea();
}

bool Serie::IsCurrentSampleInCheckArea() const
{
    return IsCurrentSampleInside(CheckFactor());
}

bool Serie::IsCurrentSampleInTolerance() const
{
    return IsCurrentSampleInside(1.0f);
}

bool Serie::IsCurrentSampleInside(float axFactor) const
{
    if (GetNrOfFilteredSamples() == 0)
        return false;
    boost::shared_ptr<Sample> alSample;
    if (GetCurSample(alSample) != 0)
        return false;
    const Toleranz& rlTolerance = GetToleranz();
    const int alMode = rlTolerance.GetToleranceModus();
    if (alMode < 0 || alMode > cgLastMode)
        return false;
    ToleranceJudgement::Values alValues;
    for (unsigned short i = 0; i < alValues.size(); ++i)
        alValues[i] = rlTolerance[i];
    if (alMode == cgDensityMode)
        return ToleranceJudgement::IsDensityInside(alSample->GetSpectrum(), GetSpectrum(), DensityFilter, alValues,
                                                   axFactor);
    return ToleranceJudgement::IsColourInside(alMode, alSample->GetXYZ(), GetXYZ(), alValues, axFactor);
}
