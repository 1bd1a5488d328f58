/*
 * Reads with std::from_chars what ValueAt's fast path declined, and refuses overflow, "nan", "inf"
 * and trailing characters.
 */
#include "platform/cxf/CxfDecimal.h"

#include <charconv>
#include <cmath>

// Any form but a plain decimal.
const char* CxfDecimal::OtherValueAt(const char* p, const char* pxEnd, double& rxValue)
{
    const auto alResult = std::from_chars(p, pxEnd, rxValue);
    if (alResult.ec != std::errc() || (alResult.ptr != pxEnd && !IsBlank(*alResult.ptr)) || !std::isfinite(rxValue))
        return nullptr;
    return alResult.ptr;
}
