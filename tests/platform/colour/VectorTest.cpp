/*
 * Checks the colour vectors, the conversions between them, the difference formulas built on them
 * and the mapping to colour families and screen colours. A vector carries its measuring condition
 * along, and that condition supplies the white point whenever XYZ becomes Lab, so the same numbers
 * can mean different colours. Polar and DIN99 vectors are derived from Lab, and difference vectors
 * take the sample first and the standard second. Expected values are worked by hand, with looser
 * tolerances where a value passes through single-precision XYZ.
 */
#include "platform/colour/ColorConverter.h"
#include "platform/colour/DeltaE.h"
#include "platform/colour/LCHqvVector.h"

#include "ColourTestData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

class VectorTest : public ColourTest
{
};

TEST_F(VectorTest, ComponentsArithmeticAndText)
{
    // The values are all exact in binary, so the sums can be compared without tolerance: (1, 2.5,
    // -2) plus 1 is (2, 3.5, -1), less 0.5 is (1.5, 3, -1.5).
    ColorVector alVector(1.0f, 2.5f, -3.0f);
    EXPECT_EQ(alVector[1], 2.5f);
    alVector[2] = -2.0f;
    alVector += ColorVector(1.0f, 1.0f, 1.0f);
    EXPECT_EQ(alVector.getV(), (std::array<float, 3>{2.0f, 3.5f, -1.0f}));
    alVector -= ColorVector(0.5f, 0.5f, 0.5f);
    // The binary minus yields a new vector; alVector keeps 1.5 as its first component, as the text
    // below shows.
    EXPECT_EQ((alVector - ColorVector(1.5f, 0.0f, 0.0f)).getV(), (std::array<float, 3>{0.0f, 3.0f, -1.5f}));
    EXPECT_EQ(String(alVector), String("1.50 / 3.00 / -1.50"));
    EXPECT_EQ(alVector.GetText(1), String("1.5 / 3.0 / -1.5"));
    // Indexes are checked at both ends, for reading as well as for writing.
    EXPECT_THROW(alVector[3], std::out_of_range);
    EXPECT_THROW(alVector[-1] = 1.0f, std::out_of_range);
}

TEST_F(VectorTest, VectorsWithoutConditionTakeTheCurrentOne)
{
    // The condition has to be current before the vector is built, since a vector without one of
    // its own picks it up on construction.
    CMetry::Instance().SetMeasuringConditions(Condition("F2", TwoDeg));
    const LABVector alLab(50.0f, 0.0f, 0.0f);
    EXPECT_EQ(alLab.GetIllum().GetName(), String("F2"));
    EXPECT_EQ(alLab.GetObserver().GetObserverType(), TwoDeg);
    EXPECT_EQ(alLab.GetPhysicalConditions().GetActualFilter().GetFilterType(), NoFilter);
}

TEST_F(VectorTest, LabUsesTheWhiteOfTheVectorsCondition)
{
    const MeasuringCondition alA = Condition("A", TwoDeg);
    // These are the white's own tristimulus values, so Lab must come out as (100, 0, 0) within the
    // rounding of the constants.
    const XYZVector alWhiteOfA(109.85f, 100.0f, 35.585f, alA);
    const LABVector alUnderA(alWhiteOfA);
    EXPECT_NEAR(alUnderA[0], 100.0, 0.02);
    EXPECT_NEAR(alUnderA[1], 0.0, 0.05);
    EXPECT_NEAR(alUnderA[2], 0.0, 0.05);
    EXPECT_EQ(alUnderA.GetMeasuringCondition(), alA);
    // The same numbers under D65 are a strong orange.
    const LABVector alUnderD65(XYZVector(109.85f, 100.0f, 35.585f, Condition("D65", TwoDeg)));
    // Z is only 35.585 / 108.883 = 0.327 of the D65 white; its cube root is about 0.689, so b* is
    // about 200 * (1 - 0.689) = 62.
    EXPECT_GT(alUnderD65[2], 50.0f);
    // Each colour of a difference goes to CIELAB under its own white.
    const XYZVector alWhiteOfD65(95.047f, 100.0f, 108.883f, Condition("D65", TwoDeg));
    EXPECT_LT(DeltaE::CIELAB(alWhiteOfA, alWhiteOfD65), 0.1f);
}

TEST_F(VectorTest, XYZAndLabConvertBothWays)
{
    const LABVector alLab(45.0f, 30.0f, -20.0f, Condition("D50", TenDeg));
    // The braces matter: with round brackets this line would declare a function instead of a
    // vector.
    const LABVector alBack{XYZVector(alLab)};
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(alBack[c], alLab[c], 1e-4);
    // The condition travels through both conversions; losing it on the way would apply another
    // white to the way back.
    EXPECT_EQ(alBack.GetIllum().GetName(), String("D50"));
}

