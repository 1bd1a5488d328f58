/*
 * Shows progress while the GUI thread is busy. Callers push text and fraction in, and the bar
 * repaints a visible step at once instead of waiting for the event loop. Abort travels the other
 * way: the button and Close set amAborted, which the working code polls through Aborted(); nothing
 * resets it.
 */
#include "platform/util/ui/ProgressWindow.h"

#include "platform/gui/Application.h"
#include "platform/util/TextSegment.h"
#include "platform/util/ui/WindowPlacer.h"

#include <algorithm>

namespace
{
const Color cgDone = Color::FromRgb8(0x2F, 0x6F, 0xB7);
const Color cgDoneChanged = Color::FromRgb8(0x3A, 0x9A, 0x4A);
const Color cgEmpty = Color::FromRgb8(0xFF, 0xFF, 0xFF);
const Color cgFrame = Color::FromRgb8(0x80, 0x80, 0x80);
} // namespace

ProgressBar::ProgressBar(Window* pxParent) : Window(pxParent) {}

long ProgressBar::DoneWidth(double axFraction) const
{
    // The frame takes a pixel on each side. Adding 0.5 rounds: at 376 wide, a quarter is 93.5 and
    // gives 94.
    return long((GetOutputSizePixel().Width() - 2) * axFraction + 0.5);
}

void ProgressBar::SetFraction(double axFraction)
{
    const double alFraction = std::clamp(axFraction, 0.0, 1.0);
    // Compares rounded widths: at 376 wide, 0.500 and 0.501 both give 187, so nothing is painted.
    const bool alSameLook = DoneWidth(alFraction) == DoneWidth(amFraction);
    amFraction = alFraction;
    // Many small steps come in a row: only a step the eye can see repaints.
    if (alSameLook)
        return;
    Invalidate();
    Update();
}

void ProgressBar::SetColorChange(bool axOn)
{
    amColorChange = axOn;
    Invalidate();
}

void ProgressBar::Paint(const Rectangle&)
{
    const Size alSize = GetOutputSizePixel();
    ChangePen(Pen(cgFrame));
    ChangeFillInBrush(Brush(cgEmpty));
    DrawRect(Rectangle(Point(0, 0), alSize));
    const long alDone = DoneWidth(amFraction);
    if (alDone <= 0)
        return;
    const Color alColor = amColorChange ? cgDoneChanged : cgDone;
    ChangePen(Pen(alColor));
    ChangeFillInBrush(Brush(alColor));
    DrawRect(Rectangle(Point(1, 1), Size(alDone, alSize.Height() - 2)));
}

ProgressWindow::ProgressWindow(Window* pxParent, const String& rxTitle, const String& rxText, bool axAbortButton)
    : ModelessDialog(pxParent), amText(this), amBar(this)
{
    // Qualified, because this class's own SetText writes the text line, not the title.
    ModelessDialog::SetText(rxTitle);
    SetOutputSizePixel(Size(400, axAbortButton ? 110 : 75));
    amText.SetPosSizePixel(Point(12, 12), Size(376, 18));
    amText.SetText(rxText);
    amText.Show();
    amBar.SetPosSizePixel(Point(12, 38), Size(376, 20));
    amBar.Show();
    if (axAbortButton)
    {
        pmAbort = std::make_unique<PushButton>(this);
        pmAbort->SetText(TextSegment("ProgressWindow")[0]);
        pmAbort->SetPosSizePixel(Point(288, 72), Size(100, 25));
        pmAbort->SetClickHdl(Link(this, &ProgressWindow::AbortHdl));
        pmAbort->Show();
    }
    // Comes last, when the window has its size.
    WindowPlacer(pxParent, *this, WINDOWPLACER_CENTER);
}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::Show()
{
    ModelessDialog::Show();
    // Paints now, since long work may follow before the event loop runs again.
    Update();
}

void ProgressWindow::Hide() { ModelessDialog::Hide(); }

void ProgressWindow::SetText(const String& rxText) { amText.SetText(rxText); }

void ProgressWindow::SetFraction(double axFraction) { amBar.SetFraction(axFraction); }

void ProgressWindow::SetColorChange(bool axOn) { amBar.SetColorChange(axOn); }

bool ProgressWindow::Aborted()
{
    // Reschedule may run AbortHdl or Close, so amAborted is read after it. Without a button no
    // events are let through here.
    if (!amAborted && pmAbort)
        Application::Reschedule();
    return amAborted;
}

bool ProgressWindow::Close()
{
    // Only records the wish; the working code learns of it from Aborted().
    if (pmAbort)
        amAborted = true;
    return false;
}

long ProgressWindow::AbortHdl(void*)
{
    amAborted = true;
    return 0;
}
