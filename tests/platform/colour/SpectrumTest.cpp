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

// The weights put what lies outside 380..730 nm into the end bands (a
// measured spectrum is taken as flat beyond its ends) and use triangular
// 10 nm bands over the 5 nm CIE tables, so a perfect reflector sums the whole
// 5 nm table. That sum differs from the published 1 nm values by up to 0.02
// (D65, 10 degrees, Z); hence 0.03.
TEST_F(SpectrumTest, PerfectReflectorGivesThePublishedWhitePoints)
{
    const ReflectanceSpectrum alWhite(1.0);
    for (const WhitePoint& rlPoint : cmPublished)
    {
        const XYZVector alXYZ(alWhite, Condition(rlPoint.illuminant, rlPoint.observer));
        EXPECT_NEAR(alXYZ[0], rlPoint.X, 0.03) << rlPoint.illuminant << " " << rlPoint.observer;
        EXPECT_NEAR(alXYZ[1], rlPoint.Y, 1e-4) << rlPoint.illuminant << " " << rlPoint.observer;
        EXPECT_NEAR(alXYZ[2], rlPoint.Z, 0.03) << rlPoint.illuminant << " " << rlPoint.observer;
    }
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
    EXPECT_NEAR(alXYZ[0], 109.850, 0.03);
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
