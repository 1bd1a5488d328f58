#include "views/base/PlotCoordinates.h"

#include "platform/gui/GString.h"

String ValueText(double axValue, int axDecimals)
{
    if (!IsPlottable(axValue))
        return String("-");
    return GString(axValue, axDecimals);
}
