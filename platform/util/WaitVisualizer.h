#pragma once
// A progress window while the object lives: a title, a text line, a bar and
// optionally an abort button, drawn by the installed VisualizerDisplays.

#include "platform/util/ProgressListener.h"

#include <boost/shared_ptr.hpp>

class ProgressDisplay;
class Window;

class WaitVisualizer : public ProgressListener
{
public:
    // axAbortButton offers an abort; axShowAtOnce shows the window now, else
    // at Show.
    WaitVisualizer(Window* pxParent, const String& rxTitle, const String& rxText, bool axAbortButton,
                   bool axShowAtOnce);
    ~WaitVisualizer() override;
    WaitVisualizer(const WaitVisualizer&) = delete;
    WaitVisualizer& operator=(const WaitVisualizer&) = delete;

    void Show();
    void Hide();
    bool IsShown() const { return amShown; }
    void SetColorChange(bool axOn);

    bool Aborted() override;
    void DisplayProgress(const String& rxText) override;
    void DisplayProgress(double axFraction, const String& rxText) override;
    void DisplayProgress(double axFraction) override;

    // While suspended the window is hidden and updates are dropped; the
    // abort state is still answered. Calls nest.
    void Suspend();
    void Resume();

private:
    boost::shared_ptr<ProgressDisplay> pmDisplay;
    bool amShown = false;
    int amSuspended = 0;
};
