#pragma once
// The grey plate the display windows lay their panes out on: a face with a
// six-pixel bevel and rounded corner pieces.

#include "platform/gui/FixedBitmap.h"
#include "platform/gui/Window.h"

#include <cstdint>

class GUIplatte : public Window
{
public:
    explicit GUIplatte(Window* pxParent);
    ~GUIplatte() override;

    // From the plate's edge to the panes placed on it, across and down.
    int16_t GetInset() const { return amInset; }
    int16_t GetVerticalInset() const { return amVerticalInset; }

    // The plate over the whole output area.
    void Paint(const Rectangle& rxRect) override;
    // The plate of that size on the device; places the corner pieces.
    void DrawPlate(OutputDevice* pxDevice, const Size& rxSize);
    // The plate shifted by the offset through the device's map-mode origin.
    void DrawAt(OutputDevice* pxDevice, const Point& rxOffset, const Size& rxSize);

private:
    Window* pmParent;
    int16_t amInset = 10;
    int16_t amVerticalInset = 6;
    FixedBitmap amTopLeft;
    FixedBitmap amTopRight;
    FixedBitmap amBottomLeft;
    FixedBitmap amBottomRight;
};
