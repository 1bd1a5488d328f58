/*
 * Draws a grey face with a bevel of single lines and covers the four corners with bitmaps. Paint
 * and DrawAt both end in DrawPlate, which paints on the device it is given and, on each call, also
 * moves and shows the corner pieces, which are child windows of the plate. DrawAt wraps that call
 * in a shifted map-mode origin and puts the former mode back.
 */
#include "platform/gui/GUIplatte.h"

#include "platform/gui/BitmapTable.h"

namespace
{
Color Grey(uint8_t axLevel) { return Color::FromRgb8(axLevel, axLevel, axLevel); }

// The bevel's greys from the outside inwards.
const uint8_t cgTop[] = {0xE9, 0xE7, 0xE4, 0xE0, 0xDA, 0xD6};
const uint8_t cgBottom[] = {0x9E, 0x9E, 0xA2, 0xAE, 0xBB, 0xC7};
const uint8_t cgLeft[] = {0xD9, 0xD9, 0xD8, 0xD7, 0xD6, 0xD5};
const uint8_t cgRight[] = {0xA5, 0xAB, 0xB2, 0xBA, 0xC2, 0xCA};

constexpr uint32_t cgCornerTopLeft = 2020;
constexpr uint32_t cgCornerTopRight = 2021;
constexpr uint32_t cgCornerBottomLeft = 2022;
constexpr uint32_t cgCornerBottomRight = 2023;

void PlaceCorner(FixedBitmap& rxPiece, uint32_t axId, long axX, long axY, bool axFromRight, bool axFromBottom)
{
    Bitmap alBitmap{ResId(axId)};
    Size alSize = BitmapTable::GetSizePixel(alBitmap);
    rxPiece.SetBitmap(alBitmap, true);
    // The point passed in is the last pixel inside the plate, hence the plus 1: a piece 8 wide
    // placed from the right at 99 covers 92 to 99.
    rxPiece.SetPosSizePixel(Point(axFromRight ? axX - alSize.Width() + 1 : axX,
                                  axFromBottom ? axY - alSize.Height() + 1 : axY),
                            alSize);
    rxPiece.Show();
}
} // namespace

GUIplatte::GUIplatte(Window* pxParent)
    : Window(pxParent, 0), pmParent(pxParent), amTopLeft(this), amTopRight(this), amBottomLeft(this),
      amBottomRight(this)
{
    Show();
}

GUIplatte::~GUIplatte() = default;

void GUIplatte::Paint(const Rectangle&) { DrawPlate(this, GetOutputSizePixel()); }

void GUIplatte::DrawPlate(OutputDevice* pxDevice, const Size& rxSize)
{
    const long alRight = rxSize.Width() - 1;
    const long alBottom = rxSize.Height() - 1;
    // The former brushes are kept and put back at the end, so the caller's fill and background
    // survive the drawing.
    Brush alFormerFill = pxDevice->ChangeFillInBrush(Brush(Grey(0xD4)));
    Brush alFormerBackground = pxDevice->ChangeBackgroundBrush(Brush(Grey(0xD4)));
    pxDevice->ChangePen(Pen(Grey(0xD4)));
    pxDevice->DrawRect(Rectangle(Point(0, 0), Point(alRight, alBottom)));
    for (long alLine = 0; alLine < 6; ++alLine)
    {
        pxDevice->ChangePen(Pen(Grey(cgTop[alLine])));
        pxDevice->DrawLine(Point(6, alLine), Point(alRight - 6, alLine));
        pxDevice->ChangePen(Pen(Grey(cgBottom[alLine])));
        pxDevice->DrawLine(Point(6, alBottom - alLine), Point(alRight - 6, alBottom - alLine));
        pxDevice->ChangePen(Pen(Grey(cgLeft[alLine])));
        pxDevice->DrawLine(Point(alLine, 6), Point(alLine, alBottom - 6));
        pxDevice->ChangePen(Pen(Grey(cgRight[alLine])));
        pxDevice->DrawLine(Point(alRight - alLine, 6), Point(alRight - alLine, alBottom - 6));
    }
    PlaceCorner(amTopLeft, cgCornerTopLeft, 0, 0, false, false);
    PlaceCorner(amTopRight, cgCornerTopRight, alRight, 0, true, false);
    PlaceCorner(amBottomLeft, cgCornerBottomLeft, 0, alBottom, false, true);
    PlaceCorner(amBottomRight, cgCornerBottomRight, alRight, alBottom, true, true);
    pxDevice->ChangeFillInBrush(alFormerFill);
    pxDevice->ChangeBackgroundBrush(alFormerBackground);
}

void GUIplatte::DrawAt(OutputDevice* pxDevice, const Point& rxOffset, const Size& rxSize)
{
    MapMode alFormer = pxDevice->GetMapMode();
    MapMode alShifted = alFormer;
    // Added to the origin already set, so a shift the caller made still counts.
    alShifted.ChangeOrigin(alFormer.GetOrigin() + rxOffset);
    pxDevice->ChangeMapMode(alShifted);
    DrawPlate(pxDevice, rxSize);
    pxDevice->ChangeMapMode(alFormer);
}
