/*
 * Keeps the display kinds in one constant table ordered by id and answers lookups from it.
 * FindDisplayKind searches the table by halves, and the validity check rests on that search, so a
 * new kind needs only a new row in the right place.
 */
#include "domain/DisplayKinds.h"

#include <algorithm>
#include <array>

namespace
{
using F = DisplayFamily;

// The rows must stay in ascending order of id, or the search in FindDisplayKind misses some. The
// array size has to follow the number of rows.
const std::array<DisplayKind, 23> cgKinds = {{
    {0, "CorrectionWindow", F::MDIWindow, {-1, -1, -1}},
    {1, "StatisticalWindow", F::MDIWindow, {-1, -1, -1}},
    {3, "dETrendWindow", F::SingleTrend, {7, -1, -1}},
    {4, "LabTrendWindow", F::TripleTrend, {1, 2, 3}},
    {5, "LCHTrendWindow", F::TripleTrend, {1, 4, 5}},
    {6, "LABqvTrendWin", F::TripleTrend, {15, 16, 17}},
    {7, "KSGraphicalTrendWin", F::MDIWindow, {-1, -1, -1}},
    {8, "DensityTrendWindow", F::SingleTrend, {12, -1, -1}},
    {9, "LCHqvTrendWindow", F::TripleTrend, {18, 19, 20}},
    {11, "LabWindow", F::MDIWindow, {8, -1, -1}},
    {12, "LabWindow", F::MDIWindow, {21, -1, -1}},
    {13, "LabWindow", F::MDIWindow, {23, -1, -1}},
    {16, "LabTable", F::Table, {8, -1, -1}},
    {17, "LChTable", F::Table, {9, -1, -1}},
    {18, "LabChTable", F::Table, {24, -1, -1}},
    {19, "LABqvTable", F::Table, {21, -1, -1}},
    {20, "LCHqvTable", F::Table, {22, -1, -1}},
    {24, "LabEqualStrengthTable", F::Table, {23, -1, -1}},
    {25, "MetamerieTable", F::Table, {13, -1, -1}},
    {26, "DyeStrengthTable", F::Table, {11, -1, -1}},
    {27, "DensityTable", F::Table, {12, -1, -1}},
    {31, "ReflectanceNumericalWindow", F::Spectrum, {10, -1, -1}},
    {39, "ReflectanceWindow", F::MDIWindow, {-1, -1, -1}},
}};
} // namespace

int DisplayKind::GetNrOfValueTypes() const
{
    // Counts up to the first -1: {7, -1, -1} gives 1, and {1, 2, 3} has no end mark and gives 3.
    return int(std::find(std::begin(amValueTypes), std::end(amValueTypes), -1) - std::begin(amValueTypes));
}

std::span<const DisplayKind> GetDisplayKinds()
{
    return cgKinds;
}

const DisplayKind* FindDisplayKind(int axID)
{
    // Finds the first row whose id is not below axID, which need not be a match: 10 lands on the
    // row of 11, so the ids are compared before the row is returned.
    auto alIt = std::lower_bound(cgKinds.begin(), cgKinds.end(), axID,
                                 [](const DisplayKind& rxKind, int axValue) { return rxKind.amID < axValue; });
    return alIt != cgKinds.end() && alIt->amID == axID ? &*alIt : nullptr;
}

bool IsValidDisplayID(uint16_t axID)
{
    return FindDisplayKind(axID) != nullptr;
}
