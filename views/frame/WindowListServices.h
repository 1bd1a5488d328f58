#pragma once
// The display services of the frame: the window operations a display
// window calls reach the program's window list.

#include "views/base/DisplayServices.h"

class WindowListServices : public DisplayServices
{
public:
    WindowVector GetWindows() override;
    void SetActiveIndex(size_t axIndex) override;
    void CurrentSampleChanged(int axSamplePos) override;
    void UpdateAll() override;
};
