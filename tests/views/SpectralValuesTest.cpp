/*
 * Checks the figures shown for spectral measurements: dye strength and K/S, densities, metamerism
 * indices and the sample adjusted to equal strength. Most expected values come from running the
 * underlying calculators directly on the same spectra; the density cases use spectra with a single
 * deviating band, whose logarithms can be checked by hand. The settings that steer the results
 * live in the shared UserConfig, and the paper white in the job or in CMetry, so a test writes
 * them before it builds the value objects and TearDown puts them back.
 */
#include "views/base/SpectralValues.h"

#include "domain/Auftrag.h"
#include "domain/Serie.h"
#include "platform/colour/CMetry.h"
#include "platform/colour/DensityVector.h"
#include "platform/colour/THSetting.h"
#include "platform/gui/GString.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/util/UserConfig.h"
#include "tests/platform/colour/ColourTestData.h"
#include "tests/views/ViewFixture.h"

#include <cmath>

namespace
{
// axValue at one band, axRest elsewhere.
ReflectanceSpectrum Notch(int axIndex, double axValue, double axRest)
{
    ReflectanceSpectrum alSpectrum(axRest);
    alSpectrum.SetValue(axIndex, axValue);
    return alSpectrum;
}

// A falling reflectance, like a yellowish ink: 0.2 at 380 nm to 0.9 at 730 nm.
ReflectanceSpectrum Ramp(double axScale = 1.0)
{
    // The constructor's 0.5 is a placeholder: the loop overwrites each band. Band i stands for 380
    // + 10 * i nm, so i = 35 gives 0.2 + 0.7 = 0.9.
    ReflectanceSpectrum alSpectrum(0.5);
    for (int i = 0; i < SpectralBands::Count; ++i)
        alSpectrum.SetValue(i, axScale * (0.2 + 0.02 * i));
    return alSpectrum;
}

TPtMesswert Measured(const ReflectanceSpectrum& rxSpectrum)
{
    return TPtMesswert(rxSpectrum);
}

// Turns the program's strings into std::string, so that they can be joined with literals and
// compared by content.
std::string Str(const String& rxText)
{
    return rxText.ToStdString();
}
} // namespace

// Adds the colour science to the view fixture and undoes the settings these tests change.
class SpectralValuesTest : public ViewFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes up first and comes down last; the job used by the tests belongs to
        // it.
        ViewFixture::SetUp();
        StartColourScience();
    }

    void TearDown() override
    {
        // UserConfig and CMetry are single instances shared by the whole test program, so a
        // changed setting or paper white would otherwise carry over into later tests.
        UserConfig::Instance()->EmptyGroup("DyeStrength");
        UserConfig::Instance()->WriteKey("Density", "Substrate", "0");
        CMetry::Instance().EnterWhite(ReflectanceSpectrum());
        ViewFixture::TearDown();
    }

    static void Set(const char* pxGroup, const char* pxKey, const char* pxValue)
    {
        UserConfig::Instance()->WriteKey(pxGroup, pxKey, pxValue);
    }
};

// Only 0 and 1 are settings; anything else, even a number the text
// segments or enumerations could be indexed with, counts as the default.
TEST_F(SpectralValuesTest, DyeStrengthSettingsOutsideZeroAndOneCountAsTheDefault)
{
    struct Case { const char* amValue; KSFarbartType amColour; KSMethodeType amMethod; bool amPaper; };
    // A null value means that no key is written and gives the defaults: KS_Deckend,
    // KS_Tristimulus, no paper. "9" and "-1" fall back to these. "x" does not: it gives the same
    // as "0", which for the method is KS_MaxAbsorption and not the default.
    const Case clCases[] = {
        {nullptr, KS_Deckend, KS_Tristimulus, false}, {"0", KS_Deckend, KS_MaxAbsorption, false},
        {"1", KS_Lasierend, KS_Tristimulus, true},    {"9", KS_Deckend, KS_Tristimulus, false},
        {"-1", KS_Deckend, KS_Tristimulus, false},    {"x", KS_Deckend, KS_MaxAbsorption, false},
    };
    for (const Case& c : clCases)
    {
        // Removes the keys of the previous case; without this the null case would depend on its
        // place in the table.
        UserConfig::Instance()->EmptyGroup("DyeStrength");
        if (c.amValue)
            for (const char* pxKey : {"Color", "Method", "Substrate"})
                Set("DyeStrength", pxKey, c.amValue);
        // A null char pointer must not be streamed into the failure message.
        const char* pxShown = c.amValue ? c.amValue : "(none)";
        EXPECT_EQ(SpectralValues::ColourType(), c.amColour) << pxShown;
        EXPECT_EQ(SpectralValues::Method(), c.amMethod) << pxShown;
        EXPECT_EQ(SpectralValues::PaperWhiteIsSubstrate(), c.amPaper) << pxShown;
    }
}

