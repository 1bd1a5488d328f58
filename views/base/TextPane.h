#pragma once
// What the text panes of the statistics and correction windows share: a
// plate at (5, 5) with the pane inside it, and printing at 800 logical units
// across the page rectangle in a font 1.4 times the normal printer font.

#include "platform/base/Geometry.h"
#include "platform/gui/Window.h"

#include <functional>

class GUIplatte;
class OutputDevice;

// A child pane on the light grey that draws itself on the screen or, for
// printing, on the printer.
class TextPane : public Window
{
public:
    explicit TextPane(Window* pxParent);
    ~TextPane() override;

    void Paint(const Rectangle& rxRect) override;
    // Any size change repaints.
    void Resize() override;
    // 800 logical units across the width, a larger printer font; the pane
    // repaints on the screen afterwards.
    void PrintTo(OutputDevice& rxPrinter, const Point& rxTopLeft, const Size& rxSize);

protected:
    virtual void Draw(OutputDevice& rxDevice, const Point& rxOrigin) = 0;
    bool IsScreen(const OutputDevice& rxDevice) const { return &rxDevice == static_cast<const OutputDevice*>(this); }
};

void PlacePaneOnPlate(GUIplatte& rxPlate, Window& rxPane, const Size& rxPlateSize);

// Draws through rxDraw with the origin of the rectangle in the scaled units,
// in the normal printer font enlarged axFontFactor times; the printer's map
// mode is restored afterwards, its font too unless axKeepFont.
void PrintScaled(OutputDevice& rxPrinter, const Point& rxTopLeft, const Size& rxSize,
                 const std::function<void(OutputDevice&, const Point&)>& rxDraw, double axFontFactor = 1.4,
                 bool axKeepFont = false);
