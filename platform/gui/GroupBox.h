#pragma once
// A frame with a title around other controls of the same parent; it stays
// below them.

#include "platform/gui/Control.h"

class GroupBox : public Control
{
public:
    GroupBox(Window* pxParent, WinBits axStyle = 0);
    GroupBox(Window* pxParent, const ResId& rxId);
    ~GroupBox() override;
};
