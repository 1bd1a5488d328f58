/*
 * Draws a bitmap button and turns mouse presses into clicks. The setters and mouse handlers change
 * the images or the pressed and activated flags and ask for a repaint; Paint then reads that state
 * afresh, with GetShownBitmap choosing the image. A press captures the mouse until the release,
 * which calls Click if it falls inside the button.
 */
#include "platform/util/ui/TOBitmapButton.h"

#include "platform/gui/BitmapTable.h"
#include "platform/gui/Events.h"

#include <algorithm>

namespace
{
const Color cgFace = Color::FromRgb8(0xE4, 0xE4, 0xE4);
const Color cgLight = Color::FromRgb8(0xFF, 0xFF, 0xFF);
const Color cgShadow = Color::FromRgb8(0x80, 0x80, 0x80);
} // namespace

TOBitmapButton::TOBitmapButton(Window* pxParent, const Size& rxSize, uint16_t axId) : Window(pxParent), amId(axId)
{
    SetSizePixel(rxSize);
}

TOBitmapButton::~TOBitmapButton() = default;

void TOBitmapButton::Click() { amClickHdl.Call(this); }

// Any slot other than the disabled one sets the normal image.
void TOBitmapButton::ChangeBitmap(const Bitmap& rxBitmap, uint16_t axSlot)
{
    (axSlot == BITMAPBUTTON_DISABLED ? amDisabled : amNormal) = rxBitmap;
    Repaint();
}

void TOBitmapButton::ChangeActivatedBitmap(const Bitmap& rxBitmap)
{
    amActivatedImage = rxBitmap;
    Repaint();
}

void TOBitmapButton::ChangePressedBitmap(const Bitmap& rxBitmap)
{
    amPressedImage = rxBitmap;
    Repaint();
}

void TOBitmapButton::SetActivated(bool axActivated)
{
    amActivated = axActivated;
    Repaint();
}

// Disabled outranks pressed, and pressed outranks activated. A press without its own image borrows
// the activated one, even on a button that is not activated. The result is still empty if the
// normal image is too.
const Bitmap& TOBitmapButton::GetShownBitmap() const
{
    const Bitmap* plChoice = &amNormal;
    if (!IsEnabled())
        plChoice = &amDisabled;
    else if (amPressed)
        plChoice = amPressedImage.IsEmpty() ? &amActivatedImage : &amPressedImage;
    else if (amActivated)
        plChoice = &amActivatedImage;
    return plChoice->IsEmpty() ? amNormal : *plChoice;
}

void TOBitmapButton::Paint(const Rectangle&)
{
    const Size alSize = GetOutputSizePixel();
    const bool alSunken = amPressed || amActivated;
    ChangePen(Pen(cgFace));
    ChangeFillInBrush(Brush(cgFace));
    DrawRect(Rectangle(Point(0, 0), alSize));
    const Point alTopLeft(0, 0), alBottomRight(alSize.Width() - 1, alSize.Height() - 1);
    // Swapping the light and the shadow edges makes the same rim look raised or pressed in.
    ChangePen(Pen(alSunken ? cgShadow : cgLight));
    DrawLine(alTopLeft, Point(alBottomRight.X(), 0));
    DrawLine(alTopLeft, Point(0, alBottomRight.Y()));
    ChangePen(Pen(alSunken ? cgLight : cgShadow));
    DrawLine(Point(0, alBottomRight.Y()), alBottomRight);
    DrawLine(Point(alBottomRight.X(), 0), alBottomRight);

    const Bitmap& rlImage = GetShownBitmap();
    if (rlImage.IsEmpty())
        return;
    const Size alImage = BitmapTable::GetSizePixel(rlImage);
    const long alShift = amPressed ? 1 : 0;
    // An image larger than the button is drawn smaller, whole, inside its rim.
    Size alShown = alImage;
    if (alImage.Width() > alSize.Width() || alImage.Height() > alSize.Height())
    {
        // The longer image side is fitted to the smaller button side less 4: an image of 64 x 48
        // on a 32 x 32 button has room 28 and is drawn 28 x 21 at (2, 5). The lower limit of 1
        // keeps very thin images from vanishing.
        const long alRoom = std::max(1L, std::min(alSize.Width(), alSize.Height()) - 4);
        const long alLonger = std::max(alImage.Width(), alImage.Height());
        alShown = Size(std::max(1L, alImage.Width() * alRoom / alLonger), std::max(1L, alImage.Height() * alRoom / alLonger));
    }
    const Point alAt((alSize.Width() - alShown.Width()) / 2 + alShift, (alSize.Height() - alShown.Height()) / 2 + alShift);
    if (alShown == alImage)
        DrawBitmap(alAt, rlImage);
    else
        DrawBitmap(alAt, alShown, rlImage);
}

void TOBitmapButton::MouseButtonDown(const MouseEvent& rxEvent)
{
    if (!rxEvent.IsLeft() || !IsEnabled())
        return;
    amPressed = true;
    // Without the capture a release outside the button would not arrive and amPressed would stay
    // set.
    CaptureMouse();
    Repaint();
}

void TOBitmapButton::MouseButtonUp(const MouseEvent& rxEvent)
{
    if (!amPressed)
        return;
    amPressed = false;
    ReleaseMouse();
    Repaint();
    // The captured release may lie outside, even at negative coordinates, and then makes no click.
    // Click comes last, so its handler finds the button up again.
    const Point& rlPos = rxEvent.GetPosPixel();
    const Size alSize = GetOutputSizePixel();
    if (rlPos.X() >= 0 && rlPos.Y() >= 0 && rlPos.X() < alSize.Width() && rlPos.Y() < alSize.Height())
        Click();
}

void TOBitmapButton::Enable()
{
    Window::Enable();
    Repaint();
}

void TOBitmapButton::Disable()
{
    amPressed = false;
    Window::Disable();
    Repaint();
}

void TOBitmapButton::Repaint() { Invalidate(); }
