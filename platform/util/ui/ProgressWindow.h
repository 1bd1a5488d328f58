#pragma once
// The progress window on screen: a text line, a bar and, when offered, an
// Abort button. Asking whether it was aborted lets pending input through,
// so that a press of Abort during long work on the GUI thread is seen at
// the next check.

#include "platform/gui/Button.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/FixedText.h"
#include "platform/util/VisualizerDisplays.h"

// The bar: the done part filled, the rest empty.
class ProgressBar : public Window
{
public:
    explicit ProgressBar(Window* pxParent);
    void SetFraction(double axFraction);
    double GetFraction() const { return amFraction; }
    void SetColorChange(bool axOn);
    bool IsColorChange() const { return amColorChange; }
    void Paint(const Rectangle& rxRect) override;

private:
    // The done part's width in pixels.
    long DoneWidth(double axFraction) const;

    double amFraction = 0;
    bool amColorChange = false;
};

class ProgressWindow : public ModelessDialog, public ProgressDisplay
{
public:
    ProgressWindow(Window* pxParent, const String& rxTitle, const String& rxText, bool axAbortButton);
    ~ProgressWindow() override;

    void Show() override;
    void Hide() override;
    void SetText(const String& rxText) override;
    void SetFraction(double axFraction) override;
    void SetColorChange(bool axOn) override;
    bool Aborted() override;
    // Closing the window counts as Abort when Abort is offered.
    bool Close() override;

    PushButton* GetAbortButton() { return pmAbort.get(); }
    const ProgressBar& GetBar() const { return amBar; }
    String GetLine() const { return amText.GetText(); }

private:
    long AbortHdl(void*);

    FixedText amText;
    ProgressBar amBar;
    std::unique_ptr<PushButton> pmAbort;
    bool amAborted = false;
};
