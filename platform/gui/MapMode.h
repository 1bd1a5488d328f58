#pragma once
// How a device turns logical coordinates into device pixels:
// pixel = (logical + origin) * scale * unit, per axis, where unit is the size
// of one map unit in pixels (1 for MAP_PIXEL; dpi / 254 for MAP_10TH_MM).

#include "platform/base/Geometry.h"
#include "platform/gui/Fraction.h"

// Any other value counts as MAP_PIXEL.
enum MapUnit { MAP_10TH_MM = 1, MAP_PIXEL = 10 };

class MapMode
{
public:
    MapMode() = default;
    explicit MapMode(MapUnit axUnit) : amUnit(axUnit) {}
    MapMode(MapUnit axUnit, const Point& rxOrigin, const Fraction& rxScaleX, const Fraction& rxScaleY)
        : amUnit(axUnit), amOrigin(rxOrigin), amScaleX(rxScaleX), amScaleY(rxScaleY)
    {
    }

    MapUnit GetMapUnit() const { return amUnit; }
    void ChangeMapUnit(MapUnit axUnit) { amUnit = axUnit; }
    const Point& GetOrigin() const { return amOrigin; }
    void ChangeOrigin(const Point& rxOrigin) { amOrigin = rxOrigin; }
    const Fraction& GetScaleX() const { return amScaleX; }
    const Fraction& GetScaleY() const { return amScaleY; }
    void ChangeScaleX(const Fraction& rxScale) { amScaleX = rxScale; }
    void ChangeScaleY(const Fraction& rxScale) { amScaleY = rxScale; }

    // Pixels per logical unit on a device of that resolution.
    double GetFactorX(double axDpiX) const { return amScaleX.GetValue() * UnitPixels(axDpiX); }
    double GetFactorY(double axDpiY) const { return amScaleY.GetValue() * UnitPixels(axDpiY); }

    friend bool operator==(const MapMode&, const MapMode&) = default;

private:
    double UnitPixels(double axDpi) const { return amUnit == MAP_10TH_MM ? axDpi / 254.0 : 1.0; }

    MapUnit amUnit = MAP_PIXEL;
    Point amOrigin;
    Fraction amScaleX;
    Fraction amScaleY;
};
