#pragma once
// The shaded background of table rows, panes and diagrams: a filled
// rectangle, with a sunken grey bevel on its top and left edges, and a
// one-pixel frame around a white panel.

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"

class OutputDevice;

// The device's pen and fill brush are kept.
void DrawShadedPanel(OutputDevice* pxDevice, const Rectangle& rxRect, const Color& rxColour, bool axFrame,
                     bool axBevel);
