/*
 * Turns drawing requests in logical coordinates into DrawCall records in pixels. A Draw method
 * gets a call from MakeCall, which copies the current state into it, adds its logical points and
 * passes it to RenderShape, which scales, clips and hands it to Render. Reading and measuring
 * convert to pixels, ask the device, and convert sizes back where needed. The Change methods swap
 * one part of amState and return the old value, so a caller can put it back.
 */
#include "platform/gui/OutputDevice.h"

#include "platform/gui/DeviceClip.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

using DeviceClip::PointF;

namespace
{
// Halves go away from zero: 2.5 gives 3, -2.5 gives -3. The clamp keeps huge values within a
// 64-bit long, outside of which lround has no defined result.
long Round(double axValue)
{
    return std::lround(std::clamp(axValue, -4e18, 4e18));
}

// Logical length of a pixel length; 0 where the scale is 0.
long ToLogic(double axPixels, double axFactor)
{
    return axFactor == 0.0 ? 0 : Round(axPixels / axFactor);
}

// A negative scale mirrors the picture and swaps the corners; the clipping of boxes is given top
// left first.
void Normalise(PointF& rxTopLeft, PointF& rxBottomRight)
{
    if (rxTopLeft.x > rxBottomRight.x)
        std::swap(rxTopLeft.x, rxBottomRight.x);
    if (rxTopLeft.y > rxBottomRight.y)
        std::swap(rxTopLeft.y, rxBottomRight.y);
}

std::vector<Point> ToPoints(const std::vector<PointF>& rxPoints)
{
    std::vector<Point> alResult;
    alResult.reserve(rxPoints.size());
    for (const PointF& rlPoint : rxPoints)
        alResult.push_back(DeviceClip::ToPoint(rlPoint));
    return alResult;
}
} // namespace

OutputDevice::~OutputDevice() = default;

// Worked out anew on each call, so a changed map mode or resolution counts at once. MAP_10TH_MM at
// 127 dpi with scale 1 gives 127 / 254 = 0.5.
double OutputDevice::FactorX() const
{
    return amState.amMapMode.GetFactorX(GetDpiX());
}

double OutputDevice::FactorY() const
{
    return amState.amMapMode.GetFactorY(GetDpiY());
}

DrawCall OutputDevice::MakeCall(DrawKind axKind) const
{
    DrawCall alCall;
    alCall.amKind = axKind;
    // A copy, so later changes of pen or font do not reach this call.
    alCall.amState = amState;
    const Pen& rlPen = amState.amPen;
    const Size& rlFontSize = amState.amFont.GetSize();
    // A pen with a width stays at least one pixel wide: width 1 at factor 0.2 would round to 0.
    // Lengths use the absolute factor, since mirroring must not make them negative.
    if (rlPen.GetWidth() > 0)
        alCall.amPenWidthPixel = std::max(1L, Round(rlPen.GetWidth() * std::fabs(FactorX())));
    // Height 0 means the default height, in logical units and scaled like any other. The sign of a
    // height is dropped.
    long alHeight = rlFontSize.Height() != 0 ? rlFontSize.Height() : Font::DEFAULT_HEIGHT;
    alCall.amFontSizePixel = Size(Round(rlFontSize.Width() * std::fabs(FactorX())),
                                  Round(std::labs(alHeight) * std::fabs(FactorY())));
    return alCall;
}

