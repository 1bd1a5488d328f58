#pragma once
// The printer setup: the folder that the PDF files of the print jobs go to
// (user setting "Printer"/"Folder"; empty: the program's data folder), which
// must exist and be writeable, and colour or grey pages.

#include "platform/gui/FolderSettingDialog.h"

class Printer;

class PrinterSetupDialog : public FolderSettingDialog
{
public:
    PrinterSetupDialog(Window* pxParent, WinBits axStyle);
    ~PrinterSetupDialog() override;

    // The printer the dialog sets up, shown with its colour; with none, OK
    // writes the setting alone.
    void ChangePrinter(Printer* pxPrinter);
    Printer* GetPrinter() const { return pmPrinter; }

    CheckBox& GetColourBox() { return amColour; }

protected:
    bool TakeFolder(const std::string& rxFolder) override;

private:
    Printer* pmPrinter = nullptr;
    CheckBox amColour;
};
