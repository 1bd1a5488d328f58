#pragma once
// Plot values as device coordinates and as texts. A coordinate is a 16-bit
// pixel: a float truncates toward zero and saturates at the 16-bit range
// (NaN gives 0), so a far-off value never wraps back into the plot.

#include "platform/base/Geometry.h"
#include "platform/base/String.h"

#include <cmath>
#include <cstdint>

inline long ToCoordinate(double axValue)
{
    if (std::isnan(axValue))
        return 0;
    if (axValue >= double(INT16_MAX))
        return INT16_MAX;
    if (axValue <= double(INT16_MIN))
        return INT16_MIN;
    return long(axValue);
}

inline bool IsPlottable(double axValue)
{
    return std::isfinite(axValue);
}

// The value with that many decimals; "-" for a value that is not finite.
String ValueText(double axValue, int axDecimals);

// The pixel of the value zero in a range mapped onto the rectangle, the
// minimum at the left and at the bottom; for unequal limits.
long ValueOriginX(const Rectangle& rxRect, float axMax, float axMin);
long ValueOriginY(const Rectangle& rxRect, float axMax, float axMin);