// Takes amLogical to pixels (a line, a polygon, the two corners of a
// rectangle or ellipse, or the one point of the other kinds), clips them to
// the pixel range and renders the call.
void OutputDevice::RenderShape(DrawCall& rxCall)
{
    std::vector<PointF> alPixels;
    alPixels.reserve(rxCall.amLogical.size());
    // The origin is added before scaling: with origin 10 and factor 2, x = 5 lands on pixel 30.
    // The points stay fractional until they are clipped, so that a cut edge keeps its slope.
    const Point& rlOrigin = amState.amMapMode.GetOrigin();
    double alFx = FactorX();
    double alFy = FactorY();
    for (const Point& rlPoint : rxCall.amLogical)
        alPixels.push_back(PointF{(double(rlPoint.X()) + rlOrigin.X()) * alFx,
                                  (double(rlPoint.Y()) + rlOrigin.Y()) * alFy});
    // A line or rectangle wholly outside leaves amDevice empty, and Render still gets the call.
    // The first three kinds need two points in amLogical, which is not checked here.
    switch (rxCall.amKind)
    {
    case DRAW_LINE:
        if (DeviceClip::ClipLine(alPixels[0], alPixels[1]))
            rxCall.amDevice = ToPoints(alPixels);
        break;
    case DRAW_RECT:
        Normalise(alPixels[0], alPixels[1]);
        if (DeviceClip::ClipRect(alPixels[0], alPixels[1]))
            rxCall.amDevice = ToPoints(alPixels);
        break;
    // Cutting the box would give a different ellipse, so one that leaves the pixel range is sent
    // as its clipped outline. Render therefore gets either two corners or a list of outline points
    // for this kind.
    case DRAW_ELLIPSE:
        Normalise(alPixels[0], alPixels[1]);
        if (DeviceClip::RectInside(alPixels[0], alPixels[1]))
            rxCall.amDevice = ToPoints(alPixels);
        else
            rxCall.amDevice = ToPoints(DeviceClip::ClipPolygon(DeviceClip::EllipseOutline(alPixels[0], alPixels[1])));
        break;
    case DRAW_POLYGON:
        if (std::all_of(alPixels.begin(), alPixels.end(), DeviceClip::IsInside))
            rxCall.amDevice = ToPoints(alPixels);
        else
            rxCall.amDevice = ToPoints(DeviceClip::ClipPolygon(alPixels));
        break;
    // Text, bitmaps and single points have only an anchor. If it is outside the pixel range,
    // amDevice stays empty.
    default:
        if (!alPixels.empty() && DeviceClip::IsInside(alPixels[0]))
            rxCall.amDevice.push_back(DeviceClip::ToPoint(alPixels[0]));
        break;
    }
    Render(rxCall);
}

void OutputDevice::DrawLine(const Point& rxFrom, const Point& rxTo)
{
    DrawCall alCall = MakeCall(DRAW_LINE);
    alCall.amLogical = {rxFrom, rxTo};
    RenderShape(alCall);
}

void OutputDevice::DrawRect(const Rectangle& rxRect, unsigned long axHorzRound, unsigned long axVertRound)
{
    if (rxRect.IsEmpty())
        return;
    DrawCall alCall = MakeCall(DRAW_RECT);
    alCall.amLogical = {rxRect.TopLeft(), rxRect.BottomRight()};
    // The corner radii are lengths, so they are scaled without the origin.
    alCall.amRoundX = Round(double(axHorzRound) * std::fabs(FactorX()));
    alCall.amRoundY = Round(double(axVertRound) * std::fabs(FactorY()));
    RenderShape(alCall);
}

void OutputDevice::DrawEllipse(const Rectangle& rxRect)
{
    if (rxRect.IsEmpty())
        return;
    DrawCall alCall = MakeCall(DRAW_ELLIPSE);
    alCall.amLogical = {rxRect.TopLeft(), rxRect.BottomRight()};
    RenderShape(alCall);
}

void OutputDevice::DrawPolygon(const Polygon& rxPolygon)
{
    if (rxPolygon.GetSize() == 0)
        return;
    DrawCall alCall = MakeCall(DRAW_POLYGON);
    alCall.amLogical = rxPolygon.GetPoints();
    RenderShape(alCall);
}

void OutputDevice::DrawPoint(const Point& rxPoint)
{
    DrawCall alCall = MakeCall(DRAW_POINT);
    alCall.amLogical = {rxPoint};
    // A point takes the pen's colour, while DrawPixel takes the caller's.
    alCall.amColor = amState.amPen.GetColor();
    RenderShape(alCall);
}

void OutputDevice::DrawPixel(const Point& rxPoint, const Color& rxColor)
{
    DrawCall alCall = MakeCall(DRAW_PIXEL);
    alCall.amLogical = {rxPoint};
    alCall.amColor = rxColor;
    RenderShape(alCall);
}

void OutputDevice::DrawText(const Point& rxPoint, const String& rxText, uint16_t axIndex, uint16_t axLen)
{
    DrawCall alCall = MakeCall(DRAW_TEXT);
    alCall.amLogical = {rxPoint};
    alCall.amText = rxText.Copy(axIndex, axLen);
    RenderShape(alCall);
}

void OutputDevice::DrawBitmap(const Point& rxPoint, const Bitmap& rxBitmap)
{
    DrawCall alCall = MakeCall(DRAW_BITMAP);
    alCall.amLogical = {rxPoint};
    alCall.amBitmap = rxBitmap;
    // Without a given size the bitmap keeps its own pixel size at any scale, and the logical size
    // is worked out backwards from it.
    if (rxBitmap.GetPixels())
    {
        alCall.amDeviceSize = rxBitmap.GetPixels()->GetSizePixel();
        alCall.amLogicalSize = PixelToLogic(alCall.amDeviceSize);
    }
    RenderShape(alCall);
}

