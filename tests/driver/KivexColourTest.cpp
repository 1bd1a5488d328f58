// The driver's colorimetry against published reference values.
#include "driver/KivexColour.h"
#include "platform/base/NumberText.h"
#include "tests/support/TestPaths.h"
#include "tools/kivex-weights/KivexWeightTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Row = std::map<std::string, std::string>;
using Spectrum = std::array<float, KV_SPECTRUM_POINTS>;

// Parses a tab-separated fixture into one map per line, keyed by the header line's cells. A file
// that can't be opened yields no rows rather than an error, so callers must check the row count. A
// blank line still adds an empty row to that count.
std::vector<Row> ReadTable(const std::string& rxName)
{
    std::ifstream xFile(TestPaths::Fixture("colour/") + rxName);
    const auto Split = [](const std::string& rxLine) {
        std::vector<std::string> axCells;
        std::stringstream xStream(rxLine);
        std::string xCell;
        // getline yields no final cell when a line ends in a tab, so an empty last column is
        // absent from the cells rather than an empty string.
        while (std::getline(xStream, xCell, '\t'))
            axCells.push_back(xCell);
        return axCells;
    };
    std::vector<Row> axRows;
    std::string xLine;
    std::getline(xFile, xLine);
    const auto axHeader = Split(xLine);
    while (std::getline(xFile, xLine))
    {
        const auto axCells = Split(xLine);
        Row xRow;
        // Stops at the shorter of header and line: a short line leaves its last keys out of the
        // map, and cells beyond the header are dropped.
        for (size_t i = 0; i < axHeader.size() && i < axCells.size(); ++i)
            xRow[axHeader[i]] = axCells[i];
        axRows.push_back(xRow);
    }
    return axRows;
}

double Number(const Row& rxRow, const std::string& rxKey)
{
    // A column the row lacks makes at() throw, so a misspelt key or short line fails the test
    // instead of reading as 0.
    return NumberText::ToFloat(rxRow.at(rxKey)).value();
}

// Picks one of the two colours of a row by its column suffix: "1" reads L1, a1 and b1. The values
// narrow to float because KvLab holds single precision.
KvLab Lab(const Row& rxRow, const std::string& rxSuffix)
{
    return {float(Number(rxRow, "L" + rxSuffix)), float(Number(rxRow, "a" + rxSuffix)),
            float(Number(rxRow, "b" + rxSuffix))};
}

Spectrum Flat(float axValue)
{
    Spectrum x;
    x.fill(axValue);
    return x;
}
} // namespace

using namespace KvColour;

TEST(KivexColour, CIEDE2000MatchesTheSharmaPairs)
{
    const auto axRows = ReadTable("ciede2000-sharma.tsv");
    // Must come before the loop: with a missing fixture there would be no rows, and the test would
    // pass without comparing anything.
    ASSERT_EQ(axRows.size(), 34u);
    for (const auto& rxRow : axRows)
        EXPECT_NEAR(DeltaE2000(Lab(rxRow, "1"), Lab(rxRow, "2"), 1, 1, 1), Number(rxRow, "dE00"), 5e-4)
            << rxRow.at("L1") << " " << rxRow.at("a1") << " " << rxRow.at("b1");
}

// The table's sample is L1 a1 b1 and its standard L2 a2 b2; the driver takes the standard first.
TEST(KivexColour, DifferencesMatchThePublishedReferenceValues)
{
    const auto axRows = ReadTable("delta-e-reference.tsv");
    ASSERT_EQ(axRows.size(), 15u);
    for (const auto& rxRow : axRows)
    {
        // The order matters for CIE94 and CMC, which take their weights from the standard's chroma
        // (CMC also from its lightness and hue); swapped arguments would give other values.
        const KvLab xSample = Lab(rxRow, "1"), xStandard = Lab(rxRow, "2");
        const std::string xFormula = rxRow.at("formula");
        // A formula name that matches no branch leaves -1, which no colour difference can be, so
        // the row fails instead of being skipped.
        double xValue = -1.0;
        if (xFormula == "dE76")
            xValue = DeltaEab(xStandard, xSample);
        else if (xFormula == "CIE94_GA")
            xValue = DeltaE94(xStandard, xSample, 1, 1, 1, false);
        else if (xFormula == "CMC_2_1")
            xValue = DeltaECMC(xStandard, xSample, 2, 1);
        else if (xFormula == "CMC_1_1")
            xValue = DeltaECMC(xStandard, xSample, 1, 1);
        // Float records: single-precision rounding on top of the printed precision.
        const double xExpected = Number(rxRow, "expected");
        // The allowance grows with the value: an expected 50 adds 2e-5 + 5e-6 = 2.5e-5 to the
        // row's own tolerance.
        EXPECT_NEAR(xValue, xExpected, Number(rxRow, "tolerance") + 2e-5 + 1e-7 * xExpected)
            << xFormula << " " << rxRow.at("test");
        if (xFormula == "CIE94_GA")
        {
            // With its six factors at 1 and the coefficients 0.045 and 0.015, the parametric
            // formula becomes the graphic arts form of CIE94, so both functions must agree.
            EXPECT_NEAR(DeltaEParametric(xStandard, xSample, 1, 1, 1, 1, 1, 1, 0.045, 0.015), xValue, 1e-9);
        }
    }
}

