#pragma once
// The windows in which the user picks a job file of the instrument's job
// folder or names a new one, and the name rules of job files: a name part of
// 1 to 8 letters "A"..."Z", digits or "_", and the extension ".JOB".

#include "platform/gui/Dialog.h"
#include "platform/gui/Edit.h"
#include "platform/gui/FixedText.h"
#include "platform/gui/ListBox.h"
#include "platform/util/TextSegment.h"
#include "platform/util/ui/TOBitmapButtonBar.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class SpmBackend;

namespace pellucor::jobtransfer
{
// Upper-cased, every character dropped that is not "A"..."Z", "0"..."9" or
// "_", cut to 8: the proposal for a job, and what a typed name becomes.
std::string JobFileNameOf(const String& rxText);
// A proposal that is listed gets a number: cut to 7 and 1...9, then cut to 6
// and 10...98; when every one is taken, the base cut to 7.
std::string FreeJobFileName(const std::string& rxProposal, const std::function<bool(const std::string&)>& rxIsListed);
} // namespace pellucor::jobtransfer

class FileListWindow : public ModalDialog
{
public:
    explicit FileListWindow(Window* pxParent);
    ~FileListWindow() override;

    // OK ends the dialog with 1, Cancel with 0; a selected entry goes into
    // the name field.
    virtual long OkHdl(void*);
    virtual long CancelHdl(void*);
    virtual long EntrySelectHdl(void*);
    // True when a file was chosen; the name is then the file's.
    virtual bool SelectFileForRead(String& rxFileName) = 0;
    virtual bool SelectFileForWrite(String& rxFileName, int axFlag) = 0;

    FixedText& GetNameLabel() { return amNameLabel; }
    Edit& GetNameField() { return amNameField; }
    FixedText& GetListLabel() { return amListLabel; }
    ListBox& GetFileList() { return amFileList; }
    TOBottomBitmapButtonBar& GetButtonBar() { return amButtons; }

private:
    TOBitmapButtonBar amTopBar;
    TOBottomBitmapButtonBar amButtons;
    FixedText amNameLabel;
    Edit amNameField;
    FixedText amListLabel;
    ListBox amFileList;
};

// The instrument's job folder "A:\DATABASE\JOBS", through the installed
// instrument (or the back end given).
class JobFileListWindow : public FileListWindow
{
public:
    explicit JobFileListWindow(Window* pxParent, std::shared_ptr<SpmBackend> pxBackend = {});
    ~JobFileListWindow() override;

    // The listed file chosen, followed by ".JOB". The folder unreadable or
    // empty: an error; a failed entry request: false without one.
    bool SelectFileForRead(String& rxFileName) override;
    // Proposes rxFileName (made free of the listed names), and gives the
    // typed name by the name rule, followed by ".JOB"; a listed one is
    // confirmed first, an empty one refused. The folder unreachable: false
    // without showing the window. The flag is not used.
    bool SelectFileForWrite(String& rxFileName, int axFlag) override;
    // Compared without case with the part of each entry before the first ".".
    bool IsListed(const String& rxName) const;

private:
    enum class Listing
    {
        Listed,
        Empty, // no entry after "." and ".."
        Unreachable,
        EntryFailed,
    };
    // The folder's entries into the list.
    Listing ListFolder();

    std::shared_ptr<SpmBackend> pmBackend;
    TextSegment amTexts;
    TextSegment amSelectTexts;
};
