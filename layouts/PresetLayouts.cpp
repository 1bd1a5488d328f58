/*
 * Builds two modal dialogs from resources. In each, the layout check is declared ahead of the
 * child windows, so it runs before they are built.
 */
#include "layouts/PresetLayouts.h"

#include "platform/gui/Resource.h"

ModalDialogPRESET1::ModalDialogPRESET1(Window* pxParent, const ResId& rxId, bool axFreeResource)
    : ModalDialog(pxParent, rxId),
      amLayoutCheck(*this, "ModalDialogPRESET1", rxId, {
                    {"Window", 100}}),
      amWindow100(this, ResId(100))
{
    ShowControls(*this);
    // Popped only after the child windows were built from their own resource ids; with false the
    // context stays open for the caller.
    if (axFreeResource)
        Resource::GetResManager()->PopContext(this);
}

ModalDialogPRESET1::~ModalDialogPRESET1() = default;

ModalDialogPRESET2::ModalDialogPRESET2(Window* pxParent, const ResId& rxId, bool axFreeResource)
    : ModalDialog(pxParent, rxId),
      amLayoutCheck(*this, "ModalDialogPRESET2", rxId, {
                    {"Window", 101}, {"Window", 104}}),
      amWindow101(this, ResId(101)),
      amWindow104(this, ResId(104))
{
    ShowControls(*this);
    if (axFreeResource)
        Resource::GetResManager()->PopContext(this);
}

ModalDialogPRESET2::~ModalDialogPRESET2() = default;
