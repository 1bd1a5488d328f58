#pragma once
// A scroll bar over a range; the thumb stands for a visible part of it.
// Scroll runs while the user moves it, EndScroll when the move ends.

#include "platform/gui/Control.h"

class Range
{
public:
    Range() = default;
    Range(long axMin, long axMax) : amMin(axMin), amMax(axMax) {}
    long Min() const { return amMin; }
    long Max() const { return amMax; }
    long Len() const { return amMax - amMin; }
    friend bool operator==(const Range&, const Range&) = default;

private:
    long amMin = 0;
    long amMax = 0;
};

class ScrollBar : public Control
{
public:
    // WB_VERT for a vertical bar; a new bar has the style's own width.
    ScrollBar(Window* pxParent, WinBits axStyle = 0);
    ScrollBar(Window* pxParent, const ResId& rxId);
    ~ScrollBar() override;

    virtual void Scroll();
    virtual void EndScroll();
    void ChangeScrollHdl(const Link& rxLink) { amScrollHdl = rxLink; }
    void ChangeEndScrollHdl(const Link& rxLink) { amEndScrollHdl = rxLink; }

    // The thumb goes from Min to Max minus the visible size.
    void ChangeRange(const Range& rxRange);
    const Range& GetRange() const { return amRange; }
    void ChangeThumbPos(long axPos);
    long GetThumbPos() const;
    void ChangeVisibleSize(long axSize);
    long GetVisibleSize() const { return amVisibleSize; }
    void ChangeLineSize(long axSize);
    void ChangePageSize(long axSize);

private:
    void Apply();
    void Connect();
    Range amRange{0, 100};
    long amVisibleSize = 0;
    Link amScrollHdl;
    Link amEndScrollHdl;
};
