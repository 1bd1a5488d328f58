#pragma once
// The progress and text windows drawn on screen; the program installs them
// at start-up (VisualizerDisplays::Install).

#include "platform/util/VisualizerDisplays.h"

#include <memory>
#include <vector>

class ModelessDialog;
template <class D>
class TextWindow;

class GuiVisualizerDisplays : public VisualizerDisplays
{
public:
    GuiVisualizerDisplays();
    ~GuiVisualizerDisplays() override;

    boost::shared_ptr<ProgressDisplay> CreateProgress(Window* pxParent, const String& rxTitle, const String& rxText,
                                                      bool axAbortButton) override;
    void ShowText(Window* pxParent, const String& rxTitle, long axWidth, long axHeight,
                  const std::vector<String>& rxLines, bool axWait) override;

    // The text windows shown without waiting that are still open.
    std::vector<TextWindow<ModelessDialog>*> GetOpenTextWindows() const;

private:
    void ForgetClosed();
    std::vector<std::unique_ptr<TextWindow<ModelessDialog>>> amOpenTexts;
};
