#include "platform/colour/LABVector.h"
#include "platform/colour/ReflectanceSpectrum.h"

#include "ColourTestData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using pellucor::cmetry::IlluminantRepository;

namespace
{
struct WhitePoint
{
    const char* illuminant;
    ObserverType observer;
    double X, Y, Z;
};

// CIE 15:2004, tristimulus values of the CIE illuminants (perfect reflecting diffuser).
const WhitePoint cmPublished[] = {
    {"A", TwoDeg, 109.850, 100.0, 35.585},   {"A", TenDeg, 111.144, 100.0, 35.200},
    {"D50", TwoDeg, 96.422, 100.0, 82.521},  {"D50", TenDeg, 96.720, 100.0, 81.427},
    {"D65", TwoDeg, 95.047, 100.0, 108.883}, {"D65", TenDeg, 94.811, 100.0, 107.304},
    {"C", TwoDeg, 98.074, 100.0, 118.232},   {"C", TenDeg, 97.285, 100.0, 116.145},
    {"D75", TwoDeg, 94.972, 100.0, 122.638}, {"D75", TenDeg, 94.416, 100.0, 120.641},
    {"F2", TwoDeg, 99.186, 100.0, 67.393},   {"F2", TenDeg, 103.279, 100.0, 69.027},
    {"F7", TwoDeg, 95.041, 100.0, 108.747},  {"F7", TenDeg, 95.792, 100.0, 107.686},
    {"F11", TwoDeg, 100.962, 100.0, 64.350}, {"F11", TenDeg, 103.863, 100.0, 65.607},
};

std::vector<double> Ramp()
{
    std::vector<double> alValues;
    for (int i = 0; i < SpectralBands::Count; ++i)
        alValues.push_back(0.05 + 0.025 * i);
    return alValues;
}
} // namespace

class SpectrumTest : public ColourTest
{
};

// The whites follow from the ASTM E2022 weights (1 nm sums over 360..780 nm
// of the power interpolated from the 5 nm table). CIE 15 tabulates sums at
// 5 nm (A and D from 300 to 830 nm, C and F from 380 or up to 780 nm): A and
// the D series agree within 0.03 (D75, 10 degrees, Z: 0.025), C and the
// spiky F series only within 0.12 (F7, 2 degrees, Z: 0.116).
TEST_F(SpectrumTest, PerfectReflectorGivesThePublishedWhitePoints)
{
    const ReflectanceSpectrum alWhite(1.0);
    for (const WhitePoint& rlPoint : cmPublished)
    {
        const double alTolerance = rlPoint.illuminant[0] == 'F' || rlPoint.illuminant[0] == 'C' ? 0.12 : 0.03;
        const XYZVector alXYZ(alWhite, Condition(rlPoint.illuminant, rlPoint.observer));
        EXPECT_NEAR(alXYZ[0], rlPoint.X, alTolerance) << rlPoint.illuminant << " " << rlPoint.observer;
        EXPECT_NEAR(alXYZ[1], rlPoint.Y, 1e-4) << rlPoint.illuminant << " " << rlPoint.observer;
        EXPECT_NEAR(alXYZ[2], rlPoint.Z, alTolerance) << rlPoint.illuminant << " " << rlPoint.observer;
    }
}

// ASTM E308's D65, 2 degrees: 95.047, 100, 108.883 (the 5 nm band sums of
// former versions gave Z = 108.897). The white the program uses is the sum of
// the weights.
TEST_F(SpectrumTest, TheD65TwoDegreeWhiteIsAstmE308s)
{
    const MeasuringCondition alCondition = Condition("D65", TwoDeg);
    const XyzValue& rlWhite = alCondition.GetWhite();
    EXPECT_NEAR(rlWhite.X, 95.047, 0.001);
    EXPECT_NEAR(rlWhite.Y, 100.0, 0.001);
    EXPECT_NEAR(rlWhite.Z, 108.883, 0.001);
    const XYZVector alXYZ(ReflectanceSpectrum(1.0), alCondition);
    EXPECT_NEAR(alXYZ[0], rlWhite.X, 1e-4);
    EXPECT_NEAR(alXYZ[2], rlWhite.Z, 1e-4);
}

