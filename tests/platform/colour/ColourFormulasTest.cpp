#include "platform/colour/ColourFormulas.h"

#include "ColourTestData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

using namespace ColourFormulas;
using ColourTestData::Number;

namespace
{
LabValue Lab(const ColourTestData::Row& rxRow, const char* pxSuffix)
{
    return {Number(rxRow, std::string("L") + pxSuffix), Number(rxRow, std::string("a") + pxSuffix),
            Number(rxRow, std::string("b") + pxSuffix)};
}
} // namespace

// Sharma, Wu and Dalal (2005): 34 pairs, dE00 to 4 decimals, symmetric.
TEST(CIEDE2000, MatchesTheSharmaTestPairsInBothOrders)
{
    const auto alRows = ColourTestData::ReadTable(ColourTestData::FixturePath("ciede2000-sharma.tsv"));
    ASSERT_EQ(alRows.size(), 34u);
    int alPair = 1;
    for (const auto& rlRow : alRows)
    {
        const LabValue alFirst = Lab(rlRow, "1");
        const LabValue alSecond = Lab(rlRow, "2");
        const double alExpected = Number(rlRow, "dE00");
        EXPECT_NEAR(CIEDE2000(alFirst, alSecond, 1, 1, 1), alExpected, 5e-5) << "pair " << alPair;
        EXPECT_NEAR(CIEDE2000(alSecond, alFirst, 1, 1, 1), alExpected, 5e-5) << "pair " << alPair << " swapped";
        ++alPair;
    }
}

// Pairs 10 and 14 are exactly 180 degrees apart in hue; the published values
// take the branch |h1' - h2'| <= 180 (7.1792 and 4.8045, not 7.2195 and 4.7461).
TEST(CIEDE2000, ExactlyOppositeHuesTakeThePublishedBranch)
{
    EXPECT_NEAR(CIEDE2000({50, 2.49, -0.001}, {50, -2.49, 0.001}, 1, 1, 1), 7.1792, 5e-5);
    EXPECT_NEAR(CIEDE2000({50, -0.001, 2.49}, {50, 0.001, -2.49}, 1, 1, 1), 4.8045, 5e-5);
}

// A hue gap within what single-precision XYZ can move it of 180 degrees is
// the tie: at L* = 50 and C' = 3.7 about 0.0005 degrees. Farther out the
// angles decide, as for the published pairs 9, 11, 12, 13 and 15, 0.0015 to
// 0.0035 degrees beside it.
TEST(CIEDE2000, OnlyGapsStorageCanMoveTo180AreTheTie)
{
    const LabValue alStandard{50, 2.5, 0}; // h' = 0
    const double alTie = CIEDE2000({50, -2.5, 0}, alStandard, 1, 1, 1);
    // The sample's b* that puts its h' at 180 + axGap degrees.
    const auto alSample = [](double axGap) {
        const double alMean7 = std::pow(2.5, 7);
        const double G = 0.5 * (1.0 - std::sqrt(alMean7 / (alMean7 + std::pow(25.0, 7))));
        return LabValue{50, -2.5, -std::tan(axGap * std::numbers::pi / 180.0) * 2.5 * (1.0 + G)};
    };
    for (double alGap : {-4e-4, -1e-5, 1e-5, 4e-4})
        EXPECT_NEAR(CIEDE2000(alSample(alGap), alStandard, 1, 1, 1), alTie, 1e-4) << alGap;
    // Beyond it on the far side the mean hue turns by 180 degrees.
    for (double alGap : {7e-4, 9e-4, 1.5e-3, 3e-3, 0.1})
        EXPECT_GT(std::fabs(CIEDE2000(alSample(alGap), alStandard, 1, 1, 1) - alTie), 0.03) << alGap;
    for (double alGap : {-9e-4, -1.5e-3, -3e-3})
        EXPECT_NEAR(CIEDE2000(alSample(alGap), alStandard, 1, 1, 1), alTie, 1e-4) << alGap;
}

