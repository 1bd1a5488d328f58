#pragma once
// The popup base of the program's menus: a choice runs the menu's own select
// handler, and a menu without one passes the choice to the menu above.

#include "platform/gui/Menu.h"

class TORVELMenu : public PopupMenu
{
public:
    TORVELMenu() = default;
    ~TORVELMenu() override;
    void Select() override;
};
