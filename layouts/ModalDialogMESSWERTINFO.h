#pragma once
// The layout of the measured-value information dialog (its child window 1 is
// not built).
// Built from their dialog resources; a resource that lacks a control throws
// ResourceException.

#include "platform/gui/Dialog.h"
#include "platform/gui/Edit.h"
#include "platform/gui/FixedText.h"
#include "layouts/LayoutCheck.h"

class ModalDialogMESSWERTINFO : public ModalDialog
{
public:
    static constexpr uint32_t RESOURCE_ID = 270;
    ModalDialogMESSWERTINFO(Window* pxParent, const ResId& rxId, bool axFreeResource);
    ~ModalDialogMESSWERTINFO() override;

protected:
    LayoutCheck amLayoutCheck;
    FixedText amFixedText1;
    FixedText amFixedText2;
    FixedText amFixedText3;
    FixedText amFixedText4;
    FixedText amFixedText5;
    FixedText amFixedText6;
    FixedText amFixedText15;
    FixedText amFixedText16;
    FixedText amFixedText7;
    FixedText amFixedText8;
    FixedText amFixedText9;
    FixedText amFixedText10;
    FixedText amFixedText11;
    FixedText amFixedText12;
    FixedText amFixedText13;
    FixedText amFixedText14;
    FixedText amFixedText17;
    MultiLineEdit amMultiLineEdit1;
};
