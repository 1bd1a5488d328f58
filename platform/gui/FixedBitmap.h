#pragma once
// A bitmap shown at the control's top left.

#include "platform/base/Bitmap.h"
#include "platform/gui/Control.h"

class FixedBitmap : public Control
{
public:
    FixedBitmap(Window* pxParent, WinBits axStyle = 0);
    // The resource entry's "bitmap" names a bitmap file or a bitmap resource id.
    FixedBitmap(Window* pxParent, const ResId& rxId);
    ~FixedBitmap() override;

    // With the transparent flag, the colour of pixel (0, 0) is left out.
    void SetBitmap(const Bitmap& rxBitmap, bool axTransparent = false);
    void ChangeBitmap(const Bitmap& rxBitmap) { SetBitmap(rxBitmap); }
    const Bitmap& GetBitmap() const { return amBitmap; }

private:
    Bitmap amBitmap;
};
