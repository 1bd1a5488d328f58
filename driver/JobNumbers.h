#pragma once
// Numbers of job and library files: reflectance and tolerance values.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace Kivex
{
// From the start of the text, blanks and a "+" skipped; 0 when it starts with
// no number or the number is out of range.
float ReadReal(std::string_view axText);

// The numbers between commas, each as ReadReal reads it, into axValues in
// turn until it is full; runs of commas count as one. Values without a
// number of the text keep what they hold. The count read.
std::size_t ReadReals(std::string_view axText, std::span<float> axValues);

// The numbers of ReadReals in 16 bits each, for a text of at most 31
// decimals without a sign or exponent that are whole numbers of at most 32767
// over one power of ten of at most 10^4: ScaledReal(axWhole[i], rxPlaces)
// then gives exactly what ReadReals reads. The count read, or -1 when the
// text holds other numbers.
int ReadScaledReals(std::string_view axText, std::span<std::int16_t> axWhole, int& rxPlaces);
float ScaledReal(std::int16_t axWhole, int axPlaces);
} // namespace Kivex
