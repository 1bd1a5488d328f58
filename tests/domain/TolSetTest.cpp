// The default tolerances read from and written to the group "Tolerance".

#include "domain/TolSet.h"

#include "platform/instrument/Toleranz.h"
#include "platform/util/Config.h"
#include "tests/platform/util/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Row = std::array<float, 6>;

// The defaults of every mode's row, mode 0 first.
const Row cgDefaults[TolSet::NrOfModes] = {
    {3, 0, 0, 0, 0, 0},       {2, 1.5, 1.5, 2, 1.5, 1.5}, {3, 0, 0, 0, 0, 0},         {3, 2, 1, 0, 0, 0},
    {2, 1.5, 1.5, 2, 1.5, 1.5}, {3, 0, 0, 0, 0, 0},       {3, 1, 1, 1, 0, 0},         {0.05f, 0.05f, 0.05f, 0.05f, 0, 0},
    {2, 1.5, 1.5, 2, 1.5, 1.5}, {2, 1.5, 1.5, 2, 1.5, 1.5}, {3, 1, 1, 1, 0, 0},
};

// Works on a real file in a temporary folder, since several tests compare what WriteToConfig left
// there. Open replaces the whole file, so a test that wants to see written lines must read them
// before opening again.
class TolSetTest : public ::testing::Test
{
protected:
    // A configuration on a file with this group text.
    std::unique_ptr<Config> Open(const std::string& rxGroup)
    {
        TempDir::WriteFile(File(), "[Tolerance]\n" + rxGroup);
        return std::make_unique<Config>(File());
    }
    std::string File() const { return amDir / "user.ini"; }

    std::vector<std::string> GroupLines() const { return TempDir::GroupLines(File(), "Tolerance"); }

    // Collects the six values of a mode, including those that the mode does not write to the file.
    static Row RowOf(const TolSet& rxSet, uint16_t axMode)
    {
        Row alRow;
        for (uint16_t i = 0; i < 6; ++i)
            alRow[i] = rxSet.GetValue(axMode, i);
        return alRow;
    }

    static Toleranz Tolerance(int axMode, Row axValues)
    {
        Toleranz alTolerance;
        alTolerance.SetToleranceModus(axMode);
        alTolerance.SetV(axValues[0], axValues[1], axValues[2], axValues[3], axValues[4], axValues[5]);
        return alTolerance;
    }

    TempDir amDir;
};

// A given list replaces the entire row: "CIE_dLab=2.5" yields 2.5 and five zeros, not the default
// 1.5 in the later places. An unknown mode name falls back to mode 0, and case does not matter.
TEST_F(TolSetTest, ReadsTheGroup)
{
    struct Case
    {
        const char* pmName;
        std::string amGroup;
        uint16_t amMode;
        uint16_t amRowMode; // the row that differs from the defaults
        Row amRow;
        float amCheckFactor;
    };
    // Numbers are read up to the first foreign character, so "2.5mm" gives 2.5 and "1.5;2" gives
    // 1.5. Text without a number, nan, infinities and 1e39, which exceeds the float range, all
    // give 0 and not the default.
    const Case clCases[] = {
        {"empty group", "", 0, 0, {3, 0, 0, 0, 0, 0}, 1.0f},
        {"cmc in lower case", "Mode=cmc\n", 3, 3, {3, 2, 1, 0, 0, 0}, 1.0f},
        {"a name with a character appended", "Mode=CIE_dLCHx\n", 0, 0, {3, 0, 0, 0, 0, 0}, 1.0f},
        {"one-value list", "CIE_dLab=2.5\n", 0, 1, {2.5f, 0, 0, 0, 0, 0}, 1.0f},
        {"blanks after the commas", "Mode=dD\ndD=0.1, 0.2, 0.3, 0.4\n", 7, 7, {0.1f, 0.2f, 0.3f, 0.4f, 0, 0}, 1.0f},
        {"junk, nan, inf and beyond float", "Mode=junk\nCMC=abc,nan,-inf\nCheckFactor=1e39\n", 0, 3,
         {0, 0, 0, 0, 0, 0}, 0.0f},
        {"numbers stop at the first foreign character", "CMC= 2.5mm,+1.25,-.5\nCheckFactor=1.5;2\n", 0, 3,
         {2.5f, 1.25f, -0.5f, 0, 0, 0}, 1.5f},
        {"an unknown mode name", "Mode=LAST_TYPE\n", 0, 0, {3, 0, 0, 0, 0, 0}, 1.0f},
    };
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        auto plConfig = Open(rlCase.amGroup);
        TolSet alSet(plConfig.get());
        EXPECT_EQ(alSet.GetMode(), rlCase.amMode);
        EXPECT_FLOAT_EQ(alSet.GetCheckFactor(), rlCase.amCheckFactor);
        for (uint16_t m = 0; m < TolSet::NrOfModes; ++m)
        {
            // All other rows must keep their defaults, which shows that a list reaches no row but
            // its own.
            const Row& rlExpected = m == rlCase.amRowMode ? rlCase.amRow : cgDefaults[m];
            const Row alRow = RowOf(alSet, m);
            for (int i = 0; i < 6; ++i)
                EXPECT_FLOAT_EQ(alRow[i], rlExpected[i]) << "mode " << m << " value " << i;
        }
        // Reading leaves the configuration switched to this group.
        EXPECT_EQ(plConfig->GetGroup().ToStdString(), "Tolerance");
    }
}

