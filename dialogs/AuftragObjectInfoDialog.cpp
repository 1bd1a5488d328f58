/*
 * Fills the information pane for a selected job in stages, from the name to the series and the
 * filter. Each stage needs more of the object than the one before, so an object that is no job, or
 * a job without a body, ends early with the name and an empty filter block.
 */
#include "dialogs/AuftragObjectInfoDialog.h"

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Serie.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/base/Assertion.h"
#include "platform/util/TextSegment.h"

const std::string AuftragObjectInfoDialog::FILTER_BLOCK = "PhysicalFilter";

AuftragObjectInfoDialog::AuftragObjectInfoDialog(Window* pxParent) : DBObjectInfoDialog(pxParent)
{
}

AuftragObjectInfoDialog::~AuftragObjectInfoDialog() = default;

void AuftragObjectInfoDialog::ShowCustomInfo(const boost::shared_ptr<objectId>& rxObject)
{
    // The pane shows the object as stored now.
    rxObject->Refresh();
    SetName(rxObject->GetBezeichnung().ToStdString());
    // Empties the list first, so that an early return leaves no series of the previously shown
    // object.
    SetObjectContent(std::string(), {});
    // The block must exist before SetContent fills it at the end.
    AddContentBlock(FILTER_BLOCK, 1);
    const boost::shared_ptr<AuftragId> alJob = boost::dynamic_pointer_cast<AuftragId>(rxObject);
    if (!alJob)
    {
        ShowAssertionDialog("plAuftragId != 0", "slctauft", __LINE__);
        return;
    }
    const boost::shared_ptr<Auftrag> alBody = alJob->GetAuftrag();
    if (!alBody)
        return;
    std::vector<std::string> alSeries;
    // Null entries are skipped, so the pane may list fewer lines than the job has entries.
    for (const boost::shared_ptr<Serie>& rlSerie : alBody->GetSeries())
        if (rlSerie)
            alSeries.push_back(rlSerie->GetBezeichnung().ToStdString());
    SetObjectContent(TextSegment("AuftragAendernWin")[29].ToStdString() + ":", alSeries);
    const String alFilter =
        alBody->MakeMeasuringCondition().GetPhysicalConditions().GetActualFilter().GetDisplayName();
    SetContent(FILTER_BLOCK, {(TextSegment("SPMLib")[19] + String(" ") + alFilter).ToStdString()});
}
