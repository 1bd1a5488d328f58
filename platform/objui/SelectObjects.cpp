/*
 * Runs a modal card index: a list of database objects beside a column of buttons that create,
 * change, search, import, export, print or mail them. A position in the list is an index into
 * amShown, and Refresh keeps the two in step. Button clicks arrive at ButtonHdl, which checks the
 * user's right and then calls the link given to AddButton or the built-in action. Actions on the
 * selection fetch it through GetSelected; NewObject, DoModify and DoImport follow a change with
 * DoQuery and then Refresh, which also brings the buttons up to date.
 */
#include "platform/objui/SelectObjects.h"

#include "platform/objdb/DBServerException.h"
#include "platform/base/Boxes.h"
#include "platform/base/WaitHandler.h"
#include "platform/gui/BitmapTable.h"
#include "platform/gui/FileDialog.h"
#include "platform/objdb/LockGuard.h"
#include "platform/objdb/objectId.h"
#include "platform/objui/CardIndexRights.h"
#include "platform/objui/CXFExporter.h"
#include "platform/objui/DBObjectInfoDialog.h"
#include "platform/objui/MailSender.h"
#include "platform/objui/ObjectFilter.h"
#include "platform/storage/ImportExportFormat.h"
#include "platform/storage/ObjectImportCheckFactory.h"
#include "platform/util/MyPrinter.h"
#include "platform/util/TextFenster.h"
#include "platform/util/TextSegment.h"
#include "platform/util/ui/WindowPlacer.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <filesystem>
#include <utility>

