/*
 * Checks the rules that turn tolerance modes, value types and numbers into what the displays show.
 * One table fixes which colour difference formula a tolerance mode computes, and another fixes the
 * label each place gives that mode, so the two have to be changed together. The rest covers axis
 * labels, the conversion of values to coordinates and text, and the entries the shipped language
 * file must hold. Only that last test loads the texts, and it frees them again.
 */
#include "views/base/DisplayValueType.h"
#include "views/base/PlotCoordinates.h"
#include "views/base/PlotFrame.h"
#include "views/base/ToleranceLabels.h"

#include "domain/DisplayKinds.h"
#include "platform/colour/DeltaE.h"
#include "platform/colour/LABVector.h"
#include "platform/instrument/Toleranz.h"
#include "platform/util/TextSegment.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace
{
// Builds a tolerance with the given mode and formula weights. The first value of SetV stays 1, and
// the weights go into the three places after it, so CMC reads axV1 and axV2 while dE94 and dE2000
// read all three.
Toleranz ToleranceOf(int axModus, float axV1, float axV2, float axV3)
{
    Toleranz alTolerance;
    alTolerance.SetToleranceModus(axModus);
    alTolerance.SetV(1.0f, axV1, axV2, axV3, 0.0f, 0.0f);
    return alTolerance;
}
} // namespace

TEST(DeltaEByTolerance, EveryModeComputesItsFormulaWithTheSampleFirst)
{
    // A pair far enough apart that the formulas differ and CMC/CIE94 are asymmetric.
    const XYZVector alSample{LABVector(55.0f, 22.0f, -14.0f)};
    const XYZVector alStandard{LABVector(50.0f, 30.0f, -5.0f)};
    // Three different weights, so that a formula given them in the wrong order yields another
    // number.
    const float v1 = 2.0f, v2 = 1.0f, v3 = 1.5f;
    const float alCielab = DeltaE::CIELAB(alSample, alStandard);
    struct Case { int amModus; float amExpected; };
    // Modes with no formula of their own, such as -1, 7, 9 and 11, fall back to CIELAB, and 4 and
    // 5 share LABqv.
    const Case alCases[] = {
        {-1, alCielab},
        {0, alCielab},
        {1, alCielab},
        {2, DeltaE::FMCII(alSample, alStandard)},
        {3, DeltaE::CMC(alSample, alStandard, v1, v2)},
        {4, DeltaE::LABqv(alSample, alStandard)},
        {5, DeltaE::LABqv(alSample, alStandard)},
        {6, DeltaE::dE94(alSample, alStandard, v1, v2, v3)},
        {7, alCielab},
        {8, alCielab},
        {9, alCielab},
        {10, DeltaE::dE2000(alSample, alStandard, v1, v2, v3)},
        {11, alCielab},
    };
    const PlotFrame alFrame;
    for (const Case& rlCase : alCases)
    {
        const Toleranz alTolerance = ToleranceOf(rlCase.amModus, v1, v2, v3);
        // Exact equality is intended: both sides must run the same formula with the same
        // arguments. The frame's own method is held to the same result as the free function.
        EXPECT_EQ(DeltaEByTolerance(alSample, alStandard, alTolerance), rlCase.amExpected) << rlCase.amModus;
        EXPECT_EQ(alFrame.DeltaEByTolerance(alSample, alStandard, alTolerance), rlCase.amExpected) << rlCase.amModus;
    }
    // The colours reach the formula in the order given: CMC weights by the second.
    const Toleranz alCmc = ToleranceOf(3, v1, v2, v3);
    EXPECT_NE(DeltaEByTolerance(alSample, alStandard, alCmc), DeltaEByTolerance(alStandard, alSample, alCmc));
    EXPECT_EQ(DeltaEByTolerance(alStandard, alSample, alCmc), DeltaE::CMC(alStandard, alSample, v1, v2));
}

