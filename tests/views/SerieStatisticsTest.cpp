/*
 * Checks ComputeSerieStatistics on series whose figures can be worked out by hand. The fixture
 * builds a series whose filter window leaves one sample out; the first test installs a check
 * factor per case through AppServices and compares the result with a two-pass calculation made
 * here. The others cover a window of one sample, an empty window, and how the colour difference
 * depends on the tolerance's formula and on which value is the standard.
 */
#include "views/base/SerieStatistics.h"

#include "domain/AppServices.h"
#include "domain/Serie.h"
#include "platform/colour/DeltaE.h"
#include "platform/instrument/TPtMesswert.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Installed as the application's services so that a case can choose the check factor the
// statistics read.
class CheckFactorServices : public AppServices
{
public:
    explicit CheckFactorServices(double axFactor) : amFactor(axFactor) {}
    double CurrentCheckFactor() override { return amFactor; }

private:
    double amFactor;
};

boost::shared_ptr<Sample> LabSample(float axL, float axA, float axB)
{
    TPtMesswert alValue;
    alValue.SetLab(LABVector(axL, axA, axB));
    return boost::shared_ptr<Sample>(new Sample(alValue));
}

// A standard at (50, 10, 10), CIELAB dE limit 2; sample 0 lies outside the
// filter window, the five inside have dE 0.5, 1.7, 1.9, 2.5 and 3.
struct StatisticsFixture : ::testing::Test
{
    void SetUp() override
    {
        TPtMesswert alStandard;
        alStandard.SetLab(LABVector(50, 10, 10));
        pmSerie.reset(new Serie(alStandard));
        Toleranz alTolerance;
        alTolerance.SetToleranceModus(0);
        alTolerance.SetV(2.0f, 0, 0, 0, 0, 0);
        pmSerie->SetToleranz(alTolerance);
        for (const auto& rlLab : amLabs)
            pmSerie->AddSample(LabSample(rlLab[0], rlLab[1], rlLab[2]));
        pmSerie->SetMaxFilterPos(5);
        pmSerie->SetMinFilterPos(1);
        // Away from both ends of the window, so that a calculation which moves through the samples
        // and does not restore the position is noticed.
        pmSerie->SetCurSamplePos(3);
    }
    // The installed services outlive a test; a factor left behind would reach the next one.
    void TearDown() override { AppServices::Install({}); }

    // The last one gives sqrt(1 + 4 + 4) = 3. The first is far from the standard and would upset
    // the count, the means and the maximum if the window were ignored.
    const std::vector<std::array<float, 3>> amLabs = {
        {90, 90, 90}, {50.5f, 10, 10}, {50, 11.7f, 10}, {50, 10, 8.1f}, {47.5f, 10, 10}, {51, 12, 12}};
    boost::shared_ptr<Serie> pmSerie;
};
} // namespace

TEST_F(StatisticsFixture, CountsAndColourValuesEqualADirectComputation)
{
    struct Case { double amFactor; unsigned amInner, amBand, amOuter, amPIn, amPBand, amPOut; bool amRow; };
    // At factor 1.0 the dE of 0.5, 1.7 and 1.9 pass the limit 2, and 2.5 and 3 fail: 3 of 5 is 60
    // %. A factor below 1 pulls the inner limit in and puts 1.7 and 1.9 in the band; one above 1
    // pushes the outer limit out and puts 2.5 there.
    const Case alCases[] = {
        {1.0, 3, 0, 2, 60, 0, 40, false},
        {0.8, 1, 2, 2, 20, 40, 40, true}, // inner limit 1.6
        {1.3, 3, 1, 1, 60, 20, 20, true}, // outer limit 2.6
    };
    const std::vector<std::array<float, 3>> alInside(amLabs.begin() + 1, amLabs.end());
    const std::array<float, 3> alReference = {50, 10, 10};
    for (const Case& c : alCases)
    {
        AppServices::Install(boost::shared_ptr<AppServices>(new CheckFactorServices(c.amFactor)));
        const SerieStatistics s = ComputeSerieStatistics(*pmSerie);
        EXPECT_EQ(s.amCount, 5u);
        EXPECT_EQ(s.amCheckFactorRow, c.amRow);
        EXPECT_EQ((std::array<unsigned, 6>{s.amInner, s.amBand, s.amOuter, s.amInnerPercent, s.amBandPercent,
                                           s.amOuterPercent}),
                  (std::array<unsigned, 6>{c.amInner, c.amBand, c.amOuter, c.amPIn, c.amPBand, c.amPOut}))
            << c.amFactor;
        EXPECT_EQ(pmSerie->GetCurSamplePos(), 3) << "the current sample is put back";

        // Two-pass mean and population deviation, straight from the values.
        double alMeanE = 0;
        std::vector<double> alE;
        for (const auto& rlLab : alInside)
        {
            alE.push_back(std::sqrt(std::pow(rlLab[0] - 50.0, 2) + std::pow(rlLab[1] - 10.0, 2) +
                                    std::pow(rlLab[2] - 10.0, 2)));
            // Comes to (0.5 + 1.7 + 1.9 + 2.5 + 3) / 5 = 1.92.
            alMeanE += alE.back() / 5;
        }
        double alVarE = 0;
        for (double e : alE)
            alVarE += (e - alMeanE) * (e - alMeanE) / 5;
        EXPECT_NEAR(s.amDeltaESpread, std::sqrt(alVarE), 2e-3);
        EXPECT_NEAR(s.amMaxDeltaE, 3.0, 2e-3);
        EXPECT_EQ(s.amColourSamples, 5u);
        EXPECT_TRUE(s.amHasSpread);
        for (int j = 0; j < 3; ++j)
        {
            // Both extremes start at 0, so a component whose differences all have one sign keeps 0
            // for the other. For L* the mean is 49.8 and the extremes are +1 and -2.5.
            double alMean = 0, alMax = 0, alMin = 0;
            for (const auto& rlLab : alInside)
            {
                alMean += rlLab[j] / 5.0;
                alMax = std::max(alMax, double(rlLab[j] - alReference[j]));
                alMin = std::min(alMin, double(rlLab[j] - alReference[j]));
            }
            double alVar = 0;
            // The reference cancels out and leaves the distance from the mean; the divisor is the
            // full count 5, not 4.
            for (const auto& rlLab : alInside)
                alVar += std::pow(rlLab[j] - alReference[j] - (alMean - alReference[j]), 2) / 5;
            EXPECT_NEAR(s.amMean[j], alMean, 2e-3) << j;
            EXPECT_NEAR(s.amReference[j], alReference[j], 1e-3) << j;
            EXPECT_NEAR(s.amMeanDifference[j], alMean - alReference[j], 2e-3) << j;
            EXPECT_NEAR(s.amSpread[j], std::sqrt(alVar), 2e-3) << j;
            EXPECT_NEAR(s.amLargestPositive[j], alMax, 2e-3) << j;
            EXPECT_NEAR(s.amLargestNegative[j], alMin, 2e-3) << j;
        }
    }
}

