#pragma once
// Facts about the screen and the system, and the beep.

#include "platform/base/Geometry.h"

#include <boost/function.hpp>

#include <cstdint>

// A windowed desktop system: the main window's default is 90 % of the screen.
constexpr uint16_t SYSTEMTYPE_DESKTOP = 2;

class System
{
public:
    static uint16_t GetMenuBarHeightPixel();
    static Size GetScreenSizePixel();
    // The part of the screen that windows may take: less the desktop's panels.
    static Size GetWorkAreaSizePixel();
    static uint16_t GetSystemType();

    // For tests: the screen size that GetScreenSizePixel answers and the work
    // area (empty: the whole screen); an empty size answers the real screen's again.
    static void SetScreenSizeForTest(const Size& rxSize, const Size& rxWorkArea = Size());
};

class Sound
{
public:
    static void Beep(uint16_t axKind = 0);

    // For tests: Beep calls this instead of sounding; an empty function sounds again.
    static void SetBeepHandlerForTest(boost::function<void(uint16_t)> axHandler);
};
