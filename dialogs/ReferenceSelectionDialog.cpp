/*
 * Shows the model's references in the card index's list and, when none are shown, puts one
 * explanatory line there and disables the list so that the line cannot be chosen.
 */
#include "dialogs/ReferenceSelectionDialog.h"

#include "dialogs/ReferenceSelectionModel.h"
#include "platform/gui/FixedText.h"
#include "platform/util/StringHelpers.h"
#include "platform/util/TextSegment.h"

ReferenceSelectionDialog::ReferenceSelectionDialog(ReferenceSelectionModel& rxModel)
    : SelectObjectsModelDialog(rxModel), rmModel(rxModel)
{
    SetText(TextSegment(String("SelectAuftrag"))[11]);
    GetFilterLabel().SetText(TextSegment(String("Job"))[3] + String(":"));
}

ReferenceSelectionDialog::~ReferenceSelectionDialog() = default;

bool ReferenceSelectionDialog::ExecuteView()
{
    Resize();
    return SelectObjectsModelDialog::ExecuteView();
}

void ReferenceSelectionDialog::ModelChanged()
{
    SelectObjectsModelDialog::ModelChanged();
    ListBox& rlList = GetObjectListBox();
    if (!GetShownObjects().empty())
    {
        // An earlier empty palette may have left the list disabled, so it is enabled explicitly as
        // soon as there are objects again.
        rlList.Enable();
        return;
    }
    String alMessage = TextSegment(String("AuftragAendernWin"))[31];
    StringHelpers::Replace(alMessage, String("%MEASURINGCONDITIONS%"), String(rmModel.GetFilter()));
    rlList.InsertEntry(alMessage);
    rlList.Disable();
}
