#pragma once
// The presets popup: no preset, the model's presets with the active one
// checked, and the preset management. The window menu and the navigation
// bar's presets button open it.

#include "platform/util/ui/TORVELMenu.h"

#include <cstdint>

class MenuPresets : public TORVELMenu
{
public:
    enum : uint16_t { NoPreset = 1, FirstPreset = 2, Manage = 1000 };

    MenuPresets();
    ~MenuPresets() override;
    // The items anew from the model's presets, the active one checked.
    void Fill();
    long SelectHdl(void* pxMenu);
};