namespace
{
double Degrees(double axRadians)
{
    return axRadians * 180.0 / std::numbers::pi;
}

double Radians(double axDegrees)
{
    return axDegrees * std::numbers::pi / 180.0;
}

// The formula step by step as Sharma, Wu and Dalal (2005) write it, with
// their hue angles and branches (k = 1).
double SharmaCIEDE2000(const LabValue& rxStandard, const LabValue& rxSample)
{
    const double alC = (std::hypot(rxStandard.a, rxStandard.b) + std::hypot(rxSample.a, rxSample.b)) / 2.0;
    const double G = 0.5 * (1.0 - std::sqrt(std::pow(alC, 7) / (std::pow(alC, 7) + std::pow(25.0, 7))));
    const double a1 = (1.0 + G) * rxStandard.a, a2 = (1.0 + G) * rxSample.a;
    const double C1 = std::hypot(a1, rxStandard.b), C2 = std::hypot(a2, rxSample.b);
    const auto Hue = [](double b, double a) {
        const double h = Degrees(std::atan2(b, a));
        return h < 0.0 ? h + 360.0 : h;
    };
    const double h1 = Hue(rxStandard.b, a1), h2 = Hue(rxSample.b, a2);
    double dh = h2 - h1;
    if (dh > 180.0)
        dh -= 360.0;
    else if (dh < -180.0)
        dh += 360.0;
    const double dL = rxSample.L - rxStandard.L, dC = C2 - C1;
    const double dH = 2.0 * std::sqrt(C1 * C2) * std::sin(Radians(dh / 2.0));
    const double L = (rxStandard.L + rxSample.L) / 2.0, C = (C1 + C2) / 2.0;
    double h = (h1 + h2) / 2.0;
    if (std::fabs(h1 - h2) > 180.0)
        h += h1 + h2 < 360.0 ? 180.0 : -180.0;
    const double T = 1.0 - 0.17 * std::cos(Radians(h - 30.0)) + 0.24 * std::cos(Radians(2.0 * h))
                     + 0.32 * std::cos(Radians(3.0 * h + 6.0)) - 0.20 * std::cos(Radians(4.0 * h - 63.0));
    const double dTheta = 30.0 * std::exp(-std::pow((h - 275.0) / 25.0, 2));
    const double Rc = 2.0 * std::sqrt(std::pow(C, 7) / (std::pow(C, 7) + std::pow(25.0, 7)));
    const double Sl = 1.0 + 0.015 * std::pow(L - 50.0, 2) / std::sqrt(20.0 + std::pow(L - 50.0, 2));
    const double Sc = 1.0 + 0.045 * C, Sh = 1.0 + 0.015 * C * T;
    const double Rt = -std::sin(Radians(2.0 * dTheta)) * Rc;
    return std::sqrt(std::pow(dL / Sl, 2) + std::pow(dC / Sc, 2) + std::pow(dH / Sh, 2)
                     + Rt * (dC / Sc) * (dH / Sh));
}
} // namespace

