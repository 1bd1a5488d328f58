#pragma once
// Buttons: push buttons (OK and Cancel end their modal dialog), check boxes
// and radio buttons (the radio buttons of one parent form one group). Click
// runs when the user clicks, and calls the click handler with the button.

#include "platform/base/Bitmap.h"
#include "platform/gui/Control.h"

class Button : public Control
{
public:
    ~Button() override;
    virtual void Click();
    void ChangeClickHdl(const Link& rxLink) { amClickHdl = rxLink; }
    void SetClickHdl(const Link& rxLink) { amClickHdl = rxLink; }
    const Link& GetClickHdl() const { return amClickHdl; }

protected:
    Button(Window* pxParent, WinBits axStyle, ImplFactory axFactory);
    Button(Window* pxParent, const ResId& rxId, const char* pxKind, ImplFactory axFactory);

private:
    void ConnectClick();
    Link amClickHdl;
};

class PushButton : public Button
{
public:
    PushButton(Window* pxParent, WinBits axStyle = 0);
    PushButton(Window* pxParent, const ResId& rxId);
    ~PushButton() override;

    // An image beside the text; an empty bitmap removes it.
    void SetImage(const Bitmap& rxBitmap);
    const Bitmap& GetImage() const { return amImage; }

protected:
    PushButton(Window* pxParent, const ResId& rxId, const char* pxKind);
    PushButton(Window* pxParent, WinBits axStyle, bool axDefault);

private:
    Bitmap amImage;
};

// Without a click handler: ends the parent modal dialog with 1 (RET_OK).
class OKButton : public PushButton
{
public:
    OKButton(Window* pxParent, WinBits axStyle = 0);
    OKButton(Window* pxParent, const ResId& rxId);
    void Click() override;
};

// Without a click handler: ends the parent modal dialog with 0 (RET_CANCEL).
class CancelButton : public PushButton
{
public:
    CancelButton(Window* pxParent, WinBits axStyle = 0);
    CancelButton(Window* pxParent, const ResId& rxId);
    void Click() override;
};

// Without a click handler: the parent's help.
class HelpButton : public PushButton
{
public:
    HelpButton(Window* pxParent, WinBits axStyle = 0);
    HelpButton(Window* pxParent, const ResId& rxId);
    void Click() override;
};

class CheckBox : public Button
{
public:
    CheckBox(Window* pxParent, WinBits axStyle = 0);
    CheckBox(Window* pxParent, const ResId& rxId);
    ~CheckBox() override;
    void Check(bool axCheck = true);
    bool IsChecked() const;
};

class RadioButton : public Button
{
public:
    RadioButton(Window* pxParent, WinBits axStyle = 0);
    RadioButton(Window* pxParent, const ResId& rxId);
    ~RadioButton() override;
    // Checking one unchecks the others of its group.
    void Check(bool axCheck = true);
    bool IsChecked() const;
};