TEST_F(SpectralValuesTest, SubstrateIsThePaperWhiteOnlyWhenAskedForAndMeasured)
{
    // With no setting the substrate is an ideal white that reflects 1.0.
    EXPECT_DOUBLE_EQ(SpectralValues::Substrate()[0], 1.0);
    Set("DyeStrength", "Substrate", "1");
    // The job's paper white holds no spectrum yet.
    EXPECT_TRUE(SpectralValues::Substrate().IsValid());
    // Asked for but not measured, the paper white is replaced by the ideal white, so that the
    // calculators still get a valid spectrum.
    EXPECT_DOUBLE_EQ(SpectralValues::Substrate()[20], 1.0);

    pmJob->GetPaperWhite().SetSpectrum(ReflectanceSpectrum(0.8));
    EXPECT_DOUBLE_EQ(SpectralValues::Substrate()[20], 0.8);
    // The measured paper is still there; the setting alone switches back to 1.0.
    Set("DyeStrength", "Substrate", "0");
    EXPECT_DOUBLE_EQ(SpectralValues::Substrate()[20], 1.0);
}

TEST_F(SpectralValuesTest, DyeStrengthAndKSAreTheCalculatorsOverTheSubstrate)
{
    Set("DyeStrength", "Substrate", "1");
    pmJob->GetPaperWhite().SetSpectrum(ReflectanceSpectrum(0.9));
    const TPtMesswert alStandard = Measured(Ramp());
    const TPtMesswert alSample = Measured(Ramp(0.9));
    // Runs the four combinations of colour type and method. The value object reads both settings
    // itself, so they must be written before it is built.
    for (const char* pxColour : {"0", "1"})
        for (const char* pxMethod : {"0", "1"})
        {
            Set("DyeStrength", "Color", pxColour);
            Set("DyeStrength", "Method", pxMethod);
            // The stored digit is the enumerator's value; reordering either enumeration would
            // change the meaning of settings already stored.
            const KSFarbartType alType = KSFarbartType(std::atoi(pxColour));
            const KSMethodeType alMethod = KSMethodeType(std::atoi(pxMethod));
            const ReflectanceSpectrum alPaper(0.9);
            const KSSpectrum alStandardKS(alStandard.GetSpectrum(), alPaper, alType);
            // The reference calculation: the same standard, paper and type handed straight to the
            // calculators, without the settings in between.
            const FarbstaerkeRechner alCalculator(alStandardKS, alMethod);

            const DyeStrengthValues alValues(alStandard);
            ASSERT_TRUE(alValues.IsValid());
            EXPECT_EQ(alValues.GetMethod(), alMethod);
            EXPECT_FLOAT_EQ(alValues.StandardKS(), alStandardKS.KS(alMethod));
            EXPECT_FLOAT_EQ(alValues.DS(alSample), alCalculator.DS(alSample.GetSpectrum()));
            EXPECT_FLOAT_EQ(alValues.SampleKS(alSample),
                            KSSpectrum(alSample.GetSpectrum(), alPaper, alType).KS(alMethod));
            EXPECT_EQ(alValues.KSWavelength(), alCalculator.GetMaxWellenlaenge());
            // A darker sample holds more colorant.
            EXPECT_GT(alValues.DS(alSample), 1.0f);
        }
}

