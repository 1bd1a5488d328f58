#pragma once
// A clip region: a rectangle, or the null region that clips nothing. An empty
// rectangle clips everything.

#include "platform/base/Geometry.h"

class Region
{
public:
    Region() = default;
    explicit Region(const Rectangle& rxRect) : amRect(rxRect), amNull(false) {}
    bool IsNull() const { return amNull; }
    bool IsEmpty() const { return !amNull && amRect.IsEmpty(); }
    const Rectangle& GetBoundRect() const { return amRect; }
    friend bool operator==(const Region&, const Region&) = default;

private:
    Rectangle amRect;
    bool amNull = true;
};
