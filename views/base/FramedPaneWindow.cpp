/*
 * Draws the window's texts through DrawLabels, from Paint without a shift and from the plate with
 * its offset. DrawLabels is pure virtual here, so neither may run before the derived class is
 * constructed.
 */
#include "views/base/FramedPaneWindow.h"

FramedPaneWindow::FramedPaneWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID,
                                   const String& rxTitle, int axValueType, boost::shared_ptr<OpenWindow> rxRecord)
    : MyMDIWindow(pxParent, pxApplication, axDisplayID, rxTitle, std::move(rxRecord), DisplayStyle),
      amValueType(axValueType),
      amPlate(this, [this](OutputDevice& rxDevice, const Point& rxOffset) { DrawLabels(rxDevice, rxOffset); })
{
}

FramedPaneWindow::~FramedPaneWindow() = default;

void FramedPaneWindow::Paint(const Rectangle&) { DrawLabels(*this, Point()); }