TEST(ToleranceLabels, EveryPlaceNamesTheFormulaActuallyComputed)
{
    using P = TolerancePlace;
    // The same mode is worded differently by place: mode 10 is " - deltaE 2000" in a title, "2000"
    // in a table head and "dE2000" on a panel. The leading blanks belong to the label, since
    // titles append it directly.
    struct Case { P amPlace; int amModus; const char* amExpected; };
    const Case alCases[] = {
        {P::TitleSuffix, 0, " - deltaE CIELAB"},
        {P::TitleSuffix, 2, " - deltaE FMCII"},
        {P::TitleSuffix, 3, " - deltaE CMC 2.00 : 1.00"},
        {P::TitleSuffix, 4, " - deltaE LABqv"},
        {P::TitleSuffix, 5, " - deltaE LABqv"},
        {P::TitleSuffix, 6, " - deltaE 94"},
        {P::TitleSuffix, 9, " - deltaE CIELAB"},
        {P::TitleSuffix, 10, " - deltaE 2000"},
        {P::TitleSuffix, 11, " - deltaE CIELAB"},
        {P::TrendTitleSuffix, 1, "  CIELAB"},
        {P::TrendTitleSuffix, 2, "  FMCII"},
        {P::TrendTitleSuffix, 3, "  CMC 2.00 : 1.00"},
        {P::TrendTitleSuffix, 5, "  LABqv"},
        {P::TrendTitleSuffix, 6, " 94"},
        {P::TrendTitleSuffix, 9, "  CIELAB"},
        {P::TrendTitleSuffix, 10, " 2000"},
        {P::TableHead, 7, "CIELAB"},
        {P::TableHead, 2, "FMCII"},
        {P::TableHead, 3, "CMC 2.00 : 1.00"},
        {P::TableHead, 4, "LABqv"},
        {P::TableHead, 6, "94"},
        {P::TableHead, 9, "CIELAB"},
        {P::TableHead, 10, "2000"},
        {P::PanelLabel, 0, "dE*"},
        {P::PanelLabel, 2, "dE"},
        {P::PanelLabel, 3, "dE"},
        {P::PanelLabel, 4, "dEqv"},
        {P::PanelLabel, 6, "dE* 94"},
        {P::PanelLabel, 9, "dE*"},
        {P::PanelLabel, 10, "dE2000"},
        {P::TableDEHead, 0, "dE*"},
        {P::TableDEHead, 2, "dE"}, // FMCII, not CMC
        {P::TableDEHead, 3, "dE CMC"},
        {P::TableDEHead, 5, "dEqv"},
        {P::TableDEHead, 6, "dE* 94"},
        {P::TableDEHead, 9, "dE*"},
        {P::TableDEHead, 10, "dE 2000"},
        {P::TableDEHead, -1, "dE*"},
        {P::DifferenceLabel, 1, "dE*"},
        {P::DifferenceLabel, 2, "dE"},
        {P::DifferenceLabel, 3, "dE"},
        {P::DifferenceLabel, 4, "dEqv"},
        {P::DifferenceLabel, 6, "dE94"},
        {P::DifferenceLabel, 9, "dE*"}, // computed as CIELAB
        {P::DifferenceLabel, 10, "dE2000"},
        {P::StatisticsHead, 8, "dE*"},
        {P::StatisticsHead, 2, "dE"},
        {P::StatisticsHead, 3, "dE"},
        {P::StatisticsHead, 5, "dEqv"},
        {P::StatisticsHead, 6, "dE* 94"},
        {P::StatisticsHead, 9, "dE*"},
        {P::StatisticsHead, 10, "dE 2000"},
    };
    // The weights 2 and 1 appear as "2.00 : 1.00" in the CMC labels; the others do not show them.
    for (const Case& rlCase : alCases)
        EXPECT_EQ(GetToleranceLabel(rlCase.amPlace, ToleranceOf(rlCase.amModus, 2.0f, 1.0f, 1.0f)),
                  String(rlCase.amExpected))
            << int(rlCase.amPlace) << " mode " << rlCase.amModus;
    // The CMC values are rounded to two decimals, half away from zero.
    EXPECT_EQ(GetToleranceLabel(P::TableHead, ToleranceOf(3, 1.235f, 0.5f, 1.0f)), String("CMC 1.24 : 0.50"));
}

