/*
 * Judges the current sample of a series against its tolerance and against the inner and outer
 * limits that the check factor derives from it. UnitTolerance sets the limit to what a mode
 * measures for one lightness step, SerieAtDistance puts the sample a chosen multiple of that limit
 * from the standard, and OpenJob installs the factor as a global service. The factor is read at
 * each judgement, so one series can be judged under several factors in turn. TearDown removes the
 * service so that no factor reaches the next test.
 */
#include "domain/Serie.h"

#include "SerieTestData.h"

#include "domain/AppServices.h"
#include "domain/ToleranceJudgement.h"
#include "platform/colour/DeltaE.h"
#include "platform/colour/LCHqvVector.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/util/UserConfig.h"
#include "tests/platform/colour/ColourTestData.h"

#include <boost/make_shared.hpp>

#include <cmath>
#include <limits>

using namespace SerieTestData;

namespace
{
struct JobWithFactor : AppServices
{
    explicit JobWithFactor(double axFactor) : amFactor(axFactor) {}
    double CurrentCheckFactor() override { return amFactor; }
    double amFactor;
};

const float cgStandardL = 50.0f;
const double cgStandardReflectance = 0.1;
const float cgDensityLimit = 0.1f;

// Takes a grey through LCHqv and back, so that the difference of two results is a lightness step
// as modes 4 and 9 are expected to measure it.
float L99(float axL)
{
    return LABqvVector(LCHqvVector(LABVector(axL, 0, 0)))[0];
}

XYZVector Grey(float axL)
{
    return XYZVector(LABVector(axL, 0, 0));
}

// The mode's own measure of a lightness step of 1 from the standard: the
// limit of the tolerance, so that a step of u lies at u times the limit.
ToleranceJudgement::Values UnitTolerance(int axMode)
{
    const XYZVector alStandard = Grey(cgStandardL);
    const XYZVector alStep = Grey(cgStandardL + 1.0f);
    float alUnit = 1.0f;
    // Modes without a case, such as 0, 1 and 8, keep a unit of 1, which is the plain step from L
    // 50 to 51.
    switch (axMode)
    {
    case 2: alUnit = DeltaE::FMCII(alStep, alStandard); break;
    // Here and in modes 6 and 10 the limit comes first, followed by the weights. They must equal
    // the weights in the call, or limit and sample would be measured differently.
    case 3: return {DeltaE::CMC(alStep, alStandard, 2, 1), 2, 1, 0, 0, 0};
    case 4:
    case 9: alUnit = L99(cgStandardL + 1.0f) - L99(cgStandardL); break;
    case 5: alUnit = DeltaE::LABqv(alStep, alStandard); break;
    case 6: return {DeltaE::dE94(alStep, alStandard, 1, 1, 1), 1, 1, 1, 0, 0};
    // Density takes its limit from the fifth value alone, so the others stay 0.
    case 7: return {0, 0, 0, 0, cgDensityLimit, 0};
    case 10: return {DeltaE::dE2000(alStep, alStandard, 1, 1, 1), 1, 1, 1, 0, 0};
    }
    return {alUnit, alUnit, alUnit, alUnit, alUnit, alUnit};
}

// A series whose current sample lies u units of its mode from the standard.
boost::shared_ptr<Serie> SerieAtDistance(int axMode, float axUnits)
{
    boost::shared_ptr<Serie> alSerie;
    boost::shared_ptr<Sample> alSample;
    if (axMode == 7)
    {
        alSerie = boost::make_shared<Serie>(TPtMesswert(ReflectanceSpectrum(cgStandardReflectance)));
        // Density is -log10 of the reflectance. The standard's 0.1 gives 1.0, so 0.4 units give
        // 1.04 and a reflectance of about 0.091.
        const double alDensity = -std::log10(cgStandardReflectance) + axUnits * cgDensityLimit;
        alSample = SpectralSample(std::pow(10.0, -alDensity));
    }
    else
    {
        alSerie = boost::make_shared<Serie>(*LabSample(cgStandardL));
        alSample = LabSample(cgStandardL + axUnits);
    }
    const ToleranceJudgement::Values alValues = UnitTolerance(axMode);
    alSerie->GetToleranz().SetToleranceModus(axMode);
    alSerie->GetToleranz().SetV(alValues[0], alValues[1], alValues[2], alValues[3], alValues[4], alValues[5]);
    // A black sample goes in first, so that a judgement of the wrong position would fail. The
    // sample under test is at position 1, and the window must reach that far.
    alSerie->AddSample(LabSample(0));
    alSerie->AddSample(alSample);
    alSerie->SetCurSamplePos(1);
    alSerie->SetMaxFilterPos(1);
    return alSerie;
}
} // namespace

class SerieJudgementTest : public ColourTest
{
protected:
    void SetUp() override
    {
        ColourTest::SetUp();
        // The density expected in mode 7 is worked out from the reflectance alone, so the
        // substrate setting is fixed at 0 before each test.
        UserConfig::Instance()->WriteKey("Density", "Substrate", "0");
    }
    void TearDown() override { AppServices::Install({}); }

    static void OpenJob(double axFactor) { AppServices::Install(boost::make_shared<JobWithFactor>(axFactor)); }
};

