#pragma once
// A plate that also draws its window's own texts that lie over it, which the
// window itself cannot paint there: the plate covers its window's surface.

#include "platform/gui/GUIplatte.h"

#include <functional>

class LabelledPlate : public GUIplatte
{
public:
    // rxDrawLabels draws in the window's coordinates moved by the offset.
    using DrawLabels = std::function<void(OutputDevice&, const Point&)>;
    LabelledPlate(Window* pxParent, DrawLabels axDrawLabels);
    ~LabelledPlate() override;

    void Paint(const Rectangle& rxRect) override;

private:
    DrawLabels amDrawLabels;
};
