/*
 * Answers from the model's current job, without changing it, whether that job and its samples may
 * be edited. A QuickCompare job passes both questions without the write and lock checks a stored
 * job needs.
 */
#include "ui/panel/JobAccess.h"

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "model/TintWardenModel.h"

bool IsCurrentJobEditable(const TintWardenModel& rxModel)
{
    const boost::shared_ptr<Auftrag> plJob = rxModel.GetCurrentJob();
    if (!plJob)
        return false;
    if (rxModel.IsQuickCompareJob())
        return true;
    const boost::shared_ptr<AuftragId> plId = rxModel.GetCurrentJobId();
    return plId && plJob->IsWriteable();
}

bool MayChangeCurrentSamples(const TintWardenModel& rxModel)
{
    if (!IsCurrentJobEditable(rxModel))
        return false;
    return rxModel.IsQuickCompareJob() || rxModel.IsLockedByUs(rxModel.GetCurrentJobId());
}
