/*
 * Holds the open job and takes it through locking, loading, storing and closing, keeping the
 * shared colorimetry set to the job's conditions. A QuickCompare job hides the stored job beneath
 * it, and the methods ask GetCurrentJob or GetCurrentJobId for the one that counts. Opening closes
 * the old job, locks the new identity, makes it current and then loads its body. Closing and
 * editing store through StoreCurrentJobId, which writes only under our lock, and hand the outcome
 * to ReportStoreResult, which may itself close the job. Views learn of changes through Announce.
 */
#include "model/TintWardenModel.h"

#include "domain/AppServices.h"
#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/JobBeforeEdit.h"
#include "domain/Kunde.h"
#include "domain/RefusedWrite.h"
#include "model/ControlPanelModel.h"
#include "model/RecentJobList.h"
#include "platform/base/AccessControl.h"
#include "platform/base/Assertion.h"
#include "platform/base/Boxes.h"
#include "platform/base/LogFile.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/base/WaitHandler.h"
#include "platform/colour/CMetry.h"
#include "platform/instrument/SpmSet.h"
#include "platform/objdb/LockGuard.h"
#include "platform/util/TextSegment.h"
#include "platform/util/UserConfig.h"

#include <boost/make_shared.hpp>

namespace
{
const char* const cgFile = "TintWardenModel.cpp";
const std::string cgHint("GeneralUpdate");

void ShowError(const String& rxText)
{
    ErrorBox(RegisterTopWindow::GetActiveTopWindow(), WB_OK, rxText).Execute();
}
} // namespace

TintWardenModel::TintWardenModel() : amPresets("TintWardenPresets.xml") {}

// Lets go of the lock but stores nothing; a job still open here keeps only what was stored before.
TintWardenModel::~TintWardenModel()
{
    DropJobLock();
}

void TintWardenModel::Announce()
{
    ModelChanged(cgHint);
}

// Guard and identity are reset together, because LockJob and IsLockedByUs judge by the pair. The
// guard goes first, while the identity it was made from is still held.
void TintWardenModel::DropJobLock()
{
    pmJobLock.reset();
    pmLockedJob.reset();
}

bool TintWardenModel::IsLockedByUs(const boost::shared_ptr<AuftragId>& rxJob) const
{
    // The identities are compared as pointers, so a second object for the same row does not count
    // as locked.
    return rxJob && pmJobLock && pmLockedJob == rxJob && pmJobLock->IsLocked();
}

void TintWardenModel::OpenJob(const boost::shared_ptr<objectId>& rxJob)
{
    AutoLog alLog("TintWardenModel::OpenJob", "View");
    WaitHandler alWait(true);
    if (!rxJob)
        return;
    const boost::shared_ptr<AuftragId> pZuBearbAuftragId = boost::dynamic_pointer_cast<AuftragId>(rxJob);
    TW_ASSERT(pZuBearbAuftragId, cgFile);
    // The old job is stored and its lock dropped before the new one is asked for. This comes
    // before the type check, so nothing stays open even when the object given is no job.
    CloseEverything();
    if (!pZuBearbAuftragId)
    {
        ShowError(TextSegment(String("MyApp"))[8] + rxJob->GetBezeichnung());
        Announce();
        return;
    }
    if (!LockJob(pZuBearbAuftragId))
        return;
    SetCurrentJob(pZuBearbAuftragId);
    AppServices::Get().SetCurrentCustomer(pZuBearbAuftragId->GetKunde());
    boost::shared_ptr<Auftrag> plBody;
    if (pZuBearbAuftragId->GetAuftragLink().Load(plBody) != 0)
    {
        const TextSegment alTexts(String("MyApp"));
        ShowError(alTexts[8] + pZuBearbAuftragId->GetBezeichnung() + String("\n") + alTexts[9]);
        // A body that did not load is never stored back.
        CloseStoredJob(false);
        Announce();
        AppServices::Get().SetCurrentCustomer({});
    }
    if (HasJob())
    {
        SelectFirstSerieWhenNone();
        // SetCurrentJob applied the conditions before Load and may have found no body to take them
        // from.
        ApplyJobMeasuringConditions();
    }
    Announce();
}

void TintWardenModel::SelectFirstSerieWhenNone()
{
    const boost::shared_ptr<Auftrag> plJob = GetCurrentJob();
    if (plJob && !plJob->GetCurrentSerie() && !plJob->GetSeries().empty())
        plJob->SetCurrentSeriePos(0);
}

void TintWardenModel::CloseEverything()
{
    // The QuickCompare job must go first: while it is held GetCurrentJobId is empty, and the job
    // beneath would be closed without being stored.
    if (pmQuickCompareJob)
        pmQuickCompareJob.reset();
    CloseStoredJob(true);
    Announce();
}

