/*
 * Turns the limit tests of a series into one verdict, asked from the inner limit outwards so that
 * the first match wins, and pairs it with a word and the owner window's colour.
 */
#include "views/base/SampleVerdict.h"

#include "domain/AppServices.h"
#include "domain/Serie.h"
#include "platform/util/TextSegment.h"
#include "views/base/MyMDIWindow.h"

SampleVerdict JudgeCurrentSample(const Serie& rxSerie)
{
    if (rxSerie.IsWithinInnerLimit())
        return SampleVerdict::Pass;
    // At a factor of 1 the outer limit is not asked, and a sample beyond the inner one can only
    // fail or stay unjudged.
    if (AppServices::Get().CurrentCheckFactor() != 1.0 && rxSerie.IsWithinOuterLimit())
        return SampleVerdict::Marginal;
    if (rxSerie.IsReferenceUsable())
        return SampleVerdict::Fail;
    return SampleVerdict::None;
}

VerdictText JudgeCurrentSampleText(const Serie& rxSerie, const MyMDIWindow& rxOwner)
{
    const TextSegment alTexts(String("AllgDisplayStr"));
    switch (JudgeCurrentSample(rxSerie))
    {
    case SampleVerdict::Pass: return {true, alTexts[1], rxOwner.GetPassTextColor()};
    case SampleVerdict::Marginal: return {true, alTexts[3], rxOwner.GetMarginalTextColor()};
    case SampleVerdict::Fail: return {true, alTexts[2], rxOwner.GetFailTextColor()};
    case SampleVerdict::None: break;
    }
    return {};
}
