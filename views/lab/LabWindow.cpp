/*
 * Puts together the Lab diagram window: the difference text on the left and, on a plate to its
 * right, the colour plane, the lightness bar and the absolute values. The four parts hold their
 * own pointer to the series, so a change of series has to be passed to all of them before they are
 * repainted. Resize works out the screen geometry from text sizes and the space left over, while
 * Print has a layout of its own and then calls Resize again.
 */
#include "views/lab/LabWindow.h"

#include "domain/Serie.h"
#include "views/base/DisplayValueType.h"
#include "views/base/TextPane.h"
#include "views/base/ToleranceLabels.h"

#include <algorithm>

namespace
{
// These texts are measured and not shown; their widths set the space reserved for the text panes
// and the printed values.
const char* const cgPaneTemplate = "dLABqv = -000.00xxxxxxxxxxx";
const char* const cgPrintPaneTemplate = "dC* = -000.00xxx";
const char* const cgPrintValuesTemplate = "Lqv = -000.00  -000.00";
constexpr long cgAbsolutePaneWidth = 180;
} // namespace

// Like PlaneValueType, works from its argument alone, because it runs while the window's members
// are still being built.
int LabWindow::BarValueType(int axValueType)
{
    switch (axValueType)
    {
    case VT_LABQV: return VT_DLQV;
    case VT_EQUAL_STRENGTH: return VT_EQUAL_STRENGTH;
    default: return VT_DL;
    }
}

int LabWindow::PlaneValueType(int axValueType)
{
    switch (axValueType)
    {
    case VT_LABQV: return VT_QV_PLANE;
    case VT_EQUAL_STRENGTH: return VT_EQUAL_STRENGTH;
    default: return VT_AB_PLANE;
    }
}

LabWindow::LabWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID, const String& rxTitle,
                     int axValueType, boost::shared_ptr<OpenWindow> rxRecord)
    : ZoomRowWindow(pxParent, pxApplication, axDisplayID, rxTitle, std::move(rxRecord)),
      amDifferences(this, GetSerie(), axValueType), amAbsolutes(this, GetSerie(), axValueType),
      amBar(this, GetSerie(), GL_BAR, BarValueType(axValueType)),
      amPlane(this, GetSerie(), GL_PLANE, PlaneValueType(axValueType))
{
    // Without a series the canvases keep the ranges they were built with.
    if (GetSerie())
        SetZoomRanges();
    amPlane.SetOriginText(String("+X.XX"));
    amPlate.Show();
    // The plate stands behind the canvases, the pane and the patches on it.
    for (Window* plPane : {static_cast<Window*>(&amPlane), static_cast<Window*>(&amBar),
                           static_cast<Window*>(&amAbsolutes), static_cast<Window*>(&amAbsolutes.GetSamplePatch()),
                           static_cast<Window*>(&amAbsolutes.GetStandardPatch())})
    {
        plPane->Show();
        plPane->ToTop();
    }
    SetText(TitleText());
    LabWindow::Resize();
}

LabWindow::~LabWindow() = default;

String LabWindow::TitleText() const
{
    const boost::shared_ptr<Serie> plSerie = GetSerie();
    if (!plSerie)
        return GetKindTitle();
    // Nothing is put between the three parts, so a separator has to come from the texts
    // themselves.
    return plSerie->GetBezeichnung() + GetKindTitle() +
           GetToleranceLabel(TolerancePlace::TitleSuffix, plSerie->GetToleranz());
}

// Keeps zero in the middle: a scale of 5 gives -5 to 5 on the bar and on both axes of the plane.
// Equal ranges are what let the bar share the plane's pixel scale.
void LabWindow::SetZoomRanges()
{
    const float s = GetScale();
    amBar.SetYMax(s);
    amBar.SetYMin(-s);
    amPlane.SetXMax(s);
    amPlane.SetXMin(-s);
    amPlane.SetYMax(s);
    amPlane.SetYMin(-s);
}

// Leaving one part out would have it go on showing the previous series.
void LabWindow::BindSerie()
{
    amDifferences.SetSerie(GetSerie());
    amBar.SetSerie(GetSerie());
    amPlane.SetSerie(GetSerie());
    amAbsolutes.SetSerie(GetSerie());
}

