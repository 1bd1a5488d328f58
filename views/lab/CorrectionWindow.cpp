#include "views/lab/CorrectionWindow.h"

#include "domain/Serie.h"
#include "views/base/TextPane.h"

#include <algorithm>

namespace
{
const Size cgPlateSize(330, 200);

// The advice takes eleven lines of text and the frames' padding; a font
// taller than the one the plate was drawn for makes the plate taller.
Size PlateSizeFor(long axTextHeight)
{
    const long alContent = 11 * axTextHeight + 21 + 10;
    return Size(cgPlateSize.Width(), std::max(cgPlateSize.Height(), alContent + 30));
}
} // namespace

CorrectionWindow::CorrectionWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID,
                                   const String& rxTitle, const boost::shared_ptr<OpenWindow>& rxRecord)
    : MyMDIWindow(pxParent, pxApplication, axDisplayID, rxTitle, rxRecord, DisplayStyle), amPane(this),
      amPlate(this)
{
    SetTitleText();
    PlacePaneOnPlate(amPlate, amPane, PlateSizeFor(amPane.GetTextHeight()));
}

CorrectionWindow::~CorrectionWindow() = default;

void CorrectionWindow::Resize()
{
    Invalidate();
    MyMDIWindow::Resize();
}

void CorrectionWindow::CurrentSampleChanged(int) { UpdateView(); }

void CorrectionWindow::Print(OutputDevice& rxDevice, const Point& rxTopLeft, const Size& rxSize)
{
    amPane.PrintTo(rxDevice, rxTopLeft, rxSize);
}

Size CorrectionWindow::GetMinSize() const
{
    const Size alPlate = amPlate.GetSizePixel();
    return Size(alPlate.Width() + 10, alPlate.Height() + 10);
}

void CorrectionWindow::UpdateView()
{
    SetTitleText();
    amPane.Invalidate();
}

void CorrectionWindow::UpdateTitle(const boost::shared_ptr<Serie>&) { UpdateView(); }

void CorrectionWindow::SetTitleText()
{
    const boost::shared_ptr<Serie> plSerie = GetSerie();
    SetText(plSerie ? plSerie->GetBezeichnung() + GetKindTitle() : GetKindTitle());
}
