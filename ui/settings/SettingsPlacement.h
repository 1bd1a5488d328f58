#pragma once
// Where the settings dialogs open: 30 pixels in from the main window's left
// edge, just below the control panel.

class Window;

// Nothing without a main window.
void PlaceBelowControlPanel(Window& rxDialog, Window* pxMainWindow);
