/*
 * Places the zoom label and its two buttons for a trend window, and holds two helpers for copying
 * and printing such windows. The constructor fixes the horizontal button position from the label
 * text; the owner calls Place on each resize to move the row vertically.
 */
#include "views/trend/TrendZoomRow.h"

#include "platform/gui/Clipboard.h"
#include "platform/gui/WinBits.h"
#include "platform/util/TextSegment.h"

#include <algorithm>

TrendZoomRow::TrendZoomRow(Window* pxWindow, const Link& rxUp, const Link& rxDown)
    : amLabel(pxWindow, WB_CENTER), amUp(pxWindow), amDown(pxWindow)
{
    const String alText = TextSegment(String("AllgDisplayStr"))[0];
    // A text 40 wide puts the first button at 40 + 15 + 5 = 60.
    amButtonX = int16_t(pxWindow->GetTextWidth(alText) + LeftGap + Margin);
    amLabel.SetText(alText);
    amLabel.SetPosSizePixel(Point(Margin, 10), pxWindow->GetTextSize(alText));
    amLabel.Show();
    amUp.SetPosPixel(Point(amButtonX, Margin));
    amDown.SetPosPixel(Point(amButtonX + ButtonStep + 2, Margin));
    amUp.Show();
    amDown.Show();
    amUp.ChangeClickHdl(rxUp);
    amDown.ChangeClickHdl(rxDown);
}

// Label and buttons are limited separately, so in a low window both start at axYBase, even if that
// is below the edge.
void TrendZoomRow::Place(long axYBase, long axOutputHeight, long axVerticalInset)
{
    const long alLabelY = std::max(axYBase, axOutputHeight - amLabel.GetSizePixel().Height() - 2 * Margin - axVerticalInset);
    amLabel.SetPosPixel(Point(LeftGap, alLabelY));
    const long alButtonY = std::max(axYBase, axOutputHeight - Margin - axVerticalInset - amDown.GetSizePixel().Height());
    amUp.SetPosPixel(Point(amButtonX, alButtonY));
    amDown.SetPosPixel(Point(amButtonX + ButtonStep + 2, alButtonY));
}

void CopyWindowArea(Window& rxWindow, const Point& rxPos, const Size& rxSize)
{
    const Size alOutput = rxWindow.GetOutputSizePixel();
    long w = rxSize.Width(), h = rxSize.Height();
    if (rxPos.X() + w > alOutput.Width())
        w = alOutput.Width() - rxPos.X();
    if (rxPos.Y() + h > alOutput.Height())
        h = alOutput.Height() - rxPos.Y();
    // Checked before the clipboard is cleared, so its old content survives when there is nothing
    // to copy.
    if (w <= 0 || h <= 0)
        return;
    Clipboard::Clear();
    Clipboard::CopyBitmap(rxWindow.GetBitmap(rxPos, Size(w, h)));
}

Size LogicalPage(const Size& rxSize)
{
    // One scale for both directions keeps the proportions: 1600 x 1000 gives 2 and thus 800 x 500.
    const double alScale = double(rxSize.Width()) / 800.0;
    return Size(long(double(rxSize.Width()) / alScale), long(double(rxSize.Height()) / alScale));
}
