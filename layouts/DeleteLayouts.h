#pragma once
// The layouts of the two sample-deletion questions.
// Built from their dialog resources; a resource that lacks a control throws
// ResourceException.

#include "platform/gui/Dialog.h"
#include "platform/gui/Button.h"
#include "platform/gui/Edit.h"
#include "platform/gui/FixedText.h"
#include "layouts/LayoutCheck.h"

class ModalDialogDEL_FROM_TO : public ModalDialog
{
public:
    static constexpr uint32_t RESOURCE_ID = 293;
    ModalDialogDEL_FROM_TO(Window* pxParent, const ResId& rxId, bool axFreeResource);
    ~ModalDialogDEL_FROM_TO() override;

protected:
    LayoutCheck amLayoutCheck;
    FixedText amFixedText1;
    CheckBox amCheckBox2;
    FixedText amFixedText4;
    FixedText amFixedText6;
    Edit amEdit5;
    Edit amEdit7;
};

class ModalDialogDEL_LAST_SAMPLE : public ModalDialog
{
public:
    static constexpr uint32_t RESOURCE_ID = 292;
    ModalDialogDEL_LAST_SAMPLE(Window* pxParent, const ResId& rxId, bool axFreeResource);
    ~ModalDialogDEL_LAST_SAMPLE() override;

protected:
    LayoutCheck amLayoutCheck;
    FixedText amFixedText1;
    CheckBox amCheckBox2;
};
