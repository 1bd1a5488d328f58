#pragma once
// A surface to draw on: a window, a printer page, a virtual device, or the
// recording device of the tests. It keeps pen, brushes, font, map mode and
// clip region; each Change returns the previous value. Coordinates are in
// the logical units of the map mode; the device turns them into pixels and
// cuts every shape to the 16-bit pixel range before its back end draws it.

#include "platform/base/Bitmap.h"
#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/base/String.h"
#include "platform/gui/Brush.h"
#include "platform/gui/DrawCall.h"
#include "platform/gui/Font.h"
#include "platform/gui/MapMode.h"
#include "platform/gui/Pen.h"
#include "platform/gui/Polygon.h"
#include "platform/gui/Region.h"

#include <cstdint>

class OutputDevice
{
public:
    OutputDevice(const OutputDevice&) = delete;
    OutputDevice& operator=(const OutputDevice&) = delete;
    virtual ~OutputDevice();

    void DrawLine(const Point& rxFrom, const Point& rxTo);
    // Outline in the pen, inside in the fill brush; the rounding radii are logical.
    void DrawRect(const Rectangle& rxRect, unsigned long axHorzRound = 0, unsigned long axVertRound = 0);
    void DrawEllipse(const Rectangle& rxRect);
    void DrawPolygon(const Polygon& rxPolygon);
    // A pixel in the pen colour.
    void DrawPoint(const Point& rxPoint);
    void DrawPixel(const Point& rxPoint, const Color& rxColor);
    // The top left of the text's cell lies at rxPoint.
    void DrawText(const Point& rxPoint, const String& rxText, uint16_t axIndex = 0, uint16_t axLen = String::LEN);
    void DrawBitmap(const Point& rxPoint, const Bitmap& rxBitmap);
    // Scaled to that logical size.
    void DrawBitmap(const Point& rxPoint, const Size& rxSize, const Bitmap& rxBitmap);
    // Copies the source's pixels of that area into this device's area, scaled.
    void DrawOutDev(const Point& rxDestPoint, const Size& rxDestSize, const Point& rxSourcePoint,
                    const Size& rxSourceSize, const OutputDevice& rxSource);
    // Fills the whole output area with the background brush.
    void Erase();

    Color GetPixel(const Point& rxPoint) const;
    // A copy of the pixels of that logical area.
    Bitmap GetBitmap(const Point& rxPoint, const Size& rxSize) const;

    // In logical units of the current font and map mode; the height is the
    // font's line height, the same for every text.
    Size GetTextSize(const String& rxText, uint16_t axIndex = 0, uint16_t axLen = String::LEN) const;
    long GetTextWidth(const String& rxText, uint16_t axIndex = 0, uint16_t axLen = String::LEN) const;
    long GetTextHeight() const;

    virtual Size GetOutputSizePixel() const = 0;
    Size GetOutputSize() const;

    Pen ChangePen(const Pen& rxPen);
    const Pen& GetPen() const { return amState.amPen; }
    Brush ChangeFillInBrush(const Brush& rxBrush);
    const Brush& GetFillInBrush() const { return amState.amFillBrush; }
    Brush ChangeBackgroundBrush(const Brush& rxBrush);
    const Brush& GetBackgroundBrush() const { return amState.amBackgroundBrush; }
    Font ChangeFont(const Font& rxFont);
    const Font& GetFont() const { return amState.amFont; }
    MapMode ChangeMapMode(const MapMode& rxMapMode);
    const MapMode& GetMapMode() const { return amState.amMapMode; }
    // The region is logical and taken to pixels with the map mode of now.
    Region ChangeClipRegion(const Region& rxRegion);
    Region ChangeClipRegion();
    const Region& GetClipRegion() const { return amState.amClipRegion; }

    Point LogicToPixel(const Point& rxPoint) const;
    Size LogicToPixel(const Size& rxSize) const;
    Rectangle LogicToPixel(const Rectangle& rxRect) const;
    Point PixelToLogic(const Point& rxPoint) const;
    Size PixelToLogic(const Size& rxSize) const;
    Rectangle PixelToLogic(const Rectangle& rxRect) const;

protected:
    OutputDevice() = default;

    // Resolution in dots per inch; it sizes the map units other than pixels.
    virtual double GetDpiX() const { return 96.0; }
    virtual double GetDpiY() const { return 96.0; }
    // Draws one call; a call that is not visible may be ignored.
    virtual void Render(const DrawCall& rxCall) = 0;
    // The size of the text in device pixels for the font resolved to pixels.
    virtual Size MeasureText(const String& rxText, const DrawCall& rxState) const = 0;
    // Device pixels; devices that keep no pixels answer white.
    virtual Color ReadPixel(const Point& rxPixel) const;
    virtual Bitmap ReadBitmap(const Point& rxPixel, const Size& rxSizePixel) const;

    // A call with the current state, its geometry still to be filled.
    DrawCall MakeCall(DrawKind axKind) const;
    // Called by ChangeFont with the new font.
    virtual void FontChanged(const Font&) {}

private:
    void RenderShape(DrawCall& rxCall);
    double FactorX() const;
    double FactorY() const;

    DeviceState amState;
};
