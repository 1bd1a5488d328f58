#pragma once
// Device pixels are 16-bit: every shape is cut to that range before it is
// drawn, so that a far-off coordinate is clipped and never wraps around.

#include "platform/base/Geometry.h"

#include <vector>

namespace DeviceClip
{
constexpr long COORD_MIN = -32768;
constexpr long COORD_MAX = 32767;

struct PointF
{
    double x = 0;
    double y = 0;
};

bool IsInside(const PointF& rxPoint);
// Rounds to the nearest pixel; the point must be inside the range.
Point ToPoint(const PointF& rxPoint);
// Cuts the line to the range; false when no part of it is inside.
bool ClipLine(PointF& rxFrom, PointF& rxTo);
// Cuts the closed polygon to the range; empty when nothing is inside.
std::vector<PointF> ClipPolygon(const std::vector<PointF>& rxPoints);
// Cuts the rectangle (left <= right, top <= bottom) to the range.
bool ClipRect(PointF& rxTopLeft, PointF& rxBottomRight);
bool RectInside(const PointF& rxTopLeft, const PointF& rxBottomRight);
// The outline of the ellipse in that bounding rectangle, as corner points.
std::vector<PointF> EllipseOutline(const PointF& rxTopLeft, const PointF& rxBottomRight);
} // namespace DeviceClip
