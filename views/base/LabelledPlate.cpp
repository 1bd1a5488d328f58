/*
 * Paints the base plate first and the labels second, shifted by the plate's negated position: (30,
 * 40) gives (-30, -40).
 */
#include "views/base/LabelledPlate.h"

#include <utility>

LabelledPlate::LabelledPlate(Window* pxParent, DrawLabels axDrawLabels)
    : GUIplatte(pxParent), amDrawLabels(std::move(axDrawLabels))
{
}

LabelledPlate::~LabelledPlate() = default;

void LabelledPlate::Paint(const Rectangle& rxRect)
{
    GUIplatte::Paint(rxRect);
    const Point alPos = GetPosPixel();
    amDrawLabels(*this, Point(-alPos.X(), -alPos.Y()));
}
