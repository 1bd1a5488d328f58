#pragma once
// The layout of the measurement filter dialog. Radio buttons 5 and 4 stand in
// this order (members 4 and 5); the dialog addresses the controls by member.
// Built from their dialog resources; a resource that lacks a control throws
// ResourceException.

#include "platform/gui/Dialog.h"
#include "platform/gui/Button.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Field.h"
#include "platform/gui/FixedText.h"
#include "platform/gui/GroupBox.h"
#include "layouts/LayoutCheck.h"

class ModalDialogMYFILT : public ModalDialog
{
public:
    static constexpr uint32_t RESOURCE_ID = 259;
    ModalDialogMYFILT(Window* pxParent, const ResId& rxId, bool axFreeResource);
    ~ModalDialogMYFILT() override;

protected:
    LayoutCheck amLayoutCheck;
    RadioButton amRadioButton1;
    RadioButton amRadioButton2;
    RadioButton amRadioButton3;
    RadioButton amRadioButton5;
    RadioButton amRadioButton4;
    RadioButton amRadioButton6;
    RadioButton amRadioButton7;
    Edit amEdit1;
    Edit amEdit2;
    FixedText amFixedText1;
    Edit amEdit3;
    Edit amEdit4;
    DateField amDateField4;
    FixedText amFixedText3;
    DateField amDateField1;
    TimeField amTimeField3;
    FixedText amFixedText5;
    FixedText amFixedText2;
    DateField amDateField2;
    FixedText amFixedText4;
    TimeField amTimeField4;
    FixedText amFixedText6;
    GroupBox amGroupBox1;
    PushButton amPushButton3;
    PushButton amPushButton4;
};