// Below 1.0 the check factor draws an inner limit, above 1.0 an outer one:
// samples at 0.4, 0.8, 1.2 and 1.7 times the tolerance under factors 0.5, 1
// and 1.5, in every tolerance mode.
TEST_F(SerieJudgementTest, InnerAndOuterLimitsInEveryModeUnderEachFactor)
{
    const float clUnits[] = {0.4f, 0.8f, 1.2f, 1.7f};
    struct Case { double factor; bool inner[4]; bool outer[4]; };
    // Factor 0.5 puts the inner limit at half the tolerance, so 0.4 passes and 0.8 fails, while
    // the outer limit stays at 1. Factor 1.5 moves only the outer limit, which then takes 1.2 but
    // not 1.7.
    const Case clCases[] = {
        {0.5, {true, false, false, false}, {true, true, false, false}},
        {1.0, {true, true, false, false}, {true, true, false, false}},
        {1.5, {true, true, false, false}, {true, true, true, false}},
    };
    for (int alMode = 0; alMode <= 10; ++alMode)
        for (const Case& c : clCases)
        {
            OpenJob(c.factor);
            for (int u = 0; u < 4; ++u)
            {
                boost::shared_ptr<Serie> alSerie = SerieAtDistance(alMode, clUnits[u]);
                EXPECT_EQ(alSerie->IsWithinInnerLimit(), c.inner[u])
                    << "mode " << alMode << " factor " << c.factor << " at " << clUnits[u];
                EXPECT_EQ(alSerie->IsWithinOuterLimit(), c.outer[u])
                    << "mode " << alMode << " factor " << c.factor << " at " << clUnits[u];
            }
        }
}

TEST_F(SerieJudgementTest, WithoutAJobBothLimitsAreTheTolerance)
{
    // Nothing is installed here, so the default factor of 1.0 lets both limits fall on the
    // tolerance.
    for (int alMode : {0, 1, 7, 8})
        for (float alUnits : {0.8f, 1.2f})
        {
            boost::shared_ptr<Serie> alSerie = SerieAtDistance(alMode, alUnits);
            EXPECT_EQ(alSerie->IsWithinInnerLimit(), alUnits < 1.0f) << alMode;
            EXPECT_EQ(alSerie->IsWithinOuterLimit(), alUnits < 1.0f) << alMode;
            EXPECT_EQ(alSerie->IsCurrentSampleInCheckArea(), alSerie->IsCurrentSampleInTolerance()) << alMode;
        }
}

// A factor of 0 (or one that is no number) draws no check area: that side
// judges nothing, the other is the plain tolerance.
TEST_F(SerieJudgementTest, CheckFactorThatDrawsNoArea)
{
    OpenJob(0.0);
    boost::shared_ptr<Serie> alSerie = SerieAtDistance(8, 0.4f);
    EXPECT_FALSE(alSerie->IsWithinInnerLimit());
    EXPECT_TRUE(alSerie->IsWithinOuterLimit());
    // The same series is judged again and the refusing side swaps: 0 lies below 1 and closes the
    // inner limit, while NaN compares below nothing and closes the outer one.
    OpenJob(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(alSerie->IsWithinInnerLimit());
    EXPECT_FALSE(alSerie->IsWithinOuterLimit());
}

TEST_F(SerieJudgementTest, OnlyTheCurrentSampleInsideTheWindowIsJudged)
{
    boost::shared_ptr<Serie> alSerie = SerieAtDistance(0, 0.4f);
    EXPECT_TRUE(alSerie->IsCurrentSampleInTolerance());
    alSerie->SetCurSamplePos(0);
    EXPECT_FALSE(alSerie->IsCurrentSampleInTolerance()) << "sample 0 is black";

    boost::shared_ptr<Serie> alEmptyWindow = SerieAtDistance(0, 0.4f);
    // A minimum of 2 above the maximum of 1 leaves the window empty, so even the current sample at
    // 1 is refused.
    alEmptyWindow->SetMinFilterPos(2);
    alEmptyWindow->SetCurSamplePos(1);
    EXPECT_FALSE(alEmptyWindow->IsWithinInnerLimit());
    EXPECT_FALSE(alEmptyWindow->IsWithinOuterLimit());

    boost::shared_ptr<Serie> alNoSamples = boost::make_shared<Serie>(*LabSample(cgStandardL));
    EXPECT_FALSE(alNoSamples->IsWithinInnerLimit());
    EXPECT_FALSE(alNoSamples->IsWithinOuterLimit());
}

TEST_F(SerieJudgementTest, DensityNeedsSpectraOnBothSides)
{
    boost::shared_ptr<Serie> alLabStandard = boost::make_shared<Serie>(*LabSample(cgStandardL));
    alLabStandard->GetToleranz().SetToleranceModus(7);
    // A limit of 9.0 is far wider than the densities here, so the refusal can only come from the
    // standard having no spectrum.
    alLabStandard->GetToleranz().SetV(0, 0, 0, 0, 9.0f, 0);
    alLabStandard->AddSample(SpectralSample(0.5));
    alLabStandard->SetCurSamplePos(0);
    EXPECT_FALSE(alLabStandard->IsCurrentSampleInTolerance());

    boost::shared_ptr<Serie> alLabSample = SerieAtDistance(7, 0.0f);
    // At distance 0 the spectral sample would pass. Its Lab replacement has no spectrum to take a
    // density from.
    alLabSample->GetSamples()[1] = LabSample(cgStandardL);
    EXPECT_FALSE(alLabSample->IsCurrentSampleInTolerance());
}

TEST_F(SerieJudgementTest, ModesBeyondTenJudgeNothing)
{
    boost::shared_ptr<Serie> alSerie = SerieAtDistance(0, 0.0f);
    EXPECT_TRUE(alSerie->IsCurrentSampleInTolerance());
    for (int alMode : {11, -1})
    {
        alSerie->GetToleranz().SetToleranceModus(alMode);
        EXPECT_FALSE(alSerie->IsCurrentSampleInTolerance()) << alMode;
    }
}
