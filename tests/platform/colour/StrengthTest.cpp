/*
 * Checks colour strength and metamerism on synthetic spectra whose results can be worked out by
 * hand. A reflectance spectrum and its substrate become a K/S spectrum, a strength calculator
 * built on that standard then rates sample reflectances against it, and equal-strength correction
 * runs the same path backwards. The metamerism tests compare a pair of spectra under two
 * illuminants and then follow the two illuminants kept in the settings singleton through setting,
 * saving and loading. Because that singleton is shared state, the fixture saves and restores it
 * around each test.
 */
#include "platform/colour/DeltaE.h"
#include "platform/colour/KSSpectrum.h"
#include "platform/colour/MetamerieRechner.h"
#include "platform/colour/THSetting.h"
#include "platform/util/UserConfig.h"

#include "ColourTestData.h"

#include <gtest/gtest.h>

#include <cmath>

using pellucor::cmetry::IlluminantRepository;

namespace
{
// A smooth reddish spectrum, 0.05 at 380 nm rising to 0.8 at 730 nm.
ReflectanceSpectrum Reddish(double axScale = 1.0)
{
    // The curve is quadratic in the band index: band 14 (520 nm) gives 0.05 + 0.75 * 196 / 1225 =
    // 0.17. The scale multiplies the whole curve, offset included.
    ReflectanceSpectrum alSpectrum;
    for (int i = 0; i < SpectralBands::Count; ++i)
        alSpectrum.SetValue(i, axScale * (0.05 + 0.75 * i * i / 1225.0));
    return alSpectrum;
}

// Reflectance 1 has K/S 0, so this substrate subtracts nothing and K/S values stay proportional to
// the amount of colorant.
const ReflectanceSpectrum cmIdealWhite(1.0);
} // namespace

// The metamerism illuminants live in a singleton: each test leaves them as it
// found them.
class StrengthTest : public ColourTest
{
protected:
    // Copies are taken before the test body runs, so later calls to SetIllumClasses cannot alter
    // what will be restored.
    StrengthTest() : amIllum1(THSetting::Instance().GetIllumClass1()), amIllum2(THSetting::Instance().GetIllumClass2())
    {
    }
    // Runs even when an ASSERT ends the test body early, so a failing test does not pass its
    // illuminants on to the next one.
    ~StrengthTest() override { THSetting::Instance().SetIllumClasses(amIllum1, amIllum2); }

private:
    const IllumClass amIllum1;
    const IllumClass amIllum2;
};

// Kubelka-Munk: K/S = (1 - R)^2 / 2R, less the substrate's.
TEST_F(StrengthTest, OpaqueKSIsKubelkaMunkLessTheSubstrate)
{
    struct Case { double reflectance, substrate, ks; };
    // The fourth case subtracts the substrate's own K/S, 0.2^2 / 1.6 = 0.025. The last shows that
    // reflectance 0 is raised to 0.0001 before the division, which keeps K/S finite at about 4999.
    const Case clCases[] = {
        {0.5, 1.0, 0.25}, {0.2, 1.0, 1.6}, {1.0, 1.0, 0.0}, {0.5, 0.8, 0.25 - 0.025}, {0.0, 1.0, 0.9999 * 0.9999 / 0.0002},
    };
    for (const Case& rlCase : clCases)
    {
        // Both spectra are flat, so one band stands for the whole curve and the maximum absorption
        // has the same K/S as band 20.
        const KSSpectrum alKS(ReflectanceSpectrum(rlCase.reflectance), ReflectanceSpectrum(rlCase.substrate), KS_Deckend);
        EXPECT_NEAR(alKS[20], rlCase.ks, 1e-9) << rlCase.reflectance;
        EXPECT_NEAR(alKS.KS(KS_MaxAbsorption), rlCase.ks, 1e-3 * rlCase.ks + 1e-6) << rlCase.reflectance;
    }
    // ln(0.8 / 0.4) / 2 for a transparent colorant.
    EXPECT_NEAR(KSSpectrum(ReflectanceSpectrum(0.4), ReflectanceSpectrum(0.8), KS_Lasierend)[0], 0.5 * std::log(2.0),
                1e-12);
    // A substrate without values is an ideal white; an unknown colour type is opaque.
    EXPECT_NEAR(KSSpectrum(ReflectanceSpectrum(0.5), ReflectanceSpectrum(), KSFarbartType(7))[3], 0.25, 1e-12);
}

