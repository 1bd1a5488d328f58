#pragma once
// The dialog that edits a search filter: a name and an information pattern.

#include "platform/gui/Dialog.h"
#include "platform/gui/Edit.h"
#include "platform/gui/FixedText.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"

class ObjectFilter;

class ObjectFilterDialog : public ModalDialog
{
public:
    ObjectFilterDialog(Window* pxParent, const ObjectFilter& rxFilter);
    ~ObjectFilterDialog() override;

    // Runs the dialog; after OK the filter holds the patterns entered.
    static bool Run(Window* pxParent, ObjectFilter& rxFilter);

    Edit& GetNameEdit() { return amName; }
    Edit& GetInfoEdit() { return amInfo; }

private:
    FixedText amNameLabel;
    Edit amName;
    FixedText amInfoLabel;
    Edit amInfo;
    TOBottomBitmapButtonBar amButtons;
};
