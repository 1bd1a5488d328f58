#pragma once
// What the settings dialogs share: where they open and the basic settings.

#include "platform/base/Geometry.h"

class Einstellung;
class SpmSetVisual;
class Window;

// 30 pixels in from the main window's left edge, just below the control
// panel; nothing without a main window.
void PlaceBelowControlPanel(Window& rxDialog, Window* pxMainWindow);
// The job settings of the basic settings; null when there are none.
Einstellung* BasicSettings();
// At least axMinimum, and large enough for the condition editor with a
// margin of 20 pixels and the bottom button bar below it.
Size SizeAround(const SpmSetVisual& rxEditor, const Size& axMinimum);