TEST_F(StrengthTest, TristimulusMethodUsesTheSmallestComponent)
{
    // A reddish colour reflects least blue light: Z under D65 is the smallest.
    const KSSpectrum alKS(Reddish(), cmIdealWhite, KS_Deckend);
    EXPECT_EQ(alKS.GetSmallestComponent(), 2);
    const double R = alKS.TristimulusKS(2);
    EXPECT_GT(R, 0.0);
    EXPECT_FLOAT_EQ(alKS.KS(KS_Tristimulus), float(R));
    // An unknown method number falls back to the tristimulus method.
    EXPECT_FLOAT_EQ(alKS.KS(KSMethodeType(9)), float(R));
    // Reflectance is lowest at band 0, and K/S grows as reflectance falls: 0.95^2 / 0.1 = 9.025
    // there.
    EXPECT_EQ(alKS.GetMaxAbsorptionBand(), 0);
}

TEST_F(StrengthTest, DyeStrengthOfTheStandardIsOne)
{
    for (KSMethodeType alMethod : {KS_MaxAbsorption, KS_Tristimulus})
        for (KSFarbartType alType : {KS_Deckend, KS_Lasierend})
        {
            // DS receives just a reflectance, so the sample's substrate and colour type have to
            // come from the standard's K/S spectrum. The substrate of 0.9 lies above the curve's
            // peak of 0.8, which keeps K/S positive in all bands.
            const FarbstaerkeRechner alCalculator(KSSpectrum(Reddish(), ReflectanceSpectrum(0.9), alType), alMethod);
            EXPECT_FLOAT_EQ(alCalculator.DS(Reddish()), 1.0f);
        }
}

TEST_F(StrengthTest, DoubleTheColorantIsDoubleTheStrength)
{
    const KSSpectrum alStandard(Reddish(), cmIdealWhite, KS_Deckend);
    // ToReflectance scales K/S by the factor and solves back for reflectance. Band 10 has R of
    // about 0.1112 and K/S of about 3.55, so the stronger sample must show about 7.10 there.
    const ReflectanceSpectrum alStronger = alStandard.ToReflectance(2.0);
    EXPECT_NEAR(KSSpectrum(alStronger, cmIdealWhite, KS_Deckend)[10], 2.0 * alStandard[10], 1e-9);
    const FarbstaerkeRechner alAtMaximum(alStandard, KS_MaxAbsorption);
    EXPECT_NEAR(alAtMaximum.DS(alStronger), 2.0, 1e-6);
    EXPECT_EQ(alAtMaximum.GetMaxWellenlaenge(), 380);
    const FarbstaerkeRechner alTristimulus(alStandard, KS_Tristimulus);
    // The tristimulus method is held to a lower bound here, whereas the single band of maximum
    // absorption must give the factor 2 itself.
    EXPECT_GT(alTristimulus.DS(alStronger), 1.5);
}

TEST_F(StrengthTest, StrengthIsBoundedAndNaNWithoutSpectrum)
{
    // K/S of 0.999 is about 5e-7 and that of 0.01 about 49, a ratio near 1e8, so the result is the
    // upper bound of 10.
    const FarbstaerkeRechner alNearWhite(KSSpectrum(ReflectanceSpectrum(0.999), cmIdealWhite, KS_Deckend), KS_Tristimulus);
    EXPECT_FLOAT_EQ(alNearWhite.DS(ReflectanceSpectrum(0.01)), 10.0f);
    // A standard with K/S 0 would mean dividing by zero: an equally white sample counts as
    // strength 1, and a sample with any absorption gets the bound of 10.
    const FarbstaerkeRechner alWhite(KSSpectrum(ReflectanceSpectrum(1.0), cmIdealWhite, KS_Deckend), KS_MaxAbsorption);
    EXPECT_FLOAT_EQ(alWhite.DS(ReflectanceSpectrum(1.0)), 1.0f);
    EXPECT_FLOAT_EQ(alWhite.DS(ReflectanceSpectrum(0.5)), 10.0f);
    const FarbstaerkeRechner alStandard(KSSpectrum(Reddish(), cmIdealWhite, KS_Deckend), KS_Tristimulus);
    // A missing spectrum gives NaN rather than a number, on the sample side as well as in the K/S
    // value of a standard.
    EXPECT_TRUE(std::isnan(alStandard.DS(ReflectanceSpectrum())));
    EXPECT_TRUE(std::isnan(KSSpectrum(ReflectanceSpectrum(), cmIdealWhite, KS_Deckend).KS(KS_Tristimulus)));
}

