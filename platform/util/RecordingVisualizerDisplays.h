#pragma once
// Displays for tests: every progress window and text window is recorded, and
// the progress windows answer "aborted" from the n-th update on.

#include "platform/base/String.h"
#include "platform/util/VisualizerDisplays.h"

#include <string>
#include <vector>

class RecordingVisualizerDisplays : public VisualizerDisplays
{
public:
    struct TextWindow
    {
        std::string amTitle;
        long amWidth = 0;
        long amHeight = 0;
        std::vector<std::string> amLines;
        bool amWaited = false;
    };

    // From the n-th update (text or fraction, counted over all progress
    // windows, from 1) on, every progress window is aborted; 0: never.
    explicit RecordingVisualizerDisplays(int axAbortAtUpdate = 0) : amAbortAtUpdate(axAbortAtUpdate) {}

    boost::shared_ptr<ProgressDisplay> CreateProgress(Window* pxParent, const String& rxTitle,
                                                      const String& rxText, bool axAbortButton) override;
    void ShowText(Window* pxParent, const String& rxTitle, long axWidth, long axHeight,
                  const std::vector<String>& rxLines, bool axWait) override;

    // "create <title>|<text>", "show", "hide", "text <text>", "fraction <f>"
    // (three decimals), "colour on", "colour off", in order.
    std::vector<std::string> amEvents;
    std::vector<TextWindow> amTextWindows;
    int amUpdates = 0;
    int amAbortAtUpdate;
    int amShown = 0; // progress windows on the screen now
};
