#pragma once
// The presets dialog: lists the saved window-arrangement presets with a
// bullet on the default one, deletes presets, sets or clears the default
// and, on OK, applies the selected preset to the open job. Entry 0 stands
// for no preset; entry n for the collection's preset n - 1.

#include "platform/base/Bitmap.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/ListBox.h"
#include "platform/util/ui/GenericBalloonTextListBox.h"
#include "platform/util/ui/TOBitmapButtonBar.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"

class ManagePresetsDialog : public ModalDialog, public RegisterTopWindow
{
public:
    static constexpr uint16_t DeleteButton = 1;
    static constexpr uint16_t DefaultButton = 2;

    explicit ManagePresetsDialog(Window* pxParent);
    ~ManagePresetsDialog() override;

    // Empty for entry 0 and when nothing is selected.
    String GetSelectedName() const;

    ListBox& GetList() { return amList; }
    TOBitmapButtonBar& GetButtonBar() { return amButtonBar; }
    TOBottomBitmapButtonBar& GetBottomBar() { return amBottomBar; }

private:
    void FillList();
    long SelectHdl(void*);
    long DeleteHdl(void*);
    long SetDefaultHdl(void*);
    long OkHdl(void*);
    long CancelHdl(void*);

    GenericBalloonTextListBox<ListBox> amList;
    TOBitmapButtonBar amButtonBar;
    TOBottomBitmapButtonBar amBottomBar;
};