void LabWindow::Resize()
{
    const Size alOut = GetOutputSizePixel();
    const long m = TrendZoomRow::Margin, left = TrendZoomRow::LeftGap, step = TrendZoomRow::ButtonStep;
    const long i = amPlate.GetInset(), j = amPlate.GetVerticalInset();
    const Size alTemplate = GetTextSize(String(cgPaneTemplate));
    const long W = alTemplate.Width(), H = alTemplate.Height();
    amPaneWidth = int16_t(W);

    amDifferences.SetPosSizePixel(Point(left, m + j + 17), Size(W, amPaneLines * H));
    const long alBelowPane = m + j + 17 + amPaneLines * H + m;
    amZoomRow.Place(alBelowPane, alOut.Height(), j);

    // The plate begins to the right of the text pane or of the two zoom buttons, whichever reaches
    // further.
    const long R0 = std::max<long>(left + W, amZoomRow.GetButtonX() + 2 * (step + m));
    const long X = R0 + i;
    const long a = std::max<long>(alOut.Width() - 2 * (i + m) - amBarWidth - X, amMinSide);
    const long b = std::max<long>(alOut.Height() - 2 * (5 * m + i), amMinSide);
    // The side follows the tighter direction: 400 across and 300 down give 300. In a very small
    // window the minimum side wins, and the contents run past the window's edge.
    const long alSide = std::min(a, b);

    amPlane.SetPosSizePixel(Point(X, i + m), Size(alSide + amPlaneExtra, b));
    // Has to come before the bar is given the plot size, or the bar would be drawn to the scale of
    // the previous layout.
    amPlane.ComputePlotSize(amPlane.GetOutputSizePixel(), amPlane);
    // The same pixel scale on the bar as on the plane.
    amBar.SetPlotSize(amPlane.GetPlotSize());
    // Starts exactly at the plane's right edge, with the same top and height; CopiedArea relies on
    // this.
    amBar.SetPosSizePixel(Point(X + alSide + amPlaneExtra, i + m), Size(amBarWidth, b));
    amPlane.Invalidate();
    amBar.Invalidate();

    amAbsolutes.SetPosSizePixel(Point(R0 + 2 * m + amBarWidth + alSide + amPlaneExtra, i + m),
                                Size(cgAbsolutePaneWidth, alOut.Height() - 2 * (i + m)));
    // The patches belong to this window and follow the pane through this call, which therefore
    // comes after the pane was placed.
    amAbsolutes.Resize();

    // Wide enough for its contents even when they need more room than the window has.
    const long alPlateWidth = std::max<long>(alOut.Width() - m - R0, amBarWidth + 2 * (i + m) + alSide + amPlaneExtra +
                                                                          amAbsolutes.GetSizePixel().Width());
    amPlate.SetPosSizePixel(Point(R0, m), Size(alPlateWidth, b + 2 * (4 * m + i)));
    amDifferences.Invalidate();
    amPlate.Invalidate();
    MyMDIWindow::Resize();
}

// The position is not needed, as the text panes ask the series for its current sample when they
// draw.
void LabWindow::CurrentSampleChanged(int) { UpdateView(); }

void LabWindow::UpdateView()
{
    BindSerie();
    amDifferences.Invalidate();
    amBar.Invalidate();
    amPlane.Invalidate();
    amAbsolutes.Invalidate();
    amPlate.Invalidate();
    SetText(TitleText());
}

// Does more than the title: it binds the parts to the series and applies the scale again. The
// argument is ignored in favour of the window's own series.
void LabWindow::UpdateTitle(const boost::shared_ptr<Serie>&)
{
    SetText(TitleText());
    BindSerie();
    SetZoomRanges();
}

// The text panes are left out because their numbers do not depend on the scale.
void LabWindow::InvalidateCanvases()
{
    amBar.Invalidate();
    amPlane.Invalidate();
}

void LabWindow::Print(OutputDevice& rxDevice, const Point& rxTopLeft, const Size& rxSize)
{
    PrintScaled(rxDevice, rxTopLeft, rxSize, [&](OutputDevice& rxPrinter, const Point& o) {
        const Size alPage = LogicalPage(rxSize);
        const long m = TrendZoomRow::Margin, step = TrendZoomRow::ButtonStep;
        const Size alTemplate = rxPrinter.GetTextSize(String(cgPrintPaneTemplate));
        const long W1 = alTemplate.Width(), H1 = alTemplate.Height();
        amPaneWidth = int16_t(W1);
        amDifferences.PrintTo(rxPrinter, Point(o.X() + m, o.Y() + 3 * m + step), Size(W1, amPaneLines * H1));

        // Measured to keep room for the two columns of absolute values when the plane's side is
        // worked out.
        const long W2 = rxPrinter.GetTextWidth(String(cgPrintValuesTemplate));
        const long a = std::max<long>(alPage.Width() - 8 * m - W1 - amBarWidth - W2, amMinSide);
        const long b = std::max<long>(alPage.Height() - m, amMinSide);
        const long alSide = std::min(a, b);
        amPlane.DrawOn(rxPrinter, Point(o.X() + W1 + m, o.Y() + m), Size(alSide, b));
        // Taken after the plane was drawn on the printer, so that the bar uses the printed plane's
        // scale.
        amBar.SetPlotSize(amPlane.GetPlotSize());
        amBar.DrawOn(rxPrinter, Point(o.X() + W1 + m + alSide, o.Y() + m), Size(amBarWidth, b));
        amAbsolutes.PrintTo(rxPrinter, Point(o.X() + W1 + 3 * m + amBarWidth + alSide, o.Y() + 3 * m + step),
                            Size(2 * W1, amPaneLines * H1));
    });
    // Printing has overwritten the pane width and the bar's plot size with printer values; this
    // works them out for the screen again.
    Resize();
}

std::pair<Point, Size> LabWindow::CopiedArea() const
{
    // Plane and bar as one rectangle. Adding the widths is enough because the bar adjoins the
    // plane without a gap; the text panes are not part of the copy.
    return {amPlane.GetPosPixel(),
            Size(amBar.GetSizePixel().Width() + amPlane.GetSizePixel().Width(), amBar.GetSizePixel().Height())};
}
