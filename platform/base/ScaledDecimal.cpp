#include "platform/base/ScaledDecimal.h"

#include <array>
#include <bit>
#include <cstring>
#include <limits>

namespace
{
template <typename T, std::size_t N>
constexpr std::array<T, N> Powers(T axBase)
{
    std::array<T, N> alPowers{};
    T alPower = 1;
    for (T& rlPower : alPowers)
    {
        rlPower = alPower;
        alPower *= axBase;
    }
    return alPowers;
}

// Every entry exact: 10^22 is the last power of ten a double holds.
constexpr auto cgTens = Powers<double, 23>(10.0);
constexpr auto cgFives = Powers<std::uint64_t, ScaledDecimal::MaxPlaces + 1>(5);

// An 80-bit long double holds every 64-bit integer and every power of ten
// up to 10^27 (5^27 has 63 bits) exactly.
constexpr bool cgWideQuotient = std::numeric_limits<long double>::digits == 64 &&
                                std::numeric_limits<long double>::is_iec559 && std::endian::native == std::endian::little;
constexpr auto cgLongTens = Powers<long double, ScaledDecimal::MaxPlaces + 1>(10.0L);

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

// m / 10^f = m / 5^f * 2^-f. The quotient of m * 2^s by 5^f is taken with
// 63 or 64 bits, then rounded to 53 by the bits below them and the remainder.
double ScaledExactly(std::uint64_t axDigits, int axPlaces)
{
    const std::uint64_t alFive = cgFives[std::size_t(axPlaces)];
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
    return double(alTop) * PowerOfTwo(alShift - s - axPlaces);
}
} // namespace

double ScaledDecimal::Scaled(std::uint64_t axDigits, int axPlaces)
{
    // Digits and power of ten both exact doubles: one correctly rounded division.
    if (axDigits <= (std::uint64_t(1) << 53) && axPlaces < int(cgTens.size()))
        return double(axDigits) / cgTens[std::size_t(axPlaces)];
    if (axDigits == 0)
        return 0.0;
    if constexpr (cgWideQuotient)
    {
        // Both exact in 64 bits: one rounding to 64 bits, then one to 53.
        // The two give the nearest double unless the first lands on a point
        // halfway between two doubles (the 11 bits below them 100 0000 0000);
        // every such point is on the 64-bit grid, so a quotient that misses
        // them all lies on the same side of each as the exact value.
        const long double alQuotient = static_cast<long double>(axDigits) / cgLongTens[std::size_t(axPlaces)];
        std::uint64_t alSignificand;
        std::memcpy(&alSignificand, &alQuotient, sizeof alSignificand);
        if ((alSignificand & 0x7FF) != 0x400)
            return double(alQuotient);
    }
    return ScaledExactly(axDigits, axPlaces);
}

// More than MaxDigits digits after the leading zeros wrap alDigits; such a
// number is refused by its count before its value is used.
const char* ScaledDecimal::Read(const char* p, const char* pxEnd, double& rxValue)
{
    const bool alNegative = p < pxEnd && *p == '-';
    if (alNegative)
        ++p;
    std::uint64_t alDigits = 0;
    const char* const plFirst = p;
    while (p < pxEnd && *p == '0')
        ++p;
    const char* const plSignificant = p;
    for (; p < pxEnd && unsigned(*p - '0') < 10u; ++p)
        alDigits = alDigits * 10 + unsigned(*p - '0');
    if (p == plFirst)
        return nullptr;
    std::ptrdiff_t alCount = p - plSignificant, alPlaces = 0;
    if (p < pxEnd && *p == '.')
    {
        const char* const plPoint = ++p;
        if (alCount == 0)
            while (p < pxEnd && *p == '0')
                ++p;
        const char* const plFractionDigits = p;
        for (std::uint64_t alEight; pxEnd - p >= 8 && EightDigits(p, alEight); p += 8)
            alDigits = alDigits * 100000000u + alEight;
        for (; p < pxEnd && unsigned(*p - '0') < 10u; ++p)
            alDigits = alDigits * 10 + unsigned(*p - '0');
        alPlaces = p - plPoint;
        alCount += p - plFractionDigits;
        if (alPlaces == 0)
            return nullptr;
    }
    if (alCount > MaxDigits || alPlaces > MaxPlaces)
        return nullptr;
    const double alValue = Scaled(alDigits, int(alPlaces));
    rxValue = alNegative ? -alValue : alValue;
    return p;
}
