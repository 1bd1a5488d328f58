/*
 * Records what would have been shown instead of opening windows. CreateProgress hands out objects
 * that write into the event list and counters of their owner, so several progress windows share
 * one sequence and one abort point. Text windows go to a list of their own.
 */
#include "platform/util/RecordingVisualizerDisplays.h"

#include "platform/base/NumberText.h"


namespace
{
class RecordingProgress : public ProgressDisplay
{
public:
    explicit RecordingProgress(RecordingVisualizerDisplays& rxOwner) : amOwner(rxOwner) {}

    void Show() override
    {
        amOwner.amEvents.push_back("show");
        ++amOwner.amShown;
    }
    void Hide() override
    {
        amOwner.amEvents.push_back("hide");
        --amOwner.amShown;
    }
    void SetText(const String& rxText) override
    {
        amOwner.amEvents.push_back("text " + rxText.ToStdString());
        ++amOwner.amUpdates;
    }
    void SetFraction(double axFraction) override
    {
        amOwner.amEvents.push_back("fraction " + NumberText::Decimals(axFraction, 3));
        ++amOwner.amUpdates;
    }
    // Logged but not counted in amUpdates, so colour switches do not bring the abort nearer.
    void SetColorChange(bool axOn) override { amOwner.amEvents.push_back(axOn ? "colour on" : "colour off"); }
    // With amAbortAtUpdate 3 the answer is false after two updates and true from the third on,
    // whichever window made them.
    bool Aborted() override { return amOwner.amAbortAtUpdate > 0 && amOwner.amUpdates >= amOwner.amAbortAtUpdate; }

private:
    // Not owned: the displays must outlive every progress window they created.
    RecordingVisualizerDisplays& amOwner;
};
} // namespace

boost::shared_ptr<ProgressDisplay> RecordingVisualizerDisplays::CreateProgress(Window*, const String& rxTitle,
                                                                               const String& rxText, bool)
{
    // Creating does not count as showing; amShown changes only in Show and Hide.
    amEvents.push_back("create " + rxTitle.ToStdString() + "|" + rxText.ToStdString());
    return boost::shared_ptr<ProgressDisplay>(new RecordingProgress(*this));
}

void RecordingVisualizerDisplays::ShowText(Window*, const String& rxTitle, long axWidth, long axHeight,
                                           const std::vector<String>& rxLines, bool axWait)
{
    // axWait is only stored, so the call returns at once in either case.
    TextWindow alWindow{rxTitle.ToStdString(), axWidth, axHeight, {}, axWait};
    for (const String& rlLine : rxLines)
        alWindow.amLines.push_back(rlLine.ToStdString());
    amTextWindows.push_back(alWindow);
}
