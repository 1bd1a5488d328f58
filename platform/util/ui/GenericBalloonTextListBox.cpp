/*
 * Supplies the default balloon text, the on/off switch and the colour that the list box template
 * asks for.
 */
#include "platform/util/ui/GenericBalloonTextListBox.h"

#include "platform/base/NumberText.h"
#include "platform/util/UserConfig.h"

BalloonTextInterface::~BalloonTextInterface() = default;

String DefaultBalloonTexter::GetBalloonText(ListBox& rxList, OutputDevice& rxBalloon, long axTextStart, uint16_t axEntry)
{
    const String alText = rxList.GetEntry(axEntry);
    // Start 20 and text width 90 in a list of 100 make 110, so the text is returned; exactly 100
    // still fits.
    if (axTextStart + rxBalloon.GetTextSize(alText).Width() > rxList.GetSizePixel().Width())
        return alText;
    return String();
}

namespace balloontext
{
bool BalloonsOn()
{
    const std::string alValue =
        UserConfig::Instance()->ReadKey(String("Tooltips"), String("TooltipsAnzeigen"), String("1")).ToStdString();
    // A setting that is not a number counts as on.
    return NumberText::ToInt(alValue).value_or(1) != 0;
}

Color BalloonColor()
{
    return Color(0xFFFF, 0xFFFF, 0xE200);
}
} // namespace balloontext
