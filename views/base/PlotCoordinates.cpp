/*
 * Finds the pixel of zero by scaling its distance from a range limit to the rectangle.
 */
#include "views/base/PlotCoordinates.h"

#include "platform/gui/GString.h"

String ValueText(double axValue, int axDecimals)
{
    if (!IsPlottable(axValue))
        return String("-");
    return GString(axValue, axDecimals);
}

long ValueOriginX(const Rectangle& rxRect, float axMax, float axMin)
{
    const int16_t W = int16_t(ToCoordinate(double(rxRect.GetWidth())));
    return ToCoordinate(rxRect.Left() + double(-axMin) * W / (double(axMax) - axMin));
}

long ValueOriginY(const Rectangle& rxRect, float axMax, float axMin)
{
    const int16_t H = int16_t(ToCoordinate(double(rxRect.GetHeight())));
    // Top 10, height 100 and a range of -5 to 15 give 10 + 100 * 15 / 20 = 85.
    return ToCoordinate(rxRect.Top() + H * double(axMax) / (double(axMax) - axMin));
}
