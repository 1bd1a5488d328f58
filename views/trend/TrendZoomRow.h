#pragma once
// What the trend windows share: the zoom label with its two buttons at the
// bottom left, and the copy of a chart area of the window as a bitmap.

#include "platform/gui/FixedText.h"
#include "views/base/ZoomButtons.h"

#include <cstdint>

class TrendZoomRow
{
public:
    static constexpr int16_t Margin = 5;
    static constexpr int16_t LeftGap = 15;
    static constexpr int16_t ButtonStep = 25;

    // The label at (5, 10) and the buttons at the zoom-button x, each shown
    // and calling the window's handlers.
    TrendZoomRow(Window* pxWindow, const Link& rxUp, const Link& rxDown);

    // Margin + the label text's width + left gap.
    int16_t GetButtonX() const { return amButtonX; }
    // At the bottom edge of the output height, but not above yBase.
    void Place(long axYBase, long axOutputHeight, long axVerticalInset);

    FixedText& GetLabel() { return amLabel; }
    UpZoomButton& GetUpButton() { return amUp; }
    DownZoomButton& GetDownButton() { return amDown; }

private:
    FixedText amLabel;
    UpZoomButton amUp;
    DownZoomButton amDown;
    int16_t amButtonX;
};

// The logical size of a page rectangle printed 800 units wide.
Size LogicalPage(const Size& rxSize);

// The window's own pixels of that area, cut to its output area, as the only
// content of the clipboard; nothing when no pixel of it is inside.
void CopyWindowArea(Window& rxWindow, const Point& rxPos, const Size& rxSize);
