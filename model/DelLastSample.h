#pragma once
// The question of the delete-last-sample command: delete the last sample of
// every series, and whether each deletion is confirmed one by one.

#include "platform/base/RegisterTopWindow.h"
#include "platform/util/TextSegment.h"
#include "platform/util/ui/TOBitmapButtonBar.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"
#include "layouts/DeleteLayouts.h"

class DelLastSample : public ModalDialogDEL_LAST_SAMPLE, public RegisterTopWindow
{
public:
    explicit DelLastSample(Window* pxParent);
    ~DelLastSample() override;

    using ModalDialog::Execute;
    // Clears the check box; after a non-zero result rxConfirm is its state.
    short Execute(bool& rxConfirm);

    CheckBox& GetConfirmBox() { return amCheckBox2; }
    TOBottomBitmapButtonBar& GetBottomBar() { return amBottomBar; }

private:
    long OkButtonHdl(void*);
    long CancelButtonHdl(void*);

    TextSegment amTexts;
    TOBitmapButtonBar amButtonBar;
    TOBottomBitmapButtonBar amBottomBar;
};
