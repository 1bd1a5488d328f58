#pragma once
// A text that the user does not edit; long texts wrap.

#include "platform/gui/Control.h"

class FixedText : public Control
{
public:
    FixedText(Window* pxParent, WinBits axStyle = 0);
    FixedText(Window* pxParent, const ResId& rxId);
    ~FixedText() override;
};
