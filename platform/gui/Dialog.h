#pragma once
// Dialogs: modal ones run their own event loop in Execute until EndDialog;
// modeless ones stay open beside the other windows. Built in code or from a
// dialog resource, whose controls the control constructors then find.

#include "platform/gui/SysWin.h"

#include <boost/shared_ptr.hpp>

class Dialog : public SysWin
{
public:
    ~Dialog() override;

protected:
    Dialog(Window* pxParent, WinBits axStyle, bool axModal);
    Dialog(Window* pxParent, const ResId& rxId, bool axModal);
};

class ModalDialog : public Dialog
{
public:
    ModalDialog(Window* pxParent, WinBits axStyle = 0);
    ModalDialog(Window* pxParent, const ResId& rxId);
    ~ModalDialog() override;

    // Closing by the frame or with Escape ends the dialog with 0.
    bool Close() override;

    short Execute();
    void EndDialog(short axResult = 0);
    bool IsInExecute() const;

private:
    boost::shared_ptr<bool> amAlive;
    bool amInExecute = false;
};

class ModelessDialog : public Dialog
{
public:
    ModelessDialog(Window* pxParent, WinBits axStyle = 0);
    ModelessDialog(Window* pxParent, const ResId& rxId);
    ~ModelessDialog() override;
};
