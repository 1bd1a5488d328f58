/*
 * Builds the filter dialog from its resource, checking the complete control list before the first
 * control is constructed. The controls are protected members, so a derived dialog supplies the
 * behaviour.
 */
#include "layouts/ModalDialogMYFILT.h"

#include "platform/gui/Resource.h"

// A control is identified by its kind and number together: ResId(4) alone occurs for a radio
// button, an edit, a date field, a fixed text, a time field and a push button. Keep the check
// list, the initialisers and the declarations in step when changing one of them.
ModalDialogMYFILT::ModalDialogMYFILT(Window* pxParent, const ResId& rxId, bool axFreeResource)
    : ModalDialog(pxParent, rxId),
      amLayoutCheck(*this, "ModalDialogMYFILT", rxId, {
                    {"RadioButton", 1}, {"RadioButton", 2}, {"RadioButton", 3}, {"RadioButton", 5},
                    {"RadioButton", 4}, {"RadioButton", 6}, {"RadioButton", 7}, {"Edit", 1}, {"Edit", 2},
                    {"FixedText", 1}, {"Edit", 3}, {"Edit", 4}, {"DateField", 4}, {"FixedText", 3},
                    {"DateField", 1}, {"TimeField", 3}, {"FixedText", 5}, {"FixedText", 2}, {"DateField", 2},
                    {"FixedText", 4}, {"TimeField", 4}, {"FixedText", 6}, {"GroupBox", 1}, {"PushButton", 3},
                    {"PushButton", 4}}),
      amRadioButton1(this, ResId(1)),
      amRadioButton2(this, ResId(2)),
      amRadioButton3(this, ResId(3)),
      amRadioButton5(this, ResId(5)),
      amRadioButton4(this, ResId(4)),
      amRadioButton6(this, ResId(6)),
      amRadioButton7(this, ResId(7)),
      amEdit1(this, ResId(1)),
      amEdit2(this, ResId(2)),
      amFixedText1(this, ResId(1)),
      amEdit3(this, ResId(3)),
      amEdit4(this, ResId(4)),
      amDateField4(this, ResId(4)),
      amFixedText3(this, ResId(3)),
      amDateField1(this, ResId(1)),
      amTimeField3(this, ResId(3)),
      amFixedText5(this, ResId(5)),
      amFixedText2(this, ResId(2)),
      amDateField2(this, ResId(2)),
      amFixedText4(this, ResId(4)),
      amTimeField4(this, ResId(4)),
      amFixedText6(this, ResId(6)),
      amGroupBox1(this, ResId(1)),
      amPushButton3(this, ResId(3)),
      amPushButton4(this, ResId(4))
{
    // Walks the window's children, so it has to follow the construction of the controls; one
    // created later must be shown separately.
    ShowControls(*this);
    if (axFreeResource)
        Resource::GetResManager()->PopContext(this);
}

ModalDialogMYFILT::~ModalDialogMYFILT() = default;
