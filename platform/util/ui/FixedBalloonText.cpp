/*
 * Paints the balloon from the stored text; setting a text only invalidates the window, and showing
 * it is left to the owner.
 */
#include "platform/util/ui/FixedBalloonText.h"

#include "platform/gui/WinBits.h"

FixedBalloonText::FixedBalloonText(Window* pxParent, WinBits axStyle) : Window(pxParent, axStyle)
{
    Hide();
}

FixedBalloonText::~FixedBalloonText() = default;

void FixedBalloonText::SetBalloonText(const String& rxText)
{
    amText = rxText;
    Invalidate();
}

void FixedBalloonText::Paint(const Rectangle&)
{
    Erase();
    const Size alSize = GetOutputSizePixel();
    // The null brush keeps the erased background visible inside the frame.
    const Brush alOldFill = ChangeFillInBrush(Brush(Color(COL_BLACK), BRUSH_NULL));
    const Pen alOldPen = ChangePen(Pen(Color(COL_GRAY)));
    DrawRect(Rectangle(Point(0, 0), Size(alSize.Width(), alSize.Height())));
    ChangePen(alOldPen);
    ChangeFillInBrush(alOldFill);
    const long alTextWidth = GetTextWidth(amText);
    // Centred, a text of 60 pixels in a window of 100 starts at 20.
    const long alX = (GetStyle() & WB_CENTER) ? (alSize.Width() - alTextWidth) / 2 : 2;
    DrawText(Point(alX, (alSize.Height() - GetTextHeight()) / 2), amText);
}