void OutputDevice::DrawBitmap(const Point& rxPoint, const Size& rxSize, const Bitmap& rxBitmap)
{
    Size alPixels = LogicToPixel(rxSize);
    // A size that scales to nothing or below draws nothing.
    if (alPixels.Width() <= 0 || alPixels.Height() <= 0)
        return;
    DrawCall alCall = MakeCall(DRAW_BITMAP);
    alCall.amLogical = {rxPoint};
    alCall.amLogicalSize = rxSize;
    alCall.amDeviceSize = Size(std::min(alPixels.Width(), DeviceClip::COORD_MAX),
                               std::min(alPixels.Height(), DeviceClip::COORD_MAX));
    alCall.amBitmap = rxBitmap;
    RenderShape(alCall);
}

void OutputDevice::DrawOutDev(const Point& rxDestPoint, const Size& rxDestSize, const Point& rxSourcePoint,
                              const Size& rxSourceSize, const OutputDevice& rxSource)
{
    // The picture is taken in full before drawing starts. The source area is converted with the
    // source's map mode, the target area with this device's, so the two may differ.
    Bitmap alPicture = rxSource.GetBitmap(rxSourcePoint, rxSourceSize);
    if (!alPicture.IsEmpty())
        DrawBitmap(rxDestPoint, rxDestSize, alPicture);
}

void OutputDevice::Erase()
{
    Size alSize = GetOutputSizePixel();
    if (alSize.Width() <= 0 || alSize.Height() <= 0)
        return;
    DrawCall alCall = MakeCall(DRAW_ERASE);
    // Starts from pixels, so it skips RenderShape and works the logical corners out backwards. The
    // corners are inclusive: an output of 100 by 50 gives (0, 0) to (99, 49). Adding 1 to the
    // limit and taking it off again lets the far corner reach COORD_MAX itself.
    alCall.amDevice = {Point(0, 0), Point(std::min(alSize.Width(), DeviceClip::COORD_MAX + 1) - 1,
                                          std::min(alSize.Height(), DeviceClip::COORD_MAX + 1) - 1)};
    alCall.amLogical = {PixelToLogic(alCall.amDevice[0]), PixelToLogic(alCall.amDevice[1])};
    Render(alCall);
}

Color OutputDevice::GetPixel(const Point& rxPoint) const
{
    Point alPixel = LogicToPixel(rxPoint);
    // A point outside the pixel range never reaches ReadPixel and answers a default Color.
    if (!DeviceClip::IsInside(PointF{double(alPixel.X()), double(alPixel.Y())}))
        return Color();
    return ReadPixel(alPixel);
}

Bitmap OutputDevice::GetBitmap(const Point& rxPoint, const Size& rxSize) const
{
    Size alPixels = LogicToPixel(rxSize);
    if (alPixels.Width() <= 0 || alPixels.Height() <= 0)
        return Bitmap();
    alPixels = Size(std::min(alPixels.Width(), DeviceClip::COORD_MAX), std::min(alPixels.Height(), DeviceClip::COORD_MAX));
    Point alTopLeft = LogicToPixel(rxPoint);
    alTopLeft = DeviceClip::ToPoint(PointF{double(alTopLeft.X()), double(alTopLeft.Y())});
    return ReadBitmap(alTopLeft, alPixels);
}

Color OutputDevice::ReadPixel(const Point&) const
{
    return Color(COL_WHITE);
}

Bitmap OutputDevice::ReadBitmap(const Point&, const Size& rxSizePixel) const
{
    // The default picture is white but not empty, so DrawOutDev still draws it.
    return Bitmap(boost::make_shared<const BitmapPixels>(rxSizePixel, Color(COL_WHITE)));
}

Size OutputDevice::GetTextSize(const String& rxText, uint16_t axIndex, uint16_t axLen) const
{
    // MakeCall supplies the font size in pixels for the measuring. The result is divided by the
    // absolute factor, so a mirrored map mode still gives positive sizes, and a scale of 0 gives
    // 0.
    Size alPixels = MeasureText(rxText.Copy(axIndex, axLen), MakeCall(DRAW_TEXT));
    return Size(ToLogic(double(alPixels.Width()), std::fabs(FactorX())),
                ToLogic(double(alPixels.Height()), std::fabs(FactorY())));
}

long OutputDevice::GetTextWidth(const String& rxText, uint16_t axIndex, uint16_t axLen) const
{
    return GetTextSize(rxText, axIndex, axLen).Width();
}

