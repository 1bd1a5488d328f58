// ASTM E308 weighting with E2022 weights: the method itself, the data file
// against the published tables, and L*a*b* of smooth spectra against values
// computed here from the published method by a route of their own.

#include "platform/colour/AstmWeights.h"
#include "platform/colour/LABVector.h"
#include "platform/colour/ReflectanceSpectrum.h"

#include "ColourTestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <stdexcept>

using pellucor::cmetry::IlluminantRepository;

namespace
{
// A curve at 1 nm from 360 to 780 nm.
AstmWeights::SampledCurve OneNm(double (*axValue)(double))
{
    AstmWeights::SampledCurve alCurve{360.0, 1.0, {}};
    for (int nm = 360; nm <= 780; ++nm)
        alCurve.amValues.push_back(axValue(nm));
    return alCurve;
}

double Sum(const std::vector<double>& rxValues)
{
    return std::accumulate(rxValues.begin(), rxValues.end(), 0.0);
}
} // namespace

TEST(AstmWeights, CurvesAreLinearBetweenTheirPointsAndZeroOutsideThem)
{
    const AstmWeights::SampledCurve alCurve{380.0, 5.0, {10.0, 20.0, 40.0}};
    EXPECT_EQ(alCurve.At(380.0), 10.0);
    EXPECT_EQ(alCurve.At(385.0), 20.0);
    EXPECT_EQ(alCurve.At(390.0), 40.0);
    EXPECT_NEAR(alCurve.At(381.0), 12.0, 1e-12);
    EXPECT_NEAR(alCurve.At(388.0), 32.0, 1e-12);
    EXPECT_EQ(alCurve.At(379.0), 0.0);
    EXPECT_EQ(alCurve.At(391.0), 0.0);
    EXPECT_EQ(alCurve.End(), 390.0);
}

// Lagrange interpolation of degree two or three reproduces a quadratic: the
// weights applied to a quadratic reflectance at the 10 nm points give the 1 nm
// sum of power x colour matching x reflectance exactly.
TEST(AstmWeights, AQuadraticReflectanceIsSummedExactlyAt1Nm)
{
    const AstmWeights::SampledCurve alPower{360.0, 5.0, std::vector<double>(85, 1.0)};
    const AstmWeights::Observer alObserver = {
        OneNm([](double nm) { return std::exp(-std::pow((nm - 600.0) / 40.0, 2)); }),
        OneNm([](double nm) { return std::exp(-std::pow((nm - 555.0) / 45.0, 2)); }),
        OneNm([](double nm) { return 1.0 + std::sin(nm / 37.0); })};
    const auto alReflectance = [](double nm) { return 0.3 + 2e-3 * (nm - 500.0) - 4e-6 * (nm - 500.0) * (nm - 600.0); };
    const AstmWeights::WeightRows alRows = AstmWeights::Compute(alPower, alObserver, 360, 780);
    ASSERT_EQ(alRows.amFirst, 360);
    for (int c = 0; c < 3; ++c)
    {
        const std::vector<double>& rlRow = alRows.amRows[std::size_t(c)];
        ASSERT_EQ(rlRow.size(), 43u);
        double alWeighted = 0.0;
        for (std::size_t k = 0; k < rlRow.size(); ++k)
            alWeighted += rlRow[k] * alReflectance(360.0 + 10.0 * double(k));
        double alDirect = 0.0;
        for (int nm = 360; nm <= 780; ++nm)
            alDirect += alObserver[std::size_t(c)].At(nm) * alReflectance(nm);
        EXPECT_NEAR(alWeighted, alDirect, 1e-9 * std::fabs(alDirect)) << c;
        // The coefficients of each wavelength sum to one.
        double alPlain = 0.0;
        for (int nm = 360; nm <= 780; ++nm)
            alPlain += alObserver[std::size_t(c)].At(nm);
        EXPECT_NEAR(Sum(rlRow), alPlain, 1e-9 * alPlain) << c;
    }
}

