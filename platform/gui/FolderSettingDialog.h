#pragma once
// A dialog around one folder setting: the folder's field with its label and
// a note, room for more controls below, OK, Cancel and Help. OK trims the
// folder and checks it (it exists and can be read, and written when asked);
// a folder that cannot serve is shown in an error box and the dialog stays
// open. An empty folder is taken as it is: each setting says what it means.

#include "platform/gui/Button.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Edit.h"
#include "platform/gui/FixedText.h"

#include <string>

class Config;

class FolderSettingDialog : public ModalDialog
{
public:
    struct Texts
    {
        String amTitle, amLabel, amNote;
        // "%FOLDER%" stands for the folder.
        String amRefused;
        // The settings file could not be written.
        String amNotWritten;
        String amCancel, amHelp;
    };

    // axWrite: the folder must be writeable. axExtraHeight: room for the
    // controls of the dialog that derives, from GetExtraTop on.
    FolderSettingDialog(Window* pxParent, WinBits axStyle, const Texts& rxTexts, bool axWrite, long axExtraHeight);
    ~FolderSettingDialog() override;

    long OkHdl(void*);
    long CancelHdl(void*);
    Edit& GetFolderEdit() { return amFolder; }

protected:
    long GetExtraTop() const { return 112; }
    // Takes the checked folder (absolute, or empty); false keeps the dialog open.
    virtual bool TakeFolder(const std::string& rxFolder) = 0;
    // Writes the key; false, after the error box, when the file was not written.
    bool StoreSetting(Config& rxConfig, const char* pxGroup, const char* pxKey, const std::string& rxValue);

private:
    Texts amTexts;
    bool amWrite;
    FixedText amFolderLabel;
    Edit amFolder;
    FixedText amFolderNote;
    OKButton amOk;
    CancelButton amCancel;
    HelpButton amHelp;
};
