#pragma once
// The program's fonts, all of the bundled family.

#include "platform/gui/Font.h"

class AppFonts
{
public:
    // The font of windows and dialogs: 12 pixels high.
    static Font GetAppFont();
    // The fixed-pitch font of columns of text: as the application font, monospaced.
    static Font GetFixedAppFont();
    // The base font of printouts, for a page laid out 800 logical units wide.
    static Font GetNormalPrinterFont();
};