TEST(KivexColour, APerfectWhiteGivesEveryWhitePoint)
{
    const Spectrum xWhite = Flat(100.0f);
    for (int nIndex = 0; nIndex < KV_ILLUMINANT_COUNT; ++nIndex)
    {
        double X = 0, Y = 0, Z = 0;
        ASSERT_TRUE(SpectrumToXYZ(xWhite.data(), nIndex, X, Y, Z));
        // The rows sum to 1000 times the white point exactly.
        EXPECT_NEAR(X, gKvWhites[nIndex].Xn, 1e-9) << nIndex;
        EXPECT_NEAR(Y, gKvWhites[nIndex].Yn, 1e-9) << nIndex;
        EXPECT_NEAR(Z, gKvWhites[nIndex].Zn, 1e-9) << nIndex;
        KvLab xLab;
        ASSERT_TRUE(SpectrumToLab(xWhite.data(), xLab, nIndex, false));
        // At the white point each ratio to the white is 1, so L is 116 - 16 = 100 and a and b are
        // 500 and 200 times zero.
        EXPECT_NEAR(xLab.L, 100.0, 0.01) << nIndex;
        EXPECT_NEAR(xLab.a, 0.0, 0.05) << nIndex;
        EXPECT_NEAR(xLab.b, 0.0, 0.05) << nIndex;
    }
    double X = 0, Y = 0, Z = 0;
    // The loop above needs success for every index below KV_ILLUMINANT_COUNT, so this refusal of
    // 18 also keeps the count from growing past 18 unnoticed.
    EXPECT_FALSE(SpectrumToXYZ(xWhite.data(), 18, X, Y, Z));
    EXPECT_FALSE(SpectrumToXYZ(xWhite.data(), -1, X, Y, Z));
    // X was 0 before both refused calls; a partial sum left behind would show here.
    EXPECT_EQ(X, 0.0);
}

// The reference values of index 6 (D65, 2 degrees): the ends of x, the peak
// of y and the start and end of z.
TEST(KivexColour, TheD65TwoDegreeWeightsHoldTheirReferenceValues)
{
    // Entry i of a row is the weight at 400 + 10 * i nm, and rows 0, 1 and 2 belong to X, Y and Z.
    // Weights are integers in thousandths: 131 stands for 0.131 on the scale where Y of the white
    // is 100.
    const KvWeights& rxW = gKvWeights[6];
    const int* pX = rxW.anRow[0];
    const int* pY = rxW.anRow[1];
    const int* pZ = rxW.anRow[2];
    const int anXStart[] = {131, 376, 1200, 2396};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pX[i], anXStart[i]) << 400 + 10 * i << " nm";
    const int anXEnd[] = {341, 153, 151};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pX[28 + i], anXEnd[i]) << 680 + 10 * i << " nm";
    EXPECT_EQ(std::max_element(pY, pY + KV_SPECTRUM_POINTS) - pY, 15); // 550 nm
    EXPECT_EQ(pY[15], 9752);
    EXPECT_EQ(std::accumulate(pY, pY + KV_SPECTRUM_POINTS, 0), 100000);
    const int anZStart[] = {618, 1788, 5765};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pZ[i], anZStart[i]) << 400 + 10 * i << " nm";
    for (int i = 23; i < KV_SPECTRUM_POINTS; ++i) // 630 nm on
        EXPECT_EQ(pZ[i], 0) << 400 + 10 * i << " nm";
}

