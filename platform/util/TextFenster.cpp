/*
 * Collects lines and passes them, with title and size, to the installed displays in one call.
 */
#include "platform/util/TextFenster.h"

#include "platform/util/VisualizerDisplays.h"

TextFenster::TextFenster(Window* pxParent, const String& rxTitle, long axWidth, long axHeight)
    : pmParent(pxParent), amTitle(rxTitle), amWidth(axWidth), amHeight(axHeight)
{
}

void TextFenster::AddLine(const String& rxLine)
{
    amLines.push_back(rxLine);
}

void TextFenster::AnzeigenUndWarten(bool axNoWait)
{
    // The flag is inverted here: axNoWait false becomes a waiting ShowText.
    VisualizerDisplays::Get().ShowText(pmParent, amTitle, amWidth, amHeight, amLines, !axNoWait);
}
