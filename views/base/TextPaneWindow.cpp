/*
 * Hosts one text pane on a plate and keeps both in step with the window's size and scroll bar. A
 * derived window builds the pane and calls ShowPane, which records the unscrolled positions. From
 * then on resizing and scrolling go through PlaceScrolled, which works from those positions. Until
 * ShowPane has run there is no pane, and placing, printing and repainting skip it.
 */
#include "views/base/TextPaneWindow.h"

#include "domain/Serie.h"
#include "views/base/TextPane.h"

#include <algorithm>

TextPaneWindow::TextPaneWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID,
                               const String& rxTitle, const boost::shared_ptr<OpenWindow>& rxRecord,
                               long axMinSizeMargin)
    : MyMDIWindow(pxParent, pxApplication, axDisplayID, rxTitle, rxRecord, DisplayStyle), amPlate(this),
      amScroll(this, WB_VERT), amMinSizeMargin(axMinSizeMargin)
{
    amScroll.ChangeScrollHdl(Link(this, &TextPaneWindow::ScrollHdl));
    amScroll.Hide();
}

TextPaneWindow::~TextPaneWindow() = default;

void TextPaneWindow::ShowPane(TextPane& rxPane, const Size& rxPlateSize)
{
    // Just the pointer is kept and nothing here deletes the pane, so its owner must keep it alive
    // while this window uses it.
    pmPane = &rxPane;
    PlacePaneOnPlate(amPlate, rxPane, rxPlateSize);
    // Read straight after the layout, before any scroll offset is applied. PlaceScrolled subtracts
    // from these values, so repeated calls do not add up.
    amPlateAt = amPlate.GetPosPixel();
    amPaneAt = rxPane.GetPosPixel();
    SetTitleText();
    PlaceScrolled();
}

void TextPaneWindow::Resize()
{
    PlaceScrolled();
    if (pmPane)
        pmPane->Invalidate();
    MyMDIWindow::Resize();
}

void TextPaneWindow::PlaceScrolled()
{
    if (!pmPane)
        return;
    // The plate with the margin above it, the same below.
    const Size alOut = GetOutputSizePixel();
    // A plate 600 high at y 5 needs 610; in a window 400 high the offset can then run from 0 to
    // 210.
    const long alNeeded = 2 * amPlateAt.Y() + amPlate.GetSizePixel().Height();
    long alScrolled = 0;
    if (alOut.Height() > 0 && alOut.Height() < alNeeded)
    {
        const long alWidth = amScroll.GetSizePixel().Width();
        amScroll.SetPosSizePixel(Point(alOut.Width() - alWidth, 0), Size(alWidth, alOut.Height()));
        amScroll.ChangeRange(Range(0, alNeeded));
        amScroll.ChangeVisibleSize(alOut.Height());
        amScroll.ChangePageSize(alOut.Height());
        amScroll.ChangeLineSize(20);
        // After the window has grown, the old thumb position may lie past the new end. The upper
        // bound is positive because this branch needs a height below alNeeded.
        alScrolled = std::clamp(amScroll.GetThumbPos(), 0L, alNeeded - alOut.Height());
        amScroll.ChangeThumbPos(alScrolled);
        amScroll.Show();
        amScroll.ToTop();
    }
    else
        amScroll.Hide();
    amPlate.SetPosPixel(amPlateAt - Point(0, alScrolled));
    pmPane->SetPosPixel(amPaneAt - Point(0, alScrolled));
}

long TextPaneWindow::ScrollHdl(void*)
{
    PlaceScrolled();
    return 0;
}

void TextPaneWindow::CurrentSampleChanged(int) { UpdateView(); }

void TextPaneWindow::Print(OutputDevice& rxDevice, const Point& rxTopLeft, const Size& rxSize)
{
    if (pmPane)
        pmPane->PrintTo(rxDevice, rxTopLeft, rxSize);
}

Size TextPaneWindow::GetMinSize() const
{
    const Size alPlate = amPlate.GetSizePixel();
    return Size(alPlate.Width() + amMinSizeMargin, alPlate.Height() + amMinSizeMargin);
}

void TextPaneWindow::UpdateView()
{
    SetTitleText();
    if (pmPane)
        pmPane->Invalidate();
}

void TextPaneWindow::UpdateTitle(const boost::shared_ptr<Serie>&) { UpdateView(); }

void TextPaneWindow::SetTitleText()
{
    const boost::shared_ptr<Serie> plSerie = GetSerie();
    // GetTitleSuffix takes a series by reference, so without one the kind title stands alone.
    SetText(plSerie ? plSerie->GetBezeichnung() + GetKindTitle() + GetTitleSuffix(*plSerie) : GetKindTitle());
}