TEST_F(TolSetTest, GetDataGivesTheCurrentModeAndItsRow)
{
    auto plConfig = Open("");
    TolSet alSet(plConfig.get());
    // Starts with a different mode and nines throughout, so a value that GetData failed to set
    // would be seen.
    Toleranz alTolerance = Tolerance(5, {9, 9, 9, 9, 9, 9});
    float alFactor = 0;
    alSet.GetData(alTolerance, alFactor);
    EXPECT_EQ(alTolerance.GetToleranceModus(), 0);
    EXPECT_FLOAT_EQ(alTolerance[0], 3.0f);
    for (unsigned short i = 1; i < 6; ++i)
        EXPECT_FLOAT_EQ(alTolerance[i], 0.0f);
    EXPECT_FLOAT_EQ(alFactor, 1.0f);
}

// The row in memory keeps all six values, while the file receives as many as the mode uses: CMC
// holds 2.5, 2, 1, 7, 8, 9 but writes "2.50,2.00,1.00".
TEST_F(TolSetTest, SetDataTouchesOneRowAndWritesItsStoredValues)
{
    auto plConfig = Open("");
    TolSet alSet(plConfig.get());
    alSet.SetData(Tolerance(3, {2.5f, 2, 1, 7, 8, 9}), 1.5f);
    EXPECT_EQ(alSet.GetMode(), 3);
    for (uint16_t m = 0; m < TolSet::NrOfModes; ++m)
    {
        const Row alExpected = m == 3 ? Row{2.5f, 2, 1, 7, 8, 9} : cgDefaults[m];
        EXPECT_EQ(RowOf(alSet, m), alExpected) << "mode " << m;
    }
    ASSERT_TRUE(alSet.WriteToConfig());
    // The order of the lines is fixed but does not follow the mode numbers: QV_dE comes before
    // QV_dLab, although QV_dLab is mode 4.
    const std::vector<std::string> clExpected = {
        "Mode=CMC",
        "CIE_dE=3.00",
        "CIE_dLab=2.00,1.50,1.50,2.00,1.50,1.50",
        "FMC=3.00",
        "CMC=2.50,2.00,1.00",
        "QV_dE=3.00",
        "QV_dLab=2.00,1.50,1.50,2.00,1.50,1.50",
        "94_dE=3.00,1.00,1.00,1.00",
        "2000_dE=3.00,1.00,1.00,1.00",
        "dD=0.05,0.05,0.05,0.05",
        "CIE_dLCH=2.00,1.50,1.50,2.00,1.50,1.50",
        "QV_dLCH=2.00,1.50,1.50,2.00,1.50,1.50",
        "CheckFactor=1.50",
    };
    EXPECT_EQ(GroupLines(), clExpected);
}