TEST(KivexColour, EveryRowSumsToAThousandTimesItsWhitePoint)
{
    for (int nIndex = 0; nIndex < KV_ILLUMINANT_COUNT; ++nIndex)
    {
        const KvWhite& rxWhite = gKvWhites[nIndex];
        const double axWhite[3] = {rxWhite.Xn, rxWhite.Yn, rxWhite.Zn};
        for (int c = 0; c < 3; ++c)
        {
            const int* pRow = gKvWeights[nIndex].anRow[c];
            // Rounds rather than truncates, since a decimal white times 1000 may land just under
            // the integer: a white of 95.047 needs a sum of 95047, not 95046.
            EXPECT_EQ(std::accumulate(pRow, pRow + KV_SPECTRUM_POINTS, 0), std::lround(axWhite[c] * 1000))
                << nIndex << " " << "xyz"[c];
        }
    }
}

// Indices 14 and 15 are CIE F12: their x weights peak at 610 nm as the
// reference tables' three-band source does, at 32715 (index 14) against its
// 36035.
TEST(KivexColour, TheThreeBandSourcePeaksAt610Nm)
{
    for (int nIndex : {14, 15})
    {
        const int* pX = gKvWeights[nIndex].anRow[0];
        // Entry 21 is 400 + 210 = 610 nm. max_element returns the first of equal maxima.
        EXPECT_EQ(std::max_element(pX, pX + KV_SPECTRUM_POINTS) - pX, 21) << nIndex;
    }
    EXPECT_EQ(gKvWeights[14].anRow[0][21], 32715);
}

// The committed tables are what the generator makes from the repository's data file.
TEST(KivexColour, TheWeightsAreTheGeneratorsFromTheDataFile)
{
    const std::vector<KivexWeightTables::Table> axTables = KivexWeightTables::Make(
        pellucor::cmetry::CMetryFilter::ReadTables(TestPaths::Source("resources/Data/CMetryFilters.xml")), gKvWhites);
    // Guards the indexing of axTables below, which is unchecked.
    ASSERT_EQ(axTables.size(), size_t(KV_ILLUMINANT_COUNT));
    // ASSERT stops at the first differing weight, so a stale table gives one message with its
    // index, row and wavelength instead of one for each entry.
    for (int nIndex = 0; nIndex < KV_ILLUMINANT_COUNT; ++nIndex)
        for (int c = 0; c < 3; ++c)
            for (int i = 0; i < KV_SPECTRUM_POINTS; ++i)
                ASSERT_EQ(axTables[size_t(nIndex)].amWeights.anRow[c][i], gKvWeights[nIndex].anRow[c][i])
                    << "index " << nIndex << " " << "xyz"[c] << " " << 400 + 10 * i
                    << " nm: cmake --build build --target kivex-weights";
    // Compares the whole source text as well, which catches an edit that leaves the numbers alone,
    // such as changed layout. Any change to the generator's output format needs the committed file
    // regenerated.
    std::ifstream xFile(TestPaths::Source("driver/KivexWeights.cpp"), std::ios::binary);
    const std::string xCommitted((std::istreambuf_iterator<char>(xFile)), std::istreambuf_iterator<char>());
    EXPECT_EQ(xCommitted, KivexWeightTables::Source(axTables)) << "cmake --build build --target kivex-weights";
    // D65 needs no scaling: the method's whites are the driver's to a millionth.
    for (int nIndex : {6, 7})
        for (double xFactor : axTables[size_t(nIndex)].amFactors)
            EXPECT_NEAR(xFactor, 1.0, 1e-5) << nIndex;
}

