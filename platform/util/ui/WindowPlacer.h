#pragma once
// Places a dialog relative to its parent window when it is constructed.

class Window;

// Placement modes.
constexpr unsigned short WINDOWPLACER_KEEP = 0;
// Centred over the parent's output area (the screen without a parent), kept on the screen.
constexpr unsigned short WINDOWPLACER_CENTER = 4;

class WindowPlacer
{
public:
    WindowPlacer(Window* pxParent, Window& rxDialog, unsigned short axMode);
};
