#pragma once
// The source of a dragged colour: offers a measured value on the DragServer
// as its text record in the private "CXF" format.

#include "platform/instrument/TPtMesswert.h"

#include <cstdint>
#include <vector>

class Window;

class ColorDrag
{
public:
    ColorDrag() = default;

    void SetMeasurementValue(const TPtMesswert& rxValue);
    // The window the drag starts in; nullptr for none.
    void SetSourceWindow(Window* pxWindow) { pmSourceWindow = pxWindow; }
    Window* GetSourceWindow() const { return pmSourceWindow; }

    // Puts the measured value on the DragServer in place of what it held;
    // false without a measured value or when it cannot be written.
    bool Drag();

    // The format number of "CXF".
    static uint32_t GetFormat();
    // The text record of a measured value, and back; false for data that
    // holds no readable record.
    static bool ToData(TPtMesswert& rxValue, std::vector<uint8_t>& rxData);
    static bool FromData(const std::vector<uint8_t>& rxData, TPtMesswert& rxValue);

private:
    TPtMesswert amValue;
    bool amHasValue = false;
    Window* pmSourceWindow = nullptr;
};