TEST(KivexColour, RoundTripsThroughLabHunterAndLCh)
{
    const KvLab xLab{52.0f, 31.5f, -12.25f};
    KvXYZ xXYZ;
    ASSERT_TRUE(LabToXYZ(xLab, 6, xXYZ));
    KvLab xBack;
    ASSERT_TRUE(XYZToLabRecord(xXYZ, 6, xBack));
    EXPECT_NEAR(xBack.L, xLab.L, 1e-3);
    EXPECT_NEAR(xBack.a, xLab.a, 1e-3);
    EXPECT_NEAR(xBack.b, xLab.b, 1e-3);

    KvLab xHunter;
    ASSERT_TRUE(XYZToHunterLab(xXYZ.X, xXYZ.Y, xXYZ.Z, 6, xHunter.L, xHunter.a, xHunter.b));
    KvXYZ xFromHunter;
    ASSERT_TRUE(HunterLabToXYZ(xHunter, 6, xFromHunter));
    EXPECT_NEAR(xFromHunter.X, xXYZ.X, 1e-3);
    EXPECT_NEAR(xFromHunter.Z, xXYZ.Z, 1e-3);
    // Starting from 1 shows that the function writes its results. Black is the special case
    // because Hunter's a and b divide by the square root of Y.
    float L = 1, a = 1, b = 1;
    ASSERT_TRUE(XYZToHunterLab(0, 0, 0, 6, L, a, b));
    EXPECT_EQ(L + a + b, 0.0f);

    KvLab xGrey{50.0f, 0.0f, 5.0f};
    KvLCh xLCh;
    LabToLCh(xGrey, xLCh);
    // LabToLCh changes the caller's record: an a of exactly 0 becomes 0.000001. The hue is then
    // atan2(5, 0.000001), a hair under 90 degrees, and the chroma stays 5 within the tolerance.
    EXPECT_EQ(xGrey.a, 0.000001f);
    EXPECT_NEAR(xLCh.h, 90.0, 1e-3);
    EXPECT_NEAR(xLCh.C, 5.0, 1e-5);
    KvLab xFromLCh;
    LChToLab({50.0f, 10.0f, 225.0f}, xFromLCh);
    // 10 * cos(225°) = 10 * sin(225°) = -7.0711, so both axes come out negative in the third
    // quadrant.
    EXPECT_NEAR(xFromLCh.a, -7.0711, 1e-3);
    EXPECT_NEAR(xFromLCh.b, -7.0711, 1e-3);

    // With X + Y + Z = 0 the quotients would be 0/0; both coordinates must come back as 0 instead.
    double x = 1, y = 1;
    Chromaticity(0, 0, 0, x, y);
    EXPECT_EQ(x + y, 0.0);
}

TEST(KivexColour, DifferenceEdgeCases)
{
    // Hues 350 and 10 degrees: the mean hue is 0, so hue 0 weights as for a red.
    const auto Polar = [](float C, float h) {
        // Polar(20, 350) is about a = 19.70, b = -3.47, and Polar(20, 10) is its mirror image with
        // b = 3.47.
        return KvLab{50.0f, float(C * std::cos(h * M_PI / 180)), float(C * std::sin(h * M_PI / 180))};
    };
    // The three pairs share lightness, chroma and a 20 degree gap, so only the weighting by mean
    // hue can tell them apart. A plain average of 350 and 10 is 180, which would make this pair
    // equal the next one. The third pair's mean is 10, close enough to 0 for a similar result.
    const double xAcrossZero = DeltaE2000(Polar(20, 350), Polar(20, 10), 1, 1, 1);
    const double xAround180 = DeltaE2000(Polar(20, 170), Polar(20, 190), 1, 1, 1);
    const double xAround0Shifted = DeltaE2000(Polar(20, 0), Polar(20, 20), 1, 1, 1);
    EXPECT_GT(std::fabs(xAcrossZero - xAround180), 0.05);
    EXPECT_LT(std::fabs(xAcrossZero - xAround0Shifted), 0.5);
    // Two neutrals have no chroma and so no defined hue; the result must still not be NaN.
    EXPECT_TRUE(std::isfinite(DeltaE2000({50, 0, 0}, {60, 0, 0}, 1, 1, 1)));

    const KvLab xStd{40, 20, -10}, xSmp{42, 18, -7};
    EXPECT_EQ(DeltaECMC(xStd, xStd, 2, 1), 0.0);
    // A zero weighting factor would be a divisor, so the result is the marker 999; DeltaECMCParts
    // reports the same through dL.
    EXPECT_EQ(DeltaECMC(xStd, xSmp, 0, 1), 999.0);
    double dL = 0, dC = 0, dH = 0;
    DeltaECMCParts(xStd, xSmp, 0, 1, dL, dC, dH);
    EXPECT_EQ(dL, 999.0);
    DeltaECMCParts(xStd, xSmp, 2, 1, dL, dC, dH);
    // The parts are already weighted: the root of their squares is the total difference.
    EXPECT_NEAR(std::sqrt(dL * dL + dC * dC + dH * dH), DeltaECMC(xStd, xSmp, 2, 1), 1e-9);
    // The sample's hue (338.7 degrees) lies beyond the standard's (333.4): a positive hue difference.
    EXPECT_GT(DeltaH(xStd, xSmp), 0.0);
    EXPECT_LT(DeltaH(xSmp, xStd), 0.0);
    const KvLab xAcrossStd{50, 20, -1}, xAcrossSmp{50, 20, 1}; // 357 to 3 degrees
    // A raw subtraction, 3 - 357 = -354, would have the wrong sign; the difference must go the
    // short way, +6.
    EXPECT_GT(DeltaH(xAcrossStd, xAcrossSmp), 0.0);
    EXPECT_EQ(DeltaEParametric(xStd, xSmp, 1, 1, 0, 1, 1, 1, 0.045, 0.015), 999.0);
    // Unlike the parametric formula above, DeltaE94 must give a finite number for zero factors,
    // not necessarily the 999 marker.
    EXPECT_TRUE(std::isfinite(DeltaE94(xStd, xSmp, 0, 0, 0, true)));

    const KvFmcResult xFmc = DeltaEFMC2({20, 25, 30}, {21, 24, 31});
    EXPECT_NEAR(xFmc.dE, std::sqrt(xFmc.dC * xFmc.dC + xFmc.dL * xFmc.dL), 1e-9);
    EXPECT_GT(xFmc.dE, 0.0);
    EXPECT_EQ(DeltaEFMC2({20, 25, 30}, {20, 25, 30}).dE, 0.0);
}

