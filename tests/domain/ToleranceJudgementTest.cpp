/*
 * Judges colour and density differences against six tolerance values that a factor scales. The
 * first tests hand ready-made differences to the limit, box, ellipsoid and density predicates, so
 * that borders can be hit exactly. The later ones enter through IsColourInside and
 * IsDensityInside, with colours converted from Lab or built as spectra, and so also cover the
 * choice of formula, parameters and filter. In the component modes values 0 to 2 bound the
 * positive side and 3 to 5 hold the magnitudes of the negative side; dE modes keep their limit in
 * value 0, density in value 4. A factor of 0 rejects even identical colours.
 */
#include "domain/ToleranceJudgement.h"

#include "platform/colour/DeltaE.h"
#include "platform/colour/DensityVector.h"
#include "platform/util/UserConfig.h"
#include "tests/platform/colour/ColourTestData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using Values = ToleranceJudgement::Values;

// One row for the box and the ellipsoid test alike; the difference is given directly, so no colour
// conversion rounds a value that is meant to lie on a border.
struct DifferenceCase
{
    const char* amWhat;
    Values amValues;
    float amFactor;
    ColorVector amDifference;
    bool amInside;
};

// IsColourInside takes tristimulus values, so Lab inputs pass through a conversion that rounds.
// Tests built on this keep clear of the exact border.
XYZVector FromLab(float axL, float axA, float axB)
{
    return XYZVector(LABVector(axL, axA, axB));
}

// The same reflectance in each band gives the density -log10(axValue) whichever filter reads it:
// 0.1 gives 1.0.
ReflectanceSpectrum Flat(double axValue)
{
    return ReflectanceSpectrum(axValue);
}

// axValue at one band, axRest elsewhere.
ReflectanceSpectrum Notch(int axIndex, double axValue, double axRest)
{
    ReflectanceSpectrum alSpectrum(axRest);
    alSpectrum.SetValue(axIndex, axValue);
    return alSpectrum;
}
} // namespace

class ToleranceJudgementTest : public ColourTest
{
protected:
    // The setting is held by a singleton and the last test switches it to 1. Writing 0 before each
    // test keeps the density results independent of the order in which the tests run.
    void SetUp() override
    {
        ColourTest::SetUp();
        UserConfig::Instance()->WriteKey("Density", "Substrate", "0");
    }
};

// Equality is inside for the dE modes.
TEST_F(ToleranceJudgementTest, DeltaELimitIncludesItsBorderUnderEveryFactor)
{
    struct Case { float dE, limit, factor; bool inside; };
    // The limit is multiplied by the factor: 2.0 * 1.5 = 3.0 is still inside, 3.0001 is not. With
    // factor 0 a plain dE <= limit * factor would accept 0 <= 0, so the last rows require that
    // such a factor is rejected by itself.
    const Case clCases[] = {
        {2.0f, 2.0f, 1.0f, true},     {2.0001f, 2.0f, 1.0f, false}, {0.0f, 2.0f, 1.0f, true},
        {1.0f, 2.0f, 0.5f, true},     {1.5f, 2.0f, 0.5f, false},    {3.0f, 2.0f, 1.5f, true},
        {3.0001f, 2.0f, 1.5f, false}, {2.5f, 2.0f, 1.5f, true},
        // A factor that judges nothing.
        {0.0f, 2.0f, 0.0f, false},    {0.0f, 2.0f, -1.0f, false},
        {0.0f, 2.0f, std::numeric_limits<float>::quiet_NaN(), false},
    };
    for (const Case& c : clCases)
        EXPECT_EQ(ToleranceJudgement::IsDeltaEInside(c.dE, c.limit, c.factor), c.inside)
            << "dE " << c.dE << " limit " << c.limit << " factor " << c.factor;
}