TEST_F(StrengthTest, EqualStrengthBringsTheSampleToTheStandardsStrength)
{
    const ReflectanceSpectrum alStandard = Reddish();
    ReflectanceSpectrum alSample = KSSpectrum(alStandard, cmIdealWhite, KS_Deckend).ToReflectance(1.6);
    const FarbstaerkeRechner alCalculator(KSSpectrum(alStandard, cmIdealWhite, KS_Deckend), KS_Tristimulus);
    // Proves that the sample starts out clearly stronger; otherwise the check after the correction
    // could pass without any correction.
    ASSERT_GT(alCalculator.DS(alSample), 1.3f);
    // The first argument is changed in place; the standard is only the target.
    CMetry::ToEqualStrength(alSample, alStandard);
    EXPECT_NEAR(alCalculator.DS(alSample), 1.0, 1e-5);
    // Only the strength differed, so the sample becomes the standard.
    for (int i = 0; i < SpectralBands::Count; ++i)
        EXPECT_NEAR(alSample[i], alStandard[i], 1e-4) << i;
}

TEST_F(StrengthTest, EqualStrengthLeavesTheStandardAndMissingSpectraAlone)
{
    const ReflectanceSpectrum alStandard = Reddish();
    ReflectanceSpectrum alSame = alStandard;
    // Equal spectra must come back bit for bit, hence the exact comparison instead of a tolerance.
    CMetry::ToEqualStrength(alSame, alStandard);
    for (int i = 0; i < SpectralBands::Count; ++i)
        EXPECT_EQ(alSame[i], alStandard[i]);
    ReflectanceSpectrum alNone;
    CMetry::ToEqualStrength(alNone, alStandard);
    EXPECT_FALSE(alNone.IsValid());
    ReflectanceSpectrum alSample = Reddish(0.8);
    // Without a standard there is no target strength, so the sample keeps its values.
    CMetry::ToEqualStrength(alSample, ReflectanceSpectrum());
    EXPECT_EQ(alSample[5], Reddish(0.8)[5]);
}

