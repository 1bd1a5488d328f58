/*
 * Creates progress windows for the caller to hold and shows text windows, either waiting in a
 * modal dialog or keeping a modeless one in amOpenTexts. Closed modeless windows stay in that list
 * until the next ShowText sweeps them out.
 */
#include "platform/util/ui/GuiVisualizerDisplays.h"

#include "platform/util/ui/ProgressWindow.h"
#include "platform/util/ui/TextWindow.h"

#include <algorithm>

// Defined here, where TextWindow is complete, since the unique_ptr members must be able to delete
// their windows.
GuiVisualizerDisplays::GuiVisualizerDisplays() = default;
GuiVisualizerDisplays::~GuiVisualizerDisplays() = default;

boost::shared_ptr<ProgressDisplay> GuiVisualizerDisplays::CreateProgress(Window* pxParent, const String& rxTitle,
                                                                         const String& rxText, bool axAbortButton)
{
    return boost::shared_ptr<ProgressDisplay>(new ProgressWindow(pxParent, rxTitle, rxText, axAbortButton));
}

void GuiVisualizerDisplays::ShowText(Window* pxParent, const String& rxTitle, long axWidth, long axHeight,
                                     const std::vector<String>& rxLines, bool axWait)
{
    ForgetClosed();
    if (axWait)
    {
        // Lives on the stack, so it is gone once Execute has returned.
        TextWindow<ModalDialog> alWindow(pxParent, rxTitle, axWidth, axHeight, rxLines);
        alWindow.Execute();
        return;
    }
    auto alWindow = std::make_unique<TextWindow<ModelessDialog>>(pxParent, rxTitle, axWidth, axHeight, rxLines);
    alWindow->Show();
    amOpenTexts.push_back(std::move(alWindow));
}

// The pointers are borrowed: a window that closes is destroyed at the next ShowText.
std::vector<TextWindow<ModelessDialog>*> GuiVisualizerDisplays::GetOpenTextWindows() const
{
    std::vector<TextWindow<ModelessDialog>*> alOpen;
    for (const auto& rlWindow : amOpenTexts)
        if (!rlWindow->IsClosed())
            alOpen.push_back(rlWindow.get());
    return alOpen;
}

void GuiVisualizerDisplays::ForgetClosed()
{
    std::erase_if(amOpenTexts, [](const auto& rxWindow) { return rxWindow->IsClosed(); });
}
