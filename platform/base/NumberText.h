#pragma once
// Numbers as text, the same under every process locale: floats with 7
// significant digits, strict reads that reject junk (and signs where the type
// is unsigned), and displayed numbers rounded half away from zero on their
// decimal value. Every number in data goes through here, never through the
// printf or strtod families, which follow the locale.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace NumberText
{
// "%.7g": 0.85f -> "0.85", 1.2345678 -> "1.234568".
std::string FromFloat(double axValue);
// "%.*f": the binary value rounded to axDecimals places (1.5f, 2 -> "1.50").
std::string Decimals(double axValue, int axDecimals);
std::string FromInt(long long axValue);

// The whole text must be the number: no blanks, no trailing characters.
std::optional<long long> ToInt(const std::string& rxText);
// As ToInt, and no sign at all.
std::optional<unsigned long long> ToUnsigned(const std::string& rxText);
std::optional<double> ToFloat(std::string_view axText);
// As strtod reads: blanks skipped, then the longest number at the start
// ("1.50x" -> 1.5, "1,50" -> 1); 0 when the text starts with none.
// rxWhole tells whether the number was the whole text.
double LeadingFloat(std::string_view axText, bool& rxWhole);
// The value that FromFloat's text reads back as (0.85f -> 0.85).
double AsWritten(double axValue);

// Fixed decimals, rounded half away from zero on the shortest decimal text of
// the value (2.675 -> "2.68"), with axSeparator as decimal separator.
std::string Fixed(double axValue, int axDecimals, char axSeparator = '.');
} // namespace NumberText
