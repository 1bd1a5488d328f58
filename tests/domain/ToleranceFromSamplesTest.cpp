#include "domain/ToleranceFromSamples.h"

#include "domain/Sample.h"
#include "domain/Serie.h"
#include "platform/colour/DensityVector.h"
#include "platform/cxf/CXFTolerance.h"
#include "platform/instrument/TPtMesswert.h"
#include "tests/platform/colour/ColourTestData.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{
using Values = std::array<float, 6>;
constexpr double clNear = 1e-4;
constexpr double clDegree = 3.14159265358979323846 / 180.0;

TPtMesswert FromLab(double axL, double axA, double axB)
{
    TPtMesswert alValue;
    alValue.SetLab(LABVector(float(axL), float(axA), float(axB)));
    return alValue;
}

// A sample at L*, C*, h from a reference on the a* axis.
TPtMesswert FromLCh(double axL, double axC, double axHueDegrees)
{
    return FromLab(axL, axC * std::cos(axHueDegrees * clDegree), axC * std::sin(axHueDegrees * clDegree));
}

// The hue angle that gives dH* between chromas C1 and C2.
double HueFor(double axDH, double axC1, double axC2)
{
    return 2.0 * std::asin(axDH / (2.0 * std::sqrt(axC1 * axC2))) / clDegree;
}

std::vector<const TPtMesswert*> Pointers(const std::vector<TPtMesswert>& rxValues)
{
    std::vector<const TPtMesswert*> alPointers;
    for (const TPtMesswert& rlValue : rxValues)
        alPointers.push_back(&rlValue);
    return alPointers;
}

CXFTolerance Tolerance(int axMode, const Values& rxValues)
{
    CXFTolerance alTolerance;
    alTolerance.SetToleranceModus(axMode);
    alTolerance.SetV(rxValues[0], rxValues[1], rxValues[2], rxValues[3], rxValues[4], rxValues[5]);
    return alTolerance;
}

void ExpectValues(const CXFTolerance& rxTolerance, const Values& rxExpected, double axNear, const std::string& rxWhat)
{
    for (unsigned short i = 0; i < 6; ++i)
        EXPECT_NEAR(rxTolerance[i], rxExpected[i], axNear) << rxWhat << ", value " << i;
}

// 380-730 nm: axInRange from axFirstNm to axLastNm, axRest elsewhere.
std::vector<double> Band(double axRest, int axFirstNm, int axLastNm, double axInRange)
{
    std::vector<double> alValues(36, axRest);
    for (int i = 0; i < 36; ++i)
        if (380 + 10 * i >= axFirstNm && 380 + 10 * i <= axLastNm)
            alValues[i] = axInRange;
    return alValues;
}

void SetBand(std::vector<double>& rxValues, int axFirstNm, int axLastNm, double axInRange)
{
    for (int i = 0; i < 36; ++i)
        if (380 + 10 * i >= axFirstNm && 380 + 10 * i <= axLastNm)
            rxValues[i] = axInRange;
}
} // namespace

class ToleranceFromSamplesTest : public ColourTest
{
};

