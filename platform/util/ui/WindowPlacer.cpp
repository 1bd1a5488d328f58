/*
 * Moves a dialog once, in the constructor, so a temporary object is enough; modes other than
 * centre and logo leave it where it is.
 */
#include "platform/util/ui/WindowPlacer.h"

#include "platform/base/LogFile.h"
#include "platform/gui/System.h"
#include "platform/gui/Window.h"

#include <algorithm>

WindowPlacer::WindowPlacer(Window* pxParent, Window& rxDialog, unsigned short axMode)
{
    if (axMode != WINDOWPLACER_CENTER && axMode != WINDOWPLACER_LOGO)
        return;
    const Size alScreen = System::GetScreenSizePixel();
    Point alOrigin(0, 0);
    Size alArea = alScreen;
    if (pxParent)
    {
        alOrigin = pxParent->OutputToScreenPixel(Point(0, 0));
        alArea = pxParent->GetOutputSizePixel();
    }
    const Size alSize = rxDialog.GetSizePixel();
    long alX = alOrigin.X() + (alArea.Width() - alSize.Width()) / 2;
    long alY = alOrigin.Y() + (alArea.Height() - alSize.Height()) / 2;
    // With a screen 1000 wide and a dialog 400 wide, a centred x of 800 becomes 600. Taking the
    // maximum with 0 last keeps the top left corner visible when the dialog is larger than the
    // screen.
    alX = std::max(0L, std::min(alX, long(alScreen.Width() - alSize.Width())));
    alY = std::max(0L, std::min(alY, long(alScreen.Height() - alSize.Height())));
    rxDialog.SetPosPixel(Point(alX, alY));
}

void WindowPlacer::SetWindowToTop(const std::string& rxTitle)
{
    LogFile::Instance().Write("Window to the top: " + rxTitle, "Application");
}
