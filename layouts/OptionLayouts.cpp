/*
 * Builds two option dialogs from their resources, one with two radio buttons and one with three
 * check boxes, both under a fixed text.
 */
#include "layouts/OptionLayouts.h"

#include "platform/gui/Resource.h"

// If the check throws, no control has been constructed yet and only the dialog base is unwound.
ModalDialogJOBOPTION::ModalDialogJOBOPTION(Window* pxParent, const ResId& rxId, bool axFreeResource)
    : ModalDialog(pxParent, rxId),
      amLayoutCheck(*this, "ModalDialogJOBOPTION", rxId, {
                    {"FixedText", 1}, {"RadioButton", 1}, {"RadioButton", 2}}),
      amFixedText1(this, ResId(1)),
      amRadioButton1(this, ResId(1)),
      amRadioButton2(this, ResId(2))
{
    ShowControls(*this);
    // A derived class that still needs this resource passes false and pops the context itself.
    if (axFreeResource)
        Resource::GetResManager()->PopContext(this);
}

ModalDialogJOBOPTION::~ModalDialogJOBOPTION() = default;

// The fixed text and the first check box both use ResId(1), told apart by their kind.
ModalDialogSTDOPTION::ModalDialogSTDOPTION(Window* pxParent, const ResId& rxId, bool axFreeResource)
    : ModalDialog(pxParent, rxId),
      amLayoutCheck(*this, "ModalDialogSTDOPTION", rxId, {
                    {"FixedText", 1}, {"CheckBox", 1}, {"CheckBox", 2}, {"CheckBox", 3}}),
      amFixedText1(this, ResId(1)),
      amCheckBox1(this, ResId(1)),
      amCheckBox2(this, ResId(2)),
      amCheckBox3(this, ResId(3))
{
    ShowControls(*this);
    if (axFreeResource)
        Resource::GetResManager()->PopContext(this);
}

ModalDialogSTDOPTION::~ModalDialogSTDOPTION() = default;