// Random pairs whose hues lie 0.0003 to 0.001 degrees beside opposite, on
// either side, with C' from 20 to 100: not opposite before any storage, so
// the formula's own branches decide, as the step-by-step evaluation does.
TEST(CIEDE2000, PairsJustBesideOppositeHuesFollowTheFormula)
{
    std::mt19937 alRandom(20261217);
    std::uniform_real_distribution<double> alLightness(20.0, 90.0), alChroma(20.0, 100.0), alHue(0.0, 360.0),
        alOffset(3e-4, 1e-3), alSide(-1.0, 1.0);
    int alFarSide = 0;
    for (int alPair = 0; alPair < 2000; ++alPair)
    {
        const double L1 = alLightness(alRandom), L2 = alLightness(alRandom);
        const double C1 = alChroma(alRandom), C2 = alChroma(alRandom), h1 = alHue(alRandom);
        const double alGap = 180.0 + std::copysign(alOffset(alRandom), alSide(alRandom));
        const double h2 = h1 + alGap;
        // a' = (1 + G) a: G from the chromas of a and b, found by a few rounds.
        double G = 0.0;
        LabValue alStandard{}, alSample{};
        for (int alRound = 0; alRound < 30; ++alRound)
        {
            alStandard = {L1, C1 * std::cos(Radians(h1)) / (1.0 + G), C1 * std::sin(Radians(h1))};
            alSample = {L2, C2 * std::cos(Radians(h2)) / (1.0 + G), C2 * std::sin(Radians(h2))};
            const double C = (std::hypot(alStandard.a, alStandard.b) + std::hypot(alSample.a, alSample.b)) / 2.0;
            G = 0.5 * (1.0 - std::sqrt(std::pow(C, 7) / (std::pow(C, 7) + std::pow(25.0, 7))));
        }
        const double alExpected = SharmaCIEDE2000(alStandard, alSample);
        const auto Hue = [G](const LabValue& rxLab) {
            const double h = Degrees(std::atan2(rxLab.b, rxLab.a * (1.0 + G)));
            return h < 0.0 ? h + 360.0 : h;
        };
        if (std::fabs(Hue(alStandard) - Hue(alSample)) > 180.0)
            ++alFarSide;
        EXPECT_NEAR(CIEDE2000(alSample, alStandard, 1, 1, 1), alExpected, 1e-9 * std::max(1.0, alExpected))
            << "pair " << alPair << ": " << alStandard.L << " " << alStandard.a << " " << alStandard.b << " / "
            << alSample.L << " " << alSample.a << " " << alSample.b;
    }
    // Both branches of the mean hue were met.
    EXPECT_GT(alFarSide, 400);
    EXPECT_LT(alFarSide, 1600);
}

TEST(CIEDE2000, StaysFiniteForNeutralsAndTinyParameters)
{
    EXPECT_EQ(CIEDE2000({50, 0, 0}, {50, 0, 0}, 1, 1, 1), 0.0);
    EXPECT_TRUE(std::isfinite(CIEDE2000({50, 0, 0}, {60, 0, 0}, 1, 1, 1)));
    EXPECT_TRUE(std::isfinite(CIEDE2000({50, 3, 4}, {60, 0, 0}, 0, -1, 0)));
    // Below 0.001 counts as 0.001.
    EXPECT_DOUBLE_EQ(CIEDE2000({50, 3, 4}, {52, 1, 2}, 0, 0, 0), CIEDE2000({50, 3, 4}, {52, 1, 2}, 0.001, 0.001, 0.001));
}

// Published dE*ab, CMC and CIE94 values; the sample is L1 a1 b1, the standard L2 a2 b2.
TEST(DeltaEFormulas, MatchThePublishedReferenceValues)
{
    const auto alRows = ColourTestData::ReadTable(ColourTestData::FixturePath("delta-e-reference.tsv"));
    ASSERT_EQ(alRows.size(), 15u);
    for (const auto& rlRow : alRows)
    {
        const LabValue alSample = Lab(rlRow, "1");
        const LabValue alStandard = Lab(rlRow, "2");
        const std::string alFormula = rlRow.at("formula");
        double alValue = -1.0;
        if (alFormula == "dE76")
            alValue = CIE76(alSample, alStandard);
        else if (alFormula == "CIE94_GA")
            alValue = CIE94(alSample, alStandard, 1, 1, 1);
        else if (alFormula == "CMC_2_1")
            alValue = ColourFormulas::CMC(alSample, alStandard, 2, 1);
        else if (alFormula == "CMC_1_1")
            alValue = ColourFormulas::CMC(alSample, alStandard, 1, 1);
        EXPECT_NEAR(alValue, Number(rlRow, "expected"), Number(rlRow, "tolerance"))
            << alFormula << " " << rlRow.at("test");
    }
}

