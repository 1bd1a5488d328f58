#pragma once
// The layouts built in code: the settings frame with its two group boxes,
// the modeless measured-value information, and the activation window with
// its buttons, group boxes and check box.

#include "platform/gui/Button.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Edit.h"
#include "platform/gui/FixedText.h"
#include "platform/gui/GroupBox.h"
#include "platform/util/ui/BitmapPushButton.h"

#include <array>

class ModalDialogEINST : public ModalDialog
{
public:
    ModalDialogEINST(Window* pxParent, bool axFreeResource);
    ~ModalDialogEINST() override;

protected:
    GroupBox amGroupBox1;
    GroupBox amGroupBox2;
};

class ModelessDialogMESSWERTINFO : public ModelessDialog
{
public:
    ModelessDialogMESSWERTINFO(Window* pxParent, bool axFreeResource);
    ~ModelessDialogMESSWERTINFO() override;
    // Places every control as the modal layout has it.
    void Resize() override;

protected:
    // Members 1 to 17 of the modal layout, in its order.
    std::array<FixedText, 17> amFixedTexts;
    MultiLineEdit amMultiLineEdit1;
};

class WindowACTWIN : public Window
{
public:
    static constexpr uint32_t RESOURCE_ID = 257;
    WindowACTWIN(Window* pxParent, const ResId& rxId, bool axFreeResource);
    ~WindowACTWIN() override;

protected:
    BitmapPushButton amBitmapPushButton1;
    BitmapPushButton amBitmapPushButton2;
    BitmapPushButton amBitmapPushButton3;
    GroupBox amGroupBox4;
    BitmapPushButton amBitmapPushButton5;
    CheckBox amCheckBox6;
    GroupBox amGroupBox7;
};