long OutputDevice::GetTextHeight() const
{
    // Relies on MeasureText giving the height of a line for an empty text.
    return GetTextSize(String()).Height();
}

Size OutputDevice::GetOutputSize() const
{
    return PixelToLogic(GetOutputSizePixel());
}

Pen OutputDevice::ChangePen(const Pen& rxPen)
{
    return std::exchange(amState.amPen, rxPen);
}

Brush OutputDevice::ChangeFillInBrush(const Brush& rxBrush)
{
    return std::exchange(amState.amFillBrush, rxBrush);
}

Brush OutputDevice::ChangeBackgroundBrush(const Brush& rxBrush)
{
    return std::exchange(amState.amBackgroundBrush, rxBrush);
}

Font OutputDevice::ChangeFont(const Font& rxFont)
{
    Font alOld = std::exchange(amState.amFont, rxFont);
    // Called once the new font is in amState, so code reached from here sees the new one.
    FontChanged(rxFont);
    return alOld;
}

MapMode OutputDevice::ChangeMapMode(const MapMode& rxMapMode)
{
    return std::exchange(amState.amMapMode, rxMapMode);
}

Region OutputDevice::ChangeClipRegion(const Region& rxRegion)
{
    // A null region turns clipping off; a region that is set but empty leaves amClipped on with an
    // empty rectangle. The pixels are worked out here from the bounding rectangle only, with the
    // map mode of this moment, and a later ChangeMapMode does not move them.
    Rectangle& rlPixels = amState.amClipPixel;
    amState.amClipped = !rxRegion.IsNull();
    rlPixels = amState.amClipped ? LogicToPixel(rxRegion.GetBoundRect()) : Rectangle();
    if (!rlPixels.IsEmpty())
    {
        PointF alTopLeft{double(rlPixels.Left()), double(rlPixels.Top())};
        PointF alBottomRight{double(rlPixels.Right()), double(rlPixels.Bottom())};
        Normalise(alTopLeft, alBottomRight);
        rlPixels = DeviceClip::ClipRect(alTopLeft, alBottomRight)
                       ? Rectangle(DeviceClip::ToPoint(alTopLeft), DeviceClip::ToPoint(alBottomRight))
                       : Rectangle();
    }
    return std::exchange(amState.amClipRegion, rxRegion);
}

Region OutputDevice::ChangeClipRegion()
{
    return ChangeClipRegion(Region());
}

Point OutputDevice::LogicToPixel(const Point& rxPoint) const
{
    const Point& rlOrigin = amState.amMapMode.GetOrigin();
    return Point(Round((double(rxPoint.X()) + rlOrigin.X()) * FactorX()),
                 Round((double(rxPoint.Y()) + rlOrigin.Y()) * FactorY()));
}

// Sizes are scaled only; the origin moves points, not lengths.
Size OutputDevice::LogicToPixel(const Size& rxSize) const
{
    return Size(Round(double(rxSize.Width()) * FactorX()), Round(double(rxSize.Height()) * FactorY()));
}

Rectangle OutputDevice::LogicToPixel(const Rectangle& rxRect) const
{
    if (rxRect.IsEmpty())
        return Rectangle();
    // Converts the corners, not the size: at factor 2, corners at 0 and 9 become 0 and 18.
    return Rectangle(LogicToPixel(rxRect.TopLeft()), LogicToPixel(rxRect.BottomRight()));
}

// Undoes LogicToPixel in reverse order, scale first and origin last. With factor 2 and origin 10,
// pixel 31 gives 15.5, rounded to 16, then 6. Going back gives 32, so a round trip need not return
// the same pixel.
Point OutputDevice::PixelToLogic(const Point& rxPoint) const
{
    const Point& rlOrigin = amState.amMapMode.GetOrigin();
    return Point(ToLogic(double(rxPoint.X()), FactorX()) - rlOrigin.X(),
                 ToLogic(double(rxPoint.Y()), FactorY()) - rlOrigin.Y());
}

Size OutputDevice::PixelToLogic(const Size& rxSize) const
{
    return Size(ToLogic(double(rxSize.Width()), FactorX()), ToLogic(double(rxSize.Height()), FactorY()));
}

Rectangle OutputDevice::PixelToLogic(const Rectangle& rxRect) const
{
    if (rxRect.IsEmpty())
        return Rectangle();
    return Rectangle(PixelToLogic(rxRect.TopLeft()), PixelToLogic(rxRect.BottomRight()));
}