// Equality is outside for the component modes, on both sides.
TEST_F(ToleranceJudgementTest, ComponentBoxExcludesItsBorder)
{
    const Values clUnit = {1, 1, 1, 1, 1, 1};
    // With value 3 at 0 the lower dL border lies at 0 itself. As borders are outside, no
    // difference at all fails, while +0.5 passes.
    const Values clNoMinusL = {1, 1, 1, 0, 1, 1};
    // Value and factor are multiplied before the comparison: 1.2 exceeds the value 1 but stays
    // below 1 * 1.5, whereas 0.5 meets 1 * 0.5 exactly and is outside.
    const DifferenceCase clCases[] = {
        {"dL at +limit", clUnit, 1.0f, ColorVector(1.0f, 0, 0), false},
        {"dL below -limit", clUnit, 1.0f, ColorVector(-0.999f, 0, 0), true},
        {"dL at -limit", clUnit, 1.0f, ColorVector(-1.0f, 0, 0), false},
        {"db at -limit", clUnit, 1.0f, ColorVector(0, 0, -1.0f), false},
        {"da just inside", clUnit, 1.0f, ColorVector(0, 0.999f, 0), true},
        {"no difference", clUnit, 1.0f, ColorVector(0, 0, 0), true},
        {"no difference, -dL limit 0", clNoMinusL, 1.0f, ColorVector(0, 0, 0), false},
        {"+dL with -dL limit 0", clNoMinusL, 1.0f, ColorVector(0.5f, 0, 0), true},
        {"factor 0.5 inside", clUnit, 0.5f, ColorVector(0.4f, -0.4f, 0.4f), true},
        {"factor 0.5 at limit", clUnit, 0.5f, ColorVector(0, 0.5f, 0), false},
        {"factor 0.5 at -limit", clUnit, 0.5f, ColorVector(0, 0, -0.5f), false},
        {"factor 1.5 beyond V", clUnit, 1.5f, ColorVector(1.2f, 0, -1.2f), true},
        {"factor 1.5 at limit", clUnit, 1.5f, ColorVector(1.5f, 0, 0), false},
        {"factor 0", clUnit, 0.0f, ColorVector(0, 0, 0), false},
    };
    for (const DifferenceCase& c : clCases)
        EXPECT_EQ(ToleranceJudgement::IsBoxInside(c.amDifference, c.amValues, c.amFactor), c.amInside) << c.amWhat;
}

// The surface of the ellipsoid is outside.
TEST_F(ToleranceJudgementTest, EllipsoidExcludesItsSurface)
{
    const Values clSphere = {1, 1, 1, 1, 1, 1};
    // Unequal sides shift the ellipsoid: dL runs from 0 to 2, so its centre is 1 and its
    // half-width 1. No difference gives ((0 - 1) / 1)^2 = 1, which is on the surface; -0.1 gives
    // 1.21.
    const Values clLightOnly = {2, 1, 1, 0, 1, 1};
    // S is the sum of the squared distances from the centre, each divided by its half-width: 0.36
    // + 0.36 + 0.25 = 0.97. Factor 0.5 halves the widths and makes this 0.97 / 0.25 = 3.88. A
    // component without width has nothing to divide by and must reject even a zero difference.
    const DifferenceCase clCases[] = {
        {"S = 0.97", clSphere, 1.0f, ColorVector(0.6f, 0.6f, 0.5f), true},
        {"S = 1 on dL", clSphere, 1.0f, ColorVector(1.0f, 0, 0), false},
        {"S = 1 on -dH", clSphere, 1.0f, ColorVector(0, 0, -1.0f), false},
        {"centre", clSphere, 1.0f, ColorVector(0, 0, 0), true},
        {"box 0 to 2, on its border", clLightOnly, 1.0f, ColorVector(0, 0, 0), false},
        {"box 0 to 2, its centre", clLightOnly, 1.0f, ColorVector(1.0f, 0, 0), true},
        {"box 0 to 2, below it", clLightOnly, 1.0f, ColorVector(-0.1f, 0, 0), false},
        {"factor 0.5, S = 0.97", clSphere, 0.5f, ColorVector(0.3f, 0.3f, 0.25f), true},
        {"factor 0.5, S = 3.88", clSphere, 0.5f, ColorVector(0.6f, 0.6f, 0.5f), false},
        {"factor 1.5, S = 0.97", clSphere, 1.5f, ColorVector(0.9f, 0.9f, 0.75f), true},
        {"factor 1.5, S = 1", clSphere, 1.5f, ColorVector(1.5f, 0, 0), false},
        {"zero-width dC box", {1, 0, 1, 1, 0, 1}, 1.0f, ColorVector(0, 0, 0), false},
        {"factor 0", clSphere, 0.0f, ColorVector(0, 0, 0), false},
    };
    for (const DifferenceCase& c : clCases)
        EXPECT_EQ(ToleranceJudgement::IsEllipsoidInside(c.amDifference, c.amValues, c.amFactor), c.amInside)
            << c.amWhat;
}

