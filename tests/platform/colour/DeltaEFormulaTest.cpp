// The colour-difference formulas by number against published pairs, their
// names, the white reference and its patch.

#include "ColourTestData.h"

#include "platform/colour/ColorVector.h"
#include "platform/colour/DeltaEFormula.h"
#include "platform/colour/LABVector.h"
#include "platform/colour/ReflectanceSpectrum.h"
#include "platform/colour/ToleranceFormulaLabels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Runs published Lab pairs through the entry point that picks a formula by number, which takes
// XYZ, so the helper here converts each Lab triple first. The fixture tables supply both the
// inputs and the expected differences, and looser tolerances absorb the conversion. A second test
// needs no tables: it checks the label for each number, then follows the white spectrum into Lab
// and into a bitmap.
XYZVector FromLab(const ColourTestData::Row& rxRow, const char* pxL, const char* pxA, const char* pxB)
{
    return XYZVector(LABVector(ColourTestData::Number(rxRow, pxL), ColourTestData::Number(rxRow, pxA),
                               ColourTestData::Number(rxRow, pxB)));
}
} // namespace

TEST(DeltaEFormulaTest, NumberedFormulasMatchThePublishedPairs)
{
    const std::map<std::string, int> alByName = {
        {"dE76", DE_CIELAB}, {"CMC_2_1", DE_CMC}, {"CIE94_GA", DE_CIE94}};
    int alChecked = 0;
    for (const auto& rlRow : ColourTestData::ReadTable(ColourTestData::FixturePath("delta-e-reference.tsv")))
    {
        // Rows whose formula is missing from the map are skipped, such as CMC_1_1, because DE_CMC
        // is compared with the 2:1 values only. The sample goes first and the standard second; CMC
        // and CIE94 weight by the standard, so swapping them changes the result.
        const auto alFormula = alByName.find(rlRow.at("formula"));
        if (alFormula == alByName.end())
            continue;
        // The pair goes through XYZ and back, which costs a little precision.
        EXPECT_NEAR(DeltaEFormulas::GetDeltaE(alFormula->second, FromLab(rlRow, "L1", "a1", "b1"),
                                              FromLab(rlRow, "L2", "a2", "b2")),
                    ColourTestData::Number(rlRow, "expected"), 2e-3)
            << rlRow.at("formula");
        ++alChecked;
    }
    // ReadTable returns no rows when the file cannot be opened, and the loop would then pass
    // without comparing anything. The count is of rows, not of different formulas.
    EXPECT_GE(alChecked, 3);
    for (const auto& rlRow : ColourTestData::ReadTable(ColourTestData::FixturePath("ciede2000-sharma.tsv")))
    {
        // The pairs that probe the hue-angle discontinuity (a* of a few
        // thousandths) turn over in the round trip through XYZ; the Lab
        // formula itself is checked with them elsewhere.
        const double alA1 = ColourTestData::Number(rlRow, "a1"), alA2 = ColourTestData::Number(rlRow, "a2");
        // Skips a pair only if an a* is near zero and the two nearly agree: -0.001 and 0.001
        // differ by 0.002 and are skipped, while 2.49 and -2.49 stay.
        if (std::abs(alA1) < 0.01 || std::abs(alA2) < 0.01)
            if (std::abs(alA1 - alA2) < 0.01)
                continue;
        EXPECT_NEAR(DeltaEFormulas::GetDeltaE(DE_CIEDE2000, FromLab(rlRow, "L1", "a1", "b1"),
                                              FromLab(rlRow, "L2", "a2", "b2")),
                    ColourTestData::Number(rlRow, "dE00"), 2e-3)
            << rlRow.at("L1") << " " << rlRow.at("a1") << " " << rlRow.at("b1");
    }
}

TEST(DeltaEFormulaTest, NamesWhiteAndPatch)
{
    using namespace ToleranceFormulaLabels;
    const std::vector<std::pair<int, String>> alNames = {{DE_CIELAB, cgCielabDE}, {DE_CMC, cgCmcDE},
                                                         {DE_CIE94, cgDE94},      {DE_FMCII, cgFmciiDE},
                                                         {DE_CIEDE2000, cgDE2000}, {DE_LABQV, cgLabqvDE}};
    for (const auto& [rlFormula, rlName] : alNames)
        EXPECT_EQ(DeltaEFormulas::GetDeltaEString(rlFormula).ToStdString(), rlName.ToStdString()) << rlFormula;

    const ReflectanceSpectrum alWhite = DeltaEFormulas::CreateWhiteSpectrum();
    ASSERT_TRUE(alWhite.IsValid());
    for (int i = 0; i < 36; ++i)
        EXPECT_DOUBLE_EQ(alWhite[i], 1.0);
    // Full reflectance in each band makes Y equal to Yn, so L* = 116 * 1 - 16 = 100.
    const LABVector alLab{XYZVector(alWhite)};
    EXPECT_NEAR(alLab.GetValue().L, 100.0, 1e-3);

    const Bitmap alPatch = DeltaEFormulas::SpectrumToBitmap(alWhite, Size(24, 12));
    // Fatal on null, since the lines below dereference the pixels.
    ASSERT_TRUE(alPatch.GetPixels());
    EXPECT_EQ(alPatch.GetPixels()->GetSizePixel(), Size(24, 12));
    const Color alCorner = alPatch.GetPixels()->GetPixel(0, 0);
    EXPECT_EQ(alCorner, Color::FromRgb8(255, 255, 255));
}
