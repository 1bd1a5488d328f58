#pragma once
// Facts about the screen and the system, and the beep.

#include "platform/base/Geometry.h"

#include <cstdint>

// A windowed desktop system: the main window's default is 90 % of the screen.
constexpr uint16_t SYSTEMTYPE_DESKTOP = 2;

class System
{
public:
    static uint16_t GetMenuBarHeightPixel();
    static Size GetScreenSizePixel();
    static uint16_t GetSystemType();
};

class Sound
{
public:
    static void Beep(uint16_t axKind = 0);
};
