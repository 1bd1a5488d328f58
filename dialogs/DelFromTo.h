#pragma once
// The range of samples of a series to delete: a first and a last sample
// number and whether each deletion is confirmed. It only asks; the job
// handler checks the numbers against the series.

#include "platform/base/RegisterTopWindow.h"
#include "platform/util/TextSegment.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"
#include "layouts/DeleteLayouts.h"

#include <cstdint>

class DelFromTo : public ModalDialogDEL_FROM_TO, public RegisterTopWindow
{
public:
    explicit DelFromTo(Window* pxParent);
    ~DelFromTo() override;

    using ModalDialog::Execute;
    // Shows the numbers and asks about the series; on OK gives back the
    // numbers typed and the check box, on Cancel leaves them untouched.
    bool Execute(const String& rxSerie, uint32_t& rxFirst, uint32_t& rxLast, bool& rxConfirm);

    FixedText& GetQuestion() { return amFixedText1; }
    CheckBox& GetConfirmBox() { return amCheckBox2; }
    FixedText& GetFirstLabel() { return amFixedText4; }
    FixedText& GetLastLabel() { return amFixedText6; }
    Edit& GetFirstField() { return amEdit5; }
    Edit& GetLastField() { return amEdit7; }
    TOBottomBitmapButtonBar& GetBottomBar() { return amBottomBar; }

private:
    // A field that holds no whole number keeps the dialog open with a box.
    long OkButtonHdl(void*);
    long CancelButtonHdl(void*);

    TextSegment amTexts;
    TOBottomBitmapButtonBar amBottomBar;
};
