#pragma once
// The modal card index: a list of objects with a filter list, a sort list
// and a column of buttons, one for each flag bit given. Derived card indexes
// fill the list (Refresh) and override the hooks of each function. A button
// that a right gates (CardIndexRights) asks it again when pressed.
//
// Import: the user picks a file of one of GetImportFormats; CustomImport or
// the format reads it; PostProcessImportedObjects; the class's name check
// (CreateObjectImportCheck) renames or drops each object; CheckImportObjects
// stores what is left (a failure it throws is shown in one box, and the list
// shows what is stored). Export: the user picks a file of GetExportFormats (or
// CxF through GetCXFExporter); CustomExport or the format writes it.

#include "platform/base/Bitmap.h"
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
class ImportExportFormat;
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
    // Lays the controls out again: the list stands at the top unless a
    // filter or sort list is shown above it.
    void Resize() override;
    // The same for the dialog's size as it is, once a derived card index has
    // shown its filter or sort list.
    void Relayout();

    void SetClassType(ClassIDTYPE axClassID, bool axLoadedWithQuery);
    ClassIDTYPE GetClassType() const { return amClassType; }

    // The highlighted objects in list order. With PT_WRITE_LOCK each is
    // locked; an object locked elsewhere is left out and reported.
    void GetSelected(Objects& rxObjects, PtLockMode axMode);
    void ReleaseLocks();
    // The detailed information of the highlighted object: the information
    // pane, and once the pane shows that object, a window with its details.
    void ShowInfo();
    // Adds a button of the id with its handler at the insertion point
    // (below the others unless SetCursor moved it). A button with an image
    // shows the image, the text as its quick help, and the disabled image
    // while disabled (EnableButton).
    PushButton* AddButton(const String& rxText, long axFlag, const Link& rxLink, const Bitmap& rxImage = Bitmap(),
                          const Bitmap& rxDisabledImage = Bitmap());
    // Buttons added next stand before the flag's button (none: at the end).
    void SetCursor(long axBeforeFlag);
    // Space above the next button added.
    void AddGap(long axPixels);
    void EnableButton(long axFlag, bool axEnable);
    // The button of a flag; null when the dialog has none.
    PushButton* GetButton(long axFlag) const;
    // The flags the dialog was built with.
    long GetFlags() const { return amFlags; }

    ListBox& GetObjectListBox() { return *pmList; }
    ListBox& GetFilterListBox() { return amFilterList; }
    FixedText& GetFilterLabel() { return amFilterLabel; }
    ListBox& GetSortListBox() { return amSortList; }
    const Objects& GetShownObjects() const { return amShown; }
    void SetShownObjects(const Objects& rxObjects) { amShown = rxObjects; }
    const boost::shared_ptr<ObjectFilter>& GetSearchFilter() const { return pmSearchFilter; }
    // The information pane once ShowInfo made it; else null.
    DBObjectInfoDialog* GetObjectInfoDialog() const { return pmInfo.get(); }
    // True while an import stores what it read; the import reloads the list
    // afterwards and tells a failure of that itself.
    bool IsStoringImport() const { return amStoringImport; }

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
    // Orders the shown objects for a sort position: 0 by date and time,
    // oldest first; 1 by name, A to Z without regard to case. Other
    // positions are the derived card index's.
    virtual void Sort(int axSortPos);
    virtual void FillListBoxItem(ListBox& rxList, objectId& rxObject, int axSortPos, bool axIcon);
    virtual String ListBoxItemText(objectId& rxObject);
    // Shows the list of shown objects; axKeepSelection keeps the highlight.
    virtual void Refresh(bool axKeepSelection);
    virtual ImportExportFormats GetExportFormats() { return {}; }
    virtual ImportExportFormats GetImportFormats() { return {}; }
    // A new object made by the user; false (and no object) when cancelled.
    // By default there is none.
    virtual bool BuildNewObject(boost::shared_ptr<objectId>& rxResult)
    {
        rxResult.reset();
        return false;
    }
    // Edits the object; rxChanged when it was changed and stored. A
    // read-only object is shown, never stored.
    virtual void ModifyObjectDlg(const boost::shared_ptr<objectId>&, bool& rxChanged, bool /*readOnly*/)
    {
        rxChanged = false;
    }
    // Stores the imported objects that passed the checks; by default each
    // on its own.
    virtual void CheckImportObjects(Objects& rxObjects);

    // Whether the object passes the search filter.
    virtual bool MatchFilter(const objectId& rxObject);
    // Whether the search filter has a condition on the additional information.
    virtual bool IsFilterBeschreibung();
    // Writes what the format itself does not; by default nothing.
    virtual void ExportCustom(const std::string& /*path*/, Objects&, ImportExportFormat&) {}
    // Prints the highlighted objects' entries on the program's printer.
    virtual void DoPrint();
    // How the buttons end the dialog: OK, choose and close with 1, cancel with 0.
    virtual void DoOK() { EndDialog(1); }
    virtual void DoSelect() { EndDialog(1); }
    virtual void DoAbort() { EndDialog(0); }
    virtual void DoClose() { EndDialog(1); }

    void DoExport();
    void DoModify();
    // Exports the highlighted objects in the mail format (GetMailExportExtension)
    // to a private folder and hands the file to the mail program.
    void DoMail();

private:
    void ShowDetails(const objectId& rxObject);
    // Makes the information pane on the first call; false without one.
    bool HasInfoPane();
    long ButtonHdl(void* pxButton);
    long ListDoubleClickHdl(void*);
    void Layout(int axWidth, int axHeight);
    // The messages of an import or export in the text window.
    void ShowMessages(const std::vector<std::string>& rxMessages);

    long amFlags;
    ClassIDTYPE amClassType = 0;
    bool amShowsSortInfo;
    bool amStoringImport = false;
    Objects amShown;
    std::unique_ptr<ListBox> pmList;
    FixedText amFilterLabel;
    ListBox amFilterList;
    FixedText amSortLabel;
    ListBox amSortList;
    struct ButtonEntry
    {
        long amFlag;
        std::unique_ptr<PushButton> pmButton;
        long amGap = 0;
        long amHeight;
        Bitmap amImage;
        Bitmap amDisabledImage;
    };
    std::vector<ButtonEntry> amButtons;
    long amCursor = 0;
    long amPendingGap = 0;
    std::map<long, Link> amExtraLinks;
    boost::shared_ptr<ObjectFilter> pmSearchFilter;
    std::vector<std::unique_ptr<LockGuard>> amLocks;
    boost::shared_ptr<DBObjectInfoDialog> pmInfo;
    bool amInfoAsked = false;
};
