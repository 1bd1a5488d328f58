/*
 * Cuts shapes in double coordinates down to the device pixel range of -32768 to 32767 and turns
 * the results into whole pixels. Clipping works on doubles so that far-off values are cut before
 * ToPoint rounds them to integers. A line is shortened along its own direction, a polygon is cut
 * by one edge of the range after another, and a rectangle has its sides moved in. EllipseOutline
 * turns an ellipse into corner points, a form that ClipPolygon can cut. The functions keep no
 * state between calls.
 */
#include "platform/gui/DeviceClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace DeviceClip
{
namespace
{
constexpr double cgMin = double(COORD_MIN);
constexpr double cgMax = double(COORD_MAX);

// One edge of the range for the polygon clip: which axis, which side.
struct Edge
{
    bool amVertical;  // x = limit
    bool amLower;     // inside is >= limit
    double amLimit;
};

// The limit itself counts as inside, so a corner exactly on 32767 is kept as it is.
bool InsideEdge(const PointF& rxPoint, const Edge& rxEdge)
{
    double alValue = rxEdge.amVertical ? rxPoint.x : rxPoint.y;
    return rxEdge.amLower ? alValue >= rxEdge.amLimit : alValue <= rxEdge.amLimit;
}

// The two points must lie on different sides of the edge; their coordinates on that axis then
// differ and the division is never by zero. From (32757, 0) to (32777, 10) with the limit x =
// 32767, alT is 10 / 20 = 0.5 and the crossing is (32767, 5).
PointF CrossEdge(const PointF& rxFrom, const PointF& rxTo, const Edge& rxEdge)
{
    if (rxEdge.amVertical)
    {
        double alT = (rxEdge.amLimit - rxFrom.x) / (rxTo.x - rxFrom.x);
        return PointF{rxEdge.amLimit, rxFrom.y + alT * (rxTo.y - rxFrom.y)};
    }
    double alT = (rxEdge.amLimit - rxFrom.y) / (rxTo.y - rxFrom.y);
    return PointF{rxFrom.x + alT * (rxTo.x - rxFrom.x), rxEdge.amLimit};
}
} // namespace

bool IsInside(const PointF& rxPoint)
{
    return rxPoint.x >= cgMin && rxPoint.x <= cgMax && rxPoint.y >= cgMin && rxPoint.y <= cgMax;
}

Point ToPoint(const PointF& rxPoint)
{
    // lround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
    return Point(std::clamp(std::lround(rxPoint.x), COORD_MIN, COORD_MAX),
                 std::clamp(std::lround(rxPoint.y), COORD_MIN, COORD_MAX));
}

bool ClipLine(PointF& rxFrom, PointF& rxTo)
{
    // Liang-Barsky: the part of the line with parameter t in [t0, t1] is inside.
    double alDx = rxTo.x - rxFrom.x;
    double alDy = rxTo.y - rxFrom.y;
    double alT0 = 0.0;
    double alT1 = 1.0;
    // Each pair states one edge as t * p <= q. A negative p means the line enters across that edge
    // as t grows, a positive p that it leaves.
    const double alP[4] = {-alDx, alDx, -alDy, alDy};
    const double alQ[4] = {rxFrom.x - cgMin, cgMax - rxFrom.x, rxFrom.y - cgMin, cgMax - rxFrom.y};
    for (int i = 0; i < 4; ++i)
    {
        // The line runs parallel to this edge, so it is either wholly outside it or not cut by it.
        // A line of zero length takes this path for all four edges.
        if (alP[i] == 0.0)
        {
            if (alQ[i] < 0.0)
                return false;
            continue;
        }
        // Entering raises alT0 and leaving lowers alT1. From x = 0 to x = 65534 the right edge
        // gives 32767 / 65534 = 0.5, so the line ends at x = 32767.
        double alT = alQ[i] / alP[i];
        if (alP[i] < 0.0)
            alT0 = std::max(alT0, alT);
        else
            alT1 = std::min(alT1, alT);
        if (alT0 > alT1)
            return false;
    }
    // Both ends are worked out from the old start before either is overwritten; a line that is
    // rejected stays unchanged.
    PointF alFrom{rxFrom.x + alT0 * alDx, rxFrom.y + alT0 * alDy};
    PointF alTo{rxFrom.x + alT1 * alDx, rxFrom.y + alT1 * alDy};
    rxFrom = alFrom;
    rxTo = alTo;
    return true;
}

std::vector<PointF> ClipPolygon(const std::vector<PointF>& rxPoints)
{
    // Sutherland-Hodgman against the four edges of the range.
    const Edge alEdges[4] = {{true, true, cgMin}, {true, false, cgMax}, {false, true, cgMin}, {false, false, cgMax}};
    std::vector<PointF> alResult = rxPoints;
    for (const Edge& rlEdge : alEdges)
    {
        if (alResult.empty())
            break;
        std::vector<PointF> alInput;
        alInput.swap(alResult);
        // Starting with the last corner as the previous one also treats the closing side of the
        // polygon. The check for an empty list above must come first, since back() needs an
        // element.
        PointF alPrevious = alInput.back();
        for (const PointF& rlCurrent : alInput)
        {
            bool alCurrentIn = InsideEdge(rlCurrent, rlEdge);
            bool alPreviousIn = InsideEdge(alPrevious, rlEdge);
            if (alCurrentIn)
            {
                if (!alPreviousIn)
                    alResult.push_back(CrossEdge(alPrevious, rlCurrent, rlEdge));
                alResult.push_back(rlCurrent);
            }
            else if (alPreviousIn)
                alResult.push_back(CrossEdge(alPrevious, rlCurrent, rlEdge));
            alPrevious = rlCurrent;
        }
    }
    return alResult;
}

bool ClipRect(PointF& rxTopLeft, PointF& rxBottomRight)
{
    if (rxTopLeft.x > cgMax || rxTopLeft.y > cgMax || rxBottomRight.x < cgMin || rxBottomRight.y < cgMin)
        return false;
    // The corners are in order and the rectangle reaches into the range, so each side needs a cut
    // in one direction.
    rxTopLeft.x = std::max(rxTopLeft.x, cgMin);
    rxTopLeft.y = std::max(rxTopLeft.y, cgMin);
    rxBottomRight.x = std::min(rxBottomRight.x, cgMax);
    rxBottomRight.y = std::min(rxBottomRight.y, cgMax);
    return true;
}

bool RectInside(const PointF& rxTopLeft, const PointF& rxBottomRight)
{
    return IsInside(rxTopLeft) && IsInside(rxBottomRight);
}

std::vector<PointF> EllipseOutline(const PointF& rxTopLeft, const PointF& rxBottomRight)
{
    double alCx = (rxTopLeft.x + rxBottomRight.x) / 2.0;
    double alCy = (rxTopLeft.y + rxBottomRight.y) / 2.0;
    double alRx = (rxBottomRight.x - rxTopLeft.x) / 2.0;
    double alRy = (rxBottomRight.y - rxTopLeft.y) / 2.0;
    // Enough corners that no chord strays more than about a pixel from the curve.
    double alRadius = std::max(std::fabs(alRx), std::fabs(alRy));
    // A radius of 50 gives pi * sqrt(100) = 31.4, rounded up to 32 corners. The clamp works on the
    // double, so a huge radius cannot overflow the int.
    int alCount = int(std::clamp(std::ceil(std::numbers::pi * std::sqrt(std::max(alRadius, 1.0) / 0.5)), 16.0, 8192.0));
    std::vector<PointF> alPoints;
    alPoints.reserve(std::size_t(alCount));
    for (int i = 0; i < alCount; ++i)
    {
        double alAngle = 2.0 * std::numbers::pi * i / alCount;
        alPoints.push_back(PointF{alCx + alRx * std::cos(alAngle), alCy + alRy * std::sin(alAngle)});
    }
    return alPoints;
}
} // namespace DeviceClip
