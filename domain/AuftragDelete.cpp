// Deleting a job with its body.
#include "domain/AppServices.h"
#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/RefusedWrite.h"
#include "platform/base/AccessControl.h"
#include "platform/objdb/LockGuard.h"
#include "platform/objdb/TransactionGuardSQL.h"
#include "platform/util/Check.h"

namespace
{
const char* const cgFile = "auftrag";

// The open job is this object, or another identity of the same stored job.
bool IsOpenJob(const AuftragId& rxJob)
{
    boost::shared_ptr<AuftragId> plOpen = AppServices::Get().GetCurrentJobId();
    if (!plOpen)
        return false;
    if (plOpen.get() == &rxJob)
        return true;
    const std::string alURL = rxJob.GetURL();
    return !alURL.empty() && plOpen->GetURL() == alURL;
}

void CloseOpenJob()
{
    AppServices& rlApp = AppServices::Get();
    // Closed first, so that no later measurement stores into a deleted series.
    rlApp.CloseJob();
    rlApp.ClearWindowList();
    rlApp.RefreshControlPanel();
    rlApp.RefreshTabBar();
    rlApp.UpdateMainWindowTitle();
}

bool MayWrite(const objectId* pxObject)
{
    return !pxObject || AccessControl::Get().CanWrite(pxObject->GetOwnerGroup());
}
} // namespace

bool AuftragId::DoDelete()
{
    boost::shared_ptr<Auftrag> plBody;
    amAuftrag.Load(plBody);
    // Refused before the open job is closed for nothing.
    if (!MayWrite(this) || !MayWrite(plBody.get()))
    {
        RefusedWrite::TellRefused(nullptr, GetBezeichnung(), MayWrite(this) ? plBody->GetOwnerGroup() : GetOwnerGroup());
        return false;
    }
    // Held for the deletion: another workstation neither keeps it open nor
    // opens it meanwhile.
    LockGuard alLock(*this);
    if (!GetURL().empty() && alLock.Lock() != PT_OK)
    {
        ShowInUse(GetBezeichnung());
        return false;
    }
    if (IsOpenJob(*this))
        CloseOpenJob();

    const String alBodyURL = amAuftrag.GetFileName();
    bool alDeleted = false;
    PtErrorCode alResult = PT_OK;
    {
        // The body with all it holds and the identity, or nothing.
        TransactionGuardSQL alGuard;
        alResult = plBody ? plBody->DeleteAll() : PT_OK;
        amAuftrag.Set({});
        // The body's mapper has taken the shared row already; the identity's
        // own then finds nothing more to delete.
        if (alResult == PT_OK)
            alResult = Delete(PT_DEPTH_ALL);
        if (alResult != PT_OK)
            alGuard.Rollback();
        alDeleted = alGuard.Commit();
        if (alResult == PT_OK && !alDeleted)
            alResult = PT_ROLLED_BACK;
    }
    // Told once the transaction has ended.
    if (alResult == PT_IN_USE)
        ShowInUse(GetBezeichnung());
    else if (alResult != PT_OK)
        RefusedWrite::TellFailed(nullptr, GetBezeichnung(), alResult, true);
    if (alDeleted)
        return true;
    if (alBodyURL.IsEmpty())
        amAuftrag.Set(plBody);
    else
    {
        // The rows are back; the body may have been emptied, so it loads again.
        amAuftrag = ondemand<Auftrag>();
        amAuftrag.SetFileName(alBodyURL);
    }
    return false;
}

PtErrorCode Auftrag::DeleteAll()
{
    const PtErrorCode alResult = Delete(PT_DEPTH_ALL);
    if (alResult != PT_OK)
        return alResult;
    const int alCount = GetNrOfSeries();
    SetCurrentSeriePos(0);
    for (int i = 0; i < alCount; ++i)
        Check::POET(RemoveCurrentSerie(), cgFile, __LINE__);
    ClearJobModeWindows();
    ClearSerieModeWindows();
    return alResult;
}
