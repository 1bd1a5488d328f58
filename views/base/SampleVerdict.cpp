#include "views/base/SampleVerdict.h"

#include "domain/AppServices.h"
#include "domain/Serie.h"

SampleVerdict JudgeCurrentSample(const Serie& rxSerie)
{
    if (rxSerie.IsWithinInnerLimit())
        return SampleVerdict::Pass;
    if (AppServices::Get().CurrentCheckFactor() != 1.0 && rxSerie.IsWithinOuterLimit())
        return SampleVerdict::Marginal;
    if (rxSerie.IsReferenceUsable())
        return SampleVerdict::Fail;
    return SampleVerdict::None;
}