TEST_F(ToleranceJudgementTest, DensityDifferenceExcludesItsBorder)
{
    struct Case { double dD; float limit, factor; bool inside; };
    // The magnitude of dD counts, so both signs share one limit. The border rows use 0.25, 0.5 and
    // 0.75, which float and double hold exactly; a decimal such as 0.1 could fall on either side.
    const Case clCases[] = {
        {0.25, 0.5f, 1.0f, true},  {0.5, 0.5f, 1.0f, false}, {-0.5, 0.5f, 1.0f, false}, {-0.49, 0.5f, 1.0f, true},
        {0.2, 0.5f, 0.5f, true},   {0.25, 0.5f, 0.5f, false}, {0.7, 0.5f, 1.5f, true},  {-0.75, 0.5f, 1.5f, false},
        {0.0, 0.5f, 0.0f, false},
    };
    for (const Case& c : clCases)
        EXPECT_EQ(ToleranceJudgement::IsDensityDifferenceInside(c.dD, c.limit, c.factor), c.inside)
            << "dD " << c.dD << " factor " << c.factor;
}

// Each mode reaches its own formula with its own parameters: a lightness
// step of 0.5 lies inside a limit of 1 (2 for FMC-II, whose unit is about
// 2.5 CIELAB units here), one of 5 outside.
TEST_F(ToleranceJudgementTest, EveryColourModeJudgesFromTheTristimulusValues)
{
    const XYZVector alStandard = FromLab(50.0f, 10.0f, -10.0f);
    const XYZVector alNear = FromLab(50.5f, 10.0f, -10.0f);
    const XYZVector alFar = FromLab(55.0f, 10.0f, -10.0f);
    struct Case { int mode; Values values; };
    // Values after the first are weights in modes 3, 6 and 10, and sides of the box or ellipsoid
    // in 1, 4, 8 and 9. Mode 7 is absent because it judges density from spectra.
    const Case clCases[] = {
        {0, {1, 0, 0, 0, 0, 0}}, {1, {1, 1, 1, 1, 1, 1}}, {2, {2, 0, 0, 0, 0, 0}}, {3, {1, 1, 1, 0, 0, 0}},
        {4, {1, 1, 1, 1, 1, 1}}, {5, {1, 0, 0, 0, 0, 0}}, {6, {1, 1, 1, 1, 0, 0}}, {8, {1, 1, 1, 1, 1, 1}},
        {9, {1, 1, 1, 1, 1, 1}}, {10, {1, 1, 1, 1, 0, 0}},
    };
    for (const Case& c : clCases)
    {
        EXPECT_TRUE(ToleranceJudgement::IsColourInside(c.mode, alNear, alStandard, c.values, 1.0f)) << c.mode;
        EXPECT_FALSE(ToleranceJudgement::IsColourInside(c.mode, alFar, alStandard, c.values, 1.0f)) << c.mode;
        EXPECT_FALSE(ToleranceJudgement::IsColourInside(c.mode, alStandard, alStandard, c.values, 0.0f)) << c.mode;
    }
    // Identical colours and wide limits leave the mode number as the only reason for rejection.
    for (int alMode : {-1, 7, 11, 100})
        EXPECT_FALSE(ToleranceJudgement::IsColourInside(alMode, alStandard, alStandard, {9, 9, 9, 9, 9, 9}, 1.0f))
            << alMode;
}

// Component modes take sample minus standard: the sample lighter by 2 passes
// only a +dL limit above 2, whatever the -dL limit.
TEST_F(ToleranceJudgementTest, ComponentModesTakeSampleMinusStandard)
{
    const XYZVector alStandard = FromLab(50.0f, 0.0f, 0.0f);
    const XYZVector alLighter = FromLab(52.0f, 0.0f, 0.0f);
    // For the boxes +2 lies between -0.5 and 5, but -2 does not. For the ellipsoids the centre is
    // 2.25 and the half-width 2.75: -2 gives (-4.25 / 2.75)^2 = 2.39, outside.
    for (int alMode : {1, 4, 8, 9})
    {
        EXPECT_TRUE(ToleranceJudgement::IsColourInside(alMode, alLighter, alStandard, {5, 1, 1, 0.5f, 1, 1}, 1.0f))
            << alMode;
        EXPECT_FALSE(ToleranceJudgement::IsColourInside(alMode, alStandard, alLighter, {5, 1, 1, 0.5f, 1, 1}, 1.0f))
            << alMode;
    }
}

