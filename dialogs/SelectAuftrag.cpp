/*
 * Runs the card index for jobs on top of the general model dialog, which does the listing,
 * filtering and sorting. The model's chosen customer steers much of it: imports need one and give
 * their jobs to it, and without one each entry names its job's customer. Imported jobs are
 * confirmed by the user and then stored through the model. Editing works directly on the job's
 * body, so the state before is kept and put back when the store fails. After an import an unused
 * customer "Default" is cleared away.
 */
#include "dialogs/SelectAuftrag.h"

#include "dialogs/AuftragObjectInfoDialog.h"
#include "dialogs/CardIndexExchange.h"
#include "dialogs/DataAccessGroups.h"
#include "dialogs/JobDBModel.h"
#include "domain/AppServices.h"
#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/CustomerQuery.h"
#include "domain/Editors.h"
#include "domain/ExchangeServices.h"
#include "domain/JobBeforeEdit.h"
#include "domain/Kunde.h"
#include "domain/RefusedWrite.h"
#include "platform/base/AccessControl.h"
#include "platform/base/Assertion.h"
#include "platform/base/LogFile.h"
#include "platform/objdb/LockGuard.h"
#include "platform/objdb/TransactionGuardSQL.h"
#include "platform/objui/ConfirmDialog.h"
#include "platform/storage/ImportExportFormat.h"
#include "platform/util/CurrentWaitVisualizer.h"
#include "platform/util/TextSegment.h"
#include "sql/KundeSQL.h"
#include "sql/ObjectImportCheck.h"
#include "sql/ObjectImportRenaming.h"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace
{
constexpr uint16_t NAME_COLUMN = 50;
constexpr int EDIT_JOB_HELP_ID = 37;
const char* const JOB_EXTENSION = "twjx";

// Tells whether the job is the one now open, either as the same object or by the same database id.
// Id 0 is left out of the comparison, since two jobs without an id would otherwise count as the
// same.
bool IsCurrentJob(const AuftragId& rxJob)
{
    const boost::shared_ptr<AuftragId> alOpen = AppServices::Get().GetCurrentJobId();
    return alOpen && (alOpen.get() == &rxJob ||
                      (rxJob.GetDbId("Job") != 0 && alOpen->GetDbId("Job") == rxJob.GetDbId("Job")));
}
} // namespace

SelectAuftrag::SelectAuftrag(Window*, JobDBModel& rxModel, const MeasuringCondition& rxCondition)
    : SelectObjectsModelDialog(rxModel), rmJobs(rxModel), amCondition(rxCondition)
{
    SetClassType(ClassIDs::AuftragId, true);
    const std::vector<std::string> alFilters = rmJobs.GetFilters();
    // The base constructor has already filled this list with plain entries; it is cleared and
    // filled again so that the entries carry the customer icon and the label its own text.
    if (!alFilters.empty())
    {
        ListBox& rlFilters = GetFilterListBox();
        rlFilters.Clear();
        GetFilterLabel().SetText(TextSegment("ClientInfo")[1] + String(":"));
        GetFilterLabel().Show();
        Bitmap alIcon;
        // A temporary customer serves only to fetch the icon.
        Kunde().GetIcon(alIcon, 0);
        for (const std::string& rlFilter : alFilters)
            rlFilters.InsertEntry(String(rlFilter), alIcon);
        rlFilters.Show();
        Relayout();
    }
    // Comes last because it ends in RefreshButtons, which reads rmJobs.
    AddInstrumentButtons();
}

SelectAuftrag::~SelectAuftrag() = default;

boost::shared_ptr<ObjectImportCheckInterface> SelectAuftrag::CreateObjectImportCheck()
{
    return boost::make_shared<ObjectImportCheck>(ClassIDs::AuftragId);
}

void SelectAuftrag::PostProcessImportedObjects(Objects& rxObjects)
{
    for (const boost::shared_ptr<objectId>& rlObject : rxObjects)
    {
        const auto alJob = boost::dynamic_pointer_cast<AuftragId>(rlObject);
        if (!alJob)
        {
            // An object of another kind is reported and skipped; the remaining ones still get
            // their customer.
            ShowAssertionDialog("plAuftragId.get() != 0", "slctauft", __LINE__);
            continue;
        }
        alJob->SetKunde(rmJobs.GetCustomer());
    }
}

ClassIDTYPE SelectAuftrag::GetObjectType()
{
    return ClassIDs::AuftragId;
}

void SelectAuftrag::DoImport()
{
    // Lives until the function returns, so it spans both the import and the clean-up after it.
    ImportCustomerScope alScope(rmJobs.GetCustomer());
    if (!rmJobs.GetCustomer())
        return;
    SelectObjectsModelDialog::DoImport();
    try
    {
        // Has its own try block so that a failed clean-up does not make the finished import look
        // failed.
        RemoveUnusedDefaultCustomer();
    }
    catch (const std::exception& rxError)
    {
        // What was imported is kept; an empty "Default" customer stays.
        LogFile::Instance().Write(std::string("The unused default customer was not removed: ") + rxError.what());
    }
}

String SelectAuftrag::GetMailHeader()
{
    return TextSegment("SelectAuftrag")[12];
}

String SelectAuftrag::GetMailExportExtension()
{
    return String(JOB_EXTENSION);
}

boost::shared_ptr<CXFExporter> SelectAuftrag::GetCXFExporter()
{
    return ExchangeServices::Get().GetCXFExporter(ClassIDs::AuftragId);
}

bool SelectAuftrag::IsReadOnly(const objectId& rxObject)
{
    return IsReadOnlyForUser(rxObject);
}

