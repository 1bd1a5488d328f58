/*
 * Builds the information dialog from its resource: the control list is checked first, then
 * seventeen fixed texts and one multi-line edit are constructed and shown.
 */
#include "layouts/ModalDialogMESSWERTINFO.h"

#include "platform/gui/Resource.h"

// Numbers count separately for each kind of control, so fixed text 1 and multi-line edit 1 share
// ResId(1). Texts 15 and 16 stand between 6 and 7 here as in the class declaration, which decides
// the real construction order.
ModalDialogMESSWERTINFO::ModalDialogMESSWERTINFO(Window* pxParent, const ResId& rxId, bool axFreeResource)
    : ModalDialog(pxParent, rxId),
      amLayoutCheck(*this, "ModalDialogMESSWERTINFO", rxId, {
                    {"FixedText", 1}, {"FixedText", 2}, {"FixedText", 3}, {"FixedText", 4}, {"FixedText", 5},
                    {"FixedText", 6}, {"FixedText", 15}, {"FixedText", 16}, {"FixedText", 7}, {"FixedText", 8},
                    {"FixedText", 9}, {"FixedText", 10}, {"FixedText", 11}, {"FixedText", 12},
                    {"FixedText", 13}, {"FixedText", 14}, {"FixedText", 17}, {"MultiLineEdit", 1}}),
      amFixedText1(this, ResId(1)),
      amFixedText2(this, ResId(2)),
      amFixedText3(this, ResId(3)),
      amFixedText4(this, ResId(4)),
      amFixedText5(this, ResId(5)),
      amFixedText6(this, ResId(6)),
      amFixedText15(this, ResId(15)),
      amFixedText16(this, ResId(16)),
      amFixedText7(this, ResId(7)),
      amFixedText8(this, ResId(8)),
      amFixedText9(this, ResId(9)),
      amFixedText10(this, ResId(10)),
      amFixedText11(this, ResId(11)),
      amFixedText12(this, ResId(12)),
      amFixedText13(this, ResId(13)),
      amFixedText14(this, ResId(14)),
      amFixedText17(this, ResId(17)),
      amMultiLineEdit1(this, ResId(1))
{
    ShowControls(*this);
    // With false the context stays open, and popping it is left to the caller or derived class.
    if (axFreeResource)
        Resource::GetResManager()->PopContext(this);
}

ModalDialogMESSWERTINFO::~ModalDialogMESSWERTINFO() = default;
