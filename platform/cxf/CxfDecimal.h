#pragma once
// The numbers of a CxF value list: read exactly as std::from_chars reads
// them, the plain decimals of the files without its call.

#include "platform/base/ScaledDecimal.h"

#include <array>

namespace CxfDecimal
{
// The bytes that part the values of a list: blank, tab and line breaks.
inline constexpr std::array<bool, 256> Blanks = [] {
    std::array<bool, 256> alBlank{};
    alBlank[' '] = alBlank['\t'] = alBlank['\r'] = alBlank['\n'] = true;
    return alBlank;
}();

inline bool IsBlank(char c)
{
    return Blanks[static_cast<unsigned char>(c)];
}

// The value from p (after an optional '+') up to the next blank or pxEnd,
// by std::from_chars; where it ends, or nullptr when it is no finite number.
const char* OtherValueAt(const char* p, const char* pxEnd, double& rxValue);

// The value from p up to the next blank or pxEnd, with an optional leading
// '+', as std::from_chars reads it; where it ends, or nullptr when it is no
// finite number. A plain decimal is scaled here, in the caller's loop.
inline const char* ValueAt(const char* p, const char* pxEnd, double& rxValue)
{
    if (p < pxEnd && *p == '+')
        ++p;
    if (const char* const plEnd = ScaledDecimal::Read(p, pxEnd, rxValue); plEnd && (plEnd == pxEnd || IsBlank(*plEnd)))
        return plEnd;
    return OtherValueAt(p, pxEnd, rxValue);
}
} // namespace CxfDecimal