TEST_F(TolSetTest, ModeFourWrittenAndReadBack)
{
    {
        // The block ends the first set and its configuration before the file is read by a second
        // pair.
        auto plConfig = Open("");
        TolSet alSet(plConfig.get());
        alSet.SetData(Tolerance(4, {2, 1.5f, 1.5f, 2, 1.5f, 1.5f}), 1.0f);
        ASSERT_TRUE(alSet.WriteToConfig());
    }
    const std::vector<std::string> alLines = GroupLines();
    // Guards the access to index 6 below.
    ASSERT_GE(alLines.size(), 7u);
    EXPECT_EQ(alLines[0], "Mode=QV_dLab");
    EXPECT_EQ(alLines[6], "QV_dLab=2.00,1.50,1.50,2.00,1.50,1.50");
    Config alAgain(File());
    TolSet alRead(&alAgain);
    EXPECT_EQ(alRead.GetMode(), 4);
    EXPECT_EQ(RowOf(alRead, 4), (Row{2, 1.5f, 1.5f, 2, 1.5f, 1.5f}));
}

// A set built from a tolerance takes its mode from there, not from "Mode=FMC" in the file, and
// refuses to write even though it was given a configuration.
TEST_F(TolSetTest, SetFromAToleranceWritesNothing)
{
    auto plConfig = Open("Mode=FMC\n");
    const std::string alBefore = TempDir::ReadFile(File());
    TolSet alSet(plConfig.get(), Tolerance(1, {1, 2, 3, 4, 5, 6}), 2.0f);
    EXPECT_EQ(alSet.GetMode(), 1);
    EXPECT_EQ(RowOf(alSet, 2), cgDefaults[2]);
    EXPECT_FALSE(alSet.WriteToConfig());
    EXPECT_EQ(TempDir::ReadFile(File()), alBefore);
}

// Modes run from 0 to 10, so 11 is the first one past the end. The call is ignored as a whole: the
// check factor 5.0 is not taken over either.
TEST_F(TolSetTest, AModeWithoutARowLeavesTheSet)
{
    auto plConfig = Open("Mode=CMC\n");
    TolSet alSet(plConfig.get());
    for (int alMode : {-1, 11, 1000})
    {
        alSet.SetData(Tolerance(alMode, {9, 9, 9, 9, 9, 9}), 5.0f);
        EXPECT_EQ(alSet.GetMode(), 3);
        EXPECT_FLOAT_EQ(alSet.GetCheckFactor(), 1.0f);
        for (uint16_t m = 0; m < TolSet::NrOfModes; ++m)
            EXPECT_EQ(RowOf(alSet, m), cgDefaults[m]) << "mode " << m;
    }
}

TEST(TolSetNumbers, TwoDecimalsWithAPoint)
{
    // 1.125 is exact in binary and lies midway between two results; it must round up, where
    // rounding half to even would give 1.12.
    EXPECT_EQ(TolSet::FormatNumber(1.125f), "1.13");
    EXPECT_EQ(TolSet::FormatNumber(0.0f), "0.00");
    EXPECT_EQ(TolSet::FormatNumber(12.5f), "12.50");
}
} // namespace

namespace
{
// A null configuration is allowed: the set works from its defaults, such as 2 for the second CMC
// value, and writing reports false.
TEST(TolSetWithoutConfiguration, GivesTheDefaultsAndWritesNothing)
{
    TolSet alSet(nullptr);
    EXPECT_EQ(alSet.GetMode(), 0);
    EXPECT_FLOAT_EQ(alSet.GetValue(3, 1), 2.0f);
    EXPECT_FLOAT_EQ(alSet.GetCheckFactor(), 1.0f);
    EXPECT_FALSE(alSet.WriteToConfig());
}
} // namespace
