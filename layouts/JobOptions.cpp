/*
 * Asks a two-way question with radio buttons: the constructor fills the texts and adds the OK and
 * Cancel bar, and Execute carries the choice in and out through a bool.
 */
#include "layouts/JobOptions.h"

#include "domain/AppServices.h"
#include "platform/util/TextSegment.h"

JobOptions::JobOptions(Window* pxParent)
    : ModalDialogJOBOPTION(pxParent, ResId(RESOURCE_ID), true), RegisterTopWindow(this),
      amButtonBar(this, Point(0, 0), BUTTONSIZE_NORMAL), amBottomBar(this)
{
    TextSegment alTexts("JobOptions");
    SetText(alTexts[0]);
    amFixedText1.SetText(alTexts[1]);
    amRadioButton1.SetText(alTexts[2]);
    amRadioButton2.SetText(alTexts[3]);
    const Size alSize = GetOutputSizePixel();
    // Makes room for the bar below the resource's own controls, so this comes before PlaceBottom.
    SetOutputSizePixel(Size(alSize.Width(), alSize.Height() + TOBottomBitmapButtonBar::BAR_HEIGHT +
                                                AppServices::Get().GetMenuBarOffset()));
    amBottomBar.AddButton(BOTTOMBUTTON_OK, BOTTOMBUTTON_STANDARD, Link(this, &JobOptions::OkButtonHdl));
    amBottomBar.AddButton(BOTTOMBUTTON_CANCEL, BOTTOMBUTTON_STANDARD, Link(this, &JobOptions::CancelButtonHdl));
    amBottomBar.PlaceBottom();
    amBottomBar.Align();
}

JobOptions::~JobOptions() = default;

bool JobOptions::Execute(bool& rxValue)
{
    amRadioButton1.Check(rxValue);
    amRadioButton2.Check(!rxValue);
    // The result is the number a button handler gave to EndDialog: 1 for OK, 0 for Cancel. After
    // Cancel rxValue keeps the caller's value.
    short alResult = ModalDialog::Execute();
    if (alResult != 0)
        rxValue = amRadioButton1.IsChecked();
    return alResult != 0;
}

long JobOptions::OkButtonHdl(void*)
{
    EndDialog(1);
    return 0;
}

long JobOptions::CancelButtonHdl(void*)
{
    EndDialog(0);
    return 0;
}