TEST_F(SpectrumTest, PerfectReflectorIsTheWhiteOfEveryCondition)
{
    const ReflectanceSpectrum alWhite(1.0);
    for (const std::string& rlName : IlluminantRepository::GetNames())
        for (ObserverType alObserver : {TwoDeg, TenDeg})
        {
            const LABVector alLab(XYZVector(alWhite, Condition(rlName, alObserver)));
            EXPECT_NEAR(alLab[0], 100.0, 1e-4) << rlName;
            EXPECT_NEAR(alLab[1], 0.0, 1e-4) << rlName;
            EXPECT_NEAR(alLab[2], 0.0, 1e-4) << rlName;
        }
}

// Only the 2 and 10 degree tables exist; every other observer computes with the 10 degree one.
TEST_F(SpectrumTest, OtherObserversComputeWithTheTenDegreeTables)
{
    const ReflectanceSpectrum alSpectrum(Ramp());
    const XYZVector alTen(alSpectrum, Condition("C", TenDeg));
    for (ObserverType alObserver : {Custom, ObserverTypeDummy})
    {
        const XYZVector alOther(alSpectrum, Condition("C", alObserver));
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(alOther[c], alTen[c]) << alObserver;
    }
}

// A flat 50 % reflector: Y = 50 and L* = 116 * 0.5^(1/3) - 16 = 76.0693.
TEST_F(SpectrumTest, FlatGreyHasHalfTheWhitesLuminance)
{
    const LABVector alLab(XYZVector(ReflectanceSpectrum(0.5), Condition("D50", TwoDeg)));
    EXPECT_NEAR(alLab[0], 76.0693, 1e-4);
    EXPECT_NEAR(alLab[1], 0.0, 1e-4);
    EXPECT_NEAR(alLab[2], 0.0, 1e-4);
}

TEST_F(SpectrumTest, TristimulusValuesAreLinearInTheSpectrum)
{
    const MeasuringCondition alCondition = Condition("F11", TenDeg);
    const std::vector<double> alRamp = Ramp();
    std::vector<double> alDouble;
    for (double v : alRamp)
        alDouble.push_back(2.0 * v);
    const XYZVector alOne(ReflectanceSpectrum(alRamp), alCondition);
    const XYZVector alTwo(ReflectanceSpectrum(alDouble), alCondition);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(alTwo[c], 2.0f * alOne[c], 1e-4);
    EXPECT_EQ(alOne.GetIllum().GetName(), String("F11"));
}

TEST_F(SpectrumTest, WithoutConditionTheCurrentOneApplies)
{
    CMetry::Instance().SetMeasuringConditions(Condition("A", TwoDeg));
    const XYZVector alXYZ{ReflectanceSpectrum(1.0)};
    EXPECT_NEAR(alXYZ[0], 109.849, 0.001);
    EXPECT_EQ(alXYZ.GetObserver().GetObserverType(), TwoDeg);
}

TEST_F(SpectrumTest, ValuesAndValidity)
{
    ReflectanceSpectrum alSpectrum;
    EXPECT_FALSE(alSpectrum.IsValid());
    alSpectrum.SetValue(17, 0.25);
    EXPECT_TRUE(alSpectrum.IsValid());
    EXPECT_EQ(alSpectrum[17], 0.25);
    EXPECT_EQ(alSpectrum[0], 0.0);
    EXPECT_TRUE(ReflectanceSpectrum(0.3).IsValid());
    EXPECT_EQ(ReflectanceSpectrum(Ramp())[35], 0.05 + 0.025 * 35);
}

TEST_F(SpectrumTest, BadIndexesAndLengthsAreRefused)
{
    const ReflectanceSpectrum alSpectrum(0.5);
    EXPECT_THROW(alSpectrum[36], std::out_of_range);
    EXPECT_THROW(alSpectrum[-1], std::out_of_range);
    ReflectanceSpectrum alWritable;
    EXPECT_THROW(alWritable.SetValue(36, 1.0), std::out_of_range);
    EXPECT_FALSE(alWritable.IsValid());
    EXPECT_THROW(ReflectanceSpectrum(std::vector<double>(35, 0.5)), std::invalid_argument);
    EXPECT_THROW(ReflectanceSpectrum(std::vector<double>(31, 0.5)), std::invalid_argument);
}
