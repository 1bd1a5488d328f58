#include "platform/cxf/CxfDecimal.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace
{
constexpr int cgMaxFraction = 27; // 5^27 is below 2^63
constexpr int cgMaxDigits = 19;   // below 2^64

constexpr std::array<double, 23> cgTens = [] {
    std::array<double, 23> alTens{};
    double alTen = 1.0;
    for (double& rlTen : alTens)
    {
        rlTen = alTen;
        alTen *= 10.0;
    }
    return alTens;
}();

constexpr std::array<std::uint64_t, cgMaxFraction + 1> cgFives = [] {
    std::array<std::uint64_t, cgMaxFraction + 1> alFives{};
    std::uint64_t alFive = 1;
    for (std::uint64_t& rlFive : alFives)
    {
        rlFive = alFive;
        alFive *= 5;
    }
    return alFives;
}();

// Whether the eight bytes at p are all digits, and their number: eight at
// once in one word, where the processor's byte order allows.
bool EightDigits(const char* p, std::uint64_t& rxValue)
{
    if constexpr (std::endian::native != std::endian::little)
        return false;
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    // Each byte 0x30 to 0x39: its high half 3, and still 3 after adding 6.
    if (((v & 0xF0F0F0F0F0F0F0F0u) | (((v + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u) >> 4)) != 0x3333333333333333u)
        return false;
    v -= 0x3030303030303030u;
    v = v * 10 + (v >> 8); // pairs of digits
    v = (((v & 0x000000FF000000FFu) * (100 + (std::uint64_t(1000000) << 32))) +
         (((v >> 16) & 0x000000FF000000FFu) * (1 + (std::uint64_t(10000) << 32)))) >>
        32;
    rxValue = std::uint32_t(v);
    return true;
}

// 2^e for a normal double.
double PowerOfTwo(int e)
{
    return std::bit_cast<double>(std::uint64_t(1023 + e) << 52);
}
} // namespace

double CxfDecimal::Scaled(std::uint64_t axDigits, int axFraction)
{
    // Digits and power of ten both exact doubles: one correctly rounded division.
    if (axDigits <= (std::uint64_t(1) << 53) && axFraction < int(cgTens.size()))
        return double(axDigits) / cgTens[std::size_t(axFraction)];
    if (axDigits == 0)
        return 0.0;
    // m / 10^f = m / 5^f * 2^-f. The quotient of m * 2^s by 5^f is taken
    // with 63 or 64 bits, then rounded to 53 by the bits below them and
    // the remainder.
    const std::uint64_t alFive = cgFives[std::size_t(axFraction)];
    const int s = 63 - std::bit_width(axDigits) + std::bit_width(alFive);
    const unsigned __int128 alScaled = static_cast<unsigned __int128>(axDigits) << s;
    const std::uint64_t q = std::uint64_t(alScaled / alFive);
    const bool alInexact = alScaled % alFive != 0;
    int alShift = std::bit_width(q) - 53;
    std::uint64_t alTop = q >> alShift;
    const std::uint64_t alRest = q & ((std::uint64_t(1) << alShift) - 1);
    const std::uint64_t alHalf = std::uint64_t(1) << (alShift - 1);
    if (alRest > alHalf || (alRest == alHalf && (alInexact || (alTop & 1) != 0)))
        ++alTop;
    if (alTop == (std::uint64_t(1) << 53))
    {
        alTop >>= 1;
        ++alShift;
    }
    return double(alTop) * PowerOfTwo(alShift - s - axFraction);
}

// A plain decimal of at most 19 digits after its leading zeros, with at
// most 27 after the point, is scaled here; any other form is left to std::from_chars.
const char* CxfDecimal::ValueAt(const char* p, const char* pxEnd, double& rxValue)
{
    if (p < pxEnd && *p == '+')
        ++p;
    const char* q = p;
    const bool alNegative = q < pxEnd && *q == '-';
    if (alNegative)
        ++q;
    // Leading zeros add nothing; more than 19 digits after them wrap
    // alDigits, and such a number is not plain.
    std::uint64_t alDigits = 0;
    const char* const plFirst = q;
    while (q < pxEnd && *q == '0')
        ++q;
    const char* const plSignificant = q;
    for (; q < pxEnd && unsigned(*q - '0') < 10u; ++q)
        alDigits = alDigits * 10 + unsigned(*q - '0');
    bool alPlain = q > plFirst;
    std::ptrdiff_t alCount = q - plSignificant, alFraction = 0;
    if (alPlain && q < pxEnd && *q == '.')
    {
        const char* const plPoint = ++q;
        if (alCount == 0)
            while (q < pxEnd && *q == '0')
                ++q;
        const char* const plFractionDigits = q;
        for (std::uint64_t alEight; pxEnd - q >= 8 && EightDigits(q, alEight); q += 8)
            alDigits = alDigits * 100000000u + alEight;
        for (; q < pxEnd && unsigned(*q - '0') < 10u; ++q)
            alDigits = alDigits * 10 + unsigned(*q - '0');
        alFraction = q - plPoint;
        alCount += q - plFractionDigits;
        alPlain = alFraction > 0;
    }
    if (alPlain && (q == pxEnd || IsBlank(*q)) && alCount <= cgMaxDigits && alFraction <= cgMaxFraction)
    {
        const double alValue = Scaled(alDigits, int(alFraction));
        rxValue = alNegative ? -alValue : alValue;
        return q;
    }
    const auto alResult = std::from_chars(p, pxEnd, rxValue);
    if (alResult.ec != std::errc() || (alResult.ptr != pxEnd && !IsBlank(*alResult.ptr)) || !std::isfinite(rxValue))
        return nullptr;
    return alResult.ptr;
}
