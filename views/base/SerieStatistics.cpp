/*
 * Counts and measures the samples of a series' filter window against its standard. The verdict
 * counts come first, by moving the series' current sample through the window; the colour step then
 * fetches the samples by index, sums them up and derives means and spreads after the loop. Both
 * steps fill one result, whose sample count and check factor flag must be set before they run.
 */
#include "views/base/SerieStatistics.h"

#include "domain/AppServices.h"
#include "domain/Serie.h"
#include "views/base/ToleranceLabels.h"

#include <cmath>

namespace
{
unsigned Percent(unsigned axPart, unsigned axCount)
{
    // Rounds half up, each share by itself, so the three need not add up to 100: 1 and 7 of 8 give
    // 13 and 88. The count must not be 0.
    return unsigned(std::trunc(100.0f * float(axPart) / float(axCount) + 0.5f));
}

// Population standard deviation from the sums; 0 unless the radicand is positive.
float Spread(double axN, double axSum, double axSumOfSquares)
{
    // The values 1 and 3 give (2 * 10 - 4 * 4) / 4 = 1. Nearly equal values can leave a radicand
    // slightly below 0 through rounding, which the test catches before the root.
    const double alRadicand = (axN * axSumOfSquares - axSum * axSum) / (axN * axN);
    return alRadicand > 0.0 ? float(std::sqrt(alRadicand)) : 0.0f;
}

void Classify(Serie& rxSerie, SerieStatistics& rxResult)
{
    const int alFirst = rxSerie.GetFirstFilterPos();
    for (unsigned i = 0; i < rxResult.amCount; ++i)
    {
        // The limit tests judge the series' current sample, so it has to be moved for each one.
        rxSerie.SetCurSamplePos(alFirst + int(i));
        if (rxSerie.IsWithinInnerLimit())
            ++rxResult.amInner;
        else if (rxResult.amCheckFactorRow && rxSerie.IsWithinOuterLimit())
            ++rxResult.amBand;
        else
            ++rxResult.amOuter;
    }
    if (rxResult.amCount > 0)
    {
        rxResult.amInnerPercent = Percent(rxResult.amInner, rxResult.amCount);
        rxResult.amBandPercent = Percent(rxResult.amBand, rxResult.amCount);
        rxResult.amOuterPercent = Percent(rxResult.amOuter, rxResult.amCount);
    }
}

void ColourStatistics(Serie& rxSerie, SerieStatistics& rxResult)
{
    const XYZVector alReferenceXYZ = rxSerie.GetXYZ();
    const LABVector alReference = rxSerie.GetLab();
    double alSumE = 0.0, alSumE2 = 0.0;
    SerieStatistics::Lab alSumLab = {}, alSumD = {}, alSumD2 = {};
    boost::shared_ptr<Sample> alSample;
    for (int i = 0; rxSerie.GetFilteredSample(alSample, i) == 0 && alSample; ++i)
    {
        ++rxResult.amColourSamples;
        const float alDE = DeltaEByTolerance(alSample->GetXYZ(), alReferenceXYZ, rxSerie.GetToleranz());
        if (alDE > rxResult.amMaxDeltaE)
            rxResult.amMaxDeltaE = alDE;
        alSumE += alDE;
        alSumE2 += double(alDE) * alDE;
        const LABVector alLab = alSample->GetLab();
        for (int j = 0; j < 3; ++j)
        {
            const float d = alLab[j] - alReference[j];
            alSumLab[j] += alLab[j];
            alSumD[j] += d;
            alSumD2[j] += d * d;
            if (d > rxResult.amLargestPositive[j])
                rxResult.amLargestPositive[j] = d;
            if (d < rxResult.amLargestNegative[j])
                rxResult.amLargestNegative[j] = d;
        }
    }
    const double n = rxResult.amCount;
    rxResult.amHasSpread = rxResult.amCount > 1;
    if (rxResult.amHasSpread)
    {
        rxResult.amDeltaESpread = Spread(n, alSumE, alSumE2);
        // The differences spread just as the L*, a* and b* values themselves do, since the
        // standard only shifts them by a constant.
        for (int j = 0; j < 3; ++j)
            rxResult.amSpread[j] = Spread(n, alSumD[j], alSumD2[j]);
    }
    for (int j = 0; j < 3; ++j)
    {
        rxResult.amReference[j] = alReference[j];
        rxResult.amMean[j] = alSumLab[j] / float(rxResult.amCount);
        rxResult.amMeanDifference[j] = rxResult.amMean[j] - alReference[j];
    }
}
} // namespace

SerieStatistics ComputeSerieStatistics(Serie& rxSerie)
{
    SerieStatistics alResult;
    alResult.amCheckFactorRow = float(AppServices::Get().CurrentCheckFactor()) != 1.0f;
    alResult.amCount = unsigned(rxSerie.GetNrOfFilteredSamples());
    const int alCurrent = rxSerie.GetCurSamplePos();
    Classify(rxSerie, alResult);
    // Without samples the means would divide by 0, so the colour values keep their defaults.
    if (alResult.amCount > 0)
        ColourStatistics(rxSerie, alResult);
    if (alCurrent >= 0)
        rxSerie.SetCurSamplePos(alCurrent);
    return alResult;
}
