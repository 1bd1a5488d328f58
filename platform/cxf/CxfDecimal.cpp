#include "platform/cxf/CxfDecimal.h"

#include "platform/base/ScaledDecimal.h"

#include <charconv>
#include <cmath>

// A plain decimal is scaled; any other form is left to std::from_chars.
const char* CxfDecimal::ValueAt(const char* p, const char* pxEnd, double& rxValue)
{
    if (p < pxEnd && *p == '+')
        ++p;
    if (const char* const plEnd = ScaledDecimal::Read(p, pxEnd, rxValue); plEnd && (plEnd == pxEnd || IsBlank(*plEnd)))
        return plEnd;
    const auto alResult = std::from_chars(p, pxEnd, rxValue);
    if (alResult.ec != std::errc() || (alResult.ptr != pxEnd && !IsBlank(*alResult.ptr)) || !std::isfinite(rxValue))
        return nullptr;
    return alResult.ptr;
}