TEST(DeltaEFormulas, CMCAndCIE94WeightByTheStandard)
{
    const LabValue alSample = {0.7, 14.2, -1.8};
    const LabValue alStandard = {0.9, 16.3, -2.22};
    // Swapped, the sample's chroma weights: a different value than the published 1.443 and 1.249.
    EXPECT_GT(std::fabs(ColourFormulas::CMC(alStandard, alSample, 2, 1) - 1.443), 1e-3);
    EXPECT_GT(std::fabs(CIE94(alStandard, alSample, 1, 1, 1) - 1.249), 1e-3);
    EXPECT_DOUBLE_EQ(CIE76(alStandard, alSample), CIE76(alSample, alStandard));
}

TEST(DeltaEFormulas, ZeroWeightingsGiveNoNaN)
{
    EXPECT_EQ(ColourFormulas::CMC({50, 10, 10}, {50, 10, 10}, 2, 1), 0.0);
    EXPECT_EQ(ColourFormulas::CMC({50, 10, 10}, {52, 10, 10}, 0, 1), 999.0);
    EXPECT_EQ(ColourFormulas::CMC({50, 10, 10}, {52, 10, 10}, 1, 0), 999.0);
    EXPECT_TRUE(std::isfinite(CIE94({50, 10, 10}, {52, 11, 10}, 0, 0, 0)));
}

// FMC-II, worked by hand from its definition (standard 1, sample 2):
//   P = 0.724 X + 0.382 Y - 0.098 Z, Q = -0.48 X + 1.37 Y + 0.1276 Z, S = 0.686 Z
//   a = sqrt(0.0000173 (P1^2 + Q1^2) / (1 + 2.73 P1^2 Q1^2 / (P1^4 + Q1^4)))
//   b = sqrt(0.0003098 (S1^2 + 0.2015 Y1^2)); K1, K2 the quartics in Y1
//   dL1 = (P1 dP + Q1 dQ) / sqrt(P1^2 + Q1^2), dL = K2 0.279 dL1 / a
//   dCrg = K1 (Q1 dP - P1 dQ) / (sqrt(P1^2 + Q1^2) a)
//   dCyb = K1 (S1 dL1 / sqrt(P1^2 + Q1^2) - dS) / b, dE = sqrt(dCrg^2 + dCyb^2 + dL^2)
// Standard (50, 50, 50), sample (52, 50, 48):
//   P1 50.4, Q1 50.88, S1 34.3; P2 52.044, Q2 49.6648, S2 32.928
//   a 0.193706, b 0.721483, K1 1.765621, K2 0.753324
//   dL1 0.293622, dL 0.318589, dCrg 18.441116, dCyb 3.701716, dE 18.811671
// Standard (20, 20, 20), sample (20, 21, 20):
//   P1 20.16, Q1 20.352, S1 13.72; P2 20.542, Q2 21.722, S2 13.72
//   a 0.077482, b 0.288593, K1 1.273594, K2 0.544389
//   dL1 1.242148, dL 2.434915, dCrg -11.386732, dCyb 2.625418, dE 11.936469
TEST(FMCII, EqualsValuesWorkedByHand)
{
    EXPECT_NEAR(FMCII({52, 50, 48}, {50, 50, 50}), 18.811671, 1e-5);
    EXPECT_NEAR(FMCII({20, 21, 20}, {20, 20, 20}), 11.936469, 1e-5);
}

TEST(FMCII, IsZeroForEqualColours)
{
    for (const XyzValue& rlColour : {XyzValue{50, 50, 50}, XyzValue{41.24, 21.26, 1.93}, XyzValue{95.047, 100, 108.883}})
        EXPECT_EQ(FMCII(rlColour, rlColour), 0.0);
}

TEST(FMCII, BlackStaysFinite)
{
    EXPECT_TRUE(std::isfinite(FMCII({1, 1, 1}, {0, 0, 0})));
    EXPECT_TRUE(std::isfinite(FMCII({1, 1, 1}, {5, 0, 0})));
}

