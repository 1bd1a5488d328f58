#pragma once
// The text window: lines collected, then shown in one window through the
// installed VisualizerDisplays.

#include "platform/base/String.h"

#include <vector>

class Window;

class TextFenster
{
public:
    TextFenster(Window* pxParent, const String& rxTitle, long axWidth, long axHeight);

    void AddLine(const String& rxLine);
    const std::vector<String>& GetLines() const { return amLines; }

    // Shows the window with its lines. With axNoWait false it returns when
    // the user has closed the window.
    void AnzeigenUndWarten(bool axNoWait = false);

private:
    Window* pmParent;
    String amTitle;
    long amWidth;
    long amHeight;
    std::vector<String> amLines;
};
