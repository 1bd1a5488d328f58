#include "views/stats/StatisticalWindow.h"

#include "domain/Serie.h"
#include "views/base/TextPane.h"
#include "views/base/ToleranceLabels.h"

namespace
{
const Size cgPlateSize(430, 410);
} // namespace

StatisticalWindow::StatisticalWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID,
                                     const String& rxTitle, const boost::shared_ptr<OpenWindow>& rxRecord)
    : MyMDIWindow(pxParent, pxApplication, axDisplayID, rxTitle, rxRecord, DisplayStyle), amPane(this),
      amPlate(this)
{
    PlacePaneOnPlate(amPlate, amPane, cgPlateSize);
    SetTitleText();
}

StatisticalWindow::~StatisticalWindow() = default;

void StatisticalWindow::Resize()
{
    amPane.Invalidate();
    MyMDIWindow::Resize();
}

void StatisticalWindow::CurrentSampleChanged(int) { UpdateView(); }

void StatisticalWindow::Print(OutputDevice& rxDevice, const Point& rxTopLeft, const Size& rxSize)
{
    amPane.PrintTo(rxDevice, rxTopLeft, rxSize);
}

Size StatisticalWindow::GetMinSize() const
{
    return Size(cgPlateSize.Width() + 20, cgPlateSize.Height() + 20);
}

void StatisticalWindow::UpdateView()
{
    amPane.Invalidate();
    SetTitleText();
}

void StatisticalWindow::UpdateTitle(const boost::shared_ptr<Serie>&) { UpdateView(); }

void StatisticalWindow::SetTitleText()
{
    const boost::shared_ptr<Serie> plSerie = GetSerie();
    if (!plSerie)
    {
        SetText(GetKindTitle());
        return;
    }
    SetText(plSerie->GetBezeichnung() + GetKindTitle() +
            GetToleranceLabel(TolerancePlace::TitleSuffix, plSerie->GetToleranz()));
}