TEST_F(StrengthTest, MetamerismIndexIsTheChangeOfTheLabDifference)
{
    const IllumClass alD65(IlluminantRepository::Get("D65"));
    const IllumClass alA(IlluminantRepository::Get("A"));
    // The order is standard, reference illuminant, test illuminant, observer.
    const MetamerieRechner alCalculator(Reddish(), alD65, alA, ObserverClass(TenDeg));
    EXPECT_FLOAT_EQ(alCalculator.RechneMetamerie(Reddish()), 0.0f);
    EXPECT_TRUE(std::isnan(float(alCalculator.RechneMetamerie(ReflectanceSpectrum()))));

    // A metameric pair: the sample adds to the standard a curve that D65 with
    // the 10 degree observer cannot see. Its Lab difference is 0 under D65, so
    // the index is the plain CIELAB difference under A.
    const MeasuringCondition alUnderD65 = Condition("D65", TenDeg);
    const auto& rlWeights = alUnderD65.GetWeights();
    std::vector<double> alCurve(SpectralBands::Count), alBasis[3];
    // The amplitude of 0.05 keeps the added curve small against the reflectances.
    for (int i = 0; i < SpectralBands::Count; ++i)
        alCurve[i] = 0.05 * std::sin(i * 0.7);
    const double* clRows[3] = {rlWeights.amX, rlWeights.amY, rlWeights.amZ};
    for (int r = 0; r < 3; ++r)
    {
        alBasis[r].assign(clRows[r], clRows[r] + SpectralBands::Count);
        // Subtracts the projection on a direction, leaving the part at right angles to it. From
        // (3, 4) along (2, 0): dot 6, norm 4, so 1.5 * (2, 0) is taken away and (0, 4) remains.
        const auto alRemove = [](std::vector<double>& rxFrom, const std::vector<double>& rxDirection) {
            double alDot = 0.0, alNorm = 0.0;
            for (int i = 0; i < SpectralBands::Count; ++i)
            {
                alDot += rxFrom[i] * rxDirection[i];
                alNorm += rxDirection[i] * rxDirection[i];
            }
            for (int i = 0; i < SpectralBands::Count; ++i)
                rxFrom[i] -= alDot / alNorm * rxDirection[i];
        };
        // Each weight row is first made orthogonal to the earlier ones. Without this, removing a
        // later row from the curve would bring back a part along an earlier one, and X or Y would
        // no longer be zero.
        for (int q = 0; q < r; ++q)
            alRemove(alBasis[r], alBasis[q]);
        alRemove(alCurve, alBasis[r]);
    }
    ReflectanceSpectrum alMetamer = Reddish();
    for (int i = 0; i < SpectralBands::Count; ++i)
        alMetamer.SetValue(i, alMetamer[i] + alCurve[i]);
    const auto alLab = [](const ReflectanceSpectrum& rxSpectrum, const MeasuringCondition& rxCondition) {
        return LABVector(XYZVector(rxSpectrum, rxCondition));
    };
    // Confirms the match under D65, on which the expected index below depends.
    ASSERT_LT(DeltaE::GetDeltaE(alLab(alMetamer, alUnderD65), alLab(Reddish(), alUnderD65)), 1e-3f);
    const MeasuringCondition alUnderA = Condition("A", TenDeg);
    const float alUnderAValue = DeltaE::GetDeltaE(alLab(alMetamer, alUnderA), alLab(Reddish(), alUnderA));
    // The pair must differ visibly under A, or an index stuck near zero would pass.
    ASSERT_GT(alUnderAValue, 0.5f);
    EXPECT_NEAR(alCalculator.RechneMetamerie(alMetamer), alUnderAValue, 2e-3);
    // Reference and test illuminant swapped: the same magnitude.
    const MetamerieRechner alSwapped(Reddish(), alA, alD65, ObserverClass(TenDeg));
    EXPECT_FLOAT_EQ(alSwapped.RechneMetamerie(alMetamer), alCalculator.RechneMetamerie(alMetamer));
}

TEST_F(StrengthTest, MetamerismTestIlluminantsStartAsAAndF11)
{
    // The starting values are visible here only if no earlier test has left its own illuminants
    // behind, which the fixture ensures.
    THSetting& rlSetting = THSetting::Instance();
    EXPECT_EQ(rlSetting.GetIllumClass1().GetName(), String("A"));
    EXPECT_EQ(rlSetting.GetIllumClass2().GetDisplayString(), String("F11 / TL84"));
    rlSetting.SetIllumClasses(IllumClass(IlluminantRepository::Get("F2")), IllumClass(IlluminantRepository::Get("D50")));
    EXPECT_EQ(rlSetting.GetIllumClass1().GetName(), String("F2"));
    EXPECT_EQ(rlSetting.GetIllumClass2().GetName(), String("D50"));
}

TEST_F(StrengthTest, MetamerismIlluminantsLiveInTheUserSettings)
{
    THSetting& rlSetting = THSetting::Instance();
    rlSetting.SetIllumClasses(IllumClass(IlluminantRepository::Get("F7")), IllumClass(IlluminantRepository::Get("C")));
    rlSetting.SaveProperties();
    EXPECT_EQ(UserConfig::Instance()->ReadKey("THSetting", "IllumClass1", ""), String("F7"));
    // Both illuminants are overwritten with A, so F7 and C can only reappear by being loaded.
    rlSetting.SetIllumClasses(IllumClass(IlluminantRepository::Get("A")), IllumClass(IlluminantRepository::Get("A")));
    rlSetting.LoadProperties();
    EXPECT_EQ(rlSetting.GetIllumClass1().GetName(), String("F7"));
    EXPECT_EQ(rlSetting.GetIllumClass2().GetName(), String("C"));
    // An unknown name leaves the illuminant as it is.
    UserConfig::Instance()->WriteKey("THSetting", "IllumClass2", "TL99");
    rlSetting.LoadProperties();
    EXPECT_EQ(rlSetting.GetIllumClass2().GetName(), String("C"));
}
