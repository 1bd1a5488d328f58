/*
 * Lines up bitmap buttons of one size in a row or column and keeps its own window just as large as
 * they need. AddButton stores a button together with the gap gathered by AddGap since the last
 * one, and Layout turns these pairs into positions. Adding and clearing both end in Layout, which
 * does nothing while a LayoutHold lives.
 */
#include "platform/util/ui/TOBitmapButtonBar.h"

TOBitmapButtonBar::TOBitmapButtonBar(Window* pxParent, const Point& rxPos, uint16_t axButtonSize,
                                     BarOrientation axOrientation)
    : Window(pxParent), amButtonSize(GetButtonSizePixel(axButtonSize)), amOrientation(axOrientation)
{
    SetPosSizePixel(rxPos, Size(0, 0));
    Show();
}

TOBitmapButtonBar::TOBitmapButtonBar(Window* pxParent, const Point& rxPos, const Size& rxButtonSize,
                                     BarOrientation axOrientation)
    : Window(pxParent), amButtonSize(rxButtonSize), amOrientation(axOrientation)
{
    SetPosSizePixel(rxPos, Size(0, 0));
    Show();
}

// Destroys the buttons, which are the bar's children, while the bar is still a whole window that
// Layout can resize.
TOBitmapButtonBar::~TOBitmapButtonBar() { Clear(); }

Size TOBitmapButtonBar::GetButtonSizePixel(uint16_t axButtonSize)
{
    switch (axButtonSize)
    {
    case BUTTONSIZE_SMALL:
        return Size(20, 20);
    case BUTTONSIZE_LARGE:
        return Size(48, 48);
    default:
        return Size(32, 32);
    }
}

TOBitmapButton* TOBitmapButtonBar::AddButton(const Bitmap& rxBitmap, const Link& rxLink, uint16_t axId)
{
    auto alButton = std::make_unique<TOBitmapButton>(this, amButtonSize, axId);
    alButton->ChangeBitmap(rxBitmap);
    alButton->ChangeClickHdl(rxLink);
    alButton->Show();
    // The bar owns the button; the returned pointer holds until Clear or the end of the bar.
    TOBitmapButton* plButton = alButton.get();
    amButtons.emplace_back(amPendingGap, std::move(alButton));
    amPendingGap = 0;
    Layout();
    return plButton;
}

TOBitmapButton* TOBitmapButtonBar::AddButton(const Bitmap& rxBitmap, const String& rxText, const Link& rxLink,
                                             uint16_t axId, long, long)
{
    TOBitmapButton* plButton = AddButton(rxBitmap, rxLink, axId);
    plButton->SetBalloonText(rxText);
    return plButton;
}

// Takes the computed extent, not the window size, so it is right during a hold too: parent 800,
// bar 96, margin 10 gives x 694. The bar does not follow by itself when buttons are added or the
// parent is resized.
void TOBitmapButtonBar::AlignRight(long axMargin)
{
    if (Window* plParent = GetParent())
        SetPosPixel(Point(plParent->GetOutputSizePixel().Width() - GetBarSizePixel().Width() - axMargin,
                          GetPosPixel().Y()));
}

// Calls add up. A gap after the last button stays pending and does not count in the bar's extent.
void TOBitmapButtonBar::AddGap(long axPixels) { amPendingGap += axPixels; }

void TOBitmapButtonBar::Clear()
{
    amButtons.clear();
    amPendingGap = 0;
    Layout();
}

// With duplicate ids the button added first is found.
TOBitmapButton* TOBitmapButtonBar::SearchButton(uint16_t axId) const
{
    for (const auto& rlEntry : amButtons)
        if (rlEntry.second->GetId() == axId)
            return rlEntry.second.get();
    return nullptr;
}

void TOBitmapButtonBar::EnableButton(uint16_t axId, bool axEnable)
{
    if (TOBitmapButton* plButton = SearchButton(axId))
        axEnable ? plButton->Enable() : plButton->Disable();
}

TOBitmapButton* TOBitmapButtonBar::GetButton(uint16_t axIndex) const
{
    return axIndex < amButtons.size() ? amButtons[axIndex].second.get() : nullptr;
}

Size TOBitmapButtonBar::GetBarSizePixel() const
{
    if (amButtons.empty())
        return Size(0, 0);
    // Two buttons 32 wide with a gap of 8 before the second give 0 + 32 + 8 + 32 = 72. Layout puts
    // them at 0 and 40, so both methods must add up alike.
    long alLength = 0;
    for (const auto& rlEntry : amButtons)
        alLength += rlEntry.first + (amOrientation == BarOrientation::Horizontal ? amButtonSize.Width()
                                                                                   : amButtonSize.Height());
    return amOrientation == BarOrientation::Horizontal ? Size(alLength, amButtonSize.Height())
                                                       : Size(amButtonSize.Width(), alLength);
}

void TOBitmapButtonBar::Layout()
{
    if (amLayoutHolds > 0)
        return;
    long alOffset = 0;
    for (const auto& rlEntry : amButtons)
    {
        alOffset += rlEntry.first;
        rlEntry.second->SetPosPixel(amOrientation == BarOrientation::Horizontal ? Point(alOffset, 0)
                                                                                : Point(0, alOffset));
        alOffset += amOrientation == BarOrientation::Horizontal ? amButtonSize.Width() : amButtonSize.Height();
    }
    SetSizePixel(GetBarSizePixel());
}