void TintWardenModel::ForgetLostJobLock(const std::map<std::string, std::set<int>>& rxLost)
{
    if (pmJobLock && pmJobLock->ForgetIfLost(rxLost))
        pmTakenOverJob = pmLockedJob;
}

void TintWardenModel::CloseTakenOverJob()
{
    // Moving the pointer out uses up the mark, so a second call does nothing.
    const boost::shared_ptr<AuftragId> plJob = std::move(pmTakenOverJob);
    pmTakenOverJob.reset();
    // If the lock was dropped or passed to another job since the mark was set, the mark is stale
    // and nothing is closed.
    if (!plJob || plJob != pmLockedJob)
        return;
    const String alName = plJob->GetBezeichnung();
    LogFile::Instance().Write("The job " + alName.ToStdString()
                                  + " was taken over by another workstation while the database server could not be"
                                    " reached; it is closed.",
                              "View");
    // LockJob can lock a job that is not the open one; then only its lock is dropped and the open
    // job stays.
    if (plJob == pmAuftragId)
        CloseStoredJob(false);
    else
        DropJobLock();
    ShowError(alName + TextSegment(String("TintWardenModel"))[3]);
}

// Answers true once the lock is held. A newly locked job that has a row is read again after
// locking, because another workstation may have changed or deleted it until then.
bool TintWardenModel::LockJob(const boost::shared_ptr<AuftragId>& rxJob)
{
    WaitHandler alWait(true);
    if (!rxJob)
        return false;
    // The guard belongs to one job: another job gets a guard of its own.
    if (!pmJobLock || pmLockedJob != rxJob)
    {
        DropJobLock();
        pmJobLock = boost::make_shared<LockGuard>(*rxJob);
        pmLockedJob = rxJob;
    }
    // A lock already held returns before the Refresh below, so a repeated call does not read the
    // row over changes in memory.
    if (pmJobLock->IsLocked())
        return true;
    if (rxJob->IsReadOnly())
    {
        ShowError(rxJob->GetBezeichnung() + TextSegment(String("SelectObject"))[37]);
        return false;
    }
    // Lock answers 0 on success. After Cancel the guard remains but is not locked, so IsLockedByUs
    // stays false and a later call can try again with it.
    while (pmJobLock->Lock() != 0)
    {
        WarningBox alBox(RegisterTopWindow::GetActiveTopWindow(), WB_RETRY_CANCEL,
                         rxJob->GetBezeichnung() + TextSegment(String("SelectObject"))[22]);
        if (alBox.Execute() == RET_CANCEL)
            return false;
    }
    // An identity that was never stored has no row to read.
    if (!rxJob->GetURL().empty() && rxJob->Refresh() != PT_OK)
    {
        // Gone from the database meanwhile: nothing to work on.
        DropJobLock();
        const TextSegment alTexts(String("MyApp"));
        ShowError(alTexts[8] + rxJob->GetBezeichnung() + String("\n") + alTexts[9]);
        return false;
    }
    Announce();
    return true;
}

bool TintWardenModel::LockCurrentJob()
{
    // A QuickCompare job has no identity to lock, so it counts as available. With no job at all,
    // LockJob gets an empty pointer and answers false.
    if (pmQuickCompareJob)
        return true;
    return LockJob(GetCurrentJobId());
}

void TintWardenModel::SetCurrentJob(const boost::shared_ptr<AuftragId>& rxJob)
{
    // A lock on this same job is kept, which lets OpenJob lock first and call this afterwards.
    if (pmLockedJob && pmLockedJob != rxJob)
        DropJobLock();
    pmAuftragId = rxJob;
    amMeasuringStopped = false;
    ApplyJobMeasuringConditions();
    SetActivePreset(amPresets.GetDefaultPreset());
    Announce();
}

void TintWardenModel::CloseJob()
{
    AutoLog alLog("JobHandler::CloseJob", "View");
    if (pmQuickCompareJob)
    {
        pmQuickCompareJob.reset();
        // GetCurrentJob now answers the stored job beneath, if there is one, and its conditions
        // come back.
        ApplyJobMeasuringConditions();
    }
    else
        CloseStoredJob(true);
    Announce();
}

// With axStore false the job is dropped as it is, neither stored nor listed as recent. With true,
// the report on a deleted job closes it through a nested call of this method; pmAuftragId is
// therefore tested again before the job enters the recent list.
void TintWardenModel::CloseStoredJob(bool axStore)
{
    // A job gone meanwhile is closed by the report already.
    if (axStore && pmAuftragId)
        ReportStoreResult(StoreCurrentJobId(), pmAuftragId->GetBezeichnung());
    // A job that did not load is not one to go back to.
    if (axStore && pmAuftragId)
    {
        RecentJobList alRecent;
        alRecent.Add(pmAuftragId);
        alRecent.Store();
    }
    DropJobLock();
    pmAuftragId.reset();
    amMeasuringStopped = false;
    Announce();
    // The closed job's condition must not stay behind in the colorimetry.
    ApplyUserMeasuringCondition();
}

