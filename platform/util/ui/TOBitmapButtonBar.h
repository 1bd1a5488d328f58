#pragma once
// A row (or column) of bitmap buttons, each known by an id. Operations on
// an id that has no button do nothing.

#include "platform/util/ui/TOBitmapButton.h"

#include <memory>
#include <vector>

// Button size kinds.
constexpr uint16_t BUTTONSIZE_SMALL = 0;  // 20 x 20
constexpr uint16_t BUTTONSIZE_NORMAL = 1; // 32 x 32
constexpr uint16_t BUTTONSIZE_LARGE = 2;  // 48 x 48

enum class BarOrientation { Horizontal, Vertical };

class TOBitmapButtonBar : public Window
{
public:
    TOBitmapButtonBar(Window* pxParent, const Point& rxPos, uint16_t axButtonSize,
                      BarOrientation axOrientation = BarOrientation::Horizontal);
    // Buttons of any size.
    TOBitmapButtonBar(Window* pxParent, const Point& rxPos, const Size& rxButtonSize,
                      BarOrientation axOrientation = BarOrientation::Horizontal);
    ~TOBitmapButtonBar() override;

    static Size GetButtonSizePixel(uint16_t axButtonSize);

    // Appends a button with its normal image; its click calls the link with the button.
    TOBitmapButton* AddButton(const Bitmap& rxBitmap, const Link& rxLink, uint16_t axId);
    // The same with the text as the button's balloon text; the two further
    // values (kind and style) are kept for the callers and change nothing.
    TOBitmapButton* AddButton(const Bitmap& rxBitmap, const String& rxText, const Link& rxLink, uint16_t axId,
                              long axKind, long axStyle);
    // Space before the next button; a negative gap lets buttons overlap.
    void AddGap(long axPixels);
    void Clear();
    // Moves a horizontal bar so that it ends at the right edge of its
    // parent's output area, less axMargin.
    void AlignRight(long axMargin = 0);

    TOBitmapButton* SearchButton(uint16_t axId) const;
    void EnableButton(uint16_t axId, bool axEnable);
    uint16_t GetButtonCount() const { return uint16_t(amButtons.size()); }
    TOBitmapButton* GetButton(uint16_t axIndex) const;

    // The bar's extent: its buttons and gaps (0 x 0 while it holds none).
    Size GetBarSizePixel() const;
    Rectangle GetBarPosSizePixel() const { return Rectangle(GetPosPixel(), GetBarSizePixel()); }

    // While one lives, adding and clearing leave the buttons where they are
    // and the bar its size; the last one to end lays the bar out once.
    class LayoutHold
    {
    public:
        explicit LayoutHold(TOBitmapButtonBar& rxBar) : rmBar(rxBar) { ++rmBar.amLayoutHolds; }
        ~LayoutHold()
        {
            if (--rmBar.amLayoutHolds == 0)
                rmBar.Layout();
        }
        LayoutHold(const LayoutHold&) = delete;
        LayoutHold& operator=(const LayoutHold&) = delete;

    private:
        TOBitmapButtonBar& rmBar;
    };

private:
    void Layout();

    Size amButtonSize;
    BarOrientation amOrientation;
    // The gap before each button, then the button.
    std::vector<std::pair<long, std::unique_ptr<TOBitmapButton>>> amButtons;
    long amPendingGap = 0;
    int amLayoutHolds = 0;
};
