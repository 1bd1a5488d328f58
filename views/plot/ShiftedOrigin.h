#pragma once
// Moves a device's map-mode origin by an offset for as long as it lives, so
// that a pane draws itself at its place on a printed page.

#include "platform/gui/OutputDevice.h"

class ShiftedOrigin
{
public:
    ShiftedOrigin(OutputDevice& rxDevice, const Point& rxOffset) : rmDevice(rxDevice), amOld(rxDevice.GetMapMode())
    {
        MapMode alMode = amOld;
        alMode.ChangeOrigin(Point(amOld.GetOrigin().X() + rxOffset.X(), amOld.GetOrigin().Y() + rxOffset.Y()));
        rmDevice.ChangeMapMode(alMode);
    }
    ~ShiftedOrigin() { rmDevice.ChangeMapMode(amOld); }
    ShiftedOrigin(const ShiftedOrigin&) = delete;
    ShiftedOrigin& operator=(const ShiftedOrigin&) = delete;

private:
    OutputDevice& rmDevice;
    MapMode amOld;
};
