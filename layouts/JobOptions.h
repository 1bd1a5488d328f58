#pragma once
// Whether a sample dropped into a job from HueRelay takes its tolerance from
// the program settings (first button) or from the sample (second).

#include "platform/base/RegisterTopWindow.h"
#include "platform/util/ui/TOBitmapButtonBar.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"
#include "layouts/OptionLayouts.h"

class JobOptions : public ModalDialogJOBOPTION, public RegisterTopWindow
{
public:
    explicit JobOptions(Window* pxParent);
    ~JobOptions() override;

    using ModalDialog::Execute;
    // True after OK, which sets rxValue to whether the first button is checked.
    bool Execute(bool& rxValue);

    RadioButton& GetFromSettingsButton() { return amRadioButton1; }
    RadioButton& GetFromSampleButton() { return amRadioButton2; }
    TOBottomBitmapButtonBar& GetBottomBar() { return amBottomBar; }

private:
    long OkButtonHdl(void*);
    long CancelButtonHdl(void*);

    TOBitmapButtonBar amButtonBar;
    TOBottomBitmapButtonBar amBottomBar;
};
