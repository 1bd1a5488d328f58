#pragma once
// A button that shows a bitmap: its normal image, another while it is
// activated (a switched-on state), pressed or disabled. A missing image falls
// back to the normal one. Click runs on a left click released over it.

#include "platform/base/Bitmap.h"
#include "platform/gui/Window.h"

// Image slots of ChangeBitmap.
constexpr uint16_t BITMAPBUTTON_DISABLED = 2;
constexpr uint16_t BITMAPBUTTON_NORMAL = 3;

class TOBitmapButton : public Window
{
public:
    TOBitmapButton(Window* pxParent, const Size& rxSize, uint16_t axId = 0);
    ~TOBitmapButton() override;

    virtual void Click();
    void ChangeClickHdl(const Link& rxLink) { amClickHdl = rxLink; }
    const Link& GetClickHdl() const { return amClickHdl; }
    uint16_t GetId() const { return amId; }

    // Slot BITMAPBUTTON_NORMAL or BITMAPBUTTON_DISABLED.
    void ChangeBitmap(const Bitmap& rxBitmap, uint16_t axSlot = BITMAPBUTTON_NORMAL);
    void ChangeActivatedBitmap(const Bitmap& rxBitmap);
    void ChangePressedBitmap(const Bitmap& rxBitmap);
    void SetActivated(bool axActivated);
    bool IsActivated() const { return amActivated; }
    bool IsPressed() const { return amPressed; }
    void SetBalloonText(const String& rxText) { SetQuickHelpText(rxText); }
    // The image the button shows in its present state.
    const Bitmap& GetShownBitmap() const;

    void Paint(const Rectangle& rxRect) override;
    void MouseButtonDown(const MouseEvent& rxEvent) override;
    void MouseButtonUp(const MouseEvent& rxEvent) override;
    void Enable() override;
    void Disable() override;

private:
    void Repaint();

    uint16_t amId;
    Bitmap amNormal;
    Bitmap amDisabled;
    Bitmap amActivatedImage;
    Bitmap amPressedImage;
    bool amActivated = false;
    bool amPressed = false;
    Link amClickHdl;
};
