#pragma once
// Restores a top-level window's position, size and maximised state from a
// group of the user settings, and writes them back when it goes. The size is
// kept within the screen's work area together with the window manager's frame.

#include "platform/base/String.h"

class SysWin;

class WindowPlacement
{
public:
    WindowPlacement(SysWin& rxWindow, const String& rxGroup, bool axNoSave = false);
    ~WindowPlacement();
    WindowPlacement(const WindowPlacement&) = delete;
    WindowPlacement& operator=(const WindowPlacement&) = delete;

private:
    // Cuts the size to the screen less the frame, once the frame is known.
    void KeepInRoom();

    SysWin& rmWindow;
    String amGroup;
    bool amNoSave;
};
