/*
 * Shows the condition editor for a Config and ends with 1 for OK or 0 for Cancel. The editor gets
 * pxConfig at construction and writes to it only from OkButtonHdl, so the Config has to live as
 * long as the dialog.
 */
#include "ui/settings/DlgPreset1.h"

#include "platform/instrument/ui/SpmSetVisual.h"
#include "platform/util/ui/WindowPlacer.h"
#include "ui/settings/SettingsCommon.h"

DlgPreset1::DlgPreset1(Window* pxParent, Config* pxConfig, const String& rxTitle, long, long)
    : ModalDialogPRESET1(pxParent, ResId(RESOURCE_ID), true), RegisterTopWindow(this), amBottomBar(this)
{
    pmEditor = std::make_unique<SpmSetVisual>(this, pxConfig, String(), amWindow100.GetPosPixel(), uint8_t(1), 0L,
                                              false);
    amBottomBar.AddButton(BOTTOMBUTTON_OK, BOTTOMBUTTON_STANDARD, Link(this, &DlgPreset1::OkButtonHdl));
    amBottomBar.AddButton(BOTTOMBUTTON_CANCEL, BOTTOMBUTTON_STANDARD, Link(this, &DlgPreset1::CancelButtonHdl));
    SetText(rxTitle);
    // The size has to be final before the bar is placed at the bottom and the window is centred.
    SetOutputSizePixel(SizeAround(*pmEditor, GetOutputSizePixel()));
    amBottomBar.PlaceBottom();
    amBottomBar.Align();
    pmEditor->Show();
    WindowPlacer(pxParent, *this, WINDOWPLACER_CENTER);
}

DlgPreset1::~DlgPreset1() = default;

long DlgPreset1::OkButtonHdl(void*)
{
    pmEditor->WriteDataToConfig();
    EndDialog(1);
    return 0;
}

long DlgPreset1::CancelButtonHdl(void*)
{
    EndDialog(0);
    return 0;
}
