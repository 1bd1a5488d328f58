#pragma once
// Places a dialog relative to its parent window when it is constructed.

#include <string>

class Window;

// Placement modes.
constexpr unsigned short WINDOWPLACER_KEEP = 0;
// Centred over the parent's output area (the screen without a parent), kept on the screen.
constexpr unsigned short WINDOWPLACER_CENTER = 4;
// The start-up logo's: centred as WINDOWPLACER_CENTER.
constexpr unsigned short WINDOWPLACER_LOGO = 2;

class WindowPlacer
{
public:
    WindowPlacer(Window* pxParent, Window& rxDialog, unsigned short axMode);
    // Brings another program's window of that title forward; the desktop
    // decides whether it may, so the request is only logged here.
    static void SetWindowToTop(const std::string& rxTitle);
};