TEST_F(SpectralValuesTest, EqualSampleShowsFullStrengthAndNoDeviation)
{
    const TPtMesswert alStandard = Measured(Ramp());
    const DyeStrengthValues alValues(alStandard);
    const float alRatio = alValues.DS(alStandard);
    EXPECT_FLOAT_EQ(alRatio, 1.0f);
    // The expected number is formatted with GString too, so the comparison does not assume how it
    // writes decimals.
    EXPECT_EQ(Str(SpectralValues::StrengthText(alRatio)), Str(GString(100.0, 1)) + " %");
    EXPECT_EQ(Str(SpectralValues::DeviationText(alRatio)), Str(GString(0.0, 1)) + " %");
    EXPECT_EQ(Str(SpectralValues::StrengthText(1.25)), Str(GString(125.0, 1)) + " %");
    // The deviation is the ratio less 1, in percent: (0.9 - 1) * 100 = -10.
    EXPECT_EQ(Str(SpectralValues::DeviationText(0.9)), Str(GString(-10.0, 1)) + " %");
}

// Without the standard's spectrum nothing is computed; a sample without
// one shows "-" rather than what the calculators make of no values.
TEST_F(SpectralValuesTest, MissingSpectraGiveNoValues)
{
    // Holds Lab values but no spectrum, and serves below both as a standard and as a sample.
    const TPtMesswert alLabOnly = ViewLabValue(50, 10, 10);
    const TPtMesswert alSpectral = Measured(Ramp());

    const DyeStrengthValues alNoStandard(alLabOnly);
    EXPECT_FALSE(alNoStandard.IsValid());
    EXPECT_EQ(Str(SpectralValues::Text(alNoStandard.StandardKS(), 2)), "-");
    EXPECT_EQ(Str(SpectralValues::StrengthText(alNoStandard.DS(alSpectral))), "-");

    const DyeStrengthValues alStrength(alSpectral);
    EXPECT_EQ(Str(SpectralValues::DeviationText(alStrength.DS(alLabOnly))), "-");
    EXPECT_EQ(Str(SpectralValues::Text(alStrength.SampleKS(alLabOnly), 2)), "-");

    // One code for each way of choosing: a fixed filter, the maximum density and the automatic
    // filter.
    for (short alCode : {0, 4, 5})
    {
        const DensityValues alDensity(alSpectral, alCode);
        EXPECT_EQ(Str(SpectralValues::Text(alDensity.SampleDensity(alLabOnly), 2)), "-") << alCode;
        EXPECT_EQ(Str(SpectralValues::Text(alDensity.Difference(alLabOnly), 2)), "-") << alCode;
        // The missing density is a NaN and not 0, since 0 would be a valid density.
        EXPECT_TRUE(std::isnan(DensityValues(alLabOnly, alCode).StandardDensity())) << alCode;
    }
    EXPECT_EQ(Str(SpectralValues::Text(1.235, 2)), Str(GString(1.235, 2)));
}