// DIN 6176, worked by hand:
//   L99 = 105.51 ln(1 + 0.0158 L); e = a cos 16 + b sin 16; f = 0.7 (b cos 16 - a sin 16)
//   G = sqrt(e^2 + f^2); C99 = ln(1 + 0.045 G) / 0.045; h99 = atan2(f, e)
// (50, 10, -20): L99 61.429570, e 4.099870, f -15.387125, G 15.923962,
//   C99 12.007399, h99 284.919723, a99 3.091490, b99 -11.602599
// (60, 20, -10): L99 70.354406, C99 14.040548, h99 327.263222, a99 11.810401, b99 -7.592853
// dE99 of the two: 13.105349
TEST(DIN99, EqualsValuesWorkedByHand)
{
    const LchValue alLch = LabToDIN99LCh({50, 10, -20});
    EXPECT_NEAR(alLch.L, 61.429570, 1e-6);
    EXPECT_NEAR(alLch.C, 12.007399, 1e-6);
    EXPECT_NEAR(alLch.h, 284.919723, 1e-6);
    const LabValue alLab99 = DIN99LChToLab99(alLch);
    EXPECT_NEAR(alLab99.a, 3.091490, 1e-6);
    EXPECT_NEAR(alLab99.b, -11.602599, 1e-6);
    EXPECT_NEAR(DIN99({60, 20, -10}, {50, 10, -20}), 13.105349, 1e-6);
}

TEST(DIN99, IdentitySymmetryAndPolarRoundTrip)
{
    const LabValue clColours[] = {{50, 10, -20}, {60, 20, -10}, {0, 0, 0}, {100, 0, 0}, {35, -60, 45}, {80, 5, 90}};
    for (const LabValue& rlA : clColours)
    {
        EXPECT_EQ(DIN99(rlA, rlA), 0.0);
        const LchValue alLch = LabToDIN99LCh(rlA);
        const LabValue alCartesian = DIN99LChToLab99(alLch);
        EXPECT_NEAR(std::hypot(alCartesian.a, alCartesian.b), alLch.C, 1e-9);
        if (alLch.C > 0)
        {
            EXPECT_NEAR(HueAngle(alCartesian.a, alCartesian.b), alLch.h, 1e-9);
        }
        for (const LabValue& rlB : clColours)
            EXPECT_DOUBLE_EQ(DIN99(rlA, rlB), DIN99(rlB, rlA));
    }
}

TEST(LabFormulas, XYZToLabAndBackRoundTrip)
{
    const XyzValue alWhite = {96.422, 100.0, 82.521};
    for (const XyzValue& rlXYZ : {XyzValue{41.24, 21.26, 1.93}, XyzValue{0.2, 0.3, 0.1}, XyzValue{96.422, 100, 82.521}})
    {
        const XyzValue alBack = LabToXYZ(XYZToLab(rlXYZ, alWhite), alWhite);
        EXPECT_NEAR(alBack.X, rlXYZ.X, 1e-9);
        EXPECT_NEAR(alBack.Y, rlXYZ.Y, 1e-9);
        EXPECT_NEAR(alBack.Z, rlXYZ.Z, 1e-9);
    }
    const LabValue alWhiteLab = XYZToLab(alWhite, alWhite);
    EXPECT_NEAR(alWhiteLab.L, 100.0, 1e-12);
    EXPECT_NEAR(alWhiteLab.a, 0.0, 1e-12);
}

TEST(LabFormulas, HueDifferenceIsSignedAndWraps)
{
    // dH = 2 sqrt(C1 C2) sin(dh / 2) with dh brought into -180 .. 180.
    EXPECT_NEAR(HueDifference({50, 10, 10}, {50, 10, 350}), 2 * 10 * std::sin(10 * std::numbers::pi / 180), 1e-12);
    EXPECT_NEAR(HueDifference({50, 10, 350}, {50, 10, 10}), -2 * 10 * std::sin(10 * std::numbers::pi / 180), 1e-12);
    EXPECT_EQ(HueAngle(0, 0), 0.0);
    EXPECT_NEAR(HueAngle(0, 5), 90.0, 1e-12);
    EXPECT_NEAR(HueAngle(1, -1), 315.0, 1e-12);
}
