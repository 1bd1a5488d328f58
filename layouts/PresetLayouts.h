#pragma once
// The layouts of the default measuring-condition dialogs: areas the dialogs draw into.
// Built from their dialog resources; a resource that lacks a control throws
// ResourceException.

#include "platform/gui/Dialog.h"
#include "platform/gui/Window.h"
#include "layouts/LayoutCheck.h"

class ModalDialogPRESET1 : public ModalDialog
{
public:
    static constexpr uint32_t RESOURCE_ID = 810;
    ModalDialogPRESET1(Window* pxParent, const ResId& rxId, bool axFreeResource);
    ~ModalDialogPRESET1() override;

protected:
    LayoutCheck amLayoutCheck;
    Window amWindow100;
};

class ModalDialogPRESET2 : public ModalDialog
{
public:
    static constexpr uint32_t RESOURCE_ID = 811;
    ModalDialogPRESET2(Window* pxParent, const ResId& rxId, bool axFreeResource);
    ~ModalDialogPRESET2() override;

protected:
    LayoutCheck amLayoutCheck;
    Window amWindow101;
    Window amWindow104;
};
