/*
 * Compares the table of display kinds with a separately written list of valid ids. The validity
 * check, the table's order and completeness, and the lookup by id are each held against that list
 * or against sample kinds, so a display added to the table has to be added to the list as well.
 */
#include "domain/DisplayKinds.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// The display ids that have a window, as the settings validation lists them.
const std::set<int> cgValidIDs = {0, 1, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 16, 17, 18, 19, 20, 24, 25, 26, 27, 31, 39};
} // namespace

TEST(DisplayKinds, ExactlyTheListedIDsAreValid)
{
    // Covers the whole 16-bit range. The counter is an int because a uint16_t would wrap to 0
    // after 0xFFFF and never end the loop.
    for (int i = 0; i <= 0xFFFF; ++i)
        EXPECT_EQ(IsValidDisplayID(uint16_t(i)), cgValidIDs.count(i) == 1) << "display id " << i;
}

TEST(DisplayKinds, TableHoldsEveryValidIDOnceInOrder)
{
    std::set<int> alSeen;
    int alPrevious = -1;
    for (const DisplayKind& rlKind : GetDisplayKinds())
    {
        // Strictly rising ids rule out both disorder and duplicates; starting from -1 lets id 0
        // pass as the first.
        EXPECT_GT(rlKind.amID, alPrevious);
        EXPECT_LE(rlKind.amID, cgMaxDisplayID);
        EXPECT_LT(rlKind.amID, cgNrOfScaleIDs);
        alPrevious = rlKind.amID;
        alSeen.insert(rlKind.amID);
    }
    EXPECT_EQ(alSeen, cgValidIDs);
}

TEST(DisplayKinds, NegativeAndLargeIDsHaveNoKind)
{
    // 65536 + 3 would become the valid id 3 if the lookup cut its argument down to 16 bits. 40 is
    // the first number after the highest valid id.
    for (int alID : {-1, -32768, 40, 1000, 65536 + 3})
        EXPECT_EQ(FindDisplayKind(alID), nullptr) << alID;
}

TEST(DisplayKinds, KindsGiveTheirClassAndValueTypes)
{
    struct Case
    {
        int amID;
        std::string amClass;
        DisplayFamily amFamily;
        std::vector<short> amValueTypes;
    };
    const Case cgCases[] = {
        {0, "CorrectionWindow", DisplayFamily::MDIWindow, {}},
        {3, "dETrendWindow", DisplayFamily::SingleTrend, {7}},
        {5, "LCHTrendWindow", DisplayFamily::TripleTrend, {1, 4, 5}},
        {7, "KSGraphicalTrendWin", DisplayFamily::MDIWindow, {}},
        {9, "LCHqvTrendWindow", DisplayFamily::TripleTrend, {18, 19, 20}},
        // The three Lab diagrams share a class and differ in the value type.
        {11, "LabWindow", DisplayFamily::MDIWindow, {8}},
        {12, "LabWindow", DisplayFamily::MDIWindow, {21}},
        {13, "LabWindow", DisplayFamily::MDIWindow, {23}},
        {18, "LabChTable", DisplayFamily::Table, {24}},
        {24, "LabEqualStrengthTable", DisplayFamily::Table, {23}},
        {31, "ReflectanceNumericalWindow", DisplayFamily::Spectrum, {10}},
        {39, "ReflectanceWindow", DisplayFamily::MDIWindow, {}},
    };
    for (const Case& rlCase : cgCases)
    {
        const DisplayKind* plKind = FindDisplayKind(rlCase.amID);
        ASSERT_NE(plKind, nullptr) << rlCase.amID;
        EXPECT_EQ(plKind->pmClassName, rlCase.amClass);
        EXPECT_EQ(plKind->amFamily, rlCase.amFamily);
        // The count bounds the copy out of the kind's array; a kind without value types gives an
        // empty vector.
        std::vector<short> alTypes(plKind->amValueTypes, plKind->amValueTypes + plKind->GetNrOfValueTypes());
        EXPECT_EQ(alTypes, rlCase.amValueTypes) << rlCase.amID;
    }
}
