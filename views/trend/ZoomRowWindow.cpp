/*
 * Turns zoom clicks into a new scale, then has the subclass set its chart ranges and repaint, and
 * copies the area the subclass names.
 */
#include "views/trend/ZoomRowWindow.h"

ZoomRowWindow::ZoomRowWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID,
                             const String& rxTitle, boost::shared_ptr<OpenWindow> rxRecord)
    : MyMDIWindow(pxParent, pxApplication, axDisplayID, rxTitle, std::move(rxRecord), DisplayStyle),
      amZoomRow(this, Link(this, &ZoomRowWindow::UpZoomClicked), Link(this, &ZoomRowWindow::DownZoomClicked)),
      amPlate(this)
{
}

ZoomRowWindow::~ZoomRowWindow() = default;

// Zooming in lowers the scale: a smaller range draws the same curve taller.
long ZoomRowWindow::UpZoomClicked(void*)
{
    ScaleDown();
    return Zoomed();
}

long ZoomRowWindow::DownZoomClicked(void*)
{
    ScaleUp();
    return Zoomed();
}

long ZoomRowWindow::Zoomed()
{
    SetZoomRanges();
    InvalidateCanvases();
    return 0;
}

// Modes other than 2 leave the clipboard untouched.
void ZoomRowWindow::Copy(int axMode, int)
{
    if (axMode != 2)
        return;
    const auto [alPos, alSize] = CopiedArea();
    CopyWindowArea(*this, alPos, alSize);
}
