#pragma once
// The modal editor of a database object's designation and additional
// information. Derived editors add their controls: the free caption label
// and the placeholder window (whose position marks where they go) are left
// to them, hidden until they show them.

#include "platform/base/RegisterTopWindow.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Edit.h"
#include "platform/gui/FixedText.h"
#include "platform/objui/HelpIndex.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"

class objectId;

class ObjectIdEditor : public ModalDialog, public RegisterTopWindow
{
public:
    // The name and information fields labelled with texts 0 and 1 of the
    // segment "ObjectIdEditor".
    ObjectIdEditor(Window* pxParent, const String& rxTitle, const HelpIndex& rxHelp);
    // The fields labelled with the texts given.
    ObjectIdEditor(Window* pxParent, const String& rxTitle, const String& rxNameLabel, const String& rxInfoLabel,
                   const HelpIndex& rxHelp);
    ~ObjectIdEditor() override;

    // Runs the dialog on the object's designation and additional
    // information; on OK both are written back and the answer is true.
    // Read-only, the fields cannot be changed, nothing is written back and
    // the answer is false.
    bool edit(objectId& rxObject, bool axReadOnly);

    void Resize() override;
    // The smallest output size that shows every control.
    virtual Size GetMinimalSize() const;
    // Whether OK may end the dialog; the base always agrees.
    virtual bool CheckOK();
    // Puts the focus into the name field.
    virtual void SetFocus();

    // OK's handler (pxButton may be null): ends the dialog with 1 when CheckOK agrees.
    long OkButtonHdl(void* pxButton);
    void OkButton() { OkButtonHdl(nullptr); }
    bool IsReadOnly() const { return amReadOnly; }

    Edit& GetNameField() { return amNameField; }
    FixedText& GetNameLabel() { return amNameLabel; }
    MultiLineEdit& GetInfoField() { return amInfoField; }
    FixedText& GetInfoLabel() { return amInfoLabel; }
    FixedText& GetCaption() { return amCaption; }
    Window& GetPlaceholder() { return amPlaceholder; }
    TOBottomBitmapButtonBar& GetButtonBar() { return amButtons; }

protected:
    // The modal run with the fields already filled: true on OK.
    bool RunDialog();

private:
    FixedText amNameLabel;
    Edit amNameField;
    FixedText amInfoLabel;
    MultiLineEdit amInfoField;
    FixedText amCaption;
    Window amPlaceholder;
    TOBottomBitmapButtonBar amButtons;
    bool amReadOnly = false;
};
