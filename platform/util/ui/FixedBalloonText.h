#pragma once
// A small window that shows one line of text on its background brush with a
// thin frame: the balloon beside a list entry. It starts hidden.

#include "platform/gui/Window.h"

class FixedBalloonText : public Window
{
public:
    FixedBalloonText(Window* pxParent, WinBits axStyle = 0);
    ~FixedBalloonText() override;

    void SetBalloonText(const String& rxText);
    const String& GetBalloonText() const { return amText; }

    void Paint(const Rectangle& rxRect) override;

private:
    String amText;
};
