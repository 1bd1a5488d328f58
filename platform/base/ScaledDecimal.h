#pragma once
// Plain decimals read exactly as std::from_chars reads them, without its
// call: the digits as one integer, scaled by a power of ten with a single
// rounding to the nearest double, ties to even.

#include <cstdint>

namespace ScaledDecimal
{
// The most significant digits and places after the point read here.
inline constexpr int MaxDigits = 19; // below 2^64
inline constexpr int MaxPlaces = 27; // 5^27 is below 2^63

// A plain decimal from p: an optional '-', digits, and optionally a point
// and more digits, at most MaxDigits after its leading zeros and MaxPlaces
// after the point. rxValue gets its value and the result is where its digits
// end; nullptr for any other form (exponents, a point without digits on
// both sides, too many digits), which the caller leaves to std::from_chars.
// What follows the digits is the caller's to judge.
const char* Read(const char* p, const char* pxEnd, double& rxValue);

// axDigits / 10^axPlaces rounded to the nearest double, ties to even;
// axPlaces at most MaxPlaces.
double Scaled(std::uint64_t axDigits, int axPlaces);
} // namespace ScaledDecimal
