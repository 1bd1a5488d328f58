/*
 * Builds the two deletion dialogs from their resources. The base class takes the resource,
 * amLayoutCheck verifies the list of controls, and then the controls are constructed and shown.
 */
#include "layouts/DeleteLayouts.h"

#include "platform/gui/Resource.h"

// Members are initialised in the order the class declares them, so amLayoutCheck has to stay the
// first one. A control added here also needs its entry in the list, or its absence from the
// resource goes unnoticed by the check.
ModalDialogDEL_FROM_TO::ModalDialogDEL_FROM_TO(Window* pxParent, const ResId& rxId, bool axFreeResource)
    : ModalDialog(pxParent, rxId),
      amLayoutCheck(*this, "ModalDialogDEL_FROM_TO", rxId, {
                    {"FixedText", 1}, {"CheckBox", 2}, {"FixedText", 4}, {"FixedText", 6}, {"Edit", 5},
                    {"Edit", 7}}),
      amFixedText1(this, ResId(1)),
      amCheckBox2(this, ResId(2)),
      amFixedText4(this, ResId(4)),
      amFixedText6(this, ResId(6)),
      amEdit5(this, ResId(5)),
      amEdit7(this, ResId(7))
{
    ShowControls(*this);
    if (axFreeResource)
        Resource::GetResManager()->PopContext(this);
}

ModalDialogDEL_FROM_TO::~ModalDialogDEL_FROM_TO() = default;

ModalDialogDEL_LAST_SAMPLE::ModalDialogDEL_LAST_SAMPLE(Window* pxParent, const ResId& rxId, bool axFreeResource)
    : ModalDialog(pxParent, rxId),
      amLayoutCheck(*this, "ModalDialogDEL_LAST_SAMPLE", rxId, {
                    {"FixedText", 1}, {"CheckBox", 2}}),
      amFixedText1(this, ResId(1)),
      amCheckBox2(this, ResId(2))
{
    ShowControls(*this);
    if (axFreeResource)
        Resource::GetResManager()->PopContext(this);
}

ModalDialogDEL_LAST_SAMPLE::~ModalDialogDEL_LAST_SAMPLE() = default;
