#pragma once
// The question for the name under which the open windows are saved as a
// preset, and whether the new preset becomes the default (and is applied
// at once). It changes nothing itself; Execute answers 1 after OK, with
// the name and the flag written, and 0 after Cancel.

#include "platform/base/RegisterTopWindow.h"
#include "platform/gui/Button.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Edit.h"
#include "platform/gui/FixedText.h"
#include "platform/gui/ListBox.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"

class SavePresetsDialog : public ModalDialog, public RegisterTopWindow
{
public:
    // Either pointer may be null; the field starts with the name given.
    SavePresetsDialog(Window* pxParent, String* pxName, bool* pxDefault);
    ~SavePresetsDialog() override;

    ListBox& GetList() { return amList; }
    Edit& GetNameField() { return amNameField; }
    CheckBox& GetDefaultBox() { return amDefaultBox; }
    TOBottomBitmapButtonBar& GetBottomBar() { return amBottomBar; }

private:
    long SelectHdl(void*);
    long ModifyHdl(void*);
    long OkHdl(void*);
    long CancelHdl(void*);

    FixedText amListLabel;
    ListBox amList;
    FixedText amNameLabel;
    Edit amNameField;
    CheckBox amDefaultBox;
    TOBottomBitmapButtonBar amBottomBar;
    String* pmName;
    bool* pmDefault;
};