TEST_F(StatisticsFixture, OneSampleHasNoSpreadAndAnEmptyWindowNoColourValues)
{
    // Leaves only position 4, (47.5, 10, 10): dE 2.5 against the limit 2, hence 100 % outside.
    pmSerie->SetMaxFilterPos(4);
    pmSerie->SetMinFilterPos(4);
    SerieStatistics s = ComputeSerieStatistics(*pmSerie);
    EXPECT_EQ(s.amCount, 1u);
    EXPECT_FALSE(s.amHasSpread);
    EXPECT_NEAR(s.amMaxDeltaE, 2.5, 2e-3);
    EXPECT_EQ(s.amOuterPercent, 100u);
    // All darker: the largest positive dL* stays 0.
    EXPECT_EQ(s.amLargestPositive[0], 0.0f);
    EXPECT_NEAR(s.amLargestNegative[0], -2.5, 2e-3);

    // A maximum below the minimum empties the window although the series still holds its samples;
    // the percentages must then be 0, with no division by the count.
    pmSerie->SetMaxFilterPos(-1);
    pmSerie->SetMinFilterPos(0);
    pmSerie->SetCurSamplePos(2);
    s = ComputeSerieStatistics(*pmSerie);
    EXPECT_EQ(pmSerie->GetCurSamplePos(), 2);
    EXPECT_EQ(s.amCount, 0u);
    EXPECT_EQ(s.amColourSamples, 0u);
    EXPECT_EQ(s.amInnerPercent + s.amBandPercent + s.amOuterPercent, 0u);
}

TEST(SerieStatistics, TheDifferencesStartAtZeroAndTheDeltaEIsTheTolerancesFormula)
{
    // Published CMC(2:1) pair: sample (0.7, 14.2, -1.8), standard (0.9, 16.3, -2.22):
    // 1.443, weighted by the standard; CIELAB 2.151 either way round.
    const auto Statistics = [](const LABVector& rxStandard, const LABVector& rxSample, int axModus) {
        TPtMesswert alStandard;
        alStandard.SetLab(rxStandard);
        Serie alSerie(alStandard);
        Toleranz alTolerance;
        alTolerance.SetToleranceModus(axModus);
        alTolerance.SetV(1.0f, 2.0f, 1.0f, 0, 0, 0);
        alSerie.SetToleranz(alTolerance);
        alSerie.AddSample(LabSample(rxSample[0], rxSample[1], rxSample[2]));
        alSerie.SetMinFilterPos(0);
        alSerie.SetMaxFilterPos(0);
        return ComputeSerieStatistics(alSerie);
    };
    const LABVector alDarker(0.7f, 14.2f, -1.8f), alLighter(0.9f, 16.3f, -2.22f);
    // The same pair and the same limits in both calls, so only the tolerance mode can make the
    // difference.
    EXPECT_NEAR(Statistics(alLighter, alDarker, 3).amMaxDeltaE, 1.443, 2e-3);
    EXPECT_NEAR(Statistics(alLighter, alDarker, 0).amMaxDeltaE, 2.151, 2e-3);

    // A sample lighter and redder: the largest negative dL* and da* stay 0.
    const SerieStatistics s = Statistics(alDarker, alLighter, 0);
    // CIELAB gives the same with the roles exchanged: sqrt(0.04 + 4.41 + 0.1764) = 2.151.
    EXPECT_NEAR(s.amMaxDeltaE, 2.151, 2e-3);
    EXPECT_EQ(s.amLargestNegative[0], 0.0f);
    EXPECT_EQ(s.amLargestNegative[1], 0.0f);
    EXPECT_NEAR(s.amLargestNegative[2], -0.42, 2e-3);
    EXPECT_NEAR(s.amLargestPositive[1], 2.1, 2e-3);
}
