#pragma once
// The pen lines and outlines are drawn with. Width 0 is the thinnest line the
// device can draw; any other width is in the device's logical units.

#include "platform/base/Color.h"

enum PenStyle { PEN_NULL = 0, PEN_SOLID = 1, PEN_DASH = 2 };

class Pen
{
public:
    Pen() = default;
    explicit Pen(const Color& rxColor, long axWidth = 0, PenStyle axStyle = PEN_SOLID)
        : amColor(rxColor), amWidth(axWidth < 0 ? 0 : axWidth), amStyle(axStyle)
    {
    }
    const Color& GetColor() const { return amColor; }
    long GetWidth() const { return amWidth; }
    PenStyle GetStyle() const { return amStyle; }
    void ChangeColor(const Color& rxColor) { amColor = rxColor; }
    void ChangeWidth(long axWidth) { amWidth = axWidth < 0 ? 0 : axWidth; }
    void ChangeStyle(PenStyle axStyle) { amStyle = axStyle; }
    friend bool operator==(const Pen&, const Pen&) = default;

private:
    Color amColor;
    long amWidth = 0;
    PenStyle amStyle = PEN_SOLID;
};
