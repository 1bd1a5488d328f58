#pragma once
// A top-level window with a menu bar; the first one without a parent is the
// application window. MDI children open in its output area, between the
// bars (child windows as wide as the window) along its top and bottom edges.

#include "platform/gui/SysWin.h"

#include <vector>

class MDIWindow;

class WorkWindow : public SysWin
{
public:
    WorkWindow(Window* pxParent, WinBits axStyle = 0);
    ~WorkWindow() override;
    // The application window's close ends the event loop.
    bool Close() override;

    // The MDI children in the order they were opened.
    std::vector<MDIWindow*> GetMDIWindows() const;
    MDIWindow* GetActiveMDIWindow() const;
    // Where MDI children are arranged, in output pixels.
    Rectangle GetMDIArea() const;

protected:
    WorkWindow(Window* pxParent, WinBits axStyle, WindowImpl* pxImpl);
};
