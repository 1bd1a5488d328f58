/*
 * Sets out a small box in pixels: both text lines take the full output width, so their centred
 * texts share one axis. Paint shows the lines again after the base class has painted.
 */
#include "app/MessHelpBox.h"

// The lines stand centred, as the other two-line texts of this style.
MessHelpBox::MessHelpBox(Window* pxParent)
    : ModelessDialog(pxParent, 0x120), amFirstLine(this, WB_CENTER), amSecondLine(this, WB_CENTER)
{
    SetOutputSizePixel(Size(200, 69));
    const long alWidth = GetOutputSizePixel().Width();
    amFirstLine.SetPosSizePixel(Point(0, 3), Size(alWidth, 16));
    amSecondLine.SetPosSizePixel(Point(0, 17), Size(alWidth, 16));
    amFirstLine.Show();
    amSecondLine.Show();
}

MessHelpBox::~MessHelpBox() = default;

void MessHelpBox::Paint(const Rectangle& rxArea)
{
    ModelessDialog::Paint(rxArea);
    amFirstLine.Show();
    amSecondLine.Show();
}
