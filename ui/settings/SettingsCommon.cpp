/*
 * Small helpers place a dialog under the control panel, reach the basic job settings and work out
 * a dialog size around a condition editor.
 */
#include "ui/settings/SettingsCommon.h"

#include "domain/AppServices.h"
#include "domain/GrundEinstellung.h"
#include "platform/gui/Window.h"
#include "platform/instrument/ui/SpmSetVisual.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"
#include "ui/panel/BarAccess.h"
#include "ui/panel/ControlPannel.h"

#include <algorithm>

void PlaceBelowControlPanel(Window& rxDialog, Window* pxMainWindow)
{
    if (!pxMainWindow)
        return;
    const Point alMain = pxMainWindow->GetPosPixel();
    // Outer height less client height is what the window's frame parts take up; a missing panel
    // adds nothing to it.
    const long alFrame = pxMainWindow->GetSizePixel().Height() - pxMainWindow->GetOutputSizePixel().Height();
    const ControlPannel* plPanel = GetControlPanel();
    const long alPanel = plPanel ? plPanel->GetSizePixel().Height() : 0;
    rxDialog.SetPosPixel(Point(alMain.X() + 30, alMain.Y() + alFrame - 3 + alPanel));
}

Einstellung* BasicSettings()
{
    GrundEinstellung* plBasic = AppServices::Get().GetGrundEinstellung();
    return plBasic ? &plBasic->GetEinstellung() : nullptr;
}

Size SizeAround(const SpmSetVisual& rxEditor, const Size& axMinimum)
{
    const Point alPos = rxEditor.GetPosPixel();
    const Size alSize = rxEditor.GetSizePixel();
    // An editor at x = 5 and 300 wide asks for 325 pixels; a larger minimum width wins.
    return Size(std::max(axMinimum.Width(), alPos.X() + alSize.Width() + 20),
                std::max(axMinimum.Height(), alPos.Y() + alSize.Height() + TOBottomBitmapButtonBar::BAR_HEIGHT + 20));
}
