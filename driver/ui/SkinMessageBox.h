#pragma once
// The skinned message box (layout 60000): the message, and one to three
// buttons by the style's low four bits, captioned in the thread locale's
// language. Nothing in the driver shows it.

#include "platform/mfc/qt/SkinControls.h"

#include <string>

class CMessageBox : public CSkinDialog
{
public:
    // axLanguage: a Windows primary language (0x07 German ...); 0: from the locale.
    CMessageBox(const std::string& rxMessage, const std::string& rxCaption, unsigned axStyle, unsigned axLanguage = 0);
    // The answer of the button pressed; the right-hand button's for Esc.
    int Answer() const { return amAnswer; }

    void reject() override;

private:
    int amAnswer = 0;
    int amEscapeAnswer = 0;
};

// Runs the box modally without owner; an empty caption becomes the driver's
// base name. Answers IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES or IDNO.
int SkinMessageBox(const std::string& rxMessage, const std::string& rxCaption, unsigned axStyle,
                   unsigned axLanguage = 0);

// The Windows primary language of the thread's locale (LC_MESSAGES, LANG).
unsigned LocalePrimaryLanguage();
