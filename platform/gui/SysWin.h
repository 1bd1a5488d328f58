#pragma once
// A window with a frame of its own: top-level windows, MDI children, dialogs.

#include "platform/gui/Window.h"

class SysWin : public Window
{
public:
    ~SysWin() override;

    virtual void Activate();
    virtual void Deactivate();
    // Answers whether the window may close; the base hides it and answers true.
    virtual bool Close();

    void Maximize();
    void Minimize();
    void Restore();
    bool IsMaximized() const;
    bool IsMinimized() const;
    bool IsActive() const;
    // The icon of the bitmap table's entry.
    void SetIcon(uint16_t axResId);

protected:
    SysWin(Window* pxParent, WinBits axStyle, WindowImpl* pxImpl);
};