void TintWardenModel::ApplyUserMeasuringCondition()
{
    CMetry::Instance().SetMeasuringConditions(SpmSet(UserConfig::Instance(), 0).GetData());
}

// NotStored means that no write was tried, and ReportStoreResult passes over it in silence. A
// caller that must tell the user about a missing lock has to test for it first, as
// UpdateCurrentJob does.
TintWardenModel::StoreResult TintWardenModel::StoreCurrentJobId(bool axAskedFor)
{
    const boost::shared_ptr<AuftragId> plJob = GetCurrentJobId();
    if (!plJob || !plJob->GetIsStored())
        return StoreResult::NotStored;
    // Only a job we hold may be written: another workstation may be
    // changing it.
    if (!IsLockedByUs(plJob))
        return StoreResult::NotStored;
    // A job of a group the user may only read holds nothing of his to store.
    if (!axAskedFor && !AccessControl::Get().CanWrite(plJob->GetOwnerGroup()))
        return StoreResult::NotStored;
    switch (plJob->Store(PT_DEPTH_ALL))
    {
    case PT_OK: return StoreResult::Stored;
    case PT_NOT_FOUND: return StoreResult::Gone;
    case PT_DISK_FULL: return StoreResult::DiskFull;
    // Missing access counts as a refusal by rights only when a refusing holder is known; otherwise
    // it is an ordinary failure.
    case PT_NO_ACCESS: return PtObject::GetRefusingHolder() ? StoreResult::Refused : StoreResult::Failed;
    default: return StoreResult::Failed;
    }
}

// The name is passed by value, so it stays usable after CloseStoredJob has let go of the identity.
void TintWardenModel::ReportStoreResult(StoreResult axResult, String axName)
{
    const TextSegment alTexts(String("TintWardenModel"));
    switch (axResult)
    {
    case StoreResult::Stored:
    case StoreResult::NotStored: return;
    case StoreResult::Failed: ReportStoreFailure(axName); return;
    case StoreResult::Refused:
        // When Tell answers false, the general failure report takes its place.
        if (!RefusedWrite::Tell(RegisterTopWindow::GetActiveTopWindow()))
            ReportStoreFailure(axName);
        return;
    case StoreResult::Gone:
        LogFile::Instance().Write("The job " + axName.ToStdString() + " was deleted elsewhere; it is closed.", "View");
        CloseStoredJob(false);
        ShowError(axName + alTexts[1]);
        return;
    case StoreResult::DiskFull:
        // The flag keeps the box from returning at each further store; SetCurrentJob and
        // CloseStoredJob clear it.
        if (amMeasuringStopped)
            return;
        amMeasuringStopped = true;
        LogFile::Instance().Write("The disk is full: the job " + axName.ToStdString() + " is not stored.", "View");
        ShowError(alTexts[2]);
        return;
    }
}

void TintWardenModel::ReportStoreFailure(const String& rxName) const
{
    LogFile::Instance().Write("The job " + rxName.ToStdString() + " could not be stored.", "View");
    ShowError(TextSegment(String("TintWardenModel"))[0] + rxName);
}

// The stored job beneath keeps its identity and lock, and becomes current again when CloseJob
// drops this one.
void TintWardenModel::SetQuickCompareJob(const boost::shared_ptr<Auftrag>& rxJob)
{
    pmQuickCompareJob = rxJob;
    SelectFirstSerieWhenNone();
    ApplyJobMeasuringConditions();
    Announce();
}

bool TintWardenModel::StoreQuickCompareJob(const boost::shared_ptr<Kunde>& rxCustomer)
{
    if (!pmQuickCompareJob)
        return false;
    // This copy keeps the job and its measurements alive while the member is empty, and allows the
    // way back if the store fails.
    const boost::shared_ptr<Auftrag> plJob = pmQuickCompareJob;
    // While closing the job underneath, the QuickCompare job is not open.
    pmQuickCompareJob.reset();
    CloseStoredJob(true);
    const boost::shared_ptr<AuftragId> plIdentity = boost::make_shared<AuftragId>(rxCustomer);
    // Assigns the objectId part alone; the customer and the link to the body are set separately
    // below.
    static_cast<objectId&>(*plIdentity) = *plJob;
    plIdentity->SetKunde(rxCustomer);
    plIdentity->GetAuftragLink().Set(plJob);
    if (plIdentity->Store(PT_DEPTH_ALL) != PT_OK)
    {
        // The measurements stay in memory, the job stays a QuickCompare job.
        pmQuickCompareJob = plJob;
        // CloseStoredJob above put the user's condition in place, so the job's own is applied
        // again.
        ApplyJobMeasuringConditions();
        Announce();
        ReportStoreFailure(plJob->GetBezeichnung());
        return false;
    }
    pmAuftragId = plIdentity;
    LockJob(plIdentity);
    ApplyJobMeasuringConditions();
    return true;
}

