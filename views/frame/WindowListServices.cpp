#include "views/frame/WindowListServices.h"

#include "views/frame/MyMDIWindowList.h"

#include <limits>

DisplayServices::WindowVector WindowListServices::GetWindows() { return GetWindowList().GetWindows(); }

void WindowListServices::SetActiveIndex(size_t axIndex)
{
    // Past the 16-bit range is as much "none" as the list's length.
    const size_t alMax = std::numeric_limits<uint16_t>::max();
    GetWindowList().SetActiveIndex(uint16_t(axIndex > alMax ? alMax : axIndex));
}

void WindowListServices::CurrentSampleChanged(int axSamplePos) { GetWindowList().CurrentSampleChanged(axSamplePos); }

void WindowListServices::UpdateAll() { GetWindowList().UpdateAll(); }
