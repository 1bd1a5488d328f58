#pragma once
// Numbers stored as text: floats with 7 significant digits, strict reads
// that reject junk (and signs where the type is unsigned), and displayed
// numbers rounded half away from zero on their decimal value.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace NumberText
{
// "%.7g": 0.85f -> "0.85", 1.2345678 -> "1.234568".
std::string FromFloat(double axValue);
std::string FromInt(long long axValue);

// The whole text must be the number: no blanks, no trailing characters.
std::optional<long long> ToInt(const std::string& rxText);
// As ToInt, and no sign at all.
std::optional<unsigned long long> ToUnsigned(const std::string& rxText);
std::optional<double> ToFloat(std::string_view axText);

// Fixed decimals, rounded half away from zero on the shortest decimal text of
// the value (2.675 -> "2.68"), with axSeparator as decimal separator.
std::string Fixed(double axValue, int axDecimals, char axSeparator = '.');
} // namespace NumberText
