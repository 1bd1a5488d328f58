#include "ui/settings/SettingsCommon.h"

#include "domain/AppServices.h"
#include "domain/GrundEinstellung.h"
#include "platform/gui/Window.h"
#include "ui/panel/BarAccess.h"
#include "ui/panel/ControlPannel.h"

void PlaceBelowControlPanel(Window& rxDialog, Window* pxMainWindow)
{
    if (!pxMainWindow)
        return;
    const Point alMain = pxMainWindow->GetPosPixel();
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
