#pragma once
// Numbers of job and library files: reflectance and tolerance values.

#include <cstddef>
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
} // namespace Kivex