TEST_F(ToleranceFromSamplesTest, LargestDeltaEPlusMarginKeepsTheOtherValuesAndTheMode)
{
    const TPtMesswert alReference = FromLab(50, 10, -10);
    const std::vector<TPtMesswert> alSamples = {FromLab(50.8, 10, -10), FromLab(50, 8.7, -10),
                                                FromLab(50, 10, -9.6)};
    CXFTolerance alTolerance = Tolerance(0, {1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(ToleranceFromSamples(Pointers(alSamples), alReference, alTolerance, false));
    EXPECT_EQ(alTolerance.GetToleranceModus(), 0);
    ExpectValues(alTolerance, {1.31f, 2, 3, 4, 5, 6}, clNear, "CIE_dE 0.8, 1.3, 0.4");
}

// Published pairs, the sample first and the reference second (so CMC and
// CIE94 weight by the reference); a second sample on the reference shows
// that the largest difference counts. The parameters come from values 1 to 3.
TEST_F(ToleranceFromSamplesTest, DeltaEModesOnPublishedPairs)
{
    const std::map<std::string, std::pair<int, Values>> clModes = {
        {"dE76", {0, {0, 0, 0, 0, 0, 0}}},
        {"CMC_2_1", {3, {0, 2, 1, 0, 0, 0}}},
        {"CMC_1_1", {3, {0, 1, 1, 0, 0, 0}}},
        {"CIE94_GA", {6, {0, 1, 1, 1, 0, 0}}},
    };
    int alChecked = 0;
    for (const auto& rlRow : ColourTestData::ReadTable(ColourTestData::FixturePath("delta-e-reference.tsv")))
    {
        const auto alMode = clModes.find(rlRow.at("formula"));
        ASSERT_NE(alMode, clModes.end()) << rlRow.at("formula");
        using ColourTestData::Number;
        const TPtMesswert alReference = FromLab(Number(rlRow, "L2"), Number(rlRow, "a2"), Number(rlRow, "b2"));
        const std::vector<TPtMesswert> alSamples = {
            FromLab(Number(rlRow, "L1"), Number(rlRow, "a1"), Number(rlRow, "b1")), alReference};
        Values alStart = alMode->second.second;
        CXFTolerance alTolerance = Tolerance(alMode->second.first, alStart);
        ASSERT_TRUE(ToleranceFromSamples(Pointers(alSamples), alReference, alTolerance, false));
        const double alExpected = Number(rlRow, "expected");
        alStart[0] = float(alExpected + 0.01);
        ExpectValues(alTolerance, alStart, std::max(Number(rlRow, "tolerance"), 2e-5 * alExpected) + clNear,
                     rlRow.at("formula") + " " + rlRow.at("expected"));
        ++alChecked;
    }
    EXPECT_GT(alChecked, 0);
}

TEST_F(ToleranceFromSamplesTest, CIEDE2000OnSharmasPairs)
{
    for (const auto& rlRow : ColourTestData::ReadTable(ColourTestData::FixturePath("ciede2000-sharma.tsv")))
    {
        using ColourTestData::Number;
        // Exactly opposite hues (pairs 10 and 14) sit on the 180 degree edge,
        // which the single-precision XYZ of a measured value cannot hold.
        if (Number(rlRow, "a1") == -Number(rlRow, "a2") && Number(rlRow, "b1") == -Number(rlRow, "b2"))
            continue;
        const TPtMesswert alReference = FromLab(Number(rlRow, "L2"), Number(rlRow, "a2"), Number(rlRow, "b2"));
        const std::vector<TPtMesswert> alSamples = {
            FromLab(Number(rlRow, "L1"), Number(rlRow, "a1"), Number(rlRow, "b1"))};
        CXFTolerance alTolerance = Tolerance(10, {0, 1, 1, 1, 7, 7});
        ASSERT_TRUE(ToleranceFromSamples(Pointers(alSamples), alReference, alTolerance, false));
        ExpectValues(alTolerance, {float(Number(rlRow, "dE00") + 0.01), 1, 1, 1, 7, 7}, 5e-4,
                     "dE00 " + rlRow.at("dE00"));
    }
}

// Box modes: the largest positive difference of each component plus 0.01 in
// values 0-2, the largest negative one as a magnitude plus 0.01 in values 3-5.
// The qv values are DIN 99 by hand: L99 = 105.51 ln(1 + 0.0158 L*);
// a*, b* turned by 16 degrees, b scaled by 0.7, C99 = ln(1 + 0.045 G) / 0.045.
TEST_F(ToleranceFromSamplesTest, BoxModesTakeTheExtremesOfEachComponentAndSide)
{
    struct Case
    {
        const char* amWhat;
        int amMode;
        TPtMesswert amReference;
        std::vector<TPtMesswert> amSamples;
        Values amExpected;
    };
    const Case clCases[] = {
        {"CIE_dLab dL* +0.5, -0.2", 1, FromLab(50, 10, -10), {FromLab(50.5, 10, -10), FromLab(49.8, 10, -10)},
         {0.51f, 0.01f, 0.01f, 0.21f, 0.01f, 0.01f}},
        {"CIE_dLab da* +0.3, db* -0.4", 1, FromLab(50, 10, -10), {FromLab(50, 10.3, -10), FromLab(50, 10, -10.4)},
         {0.01f, 0.31f, 0.01f, 0.01f, 0.01f, 0.41f}},
        {"QV_dLab neutral L* +1, -0.5", 4, FromLab(50, 0, 0), {FromLab(51, 0, 0), FromLab(49.5, 0, 0)},
         {0.92723f + 0.01f, 0.01f, 0.01f, 0.46669f + 0.01f, 0.01f, 0.01f}},
        {"QV_dLab a* +10", 4, FromLab(50, 0, 0), {FromLab(50, 10, 0)},
         {0.01f, 7.96280f + 0.01f, 0.01f, 0.01f, 0.01f, 1.59831f + 0.01f}},
    };
    for (const Case& c : clCases)
    {
        CXFTolerance alTolerance = Tolerance(c.amMode, {9, 9, 9, 9, 9, 9});
        ASSERT_TRUE(ToleranceFromSamples(Pointers(c.amSamples), c.amReference, alTolerance, false)) << c.amWhat;
        EXPECT_EQ(alTolerance.GetToleranceModus(), c.amMode);
        ExpectValues(alTolerance, c.amExpected, 2e-4, c.amWhat);
    }
}

// Elliptical modes: widened in steps of 0.1 until every sample lies inside,
// no margin; each bound limited to 10, at most 100 steps.
TEST_F(ToleranceFromSamplesTest, EllipsoidIsWidenedUntilEverySampleLiesInside)
{
    const TPtMesswert alReference = FromLCh(50, 20, 0);
    struct Case
    {
        const char* amWhat;
        int amMode;
        std::vector<TPtMesswert> amSamples;
        Values amExpected;
    };
    const Case clCases[] = {
        // Zero widths of C and H: outside; one step makes (0.5/0.6)^2 < 1.
        {"CIE_dLCH one sample dL* +1", 8, {FromLCh(51, 20, 0)}, {1.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f}},
        // Corners (+1, +1, +1) and (-1, -1, -1): 3 / H^2 < 1 from H = 1.8 on.
        {"CIE_dLCH opposite corners",
         8,
         {FromLCh(51, 21, HueFor(1, 20, 21)), FromLCh(49, 19, HueFor(-1, 20, 19))},
         {1.8f, 1.8f, 1.8f, 1.8f, 1.8f, 1.8f}},
        {"QV_dLCH one neutral-axis step", 9, {FromLCh(51, 20, 0)}, {0.92723f + 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f}},
        // Never inside: every bound ends at 10, the one beyond it cut back.
        {"CIE_dLCH dL* +20", 8, {FromLCh(70, 20, 0)}, {10, 10, 10, 10, 10, 10}},
        {"QV_dLCH dL +20", 9, {FromLCh(75, 20, 0)}, {10, 10, 10, 10, 10, 10}},
    };
    for (const Case& c : clCases)
    {
        CXFTolerance alTolerance = Tolerance(c.amMode, {5, 5, 5, 5, 5, 5});
        ASSERT_TRUE(ToleranceFromSamples(Pointers(c.amSamples), alReference, alTolerance, false)) << c.amWhat;
        ExpectValues(alTolerance, c.amExpected, 2e-3, c.amWhat);
    }
}

TEST_F(ToleranceFromSamplesTest, WithoutSamplesTheMarginsAlone)
{
    const TPtMesswert alReference = FromLab(50, 10, -10);
    CXFTolerance alDeltaE = Tolerance(0, {3, 3, 3, 3, 3, 3});
    ASSERT_TRUE(ToleranceFromSamples({nullptr}, alReference, alDeltaE, false));
    ExpectValues(alDeltaE, {0.01f, 3, 3, 3, 3, 3}, 1e-6, "CIE_dE");
    // An ellipse without samples has nothing to fit: the widths are zero at once.
    CXFTolerance alEllipse = Tolerance(8, {3, 3, 3, 3, 3, 3});
    ASSERT_TRUE(ToleranceFromSamples({}, alReference, alEllipse, false));
    ExpectValues(alEllipse, {0, 0, 0, 0, 0, 0}, 1e-6, "CIE_dLCH");
}

// Densities at the reference's dominant filter, whatever the sample's own.
// Status T red responds from 570 to 710 nm only, so a flat reflectance R
// there gives a cyan density of -log10(R) exactly.
TEST_F(ToleranceFromSamplesTest, DensityAtTheReferencesDominantFilter)
{
    TPtMesswert alReference(ReflectanceSpectrum(Band(0.8, 570, 730, 0.1)));
    std::vector<double> alMagenta = Band(0.8, 570, 730, 0.5);
    SetBand(alMagenta, 480, 560, 0.02);
    // A sample without a spectrum has no density and raises nothing.
    const std::vector<TPtMesswert> alSamples = {TPtMesswert(ReflectanceSpectrum(Band(0.8, 570, 730, 0.2))),
                                                TPtMesswert(ReflectanceSpectrum(alMagenta)), FromLab(20, 0, 0)};
    ASSERT_EQ(DensityVector(alReference.GetSpectrum(), false).AutoFilter(), DensityVector::Cyan);
    ASSERT_EQ(DensityVector(alSamples[1].GetSpectrum(), false).AutoFilter(), DensityVector::Magenta);

    CXFTolerance alTolerance = Tolerance(7, {1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(ToleranceFromSamples(Pointers(alSamples), alReference, alTolerance, false));
    // |1 - (-log10 0.5)| = 0.69897.
    ExpectValues(alTolerance, {1, 2, 3, 4, 0.69897f + 0.01f, 6}, clNear, "dD cyan");
}

TEST_F(ToleranceFromSamplesTest, NothingChangesWithoutAReferenceSpectrumOrForAnUnknownMode)
{
    const std::vector<TPtMesswert> alSamples = {TPtMesswert(ReflectanceSpectrum(0.2))};
    const Values clStart = {1, 2, 3, 4, 5, 6};
    struct Case { const char* amWhat; int amMode; TPtMesswert amReference; };
    const Case clCases[] = {
        {"dD, Lab reference", 7, FromLab(50, 0, 0)},
        {"dD, empty reference", 7, TPtMesswert()},
        {"mode 11", 11, TPtMesswert(ReflectanceSpectrum(0.3))},
        {"mode -1", -1, TPtMesswert(ReflectanceSpectrum(0.3))},
    };
    for (const Case& c : clCases)
    {
        CXFTolerance alTolerance = Tolerance(c.amMode, clStart);
        EXPECT_FALSE(ToleranceFromSamples(Pointers(alSamples), c.amReference, alTolerance, false)) << c.amWhat;
        ExpectValues(alTolerance, clStart, 0.0, c.amWhat);
    }
}

// The series' samples are fetched in order: the last becomes current.
TEST_F(ToleranceFromSamplesTest, SeriesSamplesAreFetchedAndTheLastBecomesCurrent)
{
    const TPtMesswert alReference = FromLab(50, 10, -10);
    Serie alSerie(alReference);
    for (const TPtMesswert& rlSample : {FromLab(50.4, 10, -10), FromLab(51.3, 10, -10), FromLab(50, 10.8, -10)})
        alSerie.AddSample(boost::make_shared<Sample>(rlSample));
    alSerie.SetCurSamplePos(0);
    CXFTolerance alTolerance = Tolerance(0, {1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(ToleranceFromSamples(alSerie, alReference, alTolerance));
    ExpectValues(alTolerance, {1.31f, 2, 3, 4, 5, 6}, clNear, "series");
    EXPECT_EQ(alSerie.GetCurSamplePos(), 2);
}
