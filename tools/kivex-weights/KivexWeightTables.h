#pragma once
// The Kivex driver's weighting tables, made from the tables of
// TintWard's data file by the same ASTM E308 / E2022 method as TintWard's
// weights (platform/colour/AstmWeights.h), for the 31 points of 400 to 700 nm:
// each row multiplied so that its sum is 1000 x that component of the index's
// white point (driver/KivexWhites.cpp), rounded to integers (half away from
// zero), the rounding remainder added to the row's largest weight.
//
// Indices 0-13 and 16-17 are the CIE illuminants of their names; 14 and 15
// ("a further three-band fluorescent source") are CIE F12, the nearest
// published source, with the driver's own white point.

#include "driver/KivexColour.h"
#include "platform/colour/IlluminantRepository.h"

#include <array>
#include <string>
#include <vector>

namespace KivexWeightTables
{
struct Table
{
    std::string amIlluminant;
    int amObserver = 2; // degrees
    KvWeights amWeights{};
    // The method's own white (y summing to 100) and the factor of each row
    // that takes it to the driver's white.
    std::array<double, 3> amOwnWhite{};
    std::array<double, 3> amFactors{};
};

// The 18 tables, in index order. Throws std::runtime_error for an
// illuminant the data lack.
std::vector<Table> Make(const pellucor::cmetry::ColourTables& rxTables, const KvWhite (&rxWhites)[KV_ILLUMINANT_COUNT]);

// The text of driver/KivexWeights.cpp.
std::string Source(const std::vector<Table>& rxTables);
} // namespace KivexWeightTables
