#pragma once
// The settings menu: device setup, program settings, the measurement server,
// communication, display and check-area settings, by the user's rights and
// the "DisabledFunctions" keys.

#include "platform/util/TextSegment.h"
#include "platform/util/ui/TORVELMenu.h"

#include <cstdint>

class SettingsMenu : public TORVELMenu
{
public:
    enum : uint16_t { Displays = 1, Device = 2, Program = 3, CheckArea = 4, Server = 5, Communication = 6 };

    SettingsMenu();
    ~SettingsMenu() override;
    long SelectHdl(void* pxMenu);

private:
    // The device setup, then what its changes mean for the program.
    void RunDeviceSetup();

    TextSegment amSharedTexts{String("SharedSettingsMenu")};
    TextSegment amTexts{String("SettingsMenu")};
};
