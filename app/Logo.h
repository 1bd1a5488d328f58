#pragma once
// The About box: the program's logo picture in full size, a button that
// opens the home page and, behind a small spot of the picture, the credits
// faded in over the logo. A click anywhere else on the picture closes it.

#include "platform/base/BitmapPixels.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/FixedBitmap.h"
#include "platform/util/ui/BitmapPushButton.h"

#include <vector>

class OutputDevice;

// A fixed bitmap that hands every mouse click to its parent.
class MyFixedBitmap : public FixedBitmap
{
public:
    MyFixedBitmap(Window* pxParent, const ResId& rxId);
    void MouseButtonDown(const MouseEvent& rxEvent) override;
};

// The credits lines: an empty line, a group of names, an empty line, another group.
std::vector<String> AppCredits();

class Logo : public ModalDialog, public RegisterTopWindow
{
public:
    static constexpr uint32_t RESOURCE_ID = 500;

    explicit Logo(Window* pxParent, const std::vector<String>& rxCredits = AppCredits());
    ~Logo() override;

    // Shows the web button at that position (80 x 20), unless the flag is
    // off or the program runs on a terminal server.
    void PlaceControl(bool axShow, const Point& rxPos);
    // The hot spot (10 < x < 20, 10 < y < 20) runs the credits; any other
    // place ends the box with 1.
    void MouseButtonDown(const MouseEvent& rxEvent) override;
    void ShowCredits();

    // Another picture, and the box sized to it.
    void SetPicture(const BitmapPixels& rxPicture);
    const BitmapPixels& GetPicture() const { return amCurrent; }
    MyFixedBitmap& GetPictureControl() { return amPicture; }
    BitmapPushButton& GetWebButton() { return amWebButton; }

    // The credits page of a picture of that size, on the device.
    static void DrawCredits(OutputDevice& rxDevice, const Size& rxPicture, const std::vector<String>& rxCredits);
    // Frame k of ten: each colour value from * (1 - k/10) + to * k/10, truncated.
    static BitmapPixels FadeFrame(const BitmapPixels& rxFrom, const BitmapPixels& rxTo, int axFrame);

private:
    long OpenWebPage(void*);
    void ShowFrame(const BitmapPixels& rxFrame);

    MyFixedBitmap amPicture;
    BitmapPushButton amWebButton;
    BitmapPixels amCurrent;
    std::vector<String> amCredits;
};
