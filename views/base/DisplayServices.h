#pragma once
// What a display window asks of the parts of the frame around it: the list
// of open display windows, the control panel's sample information and the
// warning about a dropped colour of another physical filter. The frame
// installs its own; the default has no windows, does nothing and its
// warning refuses the colour.

#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <vector>

class FilterInfo;
class MyMDIWindow;

class DisplayServices
{
public:
    using WindowVector = std::vector<boost::shared_ptr<MyMDIWindow>>;

    virtual ~DisplayServices() = default;

    // The window list.
    virtual WindowVector GetWindows() { return {}; }
    // The list's length means no window is active.
    virtual void SetActiveIndex(size_t) {}
    virtual void CurrentSampleChanged(int) {}
    virtual void UpdateAll() {}

    // The control panel.
    virtual void UpdateSampleInfo() {}
    // The measured-value information window shows the current sample.
    virtual void RefreshInformationWindow() {}

    // Asked when a dropped colour was measured with another filter than the series'.
    virtual boost::shared_ptr<FilterInfo> MakeFilterWarning();

    static DisplayServices& Get();
    // An empty pointer restores the default.
    static void Install(const boost::shared_ptr<DisplayServices>& rxServices);
};
