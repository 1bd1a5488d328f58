#pragma once
// A child window inside a work window's MDI area. Its position is in pixels of
// the work window's output area.

#include "platform/gui/WorkWindow.h"

class MDIWindow : public WorkWindow
{
public:
    MDIWindow(WorkWindow* pxParent, WinBits axStyle = 0);
    ~MDIWindow() override;
};