void SelectAuftrag::RefreshButtons()
{
    // The base class goes first; the three states set below would otherwise be overwritten by it.
    // Loading from the instrument follows the import's availability because it also brings in a
    // job.
    SelectObjectsModelDialog::RefreshButtons();
    EnableButton(SELECTFLAG_NEW, rmJobs.IsFunctionAvailable(SELECT_NEW));
    EnableButton(SELECTFLAG_IMPORT, rmJobs.IsFunctionAvailable(SELECT_IMPORT));
    EnableButton(LOAD_FROM_INSTRUMENT, rmJobs.IsFunctionAvailable(SELECT_IMPORT));
}

boost::shared_ptr<DBObjectInfoDialog> SelectAuftrag::CreateInfoDialog()
{
    auto alPane = boost::make_shared<AuftragObjectInfoDialog>(this);
    alPane->SetInfoLink(Link(this, &SelectAuftrag::InfoLinkHdl));
    return alPane;
}

long SelectAuftrag::InfoLinkHdl(void*)
{
    ShowInfo();
    return 0;
}

String SelectAuftrag::ListBoxItemText(objectId& rxObject)
{
    String alText = rxObject.GetBezeichnung();
    if (rmJobs.GetCustomer())
        return alText;
    // Widened to a fixed column so that the customer names line up behind job names of different
    // length.
    alText.Expand(NAME_COLUMN);
    if (auto* plJob = dynamic_cast<AuftragId*>(&rxObject))
        if (const boost::shared_ptr<Kunde> alCustomer = plJob->GetKunde())
            alText += String("  (") + alCustomer->GetBezeichnung() + String(")");
    return alText;
}

ImportExportFormats SelectAuftrag::GetExportFormats()
{
    return CardIndexExchange::OwnExportFormats(TextSegment("SelectAuftrag")[0].ToStdString(), JOB_EXTENSION);
}

ImportExportFormats SelectAuftrag::GetImportFormats()
{
    return CardIndexExchange::OwnImportFormats(TextSegment("SelectAuftrag")[0].ToStdString(), JOB_EXTENSION,
                                               ClassIDs::AuftragId);
}

bool SelectAuftrag::BuildNewObject(boost::shared_ptr<objectId>& rxResult)
{
    const boost::shared_ptr<AuftragId> alJob = AppServices::Get().CreateJobByWizard(amCondition, rmJobs.GetCustomer());
    // No job from the wizard means nothing was made, and rxResult stays untouched.
    if (!alJob)
        return false;
    rxResult = alJob;
    return true;
}

void SelectAuftrag::ModifyObjectDlg(const boost::shared_ptr<objectId>& rxObject, bool& rxChanged, bool axReadOnly)
{
    // Set first, so that every early return reports no change; it turns true only after a
    // successful store.
    rxChanged = false;
    const boost::shared_ptr<AuftragId> alJob = boost::dynamic_pointer_cast<AuftragId>(rxObject);
    if (!alJob)
        return;
    const boost::shared_ptr<Auftrag> alBody = alJob->GetAuftrag();
    if (!alBody)
        return;
    LockGuard alLock(*alJob);
    // The lock is tried last and only when nothing else already makes the job read-only. A result
    // other than 0 from Lock also means read-only.
    const bool alReadOnly = axReadOnly || IsReadOnly(*alJob) || IsCurrentJob(*alJob) || alLock.Lock() != 0;
    if (alReadOnly)
        TellReadOnlyByGroup(this, *alJob);
    // Must be taken before the editor opens, because the editor gets the body itself and not a
    // copy.
    const JobBeforeEdit alBefore(*alBody, alJob.get());
    // A read-only job is still shown in the editor, but even a confirmed dialog then returns
    // before anything is stored.
    if (!Editors::Get().EditJob(this, TextSegment("MyApp")[5], EDIT_JOB_HELP_ID, alReadOnly, *alBody) ||
        alReadOnly)
        return;
    // Copies just the objectId part of the edited body to the job's id object, so that both agree,
    // for instance in the name, before the store.
    static_cast<objectId&>(*alJob) = static_cast<const objectId&>(*alBody);
    // A refused or failed store leaves the job as stored, and says why.
    if (const PtErrorCode alResult = alJob->Store(PT_DEPTH_ALL); alResult != PT_OK)
    {
        alBefore.PutBack();
        RefusedWrite::TellFailed(this, alJob->GetBezeichnung(), alResult, false);
        return;
    }
    rxChanged = true;
}

void SelectAuftrag::CheckImportObjects(Objects& rxObjects)
{
    // A declined confirmation stores nothing. Jobs loaded from the instrument pass through here
    // too.
    if (!ConfirmDialog(this, TextSegment("SelectAuftrag")[5]).DoConfirm(rxObjects))
        return;
    const Objects alCopy = rxObjects;
    rmJobs.StoreImportedJobs(alCopy);
}

void SelectAuftrag::RemoveUnusedDefaultCustomer()
{
    CustomerQuery alQuery;
    alQuery.SetExactNameCondition("Default");
    // The query shows no progress of its own.
    Objects alFound;
    {
        // The inner block ends the pause right after the query.
        WaitVisualizerPause alPause;
        alFound = alQuery.Execute(true);
    }
    if (alFound.empty())
        return;
    const boost::shared_ptr<Kunde> alDefault = boost::dynamic_pointer_cast<Kunde>(alFound.front());
    if (!alDefault)
        return;
    // The check and the deletion in one transaction: a job stored under the
    // customer meanwhile keeps it.
    TransactionGuardSQL alGuard;
    // A customer that still has dependants is kept. The commit follows in both cases, and an error
    // before it passes to the caller, which in DoImport logs it.
    if (KundeSQL::GetDependants(alDefault->GetDbId("Customer")).empty())
        alDefault->Delete(PT_DEPTH_OBJECT);
    alGuard.Commit();
}
