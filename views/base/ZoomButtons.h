#pragma once
// The plus and minus buttons of the graphical display windows, 26 by 25
// pixels. The window places them and sets their click handlers.

#include "platform/util/ui/TOBitmapButton.h"

class UpZoomButton : public TOBitmapButton
{
public:
    explicit UpZoomButton(Window* pxParent);
    ~UpZoomButton() override;
};

class DownZoomButton : public TOBitmapButton
{
public:
    explicit DownZoomButton(Window* pxParent);
    ~DownZoomButton() override;
};
