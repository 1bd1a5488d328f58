#pragma once
// A modal dialog that asks for one line of text: a prompt, the edit field
// with the initial text, OK and Cancel.

#include "platform/gui/Dialog.h"
#include "platform/gui/Edit.h"
#include "platform/gui/FixedText.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"

class TextInputDialog : public ModalDialog
{
public:
    TextInputDialog(Window* pxParent, const String& rxTitle, const String& rxPrompt, const String& rxInitial);
    ~TextInputDialog() override;

    // The text as it stands (after OK: as the user left it).
    String GetText() const { return amEdit.GetText(); }
    Edit& GetEdit() { return amEdit; }
    FixedText& GetPrompt() { return amPrompt; }
    TOBottomBitmapButtonBar& GetButtonBar() { return amButtons; }

private:
    FixedText amPrompt;
    Edit amEdit;
    TOBottomBitmapButtonBar amButtons;
};
