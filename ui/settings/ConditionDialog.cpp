/*
 * Edits a measuring condition through an SpmSet made from it. Only OkButtonHdl writes to the
 * caller's object, through the reference rmCondition, so that object has to outlive the dialog.
 * The result is 1 after OK and 0 after Cancel.
 */
#include "ui/settings/ConditionDialog.h"

#include "platform/colour/MeasuringCondition.h"
#include "platform/gui/WinBits.h"
#include "platform/instrument/SpmSet.h"
#include "platform/instrument/ui/SpmSetVisual.h"
#include "ui/settings/SettingsCommon.h"

ConditionDialog::ConditionDialog(Window* pxParent, const String& rxTitle, MeasuringCondition& rxCondition)
    : ModalDialog(pxParent, WinBits(0x20)), rmCondition(rxCondition), amBottomBar(this)
{
    pmEditor = std::make_unique<SpmSetVisual>(this, SpmSet(rxCondition), String(), Point(20, 20), uint8_t(1), true);
    amBottomBar.AddButton(BOTTOMBUTTON_OK, BOTTOMBUTTON_STANDARD, Link(this, &ConditionDialog::OkButtonHdl));
    amBottomBar.AddButton(BOTTOMBUTTON_CANCEL, BOTTOMBUTTON_STANDARD, Link(this, &ConditionDialog::CancelButtonHdl));
    SetText(rxTitle);
    // SizeAround needs the finished editor, and Resize below places the buttons for the size set
    // here.
    SetOutputSizePixel(SizeAround(*pmEditor, Size(250, 230)));
    pmEditor->Show();
    Resize();
}

ConditionDialog::~ConditionDialog() = default;

void ConditionDialog::Resize()
{
    ModalDialog::Resize();
    amBottomBar.PlaceBottom();
    amBottomBar.Align();
}

long ConditionDialog::OkButtonHdl(void*)
{
    rmCondition = pmEditor->GetData();
    EndDialog(1);
    return 0;
}

long ConditionDialog::CancelButtonHdl(void*)
{
    EndDialog(0);
    return 0;
}
