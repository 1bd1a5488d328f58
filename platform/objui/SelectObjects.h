#pragma once
// The modal card index: a list of objects with a filter list, a sort list
// and a column of buttons, one for each flag bit given. Derived card indexes
// fill the list (Refresh) and override the hooks of each function.
//
// Import: the user picks a file of one of GetImportFormats; CustomImport or
// the format reads it; PostProcessImportedObjects; the class's name check
// (CreateObjectImportCheck) renames or drops each object; CheckImportObjects
// stores what is left. Export: the user picks a file of GetExportFormats (or
// CxF through GetCXFExporter); CustomExport or the format writes it.

#include "platform/base/String.h"
#include "platform/gui/Button.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/FixedText.h"
#include "platform/gui/ListBox.h"
#include "platform/objdb/ClassIDTYPE.h"
#include "platform/objui/HelpIndex.h"
#include "platform/objui/ImportExportFormats.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <memory>
#include <vector>

class CXFExporter;
class DBObjectInfoDialog;
class FileDialog;
class LockGuard;
class ObjectFilter;
class ObjectImportCheckInterface;
class objectId;

// 0 and 1 take the objects as they are; 3 holds a row lock of each object
// until the next GetSelected or the end of the dialog.
enum PtLockMode : int
{
    PT_NO_LOCK = 0,
    PT_READ_LOCK = 1,
    PT_WRITE_LOCK = 3,
};

// Button flags: each bit is one button, its id the bit.
constexpr long SELECTFLAG_CLOSE = 1;
constexpr long SELECTFLAG_OK = 2;
constexpr long SELECTFLAG_CANCEL = 4;
constexpr long SELECTFLAG_IMPORT = 8;
constexpr long SELECTFLAG_EXPORT = 16;
constexpr long SELECTFLAG_PRINT = 32;
constexpr long SELECTFLAG_DELETE = 64;
// A double click chooses the object (ends the dialog with OK).
constexpr long SELECTFLAG_CHOOSE = 128;
constexpr long SELECTFLAG_NEW = 256;
constexpr long SELECTFLAG_MODIFY = 512;
constexpr long SELECTFLAG_SEARCH = 1024;
constexpr long SELECTFLAG_INFO = 0x20000;
constexpr long SELECTFLAG_SEND = 0x1000000;

class SelectObjects : public ModalDialog
{
public:
    using Objects = std::vector<boost::shared_ptr<objectId>>;

    SelectObjects(Window* pxParent, const String& rxTitle, const HelpIndex& rxHelp, bool axMultiSelect, long axFlags,
                  bool axShowsSortInfo, int axWidth, int axHeight);
    ~SelectObjects() override;

    void SetClassType(ClassIDTYPE axClassID, bool axLoadedWithQuery);
    ClassIDTYPE GetClassType() const { return amClassType; }

    // The highlighted objects in list order. With PT_WRITE_LOCK each is
    // locked; an object locked elsewhere is left out and reported.
    void GetSelected(Objects& rxObjects, PtLockMode axMode);
    void ReleaseLocks();
    // The detailed information of the highlighted object.
    void ShowInfo();
    // Adds a button of the flag with its handler (below the others).
    PushButton* AddButton(const String& rxText, long axFlag, const Link& rxLink);
    // The button of a flag; null when the dialog has none.
    PushButton* GetButton(long axFlag) const;
    long GetFlags() const { return amFlags; }

    ListBox& GetObjectListBox() { return *pmList; }
    ListBox& GetFilterListBox() { return amFilterList; }
    FixedText& GetFilterLabel() { return amFilterLabel; }
    ListBox& GetSortListBox() { return amSortList; }
    const Objects& GetShownObjects() const { return amShown; }
    void SetShownObjects(const Objects& rxObjects) { amShown = rxObjects; }
    const boost::shared_ptr<ObjectFilter>& GetSearchFilter() const { return pmSearchFilter; }

    virtual boost::shared_ptr<ObjectImportCheckInterface> CreateObjectImportCheck();
    virtual void PostProcessImportedObjects(Objects&) {}
    virtual ClassIDTYPE GetObjectType() { return amClassType; }
    virtual void DoImport();
    // True when it read the file itself; rxAbort ends the import.
    virtual bool CustomImport(const FileDialog&, Objects&, bool& /*abort*/) { return false; }
    virtual String GetMailHeader() { return String(); }
    virtual String GetMailExportExtension() { return String(); }
    virtual boost::shared_ptr<CXFExporter> GetCXFExporter() { return {}; }
    // True when it wrote the file itself; rxFailed when that failed.
    virtual bool CustomExport(const FileDialog&, Objects&, bool& /*failed*/) { return false; }
    virtual void DoDelete();
    virtual void NewObject();
    virtual void DoSearch();
    virtual bool IsReadOnly(const objectId& rxObject);
    virtual void FillSortListBox() {}
    virtual void RefreshButtons();
    virtual long HighlightItemHdl(ListBox* pxList);
    virtual boost::shared_ptr<DBObjectInfoDialog> CreateInfoDialog() { return {}; }
    virtual void DoQuery() {}
    virtual void Sort(int) {}
    virtual void FillListBoxItem(ListBox& rxList, objectId& rxObject, int axSortPos, bool axIcon);
    virtual String ListBoxItemText(objectId& rxObject);
    // Shows the list of shown objects; axKeepSelection keeps the highlight.
    virtual void Refresh(bool axKeepSelection);
    virtual ImportExportFormats GetExportFormats() { return {}; }
    virtual ImportExportFormats GetImportFormats() { return {}; }
    // A new object made by the user; false when cancelled.
    virtual bool BuildNewObject(boost::shared_ptr<objectId>&) { return false; }
    // Edits the object; rxChanged when it was changed and stored. A
    // read-only object is shown, never stored.
    virtual void ModifyObjectDlg(const boost::shared_ptr<objectId>&, bool& rxChanged, bool /*readOnly*/)
    {
        rxChanged = false;
    }
    // Stores the imported objects that passed the checks; by default each
    // on its own.
    virtual void CheckImportObjects(Objects& rxObjects);

    void DoExport();
    void DoModify();
    // Exports the highlighted objects in the mail format (GetMailExportExtension)
    // to a private folder and hands the file to the mail program.
    void DoMail();

private:
    long ButtonHdl(void* pxButton);
    long ListDoubleClickHdl(void*);
    void Layout(int axWidth, int axHeight);
    // The messages of an import or export in the text window.
    void ShowMessages(const std::vector<std::string>& rxMessages);

    long amFlags;
    ClassIDTYPE amClassType = 0;
    bool amShowsSortInfo;
    Objects amShown;
    std::unique_ptr<ListBox> pmList;
    FixedText amFilterLabel;
    ListBox amFilterList;
    FixedText amSortLabel;
    ListBox amSortList;
    std::vector<std::pair<long, std::unique_ptr<PushButton>>> amButtons;
    std::map<long, Link> amExtraLinks;
    boost::shared_ptr<ObjectFilter> pmSearchFilter;
    std::vector<std::unique_ptr<LockGuard>> amLocks;
    boost::shared_ptr<DBObjectInfoDialog> pmInfo;
};