TEST(DisplayValueType, PlotLabelsAndTheLabWindowsPlots)
{
    // The layout is part of the key because one type can have several labels: VT_EQUAL_STRENGTH
    // gives db* over da* in a plane, dL* in a bar and nothing in a trend. Types without a label,
    // among them 25 and -1, give empty texts.
    struct Case { int amType; GraphLayout amLayout; const char* amY; const char* amX; };
    const Case alCases[] = {
        {VT_AB_PLANE, GL_PLANE, "db*", "da*"}, {VT_DL, GL_BAR, "dL*", ""},     {VT_DH, GL_TREND, "dH*", ""},
        {VT_DE_STAR, GL_TREND, "dE*", ""},     {VT_DE, GL_TREND, "", ""},      {VT_DYE_STRENGTH, GL_TREND, "100 %", ""},
        {VT_DENSITY, GL_TREND, "dD", ""},      {VT_QV_PLANE, GL_PLANE, "dBqv", "dAqv"},
        {VT_DLQV_POLAR, GL_TREND, "dLqv", ""}, {VT_DHQV, GL_TREND, "dHqv", ""},
        {VT_EQUAL_STRENGTH, GL_PLANE, "db*", "da*"}, {VT_EQUAL_STRENGTH, GL_BAR, "dL*", ""},
        {VT_EQUAL_STRENGTH, GL_TREND, "", ""}, {VT_LABCH, GL_TREND, "", ""}, {25, GL_TREND, "", ""},
        {-1, GL_PLANE, "", ""},
    };
    for (const Case& rlCase : alCases)
    {
        const PlotLabels alLabels = GetPlotLabels(rlCase.amType, rlCase.amLayout);
        EXPECT_EQ(alLabels.amY, String(rlCase.amY)) << rlCase.amType;
        EXPECT_EQ(alLabels.amX, String(rlCase.amX)) << rlCase.amType;
    }
    // A Lab display is split in two plots, lightness in the bar and a*b* in the plane.
    // VT_EQUAL_STRENGTH keeps its type in both, so there the layout alone selects the label.
    EXPECT_EQ(GetLabBarValueType(VT_LAB), VT_DL);
    EXPECT_EQ(GetLabPlaneValueType(VT_LAB), VT_AB_PLANE);
    EXPECT_EQ(GetLabBarValueType(VT_EQUAL_STRENGTH), VT_EQUAL_STRENGTH);
    EXPECT_EQ(GetLabPlaneValueType(VT_EQUAL_STRENGTH), VT_EQUAL_STRENGTH);
    EXPECT_EQ(GetLabBarValueType(VT_LABQV), VT_DLQV);
    EXPECT_EQ(GetLabPlaneValueType(VT_LABQV), VT_QV_PLANE);
}

TEST(PlotCoordinates, ConversionsTruncateAndSaturate)
{
    const double cgInf = std::numeric_limits<double>::infinity();
    // The fraction is cut towards zero, so 12.9 gives 12 and -12.9 gives -12, not -13.
    EXPECT_EQ(ToCoordinate(12.9), 12);
    EXPECT_EQ(ToCoordinate(-12.9), -12);
    // Results stay in the signed 16-bit range; values beyond it stop at the nearer end, infinities
    // included. NaN has no nearer end and becomes 0.
    EXPECT_EQ(ToCoordinate(1e12), 32767);
    EXPECT_EQ(ToCoordinate(-1e12), -32768);
    EXPECT_EQ(ToCoordinate(cgInf), 32767);
    EXPECT_EQ(ToCoordinate(-cgInf), -32768);
    EXPECT_EQ(ToCoordinate(std::nan("")), 0);
    // As a double, 1.005 lies slightly below the half, so plain rounding of the stored value would
    // give 1.00. The text must round as the decimal number reads. Values that are not finite show
    // a dash.
    EXPECT_EQ(ValueText(1.005, 2), String("1.01"));
    EXPECT_EQ(ValueText(std::nan(""), 2), String("-"));
    EXPECT_EQ(ValueText(-cgInf, 2), String("-"));
}

TEST(DisplayTexts, TheLanguageFileNamesEveryKindAndTheDisplayWords)
{
    // This is the language file from the source tree, so a kind added without a short name fails
    // here.
    ASSERT_TRUE(Text::LoadText(TestPaths::Source("resources/TW.LNG"), 0));
    const TextSegment alShortNames(String("Anzeigen Kurzname"));
    std::set<std::string> alNames;
    for (const DisplayKind& rlKind : GetDisplayKinds())
    {
        const String alName = alShortNames[rlKind.amID];
        EXPECT_FALSE(alName.IsEmpty()) << rlKind.amID;
        alNames.insert(alName.ToStdString());
    }
    // The set drops duplicates, so a smaller size means that two kinds share a name.
    EXPECT_EQ(alNames.size(), GetDisplayKinds().size()) << "each kind its own name";
    const TextSegment alDisplay(String("AllgDisplayStr"));
    for (int i = 0; i <= 7; ++i)
        EXPECT_FALSE(alDisplay[i].IsEmpty()) << i;
    const TextSegment alFamilies(String("FarbTexte"));
    // The indices 8 and 9 are not part of this check.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12})
        EXPECT_FALSE(alFamilies[i].IsEmpty()) << i;
    Text::FreeResources();
}
