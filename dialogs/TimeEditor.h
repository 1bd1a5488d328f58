#pragma once
// A time field bound to a database time of hour, minute and second. It owns
// nothing.

#include "platform/base/Geometry.h"
#include "platform/objdb/PtDate.h"

class TimeField;

class TimeEditor
{
public:
    TimeEditor(TimeField& rxField, const PtTime& rxTime);
    PtTime GetTime() const;
    void SetTime(const PtTime& rxTime);

    Point GetPosPixel() const;
    void ChangePosPixel(const Point& rxPos);
    Size GetSizePixel() const;
    void ChangeSizePixel(const Size& rxSize);

private:
    TimeField& rmField;
};
