#pragma once
// A title, an explanatory text and a column of check boxes that the caller
// adds one by one; the dialog grows by one row for each. After Execute the
// caller asks which boxes are ticked.

#include "platform/base/RegisterTopWindow.h"
#include "platform/gui/Button.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/FixedText.h"
#include "platform/util/ui/TOBitmapButtonBar.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"

#include <memory>
#include <vector>

class SettingsDialog : public ModalDialog, public RegisterTopWindow
{
public:
    SettingsDialog(Window* pxParent, const String& rxTitle, const String& rxText);
    ~SettingsDialog() override;

    void AddEntry(const String& rxText, bool axChecked);
    // False for a position without a box.
    bool IsChecked(std::size_t axPosition) const;
    CheckBox* GetEntry(std::size_t axPosition) const;
    TOBottomBitmapButtonBar& GetBottomBar() { return amBottomBar; }

private:
    long OkButtonHdl(void*);
    long CancelButtonHdl(void*);
    void AdvanceRow();
    void FitHeight();

    Window* pmParent;
    Point amCursor;
    Size amCheckBoxSize;
    const Point amRowOffset{0, 10};
    const long amExtraHeight = 30;
    const long amRowStep = 16;
    std::vector<std::unique_ptr<CheckBox>> amCheckBoxList;
    FixedText amText;
    TOBitmapButtonBar amButtonBar;
    TOBottomBitmapButtonBar amBottomBar;
};
