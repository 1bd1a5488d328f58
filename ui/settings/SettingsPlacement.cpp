/*
 * Positions a dialog relative to the main window, adding the height of the frame parts and, where
 * one exists, of the control panel to the window's top edge.
 */
#include "ui/settings/SettingsPlacement.h"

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