TEST_F(VectorTest, PolarVectorsAndDifferences)
{
    const LChVector alLch(LABVector(60.0f, 0.0f, 5.0f));
    EXPECT_NEAR(alLch[1], 5.0, 1e-6);
    EXPECT_NEAR(alLch[2], 90.0, 1e-5);
    // A grey has no hue angle, so it is defined as exactly 0.
    EXPECT_EQ(LChVector(LABVector(60.0f, 0.0f, 0.0f))[2], 0.0f);

    // Sample at hue 10 degrees, standard at 350: dH positive, about 2 C sin(10).
    const float C = 20.0f;
    // Places a colour at L* 50 and chroma 20 on the given hue angle, so pairs made with it differ
    // in hue alone.
    const auto alAt = [C](double axHue) {
        const double h = axHue * std::numbers::pi / 180.0;
        return LABVector(50.0f, float(C * std::cos(h)), float(C * std::sin(h)));
    };
    const dLCHVector alDiff(alAt(10), alAt(350));
    EXPECT_NEAR(alDiff[0], 0.0, 1e-5);
    EXPECT_NEAR(alDiff[1], 0.0, 1e-4);
    // The plain difference 10 - 350 = -340 has to count as +20 degrees, or the sign would flip.
    // The expected value is 2 * 20 * sin(10) = 6.946.
    EXPECT_NEAR(alDiff[2], 2 * C * std::sin(10 * std::numbers::pi / 180), 1e-4);
    EXPECT_NEAR(dLCHVector(alAt(350), alAt(10))[2], -alDiff[2], 1e-5);
    // The chroma of (3, 4) is 5 and that of the grey is 0, so dC is 5.
    EXPECT_NEAR(dLCHVector(LABVector(55.0f, 3.0f, 4.0f), LABVector(50.0f, 0.0f, 0.0f))[1], 5.0, 1e-5);
}

TEST_F(VectorTest, QvVectorsAreDIN99)
{
    // Hand values of (50, 10, -20): L99 61.429570, C99 12.007399, h99 284.919723, a99 3.091490, b99 -11.602599.
    const LABVector alLab(50.0f, 10.0f, -20.0f);
    const LCHqvVector alLch(alLab);
    EXPECT_NEAR(alLch[0], 61.429570, 1e-4);
    EXPECT_NEAR(alLch[1], 12.007399, 1e-4);
    EXPECT_NEAR(alLch[2], 284.919723, 1e-3);
    // Goes back from polar to rectangular form: a99 = 12.007399 * cos(284.919723) = 3.0915.
    const LABqvVector alQv(alLch);
    EXPECT_NEAR(alQv[1], 3.091490, 1e-4);
    EXPECT_NEAR(alQv[2], -11.602599, 1e-4);
    // Takes plain Lab vectors and converts both to DIN99 itself; dL99 is then 8.924836 and dC99
    // 2.033149.
    const dLCHqvVector alDiff(LABVector(60.0f, 20.0f, -10.0f), alLab);
    EXPECT_NEAR(alDiff[0], 70.354406 - 61.429570, 1e-4);
    EXPECT_NEAR(alDiff[1], 14.040548 - 12.007399, 1e-4);
    // dE99 13.105349 is the length of (dL99, dC99, dH99) as well.
    EXPECT_NEAR(std::sqrt(alDiff[0] * alDiff[0] + alDiff[1] * alDiff[1] + alDiff[2] * alDiff[2]), 13.105349, 1e-4);
    const XYZVector alSampleXYZ{LABVector(60.0f, 20.0f, -10.0f)};
    EXPECT_NEAR(DeltaE::LABqv(alSampleXYZ, XYZVector(alLab)), 13.105349, 1e-3);
}

TEST_F(VectorTest, DeltaEOnVectorsMatchesTheFormulas)
{
    // The CIELAB distance of this saturated blue pair is about 4.0, nearly twice the CIEDE2000
    // value, so a formula without the weighting would be noticed.
    const LABVector alSample(50.0f, 2.6772f, -79.7751f);
    const LABVector alStandard(50.0f, 0.0f, -82.7485f);
    EXPECT_NEAR(DeltaE::dE2000(alSample, alStandard, 1, 1, 1), 2.0425, 1e-4);
    EXPECT_NEAR(DeltaE::dE2000(XYZVector(alSample), XYZVector(alStandard), 1, 1, 1), 2.0425, 1e-3);
    // One pair yields 1.443, 1.249 and 2.151 in three formulas, so a mix-up between them cannot
    // pass.
    const LABVector alSample2(0.7f, 14.2f, -1.8f);
    const LABVector alStandard2(0.9f, 16.3f, -2.22f);
    EXPECT_NEAR(DeltaE::CMC(alSample2, alStandard2, 2, 1), 1.443, 5e-4);
    EXPECT_NEAR(DeltaE::dE94(alSample2, alStandard2, 1, 1, 1), 1.249, 5e-4);
    EXPECT_NEAR(DeltaE::GetDeltaE(alSample2, alStandard2), 2.151, 5e-4);
    EXPECT_NEAR(DeltaE::CIELAB(XYZVector(alSample2), XYZVector(alStandard2)), 2.151, 1e-3);
    EXPECT_NEAR(DeltaE::CMC(XYZVector(alSample2), XYZVector(alStandard2), 2, 1), 1.443, 1e-3);
    EXPECT_NEAR(DeltaE::dE94(XYZVector(alSample2), XYZVector(alStandard2), 1, 1, 1), 1.249, 1e-3);
    const XYZVector alXYZ(52.0f, 50.0f, 48.0f);
    EXPECT_NEAR(DeltaE::FMCII(alXYZ, XYZVector(50.0f, 50.0f, 50.0f)), 18.811671, 1e-4);
    EXPECT_EQ(DeltaE::FMCII(alXYZ, alXYZ), 0.0f);
}

