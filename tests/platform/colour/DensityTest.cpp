/*
 * Checks how reflectance spectra turn into optical densities, through DensityVector and through
 * GetMaxDensity of CMetry. The spectra are flat or come from Band, and Status turns the name of a
 * density standard into the argument that takes the place of the current condition's standard.
 * Tests that pass no standard or use a paper white depend on state held by the CMetry singleton,
 * so the order of the calls inside them matters.
 */
#include "platform/colour/DensityVector.h"

#include "ColourTestData.h"

#include <gtest/gtest.h>

#include <cmath>

using pellucor::cmetry::DensityStandardRepository;

namespace
{
// Reflectance axLow from axFrom to axTo nm, 1.0 elsewhere.
ReflectanceSpectrum Band(int axFrom, int axTo, double axLow)
{
    ReflectanceSpectrum alSpectrum(1.0);
    for (int i = 0; i < SpectralBands::Count; ++i)
    {
        const int alWavelength = SpectralBands::Wavelength(i);
        // Both ends are included, so Band(550, 550, 0.02) lowers the single band at 550 nm, while
        // a range that meets no band, such as 0 to 0, leaves the spectrum at 1.0.
        if (alWavelength >= axFrom && alWavelength <= axTo)
            alSpectrum.SetValue(i, axLow);
    }
    return alSpectrum;
}

DStdClass Status(const char* pxName)
{
    return DStdClass(DensityStandardRepository::Get(pxName));
}
} // namespace

class DensityTest : public ColourTest
{
};

TEST_F(DensityTest, ReflectanceToDensityCountsBlackAsThree)
{
    struct Case { double reflectance, density; };
    // Anything below 0.001 counts as 0.001, so 0.0005, 0 and -0.2 give 3 instead of a larger,
    // infinite or undefined logarithm.
    const Case clCases[] = {{1.0, 0.0}, {0.1, 1.0}, {0.01, 2.0}, {0.001, 3.0}, {0.0005, 3.0}, {0.0, 3.0}, {-0.2, 3.0}};
    for (const Case& rlCase : clCases)
        EXPECT_NEAR(DensityVector::Density(rlCase.reflectance), rlCase.density, 1e-12) << rlCase.reflectance;
}

TEST_F(DensityTest, FlatSpectrumHasOneDensityThroughEveryFilter)
{
    for (const std::string& rlName : DensityStandardRepository::GetNames())
    {
        const DensityVector alDensity(ReflectanceSpectrum(0.5), false, Status(rlName.c_str()));
        // The responses of a standard sum to 1, so a flat 0.5 is still 0.5 after weighting and
        // reads log10(2) = 0.3010.
        for (int f = DensityVector::Visual; f <= DensityVector::Automatic; ++f)
            EXPECT_NEAR(alDensity[f], std::log10(2.0), 1e-12) << rlName << " " << f;
        // With equal densities no filter stands out, and the automatic choice falls to Visual.
        EXPECT_EQ(alDensity.AutoFilter(), DensityVector::Visual);
    }
}

TEST_F(DensityTest, BlackSampleIsDenseNotWhite)
{
    const DensityVector alBlack(ReflectanceSpectrum(0.0), false);
    for (int f = DensityVector::Visual; f <= DensityVector::MaxDensity; ++f)
        EXPECT_NEAR(alBlack[f], 3.0, 1e-12) << f;
}

TEST_F(DensityTest, NoSpectrumGivesNoDensity)
{
    const DensityVector alNone(ReflectanceSpectrum(), false);
    EXPECT_FALSE(alNone.IsValid());
    for (int f = DensityVector::Visual; f <= DensityVector::Automatic; ++f)
        EXPECT_TRUE(std::isnan(alNone[f])) << f;
    EXPECT_EQ(alNone.AutoFilter(), DensityVector::Visual);
    // Starts as a number, so the NaN below proves that GetMaxDensity wrote its result even without
    // a spectrum.
    float alMax = 0.0f;
    EXPECT_EQ(CMetry::Instance().GetMaxDensity(ReflectanceSpectrum(), alMax, false), 380);
    EXPECT_TRUE(std::isnan(alMax));
}

// A cyan ink: 1 % reflectance over 550-730 nm covers every status red band
// (T 570-710, E 560-710, A 600-740, M 620-750, beyond 730 taken as flat), so
// the red filter reads -log10(0.01) = 2 and the automatic choice is cyan.
TEST_F(DensityTest, CyanInkReadsThroughTheRedFilter)
{
    for (const char* plName : {"Status T", "Status E", "Status A", "Status M"})
    {
        const DensityVector alDensity(Band(550, 730, 0.01), false, Status(plName));
        EXPECT_NEAR(alDensity[DensityVector::Cyan], 2.0, 1e-12) << plName;
        EXPECT_LT(alDensity[DensityVector::Yellow], 0.05) << plName;
        EXPECT_EQ(alDensity.AutoFilter(), DensityVector::Cyan) << plName;
    }
}

