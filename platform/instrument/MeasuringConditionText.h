#pragma once
// Measuring conditions, physical conditions and colour values as the texts
// that text records and database columns hold: enumerations by their stored
// texts, illuminants and density standards by name, numbers with 7
// significant digits. The readers throw std::invalid_argument (or
// EnumConverterException) for a text they do not know.

#include "platform/colour/MeasuringCondition.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

class ReflectanceSpectrum;

namespace MeasuringConditionText
{
// Filter, white base, surface type.
constexpr std::size_t NrOfPhysicalTexts = 3;
// The physical texts, then illuminant, observer and density standard.
constexpr std::size_t NrOfConditionTexts = NrOfPhysicalTexts + 3;

std::vector<std::string> FromPhysical(const PhysicalConditions& rxPhysical);
PhysicalConditions ToPhysical(const std::vector<std::string>& rxTexts, std::size_t axFirst = 0);
std::vector<std::string> FromCondition(const MeasuringCondition& rxCondition);
MeasuringCondition ToCondition(const std::vector<std::string>& rxTexts, std::size_t axFirst = 0);

// An empty name is the condition's default; an unknown one throws.
IllumClass IllumFromName(const std::string& rxName);
DStdClass DStdFromName(const std::string& rxName);
// The stored text ("TenDeg") or the shown one ("10°").
ObserverType ObserverFromText(const std::string& rxText);
ValueFilterType FilterFromText(const std::string& rxText);

// Comma-separated values; the reader wants exactly axCount numbers.
std::string JoinValues(const std::vector<double>& rxValues);
std::vector<double> SplitValues(const std::string& rxText, std::size_t axCount);
// SplitValues into rxValues, whose size is the count expected.
void SplitValuesInto(std::string_view axText, std::span<double> rxValues);
std::vector<double> SpectrumValues(const ReflectanceSpectrum& rxSpectrum);
} // namespace MeasuringConditionText
