#pragma once
// What the text panes of the statistics and correction windows share: a
// plate at (5, 5) with the pane inside it, and printing at 800 logical units
// across the page rectangle in a font 1.4 times the normal printer font.

#include "platform/base/Geometry.h"

#include <functional>

class GUIplatte;
class OutputDevice;
class Window;

void PlacePaneOnPlate(GUIplatte& rxPlate, Window& rxPane, const Size& rxPlateSize);

// Draws through rxDraw with the origin of the rectangle in the scaled units;
// the printer's font and map mode are restored afterwards.
void PrintScaled(OutputDevice& rxPrinter, const Point& rxTopLeft, const Size& rxSize,
                 const std::function<void(OutputDevice&, const Point&)>& rxDraw);