TEST_F(SpectralValuesTest, FilterCodesAreResolvedOnceForTheStandard)
{
    // A blue ink: the red filter ("c") reads the largest density.
    ReflectanceSpectrum alBlue(0.8);
    // Band 22 is 600 nm: from there on the ink reflects 0.05 and below it 0.8, so it absorbs in
    // the red only.
    for (int i = 22; i < SpectralBands::Count; ++i)
        alBlue.SetValue(i, 0.05);
    const TPtMesswert alStandard = Measured(alBlue);
    const DensityVector alVector(alBlue, false);
    const int alAuto = alVector.AutoFilter();
    // The rows with alAuto and the checks on the "c" filter rest on this choice, so the test stops
    // here if it differs.
    ASSERT_EQ(alAuto, DensityVector::Cyan);

    struct Case { short amStored; int amFilter; };
    // 0 to 4 are kept as stored; 5 and other numbers outside that range, negative ones included,
    // select the automatic filter.
    const Case clCases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, alAuto}, {6, alAuto}, {-1, alAuto}, {300, alAuto}};
    for (const Case& c : clCases)
        EXPECT_EQ(DensityValues(alStandard, c.amStored).GetFilter(), c.amFilter) << c.amStored;

    // The standard's filter serves every sample, even one whose own automatic
    // choice would differ.
    const TPtMesswert alGrey = Measured(ReflectanceSpectrum(0.3));
    const DensityValues alValues(alStandard, 5);
    EXPECT_DOUBLE_EQ(alValues.StandardDensity(), alVector[DensityVector::Cyan]);
    // The grey sample is read through the standard's filter; a difference between two different
    // filters would mean nothing.
    EXPECT_DOUBLE_EQ(alValues.SampleDensity(alGrey), DensityVector(alGrey.GetSpectrum(), false)[DensityVector::Cyan]);
    EXPECT_DOUBLE_EQ(alValues.Difference(alGrey), alValues.SampleDensity(alGrey) - alValues.StandardDensity());
    EXPECT_STREQ(DensityValues::FilterLetter(alValues.GetFilter()), "c");
}

TEST_F(SpectralValuesTest, MaximumDensityReadsTheSampleAtTheStandardsPeak)
{
    // The standard absorbs most at 550 nm (index 17).
    const TPtMesswert alStandard = Measured(Notch(17, 0.1, 0.7));
    const DensityValues alValues(alStandard, 4);
    EXPECT_EQ(alValues.GetFilter(), 4);
    EXPECT_EQ(alValues.GetWavelength(), 550);
    // The reflectance at the peak is 0.1, and -log10(0.1) = 1.
    EXPECT_NEAR(alValues.StandardDensity(), 1.0, 1e-6);

    const TPtMesswert alSample = Measured(Notch(17, 0.01, 0.9));
    // Read at the standard's 550 nm: -log10(0.01) = 2, which is 1 above the standard.
    EXPECT_NEAR(alValues.SampleDensity(alSample), 2.0, 1e-9);
    EXPECT_NEAR(alValues.Difference(alSample), 1.0, 1e-6);

    // A reflectance of 0 or below is the darkest reading, not a white one.
    for (double alR : {0.0, -0.02})
    {
        const TPtMesswert alBlack = Measured(Notch(17, alR, 0.9));
        // The logarithm of 0 or less is not usable, so the density stops at 3, the value for a
        // reflectance of 0.001. The difference is then 3 - 1 = 2.
        EXPECT_NEAR(alValues.SampleDensity(alBlack), 3.0, 1e-9) << alR;
        EXPECT_EQ(Str(SpectralValues::Text(alValues.Difference(alBlack), 2)), Str(GString(2.0, 2))) << alR;
    }
}

// "Density"/"Substrate": 0 absolute, 1 relative to the paper white also at
// the sample's peak reading, any other non-zero value relative only for the
// standard's densities.
TEST_F(SpectralValuesTest, DensitySubstrateSettingSelectsThePaperCorrection)
{
    CMetry::Instance().EnterWhite(ReflectanceSpectrum(0.5));
    const TPtMesswert alStandard = Measured(Notch(17, 0.1, 0.4));
    const TPtMesswert alSample = Measured(Notch(17, 0.05, 0.4));

    struct Case { const char* amSetting; double amStandard; double amSample; };
    // With paper at 0.5 the standard's 0.1 becomes 0.2 and the sample's 0.05 becomes 0.1. Setting
    // "1" therefore gives a difference of about 1.0 - 0.699 = 0.301, while "2" corrects only the
    // standard and gives 1.301 - 0.699 = 0.602.
    const Case clCases[] = {
        {"0", 1.0, -std::log10(0.05)},
        {"1", -std::log10(0.2), -std::log10(0.1)},
        {"2", -std::log10(0.2), -std::log10(0.05)},
    };
    for (const Case& c : clCases)
    {
        Set("Density", "Substrate", c.amSetting);
        const DensityValues alValues(alStandard, 4);
        EXPECT_NEAR(alValues.StandardDensity(), c.amStandard, 1e-6) << c.amSetting;
        EXPECT_NEAR(alValues.SampleDensity(alSample), c.amSample, 1e-9) << c.amSetting;
        EXPECT_NEAR(alValues.Difference(alSample), c.amSample - c.amStandard, 1e-6) << c.amSetting;
    }

    // A paper white of 0 at the peak divides by the lowest reflectance.
    CMetry::Instance().EnterWhite(Notch(17, 0.0, 0.5));
    Set("Density", "Substrate", "1");
    const DensityValues alZeroPaper(Measured(Notch(17, 0.0, 0.4)), 4);
    // The expected value below holds only if the standard's peak lies on the band where the paper
    // is 0.
    ASSERT_EQ(alZeroPaper.GetWavelength(), 550);
    EXPECT_TRUE(std::isfinite(alZeroPaper.SampleDensity(alSample)));
    EXPECT_NEAR(alZeroPaper.SampleDensity(alSample), DensityVector::Density(0.05 / DensityVector::LowestReflectance), 1e-9);
}