// CMC and CIE94 weight by the standard, so the order of the two colours
// matters; the limit lies between the two orders' differences.
TEST_F(ToleranceJudgementTest, WeightedModesTakeTheSampleFirst)
{
    const XYZVector alSaturated = FromLab(50.0f, 60.0f, 20.0f);
    const XYZVector alDull = FromLab(52.0f, 50.0f, 15.0f);
    const float alCMC = DeltaE::CMC(alDull, alSaturated, 2.0f, 1.0f);
    const float alCMCSwapped = DeltaE::CMC(alSaturated, alDull, 2.0f, 1.0f);
    // The midpoint used as limit separates the two orders only if they differ clearly; this gap
    // leaves at least 0.025 on either side for rounding.
    ASSERT_GT(std::fabs(alCMC - alCMCSwapped), 0.05f);
    const Values alCMCValues = {(alCMC + alCMCSwapped) / 2, 2, 1, 0, 0, 0};
    // Whichever order gives the smaller difference must pass and the other fail, so the
    // expectation is computed instead of assuming which one is smaller.
    EXPECT_EQ(ToleranceJudgement::IsColourInside(3, alDull, alSaturated, alCMCValues, 1.0f), alCMC < alCMCSwapped);
    EXPECT_EQ(ToleranceJudgement::IsColourInside(3, alSaturated, alDull, alCMCValues, 1.0f), alCMC > alCMCSwapped);

    const float al94 = DeltaE::dE94(alDull, alSaturated, 1, 1, 1);
    const float al94Swapped = DeltaE::dE94(alSaturated, alDull, 1, 1, 1);
    ASSERT_GT(std::fabs(al94 - al94Swapped), 0.05f);
    const Values al94Values = {(al94 + al94Swapped) / 2, 1, 1, 1, 0, 0};
    EXPECT_EQ(ToleranceJudgement::IsColourInside(6, alDull, alSaturated, al94Values, 1.0f), al94 < al94Swapped);
}

// The parameters after V0 reach the formula: a lightness step of 1 at
// L* 50 is about 0.46 in CMC(2:1) and 0.92 in CMC(1:1).
TEST_F(ToleranceJudgementTest, CMCUsesTheLightnessAndChromaParameters)
{
    const XYZVector alStandard = FromLab(50.0f, 0.0f, 0.0f);
    const XYZVector alSample = FromLab(51.0f, 0.0f, 0.0f);
    // The limit 0.7 lies between 0.46 and 0.92, so only the lightness parameter in value 1
    // decides. Both colours are neutral, which leaves the chroma parameter practically without
    // effect.
    EXPECT_TRUE(ToleranceJudgement::IsColourInside(3, alSample, alStandard, {0.7f, 2, 1, 0, 0, 0}, 1.0f));
    EXPECT_FALSE(ToleranceJudgement::IsColourInside(3, alSample, alStandard, {0.7f, 1, 1, 0, 0, 0}, 1.0f));
}

TEST_F(ToleranceJudgementTest, DensityThroughEachFilter)
{
    // Value 4 is the only limit that is not zero, so reading another one would reject the near
    // sample. The differences are 0.08 and 0.30 against 0.1; factor 4 widens that to 0.4 and
    // admits the second.
    const Values clLimit = {0, 0, 0, 0, 0.1f, 0};
    // D 1.0 against 0.92 and 1.30.
    const ReflectanceSpectrum alStandard = Flat(0.1);
    for (short alFilter : {0, 1, 2, 3, 4, 5})
    {
        EXPECT_TRUE(ToleranceJudgement::IsDensityInside(Flat(0.12), alStandard, alFilter, clLimit, 1.0f)) << alFilter;
        EXPECT_FALSE(ToleranceJudgement::IsDensityInside(Flat(0.05), alStandard, alFilter, clLimit, 1.0f))
            << alFilter;
        EXPECT_TRUE(ToleranceJudgement::IsDensityInside(Flat(0.05), alStandard, alFilter, clLimit, 4.0f))
            << alFilter;
    }
}

