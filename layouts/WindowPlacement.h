#pragma once
// Restores a top-level window's position, size and maximised state from a
// group of the user settings, and writes them back when it goes.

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
    SysWin& rmWindow;
    String amGroup;
    bool amNoSave;
};
