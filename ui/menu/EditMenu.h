#pragma once
// The edit menu: the active display window to the clipboard in copy mode 0,
// 1 or 2, each item enabled as the window can copy in its mode.

#include "platform/util/ui/TORVELMenu.h"

#include <cstdint>

class EditMenu : public TORVELMenu
{
public:
    EditMenu();
    ~EditMenu() override;
    long SelectHdl(void* pxMenu);
    long ActivateHdl(void* pxMenu);
};
