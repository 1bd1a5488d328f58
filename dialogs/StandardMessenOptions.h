#pragma once
// The options for new standards: take the selected standard's designation
// (with its number raised), its note and its tolerance over.

#include "platform/base/RegisterTopWindow.h"
#include "platform/util/ui/TOBitmapButtonBar.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"
#include "layouts/OptionLayouts.h"

class StandardMessenOptions : public ModalDialogSTDOPTION, public RegisterTopWindow
{
public:
    explicit StandardMessenOptions(Window* pxParent);
    ~StandardMessenOptions() override;

    using ModalDialog::Execute;
    // Ticks the boxes from the flags; after OK the flags take the boxes'
    // states. True for OK.
    bool Execute(bool& rxFirst, bool& rxSecond, bool& rxThird);

    CheckBox& GetBox(int axIndex) { return axIndex == 0 ? amCheckBox1 : axIndex == 1 ? amCheckBox2 : amCheckBox3; }
    TOBottomBitmapButtonBar& GetBottomBar() { return amBottomBar; }

    long OkHdl(void*);
    long CancelHdl(void*);

private:
    TOBottomBitmapButtonBar amBottomBar;
};

// Reads the flags from the user settings, runs the dialog and writes them
// back, unchanged after Cancel.
void RunStandardMessenOptions(Window* pxParent);
