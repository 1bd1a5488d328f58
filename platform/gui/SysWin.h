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
    // What the window manager's frame (title bar, borders) adds to a
    // top-level window's size; empty while it has none or it is not known,
    // as before the window first shows.
    Size GetFrameSizePixel() const;
    // Called whenever that frame is seen to change, as once it is known.
    void SetFrameChangedHdl(const Link& rxLink);

    // For tests: the frame every shown top-level window has; empty: the platform's.
    static void SetFrameSizeForTest(const Size& rxSize);

protected:
    SysWin(Window* pxParent, WinBits axStyle, WindowImpl* pxImpl);
};
