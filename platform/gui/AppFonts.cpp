/*
 * Builds each font anew from a height; the fixed-pitch one follows the application font.
 */
#include "platform/gui/AppFonts.h"

Font AppFonts::GetAppFont()
{
    return Font(Size(0, 12));
}

Font AppFonts::GetNormalPrinterFont()
{
    return Font(Size(0, 10));
}

Font AppFonts::GetFixedAppFont()
{
    Font alFont = GetAppFont();
    alFont.SetFixedPitch(true);
    return alFont;
}