TEST(AstmWeights, TruncationAddsTheOuterWeightsToTheEndPoints)
{
    const AstmWeights::SampledCurve alPower{360.0, 5.0, std::vector<double>(85, 1.0)};
    const AstmWeights::SampledCurve alFlat = OneNm([](double) { return 1.0; });
    const AstmWeights::Observer alObserver = {alFlat, alFlat, alFlat};
    const AstmWeights::WeightRows alFull = AstmWeights::Compute(alPower, alObserver, 360, 780);
    const AstmWeights::WeightRows alCut = AstmWeights::Compute(alPower, alObserver, 400, 700);
    ASSERT_EQ(alCut.amFirst, 400);
    const std::vector<double>& rlFull = alFull.amRows[1];
    const std::vector<double>& rlCut = alCut.amRows[1];
    ASSERT_EQ(rlCut.size(), 31u);
    EXPECT_NEAR(rlCut[0], rlFull[0] + rlFull[1] + rlFull[2] + rlFull[3] + rlFull[4], 1e-12);
    for (std::size_t k = 1; k < 30; ++k)
        EXPECT_EQ(rlCut[k], rlFull[k + 4]) << k;
    EXPECT_NEAR(rlCut[30], Sum(std::vector<double>(rlFull.begin() + 34, rlFull.end())), 1e-12);
    EXPECT_NEAR(Sum(rlCut), 421.0, 1e-9);
    // Flat power and matching functions: the inner points take 10 nm each.
    EXPECT_NEAR(rlFull[20], 10.0, 1e-12);
}

TEST(AstmWeights, RangesOffTheTenNanometrePointsAreRefused)
{
    const AstmWeights::SampledCurve alFlat = OneNm([](double) { return 1.0; });
    const AstmWeights::Observer alObserver = {alFlat, alFlat, alFlat};
    EXPECT_THROW(AstmWeights::Compute(alFlat, alObserver, 350, 700), std::invalid_argument);
    EXPECT_THROW(AstmWeights::Compute(alFlat, alObserver, 380, 790), std::invalid_argument);
    EXPECT_THROW(AstmWeights::Compute(alFlat, alObserver, 385, 730), std::invalid_argument);
    EXPECT_THROW(AstmWeights::Compute(alFlat, alObserver, 700, 400), std::invalid_argument);
    EXPECT_NO_THROW(AstmWeights::Compute(alFlat, alObserver, 380, 730));
}

