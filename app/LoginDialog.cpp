/*
 * Asks for a user name and password in a dialog with fixed positions and translated texts. The
 * provider builds a dialog for each request, and Run shows it modally and copies the input out on
 * OK. The caller's prompt supplies the application name and the message line.
 */
#include "app/LoginDialog.h"

#include "platform/base/Boxes.h"
#include "platform/gui/WinBits.h"
#include "platform/util/TextSegment.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"

LoginDialog::LoginDialog(Window* pxParent, const LoginPrompt& rxPrompt)
    : ModalDialog(pxParent), amMessage(this), amUserLabel(this), amUser(this), amPasswordLabel(this),
      amPassword(this, WB_PASSWORD), amOk(this), amCancel(this)
{
    TextSegment alTexts("Login");
    SetText(alTexts[0] + " " + String(rxPrompt.amApplication));
    SetOutputSizePixel(Size(320, 150));
    amMessage.SetPosSizePixel(Point(10, 8), Size(300, 20));
    amMessage.SetText(String(rxPrompt.amMessage));
    amUserLabel.SetPosSizePixel(Point(10, 36), Size(90, 22));
    amUserLabel.SetText(alTexts[1]);
    amUser.SetPosSizePixel(Point(105, 34), Size(205, 24));
    amPasswordLabel.SetPosSizePixel(Point(10, 70), Size(90, 22));
    amPasswordLabel.SetText(alTexts[2]);
    amPassword.SetPosSizePixel(Point(105, 68), Size(205, 24));
    amOk.SetPosSizePixel(Point(140, 110), Size(80, 26));
    amOk.SetText(TOBottomBitmapButtonBar::GetButtonText(BOTTOMBUTTON_OK));
    amCancel.SetPosSizePixel(Point(230, 110), Size(80, 26));
    amCancel.SetText(TOBottomBitmapButtonBar::GetButtonText(BOTTOMBUTTON_CANCEL));
    for (Window* plControl : std::initializer_list<Window*>{&amMessage, &amUserLabel, &amUser, &amPasswordLabel,
                                                            &amPassword, &amOk, &amCancel})
        plControl->Show();
    amUser.GrabFocus();
}

bool LoginDialog::Run(Credentials& rxCredentials)
{
    // On Cancel the caller's credentials stay as they were, so they must not be taken for new
    // input.
    if (Execute() != RET_OK)
        return false;
    // Both fields are read before the password field is emptied below.
    rxCredentials.amUser = amUser.GetText().ToStdString();
    rxCredentials.amPassword = amPassword.GetText().ToStdString();
    // The field holds the password no longer than needed.
    amPassword.SetText(String());
    return true;
}

CredentialsProvider MakeLoginDialogProvider(Window* pxParent)
{
    // Captures the bare pointer, so the parent window must outlive the provider. A new dialog per
    // call means that no input carries over from a failed attempt.
    return [pxParent](const LoginPrompt& rxPrompt, Credentials& rxCredentials) {
        LoginDialog alDialog(pxParent, rxPrompt);
        return alDialog.Run(rxCredentials);
    };
}
