#pragma once
// The login dialog of active access control: user name and hidden password.

#include "platform/gui/Button.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Edit.h"
#include "platform/gui/FixedText.h"
#include "platform/users/UserAdministration.h"

class LoginDialog : public ModalDialog
{
public:
    LoginDialog(Window* pxParent, const LoginPrompt& rxPrompt);

    // Runs the dialog; on OK fills the credentials and answers true.
    bool Run(Credentials& rxCredentials);

    Edit& UserField() { return amUser; }
    Edit& PasswordField() { return amPassword; }
    OKButton& OkButton() { return amOk; }
    CancelButton& CancelButtonOf() { return amCancel; }
    const FixedText& MessageText() const { return amMessage; }

private:
    FixedText amMessage;
    FixedText amUserLabel;
    Edit amUser;
    FixedText amPasswordLabel;
    Edit amPassword;
    OKButton amOk;
    CancelButton amCancel;
};

// The credentials provider of the program: one login dialog per attempt.
CredentialsProvider MakeLoginDialogProvider(Window* pxParent);
