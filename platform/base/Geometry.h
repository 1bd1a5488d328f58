/*
 * Provides the value types for pixel arithmetic: a position, an extent, and a rectangle built from
 * either two corners or a corner and an extent. Because a rectangle stores inclusive edges, its
 * width is right minus left plus 1, and no choice of edges alone marks it as empty. A separate
 * flag does that, and the size and hit-test methods consult it before the edges.
 */
#pragma once
// Points, sizes and rectangles in device units.

class Point
{
public:
    Point() = default;
    Point(long axX, long axY) : amX(axX), amY(axY) {}
    long X() const { return amX; }
    long Y() const { return amY; }
    long& X() { return amX; }
    long& Y() { return amY; }
    Point& operator+=(const Point& rxOther) { amX += rxOther.amX; amY += rxOther.amY; return *this; }
    Point& operator-=(const Point& rxOther) { amX -= rxOther.amX; amY -= rxOther.amY; return *this; }
    // The left operand is taken by value, so the sum is built in a copy and the caller's point
    // stays unchanged.
    friend Point operator+(Point a, const Point& b) { return a += b; }
    friend Point operator-(Point a, const Point& b) { return a -= b; }
    friend bool operator==(const Point&, const Point&) = default;

private:
    long amX = 0;
    long amY = 0;
};

class Size
{
public:
    Size() = default;
    Size(long axWidth, long axHeight) : amWidth(axWidth), amHeight(axHeight) {}
    long Width() const { return amWidth; }
    long Height() const { return amHeight; }
    long& Width() { return amWidth; }
    long& Height() { return amHeight; }
    friend bool operator==(const Size&, const Size&) = default;

private:
    long amWidth = 0;
    long amHeight = 0;
};

// Left, top, right and bottom are all inside the rectangle.
class Rectangle
{
public:
    Rectangle() = default;
    Rectangle(long axLeft, long axTop, long axRight, long axBottom)
        : amLeft(axLeft), amTop(axTop), amRight(axRight), amBottom(axBottom), amEmpty(false) {}
    // Inclusive edges need the minus 1: corner (10, 20) with size 5 by 3 gives right 14 and bottom
    // 22, and GetWidth returns 14 - 10 + 1 = 5.
    Rectangle(const Point& rxTopLeft, const Size& rxSize)
        : Rectangle(rxTopLeft.X(), rxTopLeft.Y(), rxTopLeft.X() + rxSize.Width() - 1,
                    rxTopLeft.Y() + rxSize.Height() - 1)
    {
        // The delegated constructor has just cleared the flag, so a zero width or height must set
        // it again here.
        amEmpty = rxSize.Width() == 0 || rxSize.Height() == 0;
    }
    Rectangle(const Point& rxTopLeft, const Point& rxBottomRight)
        : Rectangle(rxTopLeft.X(), rxTopLeft.Y(), rxBottomRight.X(), rxBottomRight.Y()) {}

    long Left() const { return amLeft; }
    long Top() const { return amTop; }
    long Right() const { return amRight; }
    long Bottom() const { return amBottom; }
    long& Left() { return amLeft; }
    long& Top() { return amTop; }
    long& Right() { return amRight; }
    long& Bottom() { return amBottom; }
    Point TopLeft() const { return Point(amLeft, amTop); }
    Point BottomRight() const { return Point(amRight, amBottom); }
    // Integer division drops the half: edges 10 and 14 give 12, edges 10 and 13 give 11.
    Point Center() const { return Point((amLeft + amRight) / 2, (amTop + amBottom) / 2); }
    long GetWidth() const { return amEmpty ? 0 : amRight - amLeft + 1; }
    long GetHeight() const { return amEmpty ? 0 : amBottom - amTop + 1; }
    Size GetSize() const { return Size(GetWidth(), GetHeight()); }
    bool IsEmpty() const { return amEmpty; }
    bool IsInside(const Point& rxPoint) const
    {
        return !amEmpty && rxPoint.X() >= amLeft && rxPoint.X() <= amRight && rxPoint.Y() >= amTop
               && rxPoint.Y() <= amBottom;
    }
    void Move(long axDx, long axDy) { amLeft += axDx; amRight += axDx; amTop += axDy; amBottom += axDy; }
    // The flag and the edges are all compared, so two empty rectangles with different edges are
    // not equal.
    friend bool operator==(const Rectangle&, const Rectangle&) = default;

private:
    long amLeft = 0;
    long amTop = 0;
    long amRight = 0;
    long amBottom = 0;
    // Set by default because edges of all 0 would otherwise mean a rectangle of one pixel. Move
    // and the edge accessors leave the flag as it is.
    bool amEmpty = true;
};
