/*
 * Shows the curves of a series in one pane laid over a plate. The pane keeps its own pointer to
 * the series, so both update methods hand it the current one again. Resize places the two children
 * inside the margin, and Print calls it once the pane has drawn itself on the page.
 */
#include "views/spectral/ReflectanceWindow.h"

#include "domain/Serie.h"
#include "views/base/TextPane.h"
#include "views/trend/TrendZoomRow.h"

#include <algorithm>

ReflectanceWindow::ReflectanceWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID,
                                     const String& rxTitle, boost::shared_ptr<OpenWindow> rxRecord)
    : MyMDIWindow(pxParent, pxApplication, axDisplayID, rxTitle, std::move(rxRecord), DisplayStyle),
      amPane(this, GetSerie()), amPlate(this)
{
    amPlate.Show();
    amPane.Show();
    amPane.ToTop();
    SetText(TitleText());
    ReflectanceWindow::Resize();
}

ReflectanceWindow::~ReflectanceWindow() = default;

String ReflectanceWindow::TitleText() const
{
    const boost::shared_ptr<Serie> plSerie = GetSerie();
    return (plSerie ? plSerie->GetBezeichnung() : String()) + GetKindTitle();
}

void ReflectanceWindow::Resize()
{
    const Size alOut = GetOutputSizePixel();
    const long m = amMargin, b = amPlate.GetInset();
    const long W = alOut.Width() - 2 * m, H = alOut.Height() - 2 * m;
    // For an output of 200 by 80, W is 190 and H is 70, so the plate stays at 250 by 100 and
    // reaches past the window's edge.
    amPlate.SetPosSizePixel(Point(m, m), Size(std::max(W, 250L), std::max(H, 100L)));
    // The lower bounds take the inset off once.
    amPane.SetPosSizePixel(Point(m + b, m + b), Size(std::max(W - 2 * b, 250 - b), std::max(H - 2 * b, 100 - b)));
    amPlate.Invalidate();
    amPane.Invalidate();
    MyMDIWindow::Resize();
}

void ReflectanceWindow::UpdateView()
{
    amPane.SetSerie(GetSerie());
    amPlate.Invalidate();
    amPane.Invalidate();
    SetText(TitleText());
}

void ReflectanceWindow::UpdateTitle(const boost::shared_ptr<Serie>&)
{
    // Setting the series repaints nothing, so the curves follow with the next paint.
    amPane.SetSerie(GetSerie());
    SetText(TitleText());
}

void ReflectanceWindow::CurrentSampleChanged(int) { UpdateView(); }

void ReflectanceWindow::Print(OutputDevice& rxDevice, const Point& rxTopLeft, const Size& rxSize)
{
    PrintScaled(rxDevice, rxTopLeft, rxSize, [&](OutputDevice& rxPrinter, const Point& o) {
        const Size alPage = LogicalPage(rxSize);
        // The margin comes off on both sides: a page 800 units wide leaves 790 for the pane.
        amPane.PrintTo(rxPrinter, Point(o.X() + amMargin, o.Y() + amMargin),
                       Size(alPage.Width() - 2 * amMargin, alPage.Height() - 2 * amMargin));
    });
    rxDevice.ChangeClipRegion();
    // Invalidates plate and pane again, so the screen is redrawn after the pass on the printer.
    Resize();
}

void ReflectanceWindow::Copy(int axMode, int)
{
    if (axMode == 2)
        CopyWindowArea(*this, amPane.GetPosPixel(), amPane.GetSizePixel());
}
