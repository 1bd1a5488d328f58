#pragma once
// What the settings dialogs share: where they open and the basic settings.

class Einstellung;
class Window;

// 30 pixels in from the main window's left edge, just below the control
// panel; nothing without a main window.
void PlaceBelowControlPanel(Window& rxDialog, Window* pxMainWindow);
// The job settings of the basic settings; null when there are none.
Einstellung* BasicSettings();
