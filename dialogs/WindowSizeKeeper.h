#pragma once
// Keeps a window's geometry in the user settings, group "WindowSizes":
// restored when constructed, stored when destroyed, as "x,y,width,height"
// (the frame's position and the size inside it).
// A stored value that is not four whole numbers with a positive size, or
// that lies off the screen, is ignored.

#include <string>

class String;
class Window;

class WindowSizeKeeper
{
public:
    WindowSizeKeeper(Window* pxWindow, std::string axKey);
    ~WindowSizeKeeper();
    WindowSizeKeeper(const WindowSizeKeeper&) = delete;
    WindowSizeKeeper& operator=(const WindowSizeKeeper&) = delete;
    // Whether a stored geometry was given to the window.
    bool Restored() const { return amRestored; }

    // The geometry of a stored value; false when it is not usable.
    static bool ParseGeometry(const String& rxValue, long (&rxValues)[4]);

private:
    Window* pmWindow;
    std::string amKey;
    bool amRestored = false;
};
