/*
 * Lets the user set three check boxes for registering standards and carries their states to and
 * from the user settings. RunStandardMessenOptions reads the settings, runs the dialog and writes
 * the flags back. The button handlers end the dialog with 1 or 0, and that result decides whether
 * Execute copies the boxes into the flags.
 */
#include "dialogs/StandardMessenOptions.h"

#include "domain/AppServices.h"
#include "platform/util/TextSegment.h"
#include "platform/util/UserSettingAccessors.h"

StandardMessenOptions::StandardMessenOptions(Window* pxParent)
    : ModalDialogSTDOPTION(pxParent, ResId(RESOURCE_ID), true), RegisterTopWindow(this), amBottomBar(this)
{
    TextSegment alTexts(String("StandardMessenOptions"));
    const Size alSize = GetOutputSizePixel();
    SetOutputSizePixel(Size(alSize.Width(), alSize.Height() + TOBottomBitmapButtonBar::BAR_HEIGHT));
    amBottomBar.AddButton(BOTTOMBUTTON_OK, BOTTOMBUTTON_STANDARD, Link(this, &StandardMessenOptions::OkHdl));
    amBottomBar.AddButton(BOTTOMBUTTON_CANCEL, BOTTOMBUTTON_STANDARD, Link(this, &StandardMessenOptions::CancelHdl));
    SetText(alTexts[0]);
    amFixedText1.SetText(alTexts[1]);
    amCheckBox1.SetText(alTexts[2]);
    amCheckBox2.SetText(alTexts[3]);
    amCheckBox3.SetText(alTexts[4]);
    // The size is read again because the window has already grown by the bar's height; using
    // alSize here would lose that growth.
    const Size alGrown = GetOutputSizePixel();
    SetOutputSizePixel(Size(alGrown.Width(), alGrown.Height() + AppServices::Get().GetMenuBarOffset()));
    // The bar is placed after the last resize, so that it is put at the final bottom edge.
    amBottomBar.PlaceBottom();
    amBottomBar.Align();
    ChangeHelpId(0, String("Defining_the_settings_for_standards_registration.html"));
}

StandardMessenOptions::~StandardMessenOptions() = default;

bool StandardMessenOptions::Execute(bool& rxFirst, bool& rxSecond, bool& rxThird)
{
    amCheckBox1.Check(rxFirst);
    amCheckBox2.Check(rxSecond);
    amCheckBox3.Check(rxThird);
    const bool alOk = ModalDialog::Execute() != 0;
    if (alOk)
    {
        rxFirst = amCheckBox1.IsChecked();
        rxSecond = amCheckBox2.IsChecked();
        rxThird = amCheckBox3.IsChecked();
    }
    return alOk;
}

long StandardMessenOptions::OkHdl(void*)
{
    EndDialog(1);
    return 0;
}

long StandardMessenOptions::CancelHdl(void*)
{
    EndDialog(0);
    return 0;
}

void RunStandardMessenOptions(Window* pxParent)
{
    unsigned char alFirst = 0, alSecond = 0, alThird = 0;
    ReadStdOptions(alFirst, alSecond, alThird);
    // A nonzero byte counts as ticked, so a stored 2 becomes true; Execute needs references to
    // bool, hence the copies.
    bool alFlags[3] = {alFirst != 0, alSecond != 0, alThird != 0};
    StandardMessenOptions(pxParent).Execute(alFlags[0], alFlags[1], alFlags[2]);
    WriteStdOptions(alFlags[0], alFlags[1], alFlags[2]);
}