TEST_F(SpectralValuesTest, MetamerismIndicesUseTheCurrentAndTheTwoTestIlluminants)
{
    const TPtMesswert alStandard = Measured(Ramp());
    // A flat grey with a dip at 630 nm, far enough from the ramp to give a metamerism index under
    // both illuminants.
    const TPtMesswert alSample = Measured(Notch(25, 0.4, 0.45));
    const MetamerismValues alValues(alStandard);
    const MetamerieRechner alFirst(alStandard.GetSpectrum(), CMetry::Instance().GetIllum(),
                                   THSetting::Instance().GetIllumClass1(), CMetry::Instance().GetObserver());
    const MetamerieRechner alSecond(alStandard.GetSpectrum(), CMetry::Instance().GetIllum(),
                                    THSetting::Instance().GetIllumClass2(), CMetry::Instance().GetObserver());
    EXPECT_FLOAT_EQ(alValues.Index(0, alSample), float(alFirst.RechneMetamerie(alSample.GetSpectrum())));
    EXPECT_FLOAT_EQ(alValues.Index(1, alSample), float(alSecond.RechneMetamerie(alSample.GetSpectrum())));
    // Would fail if both indices used the same test illuminant.
    EXPECT_NE(alValues.Index(0, alSample), alValues.Index(1, alSample));
    // A spectrum compared with itself matches under any light, so its index is 0.
    EXPECT_NEAR(alValues.Index(0, alStandard), 0.0f, 1e-4);
}

TEST_F(SpectralValuesTest, EqualStrengthCopiesTheSampleWithTheAdjustedSpectrum)
{
    const TPtMesswert alStandard = Measured(Ramp());
    TPtMesswert alSample = Measured(Ramp(0.8));
    alSample.SetBezeichnung(String("weak"));

    // Without the standard's spectrum there is no strength to adjust to, so the result is empty
    // and not an unchanged copy.
    EXPECT_FALSE(SpectralValues::AtEqualStrength(alSample, ViewLabValue(50, 0, 0)).has_value());

    const std::optional<TPtMesswert> alEqual = SpectralValues::AtEqualStrength(alSample, alStandard);
    ASSERT_TRUE(alEqual.has_value());
    // ToEqualStrength changes its argument, so it works on a copy and leaves alSample as it was.
    ReflectanceSpectrum alExpected = alSample.GetSpectrum();
    CMetry::ToEqualStrength(alExpected, alStandard.GetSpectrum());
    for (int i = 0; i < SpectralBands::Count; ++i)
        EXPECT_DOUBLE_EQ(alEqual->GetSpectrum()[i], alExpected[i]) << i;
    EXPECT_EQ(Str(alEqual->GetBezeichnung()), "weak");
    // The sample itself stays as measured.
    EXPECT_DOUBLE_EQ(alSample.GetSpectrum()[0], 0.16);
    // The colour values must follow the new spectrum: the sample was darker than the standard, so
    // its adjusted copy has a higher L*.
    EXPECT_GT(alEqual->GetLab()[0], alSample.GetLab()[0]);
}