namespace
{
using ColourTestData::Row;

// The published tables of tools/data, by wavelength and column; an empty cell is left out.
std::map<int, std::map<std::string, double>> PublishedTable(const char* pxName)
{
    std::map<int, std::map<std::string, double>> alTable;
    for (const Row& rlRow : ColourTestData::ReadTable(TestPaths::Source("tools/data/") + pxName))
    {
        const int nm = int(ColourTestData::Number(rlRow, "nm"));
        for (const auto& [rlColumn, rlText] : rlRow)
            if (rlColumn != "nm" && !rlText.empty())
                alTable[nm][rlColumn] = ColourTestData::Number(rlRow, rlColumn);
    }
    return alTable;
}

const std::map<int, std::map<std::string, double>>& Observers()
{
    static const auto alTable = PublishedTable("cie-observers-1nm.tsv");
    return alTable;
}

const std::map<int, std::map<std::string, double>>& Illuminants()
{
    static const auto alTable = PublishedTable("cie-illuminants.tsv");
    return alTable;
}

// Written from ASTM E308 / E2022 without the code under test: the
// reflectance is interpolated to 1 nm (Neville's scheme on the nearest four
// 10 nm points, three in the first and last interval of 360..780 nm), taken
// as its end values beyond 380 and 730 nm (what E308's truncation of the
// weights amounts to), and summed with the illuminant interpolated linearly
// from its 5 nm table (0 where the CIE defines none) and the 1 nm
// colour-matching functions; k makes Y of the perfect reflector 100.
struct HandValues
{
    XyzValue amXYZ;
    XyzValue amWhite;
};

double Neville(const double* pxWavelengths, const double* pxValues, int axCount, double axAt)
{
    double alP[4];
    for (int i = 0; i < axCount; ++i)
        alP[i] = pxValues[i];
    for (int m = 1; m < axCount; ++m)
        for (int i = 0; i + m < axCount; ++i)
            alP[i] = ((axAt - pxWavelengths[i + m]) * alP[i] + (pxWavelengths[i] - axAt) * alP[i + 1])
                     / (pxWavelengths[i] - pxWavelengths[i + m]);
    return alP[0];
}

HandValues ByHand(const std::vector<double>& rxSpectrum, const std::string& rxIlluminant, const std::string& rxObserver)
{
    double alPoints[43], alValues[43];
    for (int k = 0; k < 43; ++k)
    {
        alPoints[k] = 360.0 + 10.0 * k;
        alValues[k] = rxSpectrum[std::size_t(std::clamp(k - 2, 0, 35))];
    }
    const auto alPower = [&](int nm) {
        const int alLow = nm - nm % 5;
        const auto alA = Illuminants().at(alLow).find(rxIlluminant);
        if (nm % 5 == 0)
            return alA == Illuminants().at(alLow).end() ? 0.0 : alA->second;
        const auto alB = Illuminants().at(alLow + 5).find(rxIlluminant);
        if (alA == Illuminants().at(alLow).end() || alB == Illuminants().at(alLow + 5).end())
            return 0.0;
        return alA->second + (alB->second - alA->second) * (nm - alLow) / 5.0;
    };
    double alSums[3] = {}, alWhite[3] = {};
    for (int nm = 360; nm <= 780; ++nm)
    {
        const int j = std::min((nm - 360) / 10, 41);
        const int alFirst = j == 0 ? 0 : (j == 41 ? 40 : j - 1);
        const int alCount = j == 0 || j == 41 ? 3 : 4;
        const double alR = Neville(alPoints + alFirst, alValues + alFirst, alCount, nm);
        const double alS = alPower(nm);
        const auto& rlCmf = Observers().at(nm);
        const char* const clNames[] = {"x", "y", "z"};
        for (int c = 0; c < 3; ++c)
        {
            const double alProduct = alS * rlCmf.at(clNames[c] + rxObserver);
            alSums[c] += alProduct * alR;
            alWhite[c] += alProduct;
        }
    }
    const double k = 100.0 / alWhite[1];
    return {{k * alSums[0], k * alSums[1], k * alSums[2]}, {k * alWhite[0], k * alWhite[1], k * alWhite[2]}};
}

// CIE 15 CIELAB, with the exact constants.
LabValue HandLab(const XyzValue& rxXYZ, const XyzValue& rxWhite)
{
    const auto f = [](double t) {
        const double d = 6.0 / 29.0;
        return t > d * d * d ? std::cbrt(t) : t / (3.0 * d * d) + 4.0 / 29.0;
    };
    const double fx = f(rxXYZ.X / rxWhite.X), fy = f(rxXYZ.Y / rxWhite.Y), fz = f(rxXYZ.Z / rxWhite.Z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

// Smooth reflectances (1.0 = 100 %) at 380..730 nm.
std::vector<double> Smooth(double (*axValue)(double))
{
    std::vector<double> alValues;
    for (int i = 0; i < SpectralBands::Count; ++i)
        alValues.push_back(axValue(SpectralBands::Wavelength(i)));
    return alValues;
}

class AstmReferenceTest : public ColourTest
{
};
} // namespace

// The data file's observers and illuminants are the published tables of tools/data.
TEST_F(AstmReferenceTest, TheDataFileTranscribesThePublishedTables)
{
    const pellucor::cmetry::ColourTables alTables =
        pellucor::cmetry::CMetryFilter::ReadTables(ColourTestData::DataFile("CMetryFilters.xml"));
    const char* const clNames[] = {"x", "y", "z"};
    for (const auto& [rlSuffix, rlObserver] :
         {std::pair<std::string, const AstmWeights::Observer*>{"2", &alTables.amTwoDegree}, {"10", &alTables.amTenDegree}})
        for (int c = 0; c < 3; ++c)
        {
            const AstmWeights::SampledCurve& rlCurve = (*rlObserver)[std::size_t(c)];
            ASSERT_EQ(rlCurve.amStart, 360.0);
            ASSERT_EQ(rlCurve.amStep, 1.0);
            ASSERT_EQ(rlCurve.amValues.size(), Observers().size());
            for (const auto& [nm, rlColumns] : Observers())
                EXPECT_EQ(rlCurve.amValues[std::size_t(nm - 360)], rlColumns.at(clNames[c] + rlSuffix))
                    << rlSuffix << clNames[c] << " " << nm;
        }
    ASSERT_EQ(alTables.amIlluminants.size(), 10u);
    for (const auto& rlIlluminant : alTables.amIlluminants)
    {
        const AstmWeights::SampledCurve& rlPower = rlIlluminant.amPower;
        EXPECT_EQ(rlPower.amStep, 5.0) << rlIlluminant.amName;
        if (rlIlluminant.amName == "E")
        {
            // Equal energy as CIE 15 defines it: 100 at every 5 nm of 300..830 nm.
            EXPECT_EQ(rlPower.amStart, 300.0);
            EXPECT_EQ(rlPower.amValues, std::vector<double>(107, 100.0));
            continue;
        }
        int alCount = 0;
        for (const auto& [nm, rlColumns] : Illuminants())
        {
            const auto alValue = rlColumns.find(rlIlluminant.amName);
            if (nm < 360 || alValue == rlColumns.end())
                continue;
            const double alPosition = (nm - rlPower.amStart) / rlPower.amStep;
            ASSERT_GE(alPosition, 0.0) << rlIlluminant.amName << " " << nm;
            ASSERT_LT(alPosition, double(rlPower.amValues.size())) << rlIlluminant.amName << " " << nm;
            EXPECT_EQ(rlPower.amValues[std::size_t(alPosition)], alValue->second) << rlIlluminant.amName << " " << nm;
            ++alCount;
        }
        // Every value the CIE defines from 360 nm on, and no other.
        EXPECT_EQ(int(rlPower.amValues.size()), alCount) << rlIlluminant.amName;
    }
}

// ASTM E308 by hand against the program, with every value in double: the
// program's L*a*b* (single-precision XYZ) within 0.01 of the hand values.
TEST_F(AstmReferenceTest, SmoothSpectraGiveTheLabOfTheMethodComputedByHand)
{
    const std::vector<double> clSpectra[] = {
        Smooth([](double nm) { return 0.08 + 0.75 / (1.0 + std::exp(-(nm - 590.0) / 18.0)); }), // red
        Smooth([](double nm) { return 0.05 + 0.55 * std::exp(-std::pow((nm - 460.0) / 45.0, 2)); }), // blue
        Smooth([](double nm) { return 0.12 + 0.5 * std::exp(-std::pow((nm - 530.0) / 35.0, 2)); }), // green
        Smooth([](double nm) { return 0.9 - 0.6 / (1.0 + std::exp(-(nm - 500.0) / 25.0)); }), // cyan-ish
    };
    const std::pair<const char*, ObserverType> clConditions[] = {{"A", TenDeg}, {"D65", TwoDeg}, {"F11", TenDeg}};
    for (const auto& [plIlluminant, alObserver] : clConditions)
    {
        const std::string alSuffix = alObserver == TwoDeg ? "2" : "10";
        const MeasuringCondition alCondition = Condition(plIlluminant, alObserver);
        for (const std::vector<double>& rlSpectrum : clSpectra)
        {
            const HandValues alHand = ByHand(rlSpectrum, plIlluminant, alSuffix);
            const LabValue alExpected = HandLab(alHand.amXYZ, alHand.amWhite);
            const LABVector alLab(XYZVector(ReflectanceSpectrum(rlSpectrum), alCondition));
            const double alDE = std::sqrt(std::pow(alLab[0] - alExpected.L, 2) + std::pow(alLab[1] - alExpected.a, 2)
                                          + std::pow(alLab[2] - alExpected.b, 2));
            EXPECT_LT(alDE, 0.01) << plIlluminant << "/" << alSuffix << " L* " << alExpected.L << " a* "
                                  << alExpected.a << " b* " << alExpected.b;
            const XyzValue& rlWhite = alCondition.GetWhite();
            EXPECT_NEAR(rlWhite.X, alHand.amWhite.X, 1e-6) << plIlluminant;
            EXPECT_NEAR(rlWhite.Y, alHand.amWhite.Y, 1e-6) << plIlluminant;
            EXPECT_NEAR(rlWhite.Z, alHand.amWhite.Z, 1e-6) << plIlluminant;
        }
    }
}
