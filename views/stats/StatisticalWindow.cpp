/*
 * Ties the statistics pane to its window: the constructor shows the pane at a fixed size, and the
 * title suffix follows the tolerance of the series passed in.
 */
#include "views/stats/StatisticalWindow.h"

#include "domain/Serie.h"
#include "views/base/ToleranceLabels.h"

StatisticalWindow::StatisticalWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID,
                                     const String& rxTitle, const boost::shared_ptr<OpenWindow>& rxRecord)
    : TextPaneWindow(pxParent, pxApplication, axDisplayID, rxTitle, rxRecord, 20), amPane(this)
{
    ShowPane(amPane, Size(430, 410));
}

StatisticalWindow::~StatisticalWindow() = default;

String StatisticalWindow::GetTitleSuffix(const Serie& rxSerie) const
{
    return GetToleranceLabel(TolerancePlace::TitleSuffix, rxSerie.GetToleranz());
}
