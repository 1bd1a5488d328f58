#pragma once
// The windows behind the progress windows and the text window. The GUI
// installs displays that show them; the default shows nothing (a progress
// window is never aborted, a text window returns at once).

#include <boost/shared_ptr.hpp>

#include <vector>

class String;
class Window;

// One progress window on the screen.
class ProgressDisplay
{
public:
    virtual ~ProgressDisplay() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetText(const String& rxText) = 0;
    // 0 to 1.
    virtual void SetFraction(double axFraction) = 0;
    virtual void SetColorChange(bool axOn) = 0;
    // True once its abort button was pressed.
    virtual bool Aborted() = 0;
};

class VisualizerDisplays
{
public:
    virtual ~VisualizerDisplays() = default;
    // A hidden progress window; empty for none. axAbortButton offers an abort.
    virtual boost::shared_ptr<ProgressDisplay> CreateProgress(Window* pxParent, const String& rxTitle,
                                                              const String& rxText, bool axAbortButton) = 0;
    // Shows the lines; with axWait false returns at once, else when the user
    // has closed the window.
    virtual void ShowText(Window* pxParent, const String& rxTitle, long axWidth, long axHeight,
                          const std::vector<String>& rxLines, bool axWait) = 0;

    // The installed displays, else the default that shows nothing. An empty
    // pointer restores the default.
    static VisualizerDisplays& Get();
    static void Install(const boost::shared_ptr<VisualizerDisplays>& rxDisplays);
};
