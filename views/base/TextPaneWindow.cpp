#include "views/base/TextPaneWindow.h"

#include "domain/Serie.h"
#include "views/base/TextPane.h"

TextPaneWindow::TextPaneWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID,
                               const String& rxTitle, const boost::shared_ptr<OpenWindow>& rxRecord,
                               long axMinSizeMargin)
    : MyMDIWindow(pxParent, pxApplication, axDisplayID, rxTitle, rxRecord, DisplayStyle), amPlate(this),
      amMinSizeMargin(axMinSizeMargin)
{
}

TextPaneWindow::~TextPaneWindow() = default;

void TextPaneWindow::ShowPane(TextPane& rxPane, const Size& rxPlateSize)
{
    pmPane = &rxPane;
    PlacePaneOnPlate(amPlate, rxPane, rxPlateSize);
    SetTitleText();
}

void TextPaneWindow::Resize()
{
    if (pmPane)
        pmPane->Invalidate();
    MyMDIWindow::Resize();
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
    SetText(plSerie ? plSerie->GetBezeichnung() + GetKindTitle() + GetTitleSuffix(*plSerie) : GetKindTitle());
}