// A yellow ink at 10 % over 380-500 nm: Status A's blue band (420-490) lies
// inside, Status T's (350-540) reaches beyond 500 nm and reads lighter.
TEST_F(DensityTest, TheStatusOfTheConditionApplies)
{
    const ReflectanceSpectrum alYellow = Band(380, 500, 0.1);
    EXPECT_NEAR(DensityVector(alYellow, false, Status("Status A"))[DensityVector::Yellow], 1.0, 1e-12);
    // Past 500 nm the spectrum is 1.0, which lifts the weighted reflectance above 0.1. A density
    // of 0.95 is a reflectance of 0.112, so the check needs about 1.4 % of the response to lie
    // there.
    const double alStatusT = DensityVector(alYellow, false, Status("Status T"))[DensityVector::Yellow];
    EXPECT_LT(alStatusT, 0.95);
    // Without a standard argument the vector takes the one of the current condition, here still
    // Status T.
    EXPECT_NEAR(DensityVector(alYellow, false)[DensityVector::Yellow], alStatusT, 1e-12);

    // This is a copy: the new standard takes effect when the condition is handed back to CMetry.
    MeasuringCondition alCondition = CMetry::Instance().GetMeasuringConditions();
    alCondition.SetDStd(Status("Status A"));
    CMetry::Instance().SetMeasuringConditions(alCondition);
    EXPECT_NEAR(DensityVector(alYellow, false)[DensityVector::Yellow], 1.0, 1e-12);
    EXPECT_EQ(DensityVector(alYellow, false).AutoFilter(), DensityVector::Yellow);
}

TEST_F(DensityTest, SubstrateFlagDividesByThePaperWhite)
{
    const ReflectanceSpectrum alSample(0.4);
    // No paper white: the flag changes nothing.
    EXPECT_NEAR(DensityVector(alSample, true)[DensityVector::Visual], -std::log10(0.4), 1e-12);
    // The first check must run before this call, as the white stays in effect afterwards. Now 0.4
    // / 0.8 = 0.5 gives 0.3010 with the flag, and 0.4 alone gives 0.3979 without it.
    CMetry::Instance().EnterWhite(ReflectanceSpectrum(0.8));
    EXPECT_NEAR(DensityVector(alSample, true)[DensityVector::Visual], std::log10(2.0), 1e-12);
    EXPECT_NEAR(DensityVector(alSample, false)[DensityVector::Visual], -std::log10(0.4), 1e-12);
    float alMax = 0.0f;
    CMetry::Instance().GetMaxDensity(alSample, alMax, true);
    EXPECT_NEAR(alMax, std::log10(2.0), 1e-6);
    // A black paper counts as 0.001, so nothing divides by zero.
    CMetry::Instance().EnterWhite(ReflectanceSpectrum(0.0));
    EXPECT_TRUE(std::isfinite(DensityVector(alSample, true)[DensityVector::Visual]));
}

TEST_F(DensityTest, MaxDensityWavelengthStaysInTheSpectrum)
{
    struct Case { int lowFrom, lowTo; double low; short wavelength; double density; };
    // Where several bands share the highest density the lowest wavelength is returned: 600 for the
    // band 600 to 650, and 380 for the all-white spectrum of the last case.
    const Case clCases[] = {
        {550, 550, 0.02, 550, -std::log10(0.02)}, {380, 380, 0.5, 380, std::log10(2.0)},
        {730, 730, 0.0, 730, 3.0},                {600, 650, 0.1, 600, 1.0},
        {0, 0, 1.0, 380, 0.0},
    };
    for (const Case& rlCase : clCases)
    {
        float alDensity = -1.0f;
        const short alWavelength =
            CMetry::Instance().GetMaxDensity(Band(rlCase.lowFrom, rlCase.lowTo, rlCase.low), alDensity, false);
        EXPECT_EQ(alWavelength, rlCase.wavelength);
        EXPECT_NEAR(alDensity, rlCase.density, 1e-6);
        EXPECT_GE(alWavelength, 380);
        EXPECT_LE(alWavelength, 730);
    }
    EXPECT_NEAR(DensityVector(Band(600, 650, 0.1), false)[DensityVector::MaxDensity], 1.0, 1e-12);
}

TEST_F(DensityTest, UnknownFiltersGiveNoDensity)
{
    const DensityVector alDensity(ReflectanceSpectrum(0.5), false);
    // An index outside the filters yields NaN, unlike ReflectanceSpectrum, whose index operator
    // throws.
    EXPECT_TRUE(std::isnan(alDensity[6]));
    EXPECT_TRUE(std::isnan(alDensity[-1]));
}
