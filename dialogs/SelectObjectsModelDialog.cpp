/*
 * Connects the general object selection window with a model that supplies the objects, filters,
 * available functions and selection mode. User actions such as choosing a filter, searching or
 * deleting are passed to the model, and a reload fetches the objects from it again. Each reload
 * runs in a fixed order: filter shown, objects queried, sorted, list redrawn. Run as a modal view,
 * it loads the list first and, in a choosing mode, hands the final selection back to the model.
 */
#include "dialogs/SelectObjectsModelDialog.h"

#include "platform/base/RegisterTopWindow.h"
#include "platform/base/WaitHandler.h"
#include "platform/objui/ObjectFilter.h"
#include "platform/objui/SelectObjectsModel.h"

namespace
{
constexpr int WIDTH = 730;
constexpr int HEIGHT = 480;

// Modes 1 and 2 let the user pick objects: they get OK and Cancel, and the selection goes back to
// the model. Mode 0 has only Close.
bool Chooses(int axMode)
{
    return axMode == 1 || axMode == 2;
}
} // namespace

// The button flags are computed from the parameter, because rmSelectModel is not yet bound while
// the base class is being built.
SelectObjectsModelDialog::SelectObjectsModelDialog(SelectObjectsModel& rxModel)
    : SelectObjects(RegisterTopWindow::GetActiveTopWindow(), String(rxModel.GetWindowName()), rxModel.GetHelpIndex(),
                    rxModel.IsMultiSelect(), GetButtonFlags(rxModel), true, WIDTH, HEIGHT),
      AbstractModalView(rxModel), rmSelectModel(rxModel)
{
    SetClassType(rxModel.GetClassID(), true);
    rmSelectModel.SetSearchFilter(GetSearchFilter());
    const std::vector<std::string> alFilters = rmSelectModel.GetFilters();
    if (alFilters.empty())
        return;
    ListBox& rlFilters = GetFilterListBox();
    rlFilters.Clear();
    GetFilterLabel().Show();
    for (const std::string& rlFilter : alFilters)
        rlFilters.InsertEntry(String(rlFilter));
    rlFilters.Show();
    Relayout();
    rlFilters.SetSelectHdl(Link(this, &SelectObjectsModelDialog::FilterSelectHdl));
}

SelectObjectsModelDialog::~SelectObjectsModelDialog() = default;

long SelectObjectsModelDialog::GetButtonFlags(SelectObjectsModel& rxModel)
{
    long alFlags = 0;
    // The first function number without a flag ends the loop, so the numbers must follow each
    // other without a gap.
    for (int i = 0; SelectObjectsModel::ButtonFlagOf(i) != 0; ++i)
        if (rxModel.HasFunction(i))
            alFlags |= SelectObjectsModel::ButtonFlagOf(i);
    const int alMode = rxModel.GetSelectionMode();
    if (alMode == 0)
        alFlags |= SELECTFLAG_CLOSE;
    else if (Chooses(alMode))
        alFlags |= SELECTFLAG_OK | SELECTFLAG_CANCEL;
    return alFlags;
}

long SelectObjectsModelDialog::FilterSelectHdl(void*)
{
    ListBox& rlFilters = GetFilterListBox();
    // An event without a selected entry leaves the model's filter as it was.
    if (rlFilters.GetSelectEntryCount() > 0)
        rmSelectModel.SetSelectedFilter(rlFilters.GetSelectEntry(0).ToStdString());
    return 0;
}

void SelectObjectsModelDialog::DoSearch()
{
    boost::shared_ptr<ObjectFilter> alFilter = rmSelectModel.GetSearchFilter();
    // The filter is edited in place and then set again, so that the model takes note of it.
    if (alFilter)
        alFilter->Edit(this);
    rmSelectModel.SetSearchFilter(alFilter);
    Refresh(false);
}

void SelectObjectsModelDialog::DoDelete()
{
    WaitHandler alWait;
    Objects alSelected;
    // Deleting needs write locks on the selected objects; they are released once the model is
    // done.
    GetSelected(alSelected, PT_WRITE_LOCK);
    rmSelectModel.DeleteObjects(alSelected);
    ReleaseLocks();
}

long SelectObjectsModelDialog::HighlightItemHdl(ListBox* pxList)
{
    SelectObjects::HighlightItemHdl(pxList);
    Objects alHighlighted;
    ListBox& rlList = GetObjectListBox();
    const Objects& rlShown = GetShownObjects();
    // List positions serve as indexes into the shown objects, so both must have the same order. A
    // position beyond the shown objects is passed over.
    for (uint16_t i = 0; i < rlList.GetSelectEntryCount(); ++i)
        if (rlList.GetSelectEntryPos(i) < rlShown.size())
            alHighlighted.push_back(rlShown[rlList.GetSelectEntryPos(i)]);
    rmSelectModel.SetSelectedObjects(alHighlighted);
    return 0;
}

void SelectObjectsModelDialog::ModelChanged()
{
    try
    {
        Refresh(false);
    }
    catch (const std::exception&)
    {
        // What an import stored stays stored: its own reload tells the failure.
        if (!IsStoringImport())
            throw;
    }
}

bool SelectObjectsModelDialog::ExecuteView()
{
    // Fills the list before the window runs.
    ModelChanged();
    bool alDone = false;
    {
        // While it runs, the card index is the parent of the windows it opens.
        RegisterTopWindow alTop(this);
        alDone = Execute() != 0;
    }
    if (alDone && Chooses(rmSelectModel.GetSelectionMode()))
    {
        Objects alSelected;
        GetSelected(alSelected, PT_NO_LOCK);
        rmSelectModel.SetSelectedObjects(alSelected);
    }
    return alDone;
}

void SelectObjectsModelDialog::Refresh(bool axKeepSelection)
{
    WaitHandler alWait;
    ListBox& rlFilters = GetFilterListBox();
    const String alFilter(rmSelectModel.GetSelectedFilter());
    // Cleared first, so that a model filter that is not in the list leaves no stale entry
    // selected.
    rlFilters.SetNoSelection();
    if (rlFilters.GetEntryPos(alFilter) != LISTBOX_ENTRY_NOTFOUND)
        rlFilters.SelectEntry(alFilter);
    SetShownObjects(rmSelectModel.QueryObjects());
    // The list keeps the order the sort box shows through every reload.
    const uint16_t alSortPos = GetSortListBox().GetSelectEntryPos(0);
    // Sort is virtual, so a derived card index applies its own order here. It must come after the
    // query, which replaces the shown objects, and before the base class refreshes the list.
    if (alSortPos != LISTBOX_ENTRY_NOTFOUND)
        Sort(alSortPos);
    SelectObjects::Refresh(axKeepSelection);
}
