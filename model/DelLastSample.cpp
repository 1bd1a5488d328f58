/*
 * Asks a question with one check box and answers 1 for OK or 0 for Cancel. The constructor builds
 * the dialog from its resource, adds the bottom bar and fills in the texts; Execute then runs it
 * and hands back the state of the box.
 */
#include "model/DelLastSample.h"

#include "domain/AppServices.h"

DelLastSample::DelLastSample(Window* pxParent)
    : ModalDialogDEL_LAST_SAMPLE(pxParent, ResId(RESOURCE_ID), true), RegisterTopWindow(this),
      amTexts(String("ControlPannel")), amButtonBar(this, Point(25, 95), BUTTONSIZE_NORMAL), amBottomBar(this)
{
    amButtonBar.SetSizePixel(Size(120, 30));
    Size alSize = GetOutputSizePixel();
    // The bar needs a strip of its own below the controls, so the dialog grows before the bar is
    // placed.
    SetOutputSizePixel(Size(alSize.Width(), alSize.Height() + TOBottomBitmapButtonBar::BAR_HEIGHT));
    amBottomBar.AddButton(BOTTOMBUTTON_OK, BOTTOMBUTTON_STANDARD, Link(this, &DelLastSample::OkButtonHdl));
    amBottomBar.AddButton(BOTTOMBUTTON_CANCEL, BOTTOMBUTTON_STANDARD, Link(this, &DelLastSample::CancelButtonHdl));
    amBottomBar.PlaceBottom();
    amBottomBar.Align();
    SetText(amTexts[51]);
    amFixedText1.SetText(amTexts[50]);
    amCheckBox2.SetText(amTexts[52]);
    alSize = GetOutputSizePixel();
    SetOutputSizePixel(Size(alSize.Width(), alSize.Height() + AppServices::Get().GetMenuBarOffset()));
    ChangeHelpId(0, "Deleting_samples.html");
}

DelLastSample::~DelLastSample() = default;

short DelLastSample::Execute(bool& rxConfirm)
{
    // An earlier answer does not carry over to the next run.
    amCheckBox2.Check(false);
    const short alResult = ModalDialog::Execute();
    // After a cancel rxConfirm keeps the value the caller gave it.
    if (alResult != 0)
        rxConfirm = amCheckBox2.IsChecked();
    return alResult;
}

long DelLastSample::OkButtonHdl(void*)
{
    EndDialog(1);
    return 0;
}

long DelLastSample::CancelButtonHdl(void*)
{
    EndDialog(0);
    return 0;
}
