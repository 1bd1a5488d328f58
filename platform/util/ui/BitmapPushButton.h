#pragma once
// A push button with a bitmap beside its text.

#include "platform/gui/Button.h"

class BitmapPushButton : public PushButton
{
public:
    BitmapPushButton(Window* pxParent, WinBits axStyle = 0);
    BitmapPushButton(Window* pxParent, const ResId& rxId);
    ~BitmapPushButton() override;

    void SetBitmap(const Bitmap& rxBitmap) { SetImage(rxBitmap); }
    const Bitmap& GetBitmap() const { return GetImage(); }
};