// Hue sectors of 360 / 11 degrees from h = 0, in ring order.
TEST_F(VectorTest, ColourFamiliesFollowTheHueRing)
{
    // The ring jumps from FN_7 to FN_10, so a sector number must go through this table and cannot
    // simply be cast to the enum.
    const FarbNummerType clRing[] = {FN_0, FN_1, FN_2, FN_3, FN_4, FN_5, FN_6, FN_7, FN_10, FN_11, FN_12};
    for (int s = 0; s < 11; ++s)
        for (double alWithin : {0.01, 0.5, 0.99})
        {
            // Samples lie just inside both borders and in the middle. Sector 0 spans 0 to 32.73
            // degrees and is tested at about 0.33, 16.4 and 32.4.
            const double h = (s + alWithin) * 360.0 / 11.0 * std::numbers::pi / 180.0;
            const LABVector alLab(99.0f, float(99 * std::cos(h)), float(99 * std::sin(h)));
            EXPECT_EQ(ColorConverter::FarbNummer(alLab), clRing[s]) << s << " " << alWithin;
        }
    // Chroma is only about 4.2 here, too little for a hue family, so lightness decides.
    EXPECT_EQ(ColorConverter::FarbNummer(LABVector(60.0f, 3.0f, 3.0f)), FN_Light);
    EXPECT_EQ(ColorConverter::FarbNummer(LABVector(40.0f, 3.0f, 3.0f)), FN_Dark);
    EXPECT_EQ(ColorConverter::FarbNummer(LABVector(49.9f, 0.0f, 0.0f)), FN_Dark);
    // The border itself belongs to the light side: 50 is light, 49.9 dark.
    EXPECT_EQ(ColorConverter::FarbNummer(LABVector(50.0f, 0.0f, 0.0f)), FN_Light);
}

// The sRGB primaries (IEC 61966-2-1) under the D65 white (95.047, 100, 108.883),
// worked by hand through CIE 15: red (53.2329, 80.1093, 67.2201), green
// (87.7370, -86.1846, 83.1812), blue (32.3026, 79.1967, -107.8637); sRGB 0.5
// grey has L* 53.3890.
TEST_F(VectorTest, PatchColoursAreSRGB)
{
    struct Case { float L, a, b; int red, green, blue; };
    const Case clCases[] = {
        {53.2329f, 80.1093f, 67.2201f, 255, 0, 0}, {87.7370f, -86.1846f, 83.1812f, 0, 255, 0},
        {32.3026f, 79.1967f, -107.8637f, 0, 0, 255}, {100.0f, 0.0f, 0.0f, 255, 255, 255},
        {0.0f, 0.0f, 0.0f, 0, 0, 0}, {53.3890f, 0.0f, 0.0f, 128, 128, 128},
    };
    const MeasuringCondition alD65 = Condition("D65", TwoDeg);
    for (const Case& rlCase : clCases)
    {
        const Color alColor = ColorConverter::ToColor(LABVector(rlCase.L, rlCase.a, rlCase.b, alD65));
        // One step of tolerance absorbs rounding, for example of the grey at 0.5 * 255 = 127.5.
        EXPECT_NEAR(alColor.GetRed8(), rlCase.red, 1) << rlCase.L;
        EXPECT_NEAR(alColor.GetGreen8(), rlCase.green, 1) << rlCase.L;
        EXPECT_NEAR(alColor.GetBlue8(), rlCase.blue, 1) << rlCase.L;
    }
    // The white of any condition is adapted to the sRGB white.
    for (const char* plName : {"A", "D50", "F11"})
        EXPECT_EQ(ColorConverter::ToColor(LABVector(100.0f, 0.0f, 0.0f, Condition(plName, TenDeg))),
                  Color::FromRgb8(255, 255, 255)) << plName;
    // Starting at -1 makes a channel that was not written fail the lower bound.
    double r = -1, g = -1, b = -1;
    // This colour lies outside sRGB: unclipped, linear green would be about -0.07 and linear blue
    // about 1.83. The channels must still end within 0 to 1.
    ColorConverter::ToSRGB(LABVector(50.0f, 120.0f, -120.0f, alD65), r, g, b);
    for (double alChannel : {r, g, b})
    {
        EXPECT_GE(alChannel, 0.0);
        EXPECT_LE(alChannel, 1.0);
    }
}
