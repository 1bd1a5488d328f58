// Deleting a job with its body.
#include "domain/AppServices.h"
#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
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
        Check::POET(int(PT_NO_ACCESS), cgFile, __LINE__);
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
    {
        // The body with all it holds and the identity, or nothing.
        TransactionGuardSQL alGuard;
        const PtErrorCode alBodyResult = plBody ? plBody->DeleteAll() : PT_OK;
        if (alBodyResult == PT_IN_USE)
            ShowInUse(GetBezeichnung());
        else
            Check::POET(int(alBodyResult), cgFile, __LINE__);
        bool alDone = alBodyResult == PT_OK;
        amAuftrag.Set({});
        // The body's mapper has taken the shared row already; the identity's
        // own then finds nothing more to delete.
        alDone = alDone && Check::POET(int(Delete(PT_DEPTH_ALL)), cgFile, __LINE__) == PT_OK;
        if (!alDone)
            alGuard.Rollback();
        alDeleted = alGuard.Commit();
        if (alDone && !alDeleted)
            Check::POET(int(PT_ROLLED_BACK), cgFile, __LINE__);
    }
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