TEST(KivexColour, SpectralDifferencesAndIndices)
{
    Spectrum xRed = Flat(10.0f), xDarker = Flat(10.0f);
    // Entry 18 is 580 nm: both spectra are 10 % below it and differ only from there on, 70 %
    // against 60 %.
    for (int i = 18; i < KV_SPECTRUM_POINTS; ++i)
        xRed[i] = 70.0f;
    for (int i = 18; i < KV_SPECTRUM_POINTS; ++i)
        xDarker[i] = 60.0f;
    EXPECT_EQ(MetamerismIndex(xRed.data(), xRed.data(), 6, 0), 0.0);
    EXPECT_GT(DeltaEabTwoIlluminants(xRed.data(), xDarker.data(), 6, 0), 0.0);
    // An invalid illuminant index gives -1, which can't be mistaken for a real difference.
    EXPECT_EQ(DeltaEabTwoIlluminants(xRed.data(), xDarker.data(), 6, 18), -1.0);
    EXPECT_EQ(DeltaEFMC2Spectra(xRed.data(), xRed.data(), 7), 0.0);

    EXPECT_DOUBLE_EQ(ColourStrength(xRed.data(), xRed.data()), 100.0);
    const Spectrum xAlmostBlack = Flat(0.001f);
    // Exactly 1000 is a ceiling here, not a computed ratio.
    EXPECT_EQ(ColourStrength(xRed.data(), xAlmostBlack.data()), 1000.0);
    const Spectrum xWhite = Flat(100.0f);
    // Two perfect whites absorb nothing, so a ratio of their absorptions would be 0/0; identical
    // spectra still have to give 100.
    EXPECT_EQ(ColourStrength(xWhite.data(), xWhite.data()), 100.0);

    // Density is -log10(R / 100) with a ceiling of 3: 0.05 % would give 3.30 but is held at 3, 0.1
    // % reaches 3 exactly, and 10 % gives 1.
    EXPECT_DOUBLE_EQ(Density(0.05), 3.0);
    EXPECT_DOUBLE_EQ(Density(0.1), 3.0);
    EXPECT_NEAR(Density(10.0), 1.0, 1e-12);

    // A flat 100 % gives the sum of the 13 weights.
    EXPECT_NEAR(BlueWeightedSum(xWhite.data()), 99.999, 1e-9);
    // The Flat temporaries live until the end of the full expression, so their data() pointers
    // stay valid during the call.
    EXPECT_NEAR(SpectralRatio(xWhite.data(), Flat(50.0f).data(), Flat(31.0f).data()), 50.0 - 31.0, 1e-9);
    EXPECT_EQ(SpectralRatio(Flat(0.0f).data(), xWhite.data(), xWhite.data()), 0.0);
    // Variants run from 0 to 3, as the loop below uses them; 4 gives 0 instead of a score.
    EXPECT_EQ(HueSegmentScore(xRed.data(), 4), 0.0);
    // A grey sits at the reference point (the D65, 10 degree white): sqrt(Y) x -10 plus the offset.
    EXPECT_NEAR(HueSegmentScore(Flat(50.0f).data(), 1), -10.0 * std::sqrt(50.0) + 19.0, 0.1);
    for (int nVariant = 0; nVariant < 4; ++nVariant)
        EXPECT_TRUE(std::isfinite(HueSegmentScore(xRed.data(), nVariant))) << nVariant;
}