// The standard's highest density lies at 550 nm, spectrum index 17: only the
// sample's reflectance there counts.
TEST_F(ToleranceJudgementTest, MaxDensityReadsTheSampleAtTheStandardsPeak)
{
    const Values clLimit = {0, 0, 0, 0, 0.1f, 0};
    const ReflectanceSpectrum alStandard = Notch(17, 0.01, 0.8);
    // -log10 gives 2.0 for 0.01 and 1.90 for 0.0125, a difference of 0.097 that just fits into
    // 0.1.
    EXPECT_TRUE(ToleranceJudgement::IsDensityInside(Notch(17, 0.0125, 0.8), alStandard, 4, clLimit, 1.0f));
    EXPECT_FALSE(ToleranceJudgement::IsDensityInside(Notch(16, 0.0125, 0.8), alStandard, 4, clLimit, 1.0f));
    // This sample has the same peak density as the standard, but one band further on. Comparing
    // the two peaks would accept it; at index 17 it has only about 0.1 against 2.0.
    EXPECT_FALSE(ToleranceJudgement::IsDensityInside(Notch(18, 0.01, 0.8), alStandard, 4, clLimit, 1.0f));
}

// A black sample is dense (D 3), not a copy of a white standard (D 0).
TEST_F(ToleranceJudgementTest, BlackSampleIsNotJudgedLikeWhite)
{
    const Values clLimit = {0, 0, 0, 0, 0.1f, 0};
    // The logarithm has no finite value at 0 or below, hence both inputs. All bands of the flat
    // standard tie for the peak, so the notch sits at index 0, the band the test relies on being
    // chosen.
    for (double alBlack : {0.0, -0.1})
        EXPECT_FALSE(ToleranceJudgement::IsDensityInside(Notch(0, alBlack, 1.0), Flat(1.0), 4, clLimit, 1.0f))
            << alBlack;
}

TEST_F(ToleranceJudgementTest, DensityNeedsBothSpectraAndAFactor)
{
    const Values clLimit = {0, 0, 0, 0, 0.1f, 0};
    for (short alFilter : {0, 4, 5})
    {
        EXPECT_FALSE(ToleranceJudgement::IsDensityInside(ReflectanceSpectrum(), Flat(0.5), alFilter, clLimit, 1.0f));
        EXPECT_FALSE(ToleranceJudgement::IsDensityInside(Flat(0.5), ReflectanceSpectrum(), alFilter, clLimit, 1.0f));
        EXPECT_FALSE(ToleranceJudgement::IsDensityInside(Flat(0.5), Flat(0.5), alFilter, clLimit, 0.0f));
        // The control for the rejections above: equal spectra pass once both are present and the
        // factor is positive.
        EXPECT_TRUE(ToleranceJudgement::IsDensityInside(Flat(0.5), Flat(0.5), alFilter, clLimit, 1.0f));
    }
    EXPECT_FALSE(ToleranceJudgement::IsDensityInside(Flat(0.5), Flat(0.5), 6, clLimit, 1.0f));
}

// With the setting 1 both the standard's peak and the sample are read
// relative to the paper, so that like inks stay alike.
TEST_F(ToleranceJudgementTest, MaxDensityRelativeToThePaperWithSubstrateOne)
{
    const Values clLimit = {0, 0, 0, 0, 0.1f, 0};
    CMetry::Instance().EnterWhite(Flat(0.5));
    UserConfig::Instance()->WriteKey("Density", "Substrate", "1");
    // Relative to the paper both read 0.25 / 0.5 = 0.5, density 0.30. Were only one side divided,
    // the other would stay at 0.60 and like inks would differ by 0.30.
    EXPECT_TRUE(ToleranceJudgement::IsDensityInside(Flat(0.25), Flat(0.25), 4, clLimit, 1.0f));
    EXPECT_FALSE(ToleranceJudgement::IsDensityInside(Flat(0.1), Flat(0.25), 4, clLimit, 1.0f));
}