void TintWardenModel::UpdateCurrentJob(const boost::shared_ptr<Auftrag>& rxJob, const JobBeforeEdit* pxBefore)
{
    // A QuickCompare job has no identity to link or store, so only the views are told.
    if (pmQuickCompareJob || !pmAuftragId || !rxJob)
    {
        Announce();
        return;
    }
    pmAuftragId->GetAuftragLink().Set(rxJob);
    static_cast<objectId&>(*pmAuftragId) = *rxJob;
    // StoreCurrentJobId would answer a silent NotStored here; Failed makes the edit be put back
    // and reported. An identity never stored is no failure, and its edit stays in memory.
    const bool alUnlocked = pmAuftragId->GetIsStored() && !IsLockedByUs(pmAuftragId);
    // The edit is a change the user asked for: the job's row as stored refuses
    // it where he may no longer write its group, and he is told.
    const StoreResult alResult = alUnlocked ? StoreResult::Failed : StoreCurrentJobId(true);
    // Gone is left out, because ReportStoreResult closes that job and there is nothing to go back
    // to.
    const bool alNotKept =
        alResult == StoreResult::Failed || alResult == StoreResult::Refused || alResult == StoreResult::DiskFull;
    if (pxBefore && alNotKept)
    {
        pxBefore->PutBack();
        ApplyJobMeasuringConditions();
    }
    ReportStoreResult(alResult, pmAuftragId->GetBezeichnung());
    Announce();
}

boost::shared_ptr<Auftrag> TintWardenModel::GetCurrentJob() const
{
    if (pmQuickCompareJob)
        return pmQuickCompareJob;
    if (pmAuftragId)
        return pmAuftragId->GetAuftragLink().GetObject();
    return {};
}

boost::shared_ptr<AuftragId> TintWardenModel::GetCurrentJobId() const
{
    if (pmQuickCompareJob)
        return {};
    return pmAuftragId;
}

Einstellung& TintWardenModel::GetJobSettings()
{
    return GetCurrentJob()->GetEinstellung();
}

// Changes the settings in memory and tells the views; nothing is stored here.
void TintWardenModel::SetJobSettings(const Einstellung& rxSettings)
{
    GetCurrentJob()->GetEinstellung() = rxSettings;
    Announce();
}

void TintWardenModel::ApplyJobMeasuringConditions()
{
    const boost::shared_ptr<Auftrag> plJob = GetCurrentJob();
    if (!plJob)
        return;
    MeasuringCondition alCondition;
    plJob->GetMeasuringCondition(alCondition);
    // Must come before SetMeasuringConditions: it captures the default condition from the
    // colorimetry, which would otherwise already hold this job's values.
    ApplyIlluminantAndObserver(alCondition);
    CMetry::Instance().SetMeasuringConditions(alCondition);
    if (plJob->GetPaperWhite().IsValid())
        CMetry::Instance().EnterWhite(plJob->GetPaperWhite().GetSpectrum());
}

// Captures once; later calls keep the first value, and so does a default set beforehand.
void TintWardenModel::CaptureDefaultMeasuringCondition()
{
    if (!pmDefaultMeasuringCondition)
        pmDefaultMeasuringCondition = boost::make_shared<MeasuringCondition>(CMetry::Instance().GetMeasuringConditions());
}

void TintWardenModel::ApplyIlluminantAndObserver(const MeasuringCondition& rxCondition)
{
    CaptureDefaultMeasuringCondition();
    CMetry::Instance().SetCMetry(rxCondition.GetIllum(), rxCondition.GetObserver());
}

MeasuringCondition TintWardenModel::GetDefaultMeasuringCondition()
{
    // Makes sure the pointer is filled before it is dereferenced.
    CaptureDefaultMeasuringCondition();
    return *pmDefaultMeasuringCondition;
}

void TintWardenModel::SetDefaultMeasuringCondition(const MeasuringCondition& rxCondition)
{
    pmDefaultMeasuringCondition = boost::make_shared<MeasuringCondition>(rxCondition);
}

// Built on the first call; later callers share the same object.
boost::shared_ptr<ControlPanelModel> TintWardenModel::GetControlPanelModel()
{
    if (!pmControlPanelModel)
        pmControlPanelModel = boost::make_shared<ControlPanelModel>();
    return pmControlPanelModel;
}
