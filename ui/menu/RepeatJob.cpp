#include "ui/menu/RepeatJob.h"

#include "domain/AppServices.h"
#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/RefusedWrite.h"
#include "model/JobHandler.h"
#include "model/TintWardenModel.h"
#include "platform/base/Boxes.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/base/WaitHandler.h"
#include "platform/objdb/LockGuard.h"
#include "platform/objdb/PtDate.h"
#include "platform/util/TextSegment.h"
#include "sql/ObjectImportCheckJob.h"

#include <boost/make_shared.hpp>

namespace
{
void RefreshPanelAndTabs()
{
    AppServices::Get().RefreshControlPanel();
    AppServices::Get().RefreshTabBar();
}

// The copy of the chosen job, named and stored; false when a store failed
// or the copy was deleted elsewhere while it waited for its lock, and then
// no job is open.
bool StoreRepeatedJob(AuftragId& rxChosen)
{
    TintWardenModel& rlModel = JobHandler::Instance().GetModel();
    rxChosen.Refresh();
    const boost::shared_ptr<AuftragId> plCopy = boost::make_shared<AuftragId>(rxChosen, false);
    plCopy->SetBezeichnung(TextSegment(String("MyApp"))[1] + rxChosen.GetBezeichnung());
    ObjectImportCheckJob().CheckObject(*plCopy);
    plCopy->SetDate(PtDate());
    plCopy->SetTime(PtTime());
    rlModel.SetCurrentJob(plCopy);
    AppServices::Get().SetCurrentCustomer(rxChosen.GetKunde());

    const boost::shared_ptr<Auftrag> plJob = JobHandler::GetCurrentJob();
    PtErrorCode alResult = plJob ? plJob->Store(PT_DEPTH_ALL) : PT_ERROR;
    if (alResult == PT_OK)
        alResult = plCopy->Store(PT_DEPTH_ALL);
    if (alResult != PT_OK)
    {
        // The unstored copy is dropped, and the user told why.
        rlModel.SetCurrentJob({});
        RefusedWrite::TellFailed(RegisterTopWindow::GetActiveTopWindow(), plCopy->GetBezeichnung(), alResult, false);
        return false;
    }
    LockGuard alLock(*plCopy);
    // Giving up the lock still opens the copy; a copy gone is not opened.
    if (!plCopy->LockWithRetry(alLock) && plCopy->Refresh() == PT_NOT_FOUND)
    {
        rlModel.SetCurrentJob({});
        WaitHandler alNormal(false);
        ErrorBox(RegisterTopWindow::GetActiveTopWindow(), WB_OK,
                 plCopy->GetBezeichnung() + TextSegment(String("MyApp"))[17])
            .Execute();
        return false;
    }
    return true;
}
} // namespace

void RepeatJobs(const std::vector<boost::shared_ptr<objectId>>& rxChosen)
{
    JobHandler& rlHandler = JobHandler::Instance();
    for (const boost::shared_ptr<objectId>& rlChosen : rxChosen)
    {
        WaitHandler alWait(true);
        if (!rlHandler.CloseJob())
            return;
        const boost::shared_ptr<AuftragId> plChosen = boost::dynamic_pointer_cast<AuftragId>(rlChosen);
        if (!plChosen)
        {
            WaitHandler alNormal(false);
            ErrorBox(RegisterTopWindow::GetActiveTopWindow(), WB_OK, String("_Fehler beim Wiederholauftrag laden"))
                .Execute();
        }
        else if (!StoreRepeatedJob(*plChosen))
        {
            RefreshPanelAndTabs();
            return;
        }
        RefreshPanelAndTabs();
    }
    if (JobHandler::GetCurrentJob())
        rlHandler.EditJob(3);
}
