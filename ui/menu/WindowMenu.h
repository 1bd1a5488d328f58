#pragma once
// The window menu: the presets popup, saving the arrangement as a preset,
// the four arrangements and releasing every display window.

#include "ui/panel/MenuPresets.h"

#include "platform/util/TextSegment.h"
#include "platform/util/ui/TORVELMenu.h"

#include <cstdint>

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
