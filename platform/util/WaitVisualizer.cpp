/*
 * Forwards progress to one display, chosen at construction and kept even if others are installed
 * later. amShown records what the caller wants and amSuspended counts open Suspend calls; the
 * window is up only while the first is true and the second is 0. The display may be empty, so it
 * is tested before use.
 */
#include "platform/util/WaitVisualizer.h"

#include "platform/base/String.h"
#include "platform/util/VisualizerDisplays.h"

#include <algorithm>

WaitVisualizer::WaitVisualizer(Window* pxParent, const String& rxTitle, const String& rxText, bool axAbortButton,
                               bool axShowAtOnce)
    : pmDisplay(VisualizerDisplays::Get().CreateProgress(pxParent, rxTitle, rxText, axAbortButton))
{
    if (axShowAtOnce)
        Show();
}

WaitVisualizer::~WaitVisualizer()
{
    if (pmDisplay && amShown && amSuspended == 0)
        pmDisplay->Hide();
}

void WaitVisualizer::Show()
{
    if (amShown)
        return;
    // Recorded even while suspended, so that the last Resume brings the window up.
    amShown = true;
    if (pmDisplay && amSuspended == 0)
        pmDisplay->Show();
}

void WaitVisualizer::Hide()
{
    if (!amShown)
        return;
    amShown = false;
    if (pmDisplay && amSuspended == 0)
        pmDisplay->Hide();
}

void WaitVisualizer::SetColorChange(bool axOn)
{
    if (pmDisplay)
        pmDisplay->SetColorChange(axOn);
}

bool WaitVisualizer::Aborted()
{
    return pmDisplay && pmDisplay->Aborted();
}

void WaitVisualizer::DisplayProgress(const String& rxText)
{
    if (pmDisplay && amSuspended == 0)
        pmDisplay->SetText(rxText);
}

void WaitVisualizer::DisplayProgress(double axFraction, const String& rxText)
{
    if (!pmDisplay || amSuspended > 0)
        return;
    // Keeps the display's range: 1.5 is passed on as 1.
    pmDisplay->SetFraction(std::clamp(axFraction, 0.0, 1.0));
    pmDisplay->SetText(rxText);
}

void WaitVisualizer::DisplayProgress(double axFraction)
{
    if (pmDisplay && amSuspended == 0)
        pmDisplay->SetFraction(std::clamp(axFraction, 0.0, 1.0));
}

void WaitVisualizer::Suspend()
{
    // Only the outermost call hides the window; two Suspends need two Resumes.
    if (amSuspended++ == 0 && pmDisplay && amShown)
        pmDisplay->Hide();
}

void WaitVisualizer::Resume()
{
    // A surplus Resume is ignored, so the count cannot drop below 0.
    if (amSuspended == 0)
        return;
    if (--amSuspended == 0 && pmDisplay && amShown)
        pmDisplay->Show();
}