namespace
{
// The buttons in the order they stand, with their text in "SelectObjects".
struct ButtonKind
{
    long amFlag;
    int amText;
};
// The constructor walks this table from the top, so the row order is the order on screen. The
// second value is an index into the texts and independent of the row; the texts from 12 on serve
// other purposes.
constexpr ButtonKind BUTTONS[] = {
    {SELECTFLAG_NEW, 0},    {SELECTFLAG_MODIFY, 1}, {SELECTFLAG_DELETE, 2}, {SELECTFLAG_SEARCH, 3},
    {SELECTFLAG_IMPORT, 4}, {SELECTFLAG_EXPORT, 5}, {SELECTFLAG_PRINT, 6},  {SELECTFLAG_SEND, 7},
    {SELECTFLAG_INFO, 8},   {SELECTFLAG_OK, 9},     {SELECTFLAG_CANCEL, 10}, {SELECTFLAG_CLOSE, 11},
};
constexpr long BUTTON_WIDTH = 120;
constexpr long BUTTON_HEIGHT = 26;
constexpr long BUTTON_SPACING = 6;
// A button with an image: the image and a margin.
constexpr long IMAGE_MARGIN = 2;
constexpr long MARGIN = 10;
// The CxF choice of an export: its version code.
constexpr int CXF3_VERSION = 3;
// The sort list's own positions.
constexpr int SORT_BY_DATE = 0;
constexpr int SORT_BY_NAME = 1;

std::string ExtensionOf(const std::string& rxPath)
{
    // The result has no dot and is in lower case: "Shirt.CXF" gives "cxf", a name without an
    // extension gives the empty string.
    std::string alExtension = std::filesystem::path(rxPath).extension().string();
    if (!alExtension.empty())
        alExtension.erase(0, 1);
    for (char& c : alExtension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return alExtension;
}

// The format of the chosen file's extension; else the default one.
boost::shared_ptr<ImportExportFormat> FormatOf(const ImportExportFormats& rxFormats, const std::string& rxPath)
{
    // Only the path's extension is lowered, so a format is found only if it reports its own
    // extension in lower case and without a dot.
    const std::string alExtension = ExtensionOf(rxPath);
    for (const auto& rlFormat : rxFormats.GetFormats())
        if (rlFormat && rlFormat->GetExtension() == alExtension)
            return rlFormat;
    // An empty list gives null. DoImport and DoMail return early on such a list and therefore use
    // the result without a test.
    return rxFormats.IsEmpty() ? nullptr : rxFormats.Get(rxFormats.GetDefaultIndex());
}

// The format of the file type chosen in the dialog; else the one of the
// file's extension.
boost::shared_ptr<ImportExportFormat> ChosenFormat(const ImportExportFormats& rxFormats, const FileDialog& rxDialog)
{
    // AddFilters put the same display text into the dialog, which makes it the key for finding the
    // format again. If two formats share a text, the first one wins.
    for (const auto& rlFormat : rxFormats.GetFormats())
        if (rlFormat && String(rlFormat->GetDisplayText()) == rxDialog.GetCurFilter())
            return rlFormat;
    return FormatOf(rxFormats, rxDialog.GetPath());
}

void AddFilters(FileDialog& rxDialog, const ImportExportFormats& rxFormats)
{
    for (const auto& rlFormat : rxFormats.GetFormats())
        rxDialog.AddFilter(String(rlFormat->GetDisplayText()), "*." + rlFormat->GetExtension());
    if (!rxFormats.IsEmpty())
    {
        // The default is picked by its display text, so it has to be among the filters added just
        // above.
        const auto& rlDefault = rxFormats.Get(rxFormats.GetDefaultIndex());
        rxDialog.SetCurFilter(String(rlDefault->GetDisplayText()));
        rxDialog.SetDefaultExt(rlDefault->GetExtension());
    }
}
} // namespace

// Builds the list, the standard buttons chosen by axFlags and the still hidden filter and sort
// lists, then lays everything out. The kind of list is fixed here: multiple selection needs a
// MultiListBox, yet the rest of the class works through the ListBox pointer.
SelectObjects::SelectObjects(Window* pxParent, const String& rxTitle, const HelpIndex& rxHelp, bool axMultiSelect,
                             long axFlags, bool axShowsSortInfo, int axWidth, int axHeight)
    : ModalDialog(pxParent), amFlags(axFlags), amShowsSortInfo(axShowsSortInfo),
      pmList(axMultiSelect ? std::make_unique<MultiListBox>(this) : std::make_unique<ListBox>(this)),
      amFilterLabel(this), amFilterList(this, WB_DROPDOWN), amSortLabel(this), amSortList(this, WB_DROPDOWN),
      pmSearchFilter(boost::make_shared<ObjectFilter>())
{
    if (rxHelp.GetId() != 0 || !rxHelp.IsEmpty())
        ChangeHelpId(rxHelp.GetId(), rxHelp.GetPage());
    const TextSegment alTexts("SelectObjects");
    SetText(rxTitle);
    amFilterLabel.SetText(alTexts[12]);
    amSortLabel.SetText(alTexts[13]);
    for (const ButtonKind& rlKind : BUTTONS)
    {
        // The information button is the card index's own: always there.
        if (!(axFlags & rlKind.amFlag) && rlKind.amFlag != SELECTFLAG_INFO)
            continue;
        auto plButton = std::make_unique<PushButton>(this);
        plButton->SetText(alTexts[rlKind.amText]);
        // The standard buttons share one handler, which tells them apart by their address.
        plButton->SetClickHdl(Link(this, &SelectObjects::ButtonHdl));
        plButton->Show();
        amButtons.push_back({rlKind.amFlag, std::move(plButton), 0, BUTTON_HEIGHT, Bitmap(), Bitmap()});
    }
    // The lambda turns the link's untyped argument into the ListBox pointer that HighlightItemHdl
    // takes.
    pmList->SetSelectHdl(Link([this](void* pxList) { return HighlightItemHdl(static_cast<ListBox*>(pxList)); }));
    pmList->SetDoubleClickHdl(Link(this, &SelectObjects::ListDoubleClickHdl));
    pmList->Show();
    // The filter and the sort lists stay hidden until a derived card index fills them.
    amFilterLabel.Hide();
    amFilterList.Hide();
    amSortLabel.Hide();
    amSortList.Hide();
    // Comes after the hiding, because Layout gives the list the room of whatever is not visible,
    // and before the placer, which centres the dialog by its size.
    Layout(axWidth, axHeight);
    WindowPlacer(pxParent, *this, WINDOWPLACER_CENTER);
}

SelectObjects::~SelectObjects() = default;

void SelectObjects::Resize()
{
    ModalDialog::Resize();
    Relayout();
}

void SelectObjects::Relayout()
{
    // Lays out again at the present size; needed whenever buttons come or go, or the filter or
    // sort list is shown or hidden.
    const Size alSize = GetOutputSizePixel();
    Layout(int(alSize.Width()), int(alSize.Height()));
}

void SelectObjects::Layout(int axWidth, int axHeight)
{
    SetOutputSizePixel(Size(axWidth, axHeight));
    // For a dialog 640 wide the list gets 640 - 120 - 30 = 490 pixels. Each half above it is (490
    // - 10) / 2 = 240 wide, so the sort list runs from 260 to 500 and ends flush with the list.
    const long alListWidth = axWidth - BUTTON_WIDTH - 3 * MARGIN;
    const long alHalf = (alListWidth - MARGIN) / 2;
    amFilterLabel.SetPosSizePixel(Point(MARGIN, MARGIN), Size(alHalf, 16));
    amFilterList.SetPosSizePixel(Point(MARGIN, MARGIN + 18), Size(alHalf, 24));
    amSortLabel.SetPosSizePixel(Point(2 * MARGIN + alHalf, MARGIN), Size(alHalf, 16));
    amSortList.SetPosSizePixel(Point(2 * MARGIN + alHalf, MARGIN + 18), Size(alHalf, 24));
    const bool alListsAbove = amFilterList.IsVisible() || amSortList.IsVisible();
    // With a filter or sort list visible the top is 10 + 18 + 24 + 10 = 62, otherwise 10. The
    // button column starts at the same height.
    const long alTop = alListsAbove ? MARGIN + 18 + 24 + MARGIN : MARGIN;
    pmList->SetPosSizePixel(Point(MARGIN, alTop), Size(alListWidth, axHeight - alTop - MARGIN));
    long alY = alTop;
    for (ButtonEntry& rlButton : amButtons)
    {
        // The gap belongs to the button below it. Without gaps, standard buttons follow each other
        // every 26 + 6 = 32 pixels.
        alY += rlButton.amGap;
        rlButton.pmButton->SetPosSizePixel(Point(axWidth - BUTTON_WIDTH - MARGIN, alY),
                                           Size(BUTTON_WIDTH, rlButton.amHeight));
        alY += rlButton.amHeight + BUTTON_SPACING;
    }
}

void SelectObjects::SetClassType(ClassIDTYPE axClassID, bool)
{
    amClassType = axClassID;
}

// Adds a button of a derived card index, at the end or before the button named by SetCursor. The
// pointer returned does not pass ownership: the button lives in amButtons and the pointer is good
// as long as its entry is there.
PushButton* SelectObjects::AddButton(const String& rxText, long axFlag, const Link& rxLink, const Bitmap& rxImage,
                                     const Bitmap& rxDisabledImage)
{
    auto plButton = std::make_unique<PushButton>(this);
    plButton->SetClickHdl(Link(this, &SelectObjects::ButtonHdl));
    long alHeight = BUTTON_HEIGHT;
    // A button with an image shows the image; its text is the quick help.
    if (rxImage.IsEmpty())
        plButton->SetText(rxText);
    else
    {
        plButton->SetQuickHelpText(rxText);
        plButton->SetImage(rxImage);
        // The standard height is the minimum: an image 32 pixels high gives 34, one of 20 stays at
        // 26.
        alHeight = std::max(alHeight, long(BitmapTable::GetSizePixel(rxImage).Height()) + IMAGE_MARGIN);
    }
    plButton->Show();
    // Taken before the insertion below moves the button away and leaves plButton empty.
    PushButton* plResult = plButton.get();
    auto alAt = amButtons.end();
    // If no button has the cursor's flag, find_if yields the end and the button is appended.
    // Several buttons added with the same cursor stand in the order of the calls.
    if (amCursor != 0)
        alAt = std::find_if(amButtons.begin(), amButtons.end(),
                            [this](const ButtonEntry& rxEntry) { return rxEntry.amFlag == amCursor; });
    amButtons.insert(alAt, {axFlag, std::move(plButton), amPendingGap, alHeight, rxImage, rxDisabledImage});
    // The gap is used up by this one button; otherwise each later one would be pushed down too.
    amPendingGap = 0;
    // The id is the button's own; the dialog's flags stay as given.
    amExtraLinks[axFlag] = rxLink;
    Relayout();
    return plResult;
}

void SelectObjects::SetCursor(long axBeforeFlag)
{
    // Stays in force for the following AddButton calls, which do not reset it; 0 makes them append
    // again.
    amCursor = axBeforeFlag;
}

void SelectObjects::AddGap(long axPixels)
{
    // Adds up until the next AddButton: calls with 6 and 4 leave 10 pixels above that button.
    amPendingGap += axPixels;
}

void SelectObjects::EnableButton(long axFlag, bool axEnable)
{
    // A flag without a button is simply passed over, so callers need not know which buttons exist.
    // The loop does not stop at the first hit: buttons sharing a flag change together.
    for (ButtonEntry& rlButton : amButtons)
    {
        if (rlButton.amFlag != axFlag)
            continue;
        axEnable ? rlButton.pmButton->Enable() : rlButton.pmButton->Disable();
        // Only buttons given a disabled image swap pictures; enabling has to put the normal image
        // back.
        if (!rlButton.amDisabledImage.IsEmpty())
            rlButton.pmButton->SetImage(axEnable ? rlButton.amImage : rlButton.amDisabledImage);
    }
}

PushButton* SelectObjects::GetButton(long axFlag) const
{
    // Null when no button has the flag; RefreshButtons uses this to see whether the information
    // button is still there.
    for (const ButtonEntry& rlButton : amButtons)
        if (rlButton.amFlag == axFlag)
            return rlButton.pmButton.get();
    return nullptr;
}

long SelectObjects::ButtonHdl(void* pxButton)
{
    // Stays 0 if the sender is not one of the buttons; the switch then does nothing.
    long alFlag = 0;
    for (const ButtonEntry& rlButton : amButtons)
        if (rlButton.pmButton.get() == pxButton)
            alFlag = rlButton.amFlag;
    // The button's right as the user holds it now, not when the card index opened.
    if (!CardIndexRights::MayPress(this, GetObjectType(), alFlag))
        return 0;
    // Links are looked up before the built-in actions, so AddButton with a standard flag replaces
    // what that flag does. The right was checked above in either case.
    auto alExtra = amExtraLinks.find(alFlag);
    if (alExtra != amExtraLinks.end())
        return alExtra->second.Call(pxButton);
    switch (alFlag)
    {
    case SELECTFLAG_NEW: NewObject(); break;
    case SELECTFLAG_MODIFY: DoModify(); break;
    case SELECTFLAG_DELETE: DoDelete(); break;
    case SELECTFLAG_SEARCH: DoSearch(); break;
    case SELECTFLAG_IMPORT: DoImport(); break;
    case SELECTFLAG_EXPORT: DoExport(); break;
    case SELECTFLAG_SEND: DoMail(); break;
    case SELECTFLAG_PRINT: DoPrint(); break;
    case SELECTFLAG_INFO: ShowInfo(); break;
    case SELECTFLAG_OK: DoOK(); break;
    case SELECTFLAG_CANCEL: DoAbort(); break;
    case SELECTFLAG_CLOSE: DoClose(); break;
    default: break;
    }
    return 0;
}

long SelectObjects::ListDoubleClickHdl(void*)
{
    // Choosing goes before modifying when the card index offers both. The modify branch asks for
    // the right itself, because a double click does not pass through ButtonHdl.
    if ((amFlags & SELECTFLAG_CHOOSE) && pmList->GetSelectEntryCount() > 0)
        DoSelect();
    else if ((amFlags & SELECTFLAG_MODIFY) && pmList->GetSelectEntryCount() > 0 &&
             CardIndexRights::MayPress(this, GetObjectType(), SELECTFLAG_MODIFY))
        DoModify();
    return 0;
}

// Collects the selected objects, locking each one when axMode is PT_WRITE_LOCK. Objects that could
// not be locked are left out and named in a single message at the end, so the result can be
// shorter than the selection, or empty.
void SelectObjects::GetSelected(Objects& rxObjects, PtLockMode axMode)
{
    rxObjects.clear();
    // Each call gives up the locks of the one before, whatever its mode. Work on locked objects
    // must be finished before anything calls GetSelected again, ShowInfo and DoPrint included.
    ReleaseLocks();
    String alLocked;
    for (uint16_t i = 0; i < pmList->GetSelectEntryCount(); ++i)
    {
        const uint16_t alPos = pmList->GetSelectEntryPos(i);
        // Guards the index: an entry in the list without a counterpart in amShown is skipped.
        if (alPos >= amShown.size())
            continue;
        const boost::shared_ptr<objectId>& rlObject = amShown[alPos];
        if (axMode == PT_WRITE_LOCK)
        {
            auto plLock = std::make_unique<LockGuard>(*rlObject);
            if (plLock->Lock() != 0)
            {
                alLocked += String("\n") + rlObject->GetBezeichnung();
                continue;
            }
            // The guard has to outlive this call; it stays in amLocks until ReleaseLocks or the
            // next GetSelected.
            amLocks.push_back(std::move(plLock));
        }
        rxObjects.push_back(rlObject);
    }
    if (!alLocked.IsEmpty())
        InfoBox(this, TextSegment("SelectObjects")[22] + alLocked).Execute();
}

void SelectObjects::ReleaseLocks()
{
    amLocks.clear();
}

void SelectObjects::ShowInfo()
{
    Objects alSelected;
    GetSelected(alSelected, PT_NO_LOCK);
    if (alSelected.empty())
        return;
    // Also creates the pane on first use, so it must run before pmInfo is touched below.
    if (!HasInfoPane())
        return;
    // Asked again for the object the pane shows, the details come in a window of their own.
    const bool alShownAlready = pmInfo->IsVisible() && pmInfo->GetShownObject() == alSelected.front();
    // The comparison above has to come first: after this call the pane shows the selected object
    // in any case, and the details would open on the first click already.
    pmInfo->ShowObject(alSelected.front());
    pmInfo->Show();
    if (alShownAlready)
        ShowDetails(*alSelected.front());
}

// Shows the object's data followed by the lines of the information pane. It needs an existing pane
// that already shows rxObject, which ShowInfo sees to.
void SelectObjects::ShowDetails(const objectId& rxObject)
{
    const TextSegment alTexts("SelectObjects");
    TextFenster alWindow(this, rxObject.GetBezeichnung(), 520, 360);
    alWindow.AddLine(alTexts[24] + " " + rxObject.GetBezeichnung());
    // Information and owner group get a line only when they are filled; name and date are always
    // listed.
    if (!rxObject.GetZusatzInfo().IsEmpty())
        alWindow.AddLine(alTexts[25] + " " + rxObject.GetZusatzInfo());
    alWindow.AddLine(alTexts[26] + " " + rxObject.GetDateTimeStr());
    if (!rxObject.GetOwnerGroup().empty())
        alWindow.AddLine(alTexts[27] + " " + String(rxObject.GetOwnerGroup()));
    for (const String& rlLine : pmInfo->GetShownLines())
        alWindow.AddLine(rlLine);
    alWindow.AnzeigenUndWarten();
}

bool SelectObjects::HasInfoPane()
{
    // CreateInfoDialog is asked once only. Its answer is kept even when it is null, so a card
    // index without a pane is not asked on every change of the selection.
    if (!amInfoAsked)
    {
        amInfoAsked = true;
        pmInfo = CreateInfoDialog();
    }
    return bool(pmInfo);
}

bool SelectObjects::IsReadOnly(const objectId& rxObject)
{
    return rxObject.IsReadOnly();
}

void SelectObjects::RefreshButtons()
{
    const uint16_t alCount = pmList->GetSelectEntryCount();
    // These actions make no sense without a selection. Flags the card index has no button for are
    // ignored by EnableButton.
    for (long alFlag : {SELECTFLAG_MODIFY, SELECTFLAG_DELETE, SELECTFLAG_EXPORT, SELECTFLAG_PRINT, SELECTFLAG_SEND,
                        SELECTFLAG_OK})
        EnableButton(alFlag, alCount > 0);
    // The information button goes from a card index without a pane.
    if (HasInfoPane() || (amFlags & SELECTFLAG_INFO))
        EnableButton(SELECTFLAG_INFO, alCount > 0 && HasInfoPane());
    else if (GetButton(SELECTFLAG_INFO))
    {
        // The constructor adds this button without regard to the flags, so it is taken out here if
        // there is neither a pane nor the flag. Later calls no longer find it and skip this
        // branch; Relayout closes the hole in the column.
        std::erase_if(amButtons, [](const ButtonEntry& rxEntry) { return rxEntry.amFlag == SELECTFLAG_INFO; });
        Relayout();
    }
}

long SelectObjects::HighlightItemHdl(ListBox*)
{
    // Runs first because it may create the pane that is tested next. With several entries selected
    // the pane follows the first.
    RefreshButtons();
    // An open information pane follows the highlight.
    if (pmInfo && pmInfo->IsVisible() && pmList->GetSelectEntryCount() > 0 &&
        pmList->GetSelectEntryPos(0) < amShown.size())
        pmInfo->ShowObject(amShown[pmList->GetSelectEntryPos(0)]);
    return 0;
}

bool SelectObjects::MatchFilter(const objectId& rxObject)
{
    return pmSearchFilter->DoesFilterMatch(rxObject);
}

bool SelectObjects::IsFilterBeschreibung()
{
    return pmSearchFilter->IsFilterBeschreibung();
}

void SelectObjects::DoPrint()
{
    Objects alSelected;
    GetSelected(alSelected, PT_NO_LOCK);
    MyPrinter* plPrinter = MyPrinter::Instance();
    if (alSelected.empty() || !plPrinter)
        return;
    // The print commands' own texts: the job could not begin, or not be written.
    const TextSegment alTexts("WindowPrinting");
    // Nothing may be written to a job that did not start, hence the return; a failure while
    // writing is reported once, by End.
    if (!plPrinter->Start(true))
    {
        ErrorBox(this, WB_OK, alTexts[0]).Execute();
        return;
    }
    plPrinter->Titel();
    plPrinter->WriteString(GetText(), 0);
    plPrinter->WriteLn(2);
    plPrinter->Normal();
    for (const boost::shared_ptr<objectId>& rlObject : alSelected)
    {
        // Checked before a line rather than after it, so a list that just fills the page does not
        // end with an empty one.
        if (plPrinter->curPos().Y() >= plPrinter->maxCurPos().Y())
            plPrinter->NewPage();
        plPrinter->WriteString(ListBoxItemText(*rlObject), 0);
        plPrinter->WriteLn();
    }
    if (!plPrinter->End())
        ErrorBox(this, WB_OK, alTexts[3]).Execute();
}

// Reorders amShown only; the list box follows with the next Refresh. Positions other than the two
// known here leave the order alone.
void SelectObjects::Sort(int axSortPos)
{
    const auto ByDate = [](const boost::shared_ptr<objectId>& rxA, const boost::shared_ptr<objectId>& rxB) {
        // The pair compares the date first and the time only for equal dates, oldest first. The
        // sort is stable, so objects with the same date and time keep their previous order.
        return std::pair(rxA->GetDate(), rxA->GetTime()) < std::pair(rxB->GetDate(), rxB->GetTime());
    };
    const auto ByName = [](const boost::shared_ptr<objectId>& rxA, const boost::shared_ptr<objectId>& rxB) {
        return rxA->GetBezeichnung().CompareIgnoreCase(rxB->GetBezeichnung()) == COMPARE_LESS;
    };
    if (axSortPos == SORT_BY_DATE)
        std::stable_sort(amShown.begin(), amShown.end(), ByDate);
    else if (axSortPos == SORT_BY_NAME)
        std::stable_sort(amShown.begin(), amShown.end(), ByName);
}

String SelectObjects::ListBoxItemText(objectId& rxObject)
{
    // Used for the list entry and for the printed line, which keeps the two alike.
    return rxObject.GetBezeichnung();
}

void SelectObjects::FillListBoxItem(ListBox& rxList, objectId& rxObject, int, bool)
{
    // Exactly one entry per object must be added, in the order of the calls, because list
    // positions are used as indexes into amShown. The position and the sort flag are not needed
    // here.
    rxList.InsertEntry(ListBoxItemText(rxObject));
}

void SelectObjects::Refresh(bool axKeepSelection)
{
    // Remembered as plain addresses and used for comparison only. They must be gathered before
    // Clear, which empties the list and with it the selection.
    std::vector<const objectId*> alKept;
    if (axKeepSelection)
        for (uint16_t i = 0; i < pmList->GetSelectEntryCount(); ++i)
            if (pmList->GetSelectEntryPos(i) < amShown.size())
                alKept.push_back(amShown[pmList->GetSelectEntryPos(i)].get());
    pmList->Clear();
    int alPos = 0;
    for (const boost::shared_ptr<objectId>& rlObject : amShown)
        FillListBoxItem(*pmList, *rlObject, alPos++, amShowsSortInfo);
    for (size_t i = 0; i < amShown.size(); ++i)
        if (std::find(alKept.begin(), alKept.end(), amShown[i].get()) != alKept.end())
            pmList->SelectEntryPos(uint16_t(i));
    // Needed even without a selection to restore: after the refill the buttons must match the new
    // state.
    RefreshButtons();
}

void SelectObjects::DoSearch()
{
    // The answer is not needed: after a cancel the filter is unchanged and the query just reloads
    // the list.
    pmSearchFilter->Edit(this);
    DoQuery();
    Refresh(false);
}

void SelectObjects::DoDelete()
{
    Objects alSelected;
    GetSelected(alSelected, PT_WRITE_LOCK);
    ReleaseLocks();
}

void SelectObjects::NewObject()
{
    boost::shared_ptr<objectId> alObject;
    // False means no object came about, and the list is left as it is. The new object reaches the
    // list through the query, not by being added here.
    if (!BuildNewObject(alObject))
        return;
    DoQuery();
    Refresh(false);
}

void SelectObjects::DoModify()
{
    Objects alSelected;
    GetSelected(alSelected, PT_NO_LOCK);
    if (alSelected.empty())
        return;
    bool alChanged = false;
    // Only the first selected object is edited, and without a lock from here. The dialog reports
    // through alChanged whether the list must be reloaded.
    ModifyObjectDlg(alSelected.front(), alChanged, IsReadOnly(*alSelected.front()));
    if (alChanged)
    {
        DoQuery();
        Refresh(true);
    }
}

boost::shared_ptr<ObjectImportCheckInterface> SelectObjects::CreateObjectImportCheck()
{
    // The factory goes by the object type. DoImport copes with a null answer and then keeps all
    // objects.
    return ObjectImportCheckFactory::Create(GetObjectType());
}

void SelectObjects::ShowMessages(const std::vector<std::string>& rxMessages)
{
    if (rxMessages.empty())
        return;
    TextFenster alWindow(this, String(), 600, 440);
    for (const std::string& rlLine : rxMessages)
        alWindow.AddLine(String(rlLine));
    alWindow.AnzeigenUndWarten();
}

// Imports in three steps, each with its own error handling: read the file, check the objects,
// store them. A failure in the first two returns before anything is stored by this method; after
// the store step the list is reloaded whether it worked or not.
void SelectObjects::DoImport()
{
    const ImportExportFormats alFormats = GetImportFormats();
    if (alFormats.IsEmpty())
        return;
    const TextSegment alTexts("SelectObjects");
    FileDialog alDialog(this, FILEDIALOG_OPEN);
    alDialog.SetText(alTexts[19]);
    AddFilters(alDialog, alFormats);
    if (!alDialog.Execute())
        return;
    Objects alObjects;
    std::vector<std::string> alMessages;
    try
    {
        bool alAbort = false;
        // A derived card index may read the file itself by returning true; otherwise the format is
        // chosen by the file's extension. Setting alAbort ends the import quietly, without
        // messages.
        if (!CustomImport(alDialog, alObjects, alAbort))
        {
            const boost::shared_ptr<ImportExportFormat> alFormat = FormatOf(alFormats, alDialog.GetPath());
            alFormat->Import(alDialog.GetPath(), alObjects, GetObjectType(), alMessages);
        }
        if (alAbort)
            return;
    }
    catch (const std::exception& rxError)
    {
        // What the format reported before it failed is shown first, as it may explain the error
        // that follows.
        ShowMessages(alMessages);
        ErrorBox(this, WB_OK, alTexts[17] + String(UserText(rxError))).Execute();
        return;
    }
    ShowMessages(alMessages);
    try
    {
        // Nothing is stored before the name check has run over every object.
        PostProcessImportedObjects(alObjects);
        // Objects the check turns down are removed here, so they never reach the store step.
        if (const boost::shared_ptr<ObjectImportCheckInterface> alCheck = CreateObjectImportCheck())
            std::erase_if(alObjects, [&alCheck](const boost::shared_ptr<objectId>& rxObject) {
                return !alCheck->CheckObject(*rxObject);
            });
    }
    catch (const std::exception& rxError)
    {
        ErrorBox(this, WB_OK, alTexts[18] + String(UserText(rxError))).Execute();
        return;
    }
    bool alStored = true;
    // Raised only while CheckImportObjects runs. The error path lowers it before opening its box,
    // so it is not still set while the user reads the message.
    amStoringImport = true;
    try
    {
        CheckImportObjects(alObjects);
    }
    catch (const std::exception& rxError)
    {
        // The store undid what it had begun; the list shows what is stored.
        alStored = false;
        amStoringImport = false;
        ErrorBox(this, WB_OK, alTexts[18] + String(UserText(rxError))).Execute();
    }
    amStoringImport = false;
    try
    {
        DoQuery();
        Refresh(false);
    }
    catch (const std::exception& rxError)
    {
        // A failed store was told already; after a good one the user learns
        // that the import is kept although the list could not follow.
        if (alStored)
            ErrorBox(this, WB_OK, alTexts[28] + String(UserText(rxError))).Execute();
    }
}

void SelectObjects::CheckImportObjects(Objects& rxObjects)
{
    String alFailed;
    // This is where the objects are stored, one by one. A failed one does not stop the rest; the
    // names are gathered into one message. Since such failures do not throw, DoImport still takes
    // the step as done.
    for (const boost::shared_ptr<objectId>& rlObject : rxObjects)
        if (rlObject->Store() != PT_OK)
            alFailed += String("\n") + rlObject->GetBezeichnung();
    if (!alFailed.IsEmpty())
        ErrorBox(this, WB_OK, TextSegment("SelectObjects")[18] + alFailed).Execute();
}

void SelectObjects::DoExport()
{
    Objects alSelected;
    GetSelected(alSelected, PT_NO_LOCK);
    const ImportExportFormats alFormats = GetExportFormats();
    const boost::shared_ptr<CXFExporter> alCxF = GetCXFExporter();
    // Either a format or the CxF exporter is enough to go on, so alFormats may be empty further
    // down.
    if (alSelected.empty() || (alFormats.IsEmpty() && !alCxF))
        return;
    const TextSegment alTexts("SelectObjects");
    FileDialog alDialog(this, FILEDIALOG_SAVE);
    alDialog.SetText(alTexts[20]);
    AddFilters(alDialog, alFormats);
    if (alCxF)
        alDialog.AddFilter(alTexts[21], "*.cxf");
    if (!alDialog.Execute())
        return;
    try
    {
        bool alFailed = false;
        // A derived card index that returns true has dealt with the export; alFailed then only
        // decides whether an error is shown.
        if (CustomExport(alDialog, alSelected, alFailed))
        {
            if (alFailed)
                ErrorBox(this, WB_OK, alTexts[18] + String(alDialog.GetPath())).Execute();
            return;
        }
        // CxF is not one of the formats, so it is recognised by the filter text added above and
        // must be handled before ChosenFormat, which would not find it.
        if (alCxF && alDialog.GetCurFilter() == alTexts[21])
        {
            if (!alCxF->Export(alDialog.GetPath(), alSelected, CXF3_VERSION))
                ErrorBox(this, WB_OK, alTexts[18] + String(alDialog.GetPath())).Execute();
            return;
        }
        // Null if there are no formats and another filter than CxF is current; nothing is written
        // then.
        if (const boost::shared_ptr<ImportExportFormat> alFormat = ChosenFormat(alFormats, alDialog))
        {
            alFormat->Export(alDialog.GetPath(), alSelected, ExportSettings());
            // Runs after the format has written the file, and only if that did not throw.
            ExportCustom(alDialog.GetPath(), alSelected, *alFormat);
        }
    }
    catch (const std::exception& rxError)
    {
        ErrorBox(this, WB_OK, alTexts[18] + String(UserText(rxError))).Execute();
    }
}

void SelectObjects::DoMail()
{
    Objects alSelected;
    GetSelected(alSelected, PT_NO_LOCK);
    const std::string alExtension = GetMailExportExtension().ToStdString();
    const ImportExportFormats alFormats = GetExportFormats();
    // An empty extension means this card index sends no mail. The test for formats also protects
    // the FormatOf call below, which gives null for an empty list.
    if (alSelected.empty() || alFormats.IsEmpty() || alExtension.empty())
        return;
    const TextSegment alTexts("SelectObjects");
    const std::string alFolder = MailSender::MakePrivateFolder();
    if (alFolder.empty())
    {
        ErrorBox(this, WB_OK, alTexts[18] + String(std::filesystem::temp_directory_path().string())).Execute();
        return;
    }
    // The mail program reads the file after xdg-email has returned: it stays.
    const std::string alPath = (std::filesystem::path(alFolder) / ("objects." + alExtension)).string();
    try
    {
        // The format is found by the mail extension: "cxf" would give "objects.cxf" and look for a
        // format of that extension. If none has it, the default format writes the file under the
        // same name.
        FormatOf(alFormats, alPath)->Export(alPath, alSelected, ExportSettings());
    }
    catch (const std::exception& rxError)
    {
        ErrorBox(this, WB_OK, alTexts[18] + String(UserText(rxError))).Execute();
        return;
    }
    // False only says that the mail program could not be started; whether the user sends the
    // message is not known here.
    if (!MailSender::Send(GetMailHeader(), alPath))
        ErrorBox(this, WB_OK, alTexts[23]).Execute();
}
