#pragma once
// The layouts of the job options and the standard options.
// Built from their dialog resources; a resource that lacks a control throws
// ResourceException.

#include "platform/gui/Dialog.h"
#include "platform/gui/Button.h"
#include "platform/gui/FixedText.h"
#include "layouts/LayoutCheck.h"

class ModalDialogJOBOPTION : public ModalDialog
{
public:
    static constexpr uint32_t RESOURCE_ID = 282;
    ModalDialogJOBOPTION(Window* pxParent, const ResId& rxId, bool axFreeResource);
    ~ModalDialogJOBOPTION() override;

protected:
    LayoutCheck amLayoutCheck;
    FixedText amFixedText1;
    RadioButton amRadioButton1;
    RadioButton amRadioButton2;
};

class ModalDialogSTDOPTION : public ModalDialog
{
public:
    static constexpr uint32_t RESOURCE_ID = 278;
    ModalDialogSTDOPTION(Window* pxParent, const ResId& rxId, bool axFreeResource);
    ~ModalDialogSTDOPTION() override;

protected:
    LayoutCheck amLayoutCheck;
    FixedText amFixedText1;
    CheckBox amCheckBox1;
    CheckBox amCheckBox2;
    CheckBox amCheckBox3;
};
