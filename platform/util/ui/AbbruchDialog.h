#pragma once
// The window of a wait that the user may end: a text and an Abort button.

#include "platform/util/ui/ProgressWindow.h"

class AbbruchDialog : public ProgressWindow
{
public:
    // The flag and style are kept for the callers.
    AbbruchDialog(Window* pxParent, const String& rxTitle, const String& rxText, int axFlag = 1, WinBits axStyle = 0);
    ~AbbruchDialog() override;
};
