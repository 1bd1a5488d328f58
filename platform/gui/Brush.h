/*
 * A plain value of colour and style, white and solid by default.
 */
#pragma once
// The brush shapes are filled with; a hollow brush leaves them unfilled.

#include "platform/base/Color.h"

enum BrushStyle { BRUSH_NULL = 0, BRUSH_SOLID = 1 };

class Brush
{
public:
    Brush() = default;
    explicit Brush(const Color& rxColor, BrushStyle axStyle = BRUSH_SOLID) : amColor(rxColor), amStyle(axStyle) {}
    const Color& GetColor() const { return amColor; }
    BrushStyle GetStyle() const { return amStyle; }
    // Any style but BRUSH_SOLID counts as hollow; the colour is kept, so going back to solid
    // restores it.
    bool IsHollow() const { return amStyle != BRUSH_SOLID; }
    void ChangeColor(const Color& rxColor) { amColor = rxColor; }
    void ChangeStyle(BrushStyle axStyle) { amStyle = axStyle; }
    // Compares the colour too, so two hollow brushes of different colours are unequal.
    friend bool operator==(const Brush&, const Brush&) = default;

private:
    Color amColor = Color(COL_WHITE);
    BrushStyle amStyle = BRUSH_SOLID;
};
