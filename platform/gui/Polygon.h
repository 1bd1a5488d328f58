/*
 * Holds a polygon's corners in order, addressed by 16-bit indexes. SetPoint extends the list when
 * needed, while the index operators do not and need an index that already exists.
 */
#pragma once
// The corner points of a closed polygon.

#include "platform/base/Geometry.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

class Polygon
{
public:
    Polygon() = default;
    explicit Polygon(uint16_t axCount) : amPoints(axCount) {}
    Polygon(std::initializer_list<Point> axPoints) : amPoints(axPoints) {}
    explicit Polygon(const std::vector<Point>& rxPoints) : amPoints(rxPoints) {}

    uint16_t GetSize() const { return uint16_t(amPoints.size()); }
    const Point& operator[](uint16_t axIndex) const { return amPoints[axIndex]; }
    Point& operator[](uint16_t axIndex) { return amPoints[axIndex]; }
    void SetPoint(const Point& rxPoint, uint16_t axIndex)
    {
        // Setting index 5 in a polygon of three points makes it six long, with points 3 and 4
        // default-made.
        if (axIndex >= amPoints.size())
            amPoints.resize(axIndex + 1u);
        amPoints[axIndex] = rxPoint;
    }
    const std::vector<Point>& GetPoints() const { return amPoints; }
    friend bool operator==(const Polygon&, const Polygon&) = default;

private:
    std::vector<Point> amPoints;
};
