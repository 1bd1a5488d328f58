#pragma once
// The window menu: the presets popup, saving the arrangement as a preset,
// the four arrangements and releasing every display window. MenuPresets is
// also the navigation bar's presets popup.

#include "platform/util/TextSegment.h"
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

class WindowMenu : public TORVELMenu
{
public:
    enum : uint16_t { Cascade = 1, Tile = 2, Horizontal = 3, Vertical = 4, ReleaseAll = 6, Presets = 7, SavePreset = 8 };

    WindowMenu();
    ~WindowMenu() override;
    long SelectHdl(void* pxMenu);
    long ActivateHdl(void* pxMenu);
    // As the job menu's: once closed, the arrangement items are enabled again
    // so that their keys work whether or not a job was open when the menu was last opened.
    long DeactivateHdl(void* pxMenu);

    MenuPresets& GetPresetsMenu() { return amPresets; }

private:
    TextSegment amTexts{String("WindowMenu")};
    MenuPresets amPresets;
};
