/*
 * Runs the card indexes and editors behind the Editors interface as local objects that end with
 * the call; the Make functions instead hand out shared objects. For the job and standard indexes a
 * model first gets its title, help id, selection mode and functions, and the dialog is then built
 * on it. The editor functions pass the caller's object on and return the editor's answer. The
 * class keeps no state of its own between calls.
 */
#include "dialogs/DialogEditors.h"

#include "dialogs/AuftragAendernWin.h"

#include "dialogs/CustomerObjectInfoDialog.h"
#include "dialogs/EditKunde.h"
#include "dialogs/EditSerie.h"
#include "dialogs/EditStandard.h"
#include "platform/objui/ObjectIdEditor.h"
#include "dialogs/DelFromTo.h"
#include "dialogs/JobDBModel.h"
#include "dialogs/ObjectTreeNodes.h"
#include "dialogs/SelectAndEditKunde.h"
#include "dialogs/SelectAndEditStandard.h"
#include "dialogs/StandardDBModel.h"
#include "dialogs/SelectAuftrag.h"
#include "domain/AppServices.h"
#include "domain/Auftrag.h"
#include "domain/Kunde.h"
#include "platform/base/AccessControl.h"
#include "platform/colour/CMetry.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/users/AccessRights.h"
#include "platform/util/HelpTopicFiles.h"
#include "platform/util/TextSegment.h"
#include "platform/wizard/MeasurementDialog.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <climits>

namespace
{
constexpr int OPEN_JOB_HELP_ID = 35;
constexpr int REPEAT_JOB_HELP_ID = 36;
constexpr int MANAGE_JOBS_HELP_ID = 57;
constexpr int STANDARDS_HELP_ID = 61;
constexpr int CUSTOMERS_HELP_ID = 67;
} // namespace

// The caller decides which functions the index offers. Nothing chosen is handed back, so the
// answer of ExecuteView is dropped.
void DialogEditors::ManageJobs(Window* pxParent, const std::vector<int>& rxFunctions,
                               const boost::shared_ptr<Kunde>& rxCustomer, const MeasuringCondition& rxCondition)
{
    JobDBModel alModel;
    alModel.SetWindowName(TextSegment("DBMenuTitel")[0].ToStdString());
    alModel.SetHelpId(MANAGE_JOBS_HELP_ID, std::string());
    alModel.SetSelectionMode(0);
    for (int alId : rxFunctions)
        alModel.EnableFunction(alId);
    // Without a customer the model's filter is simply not initialised here; the current customer
    // is not put in its place, unlike in ChooseJobs.
    if (rxCustomer)
        alModel.InitCustomerFilter(rxCustomer);
    SelectAuftrag alDialog(pxParent, alModel, rxCondition);
    alDialog.ExecuteView();
}

bool DialogEditors::SelectJobs(Window* pxParent, const MeasuringCondition& rxCondition,
                               std::vector<boost::shared_ptr<objectId>>& rxChosen)
{
    return ChooseJobs(pxParent, rxCondition, 2, OPEN_JOB_HELP_ID, HelpTopicFiles::Opening_a_job, rxChosen);
}

bool DialogEditors::SelectJobsToRepeat(Window* pxParent, const MeasuringCondition& rxCondition,
                                       std::vector<boost::shared_ptr<objectId>>& rxChosen)
{
    return ChooseJobs(pxParent, rxCondition, 3, REPEAT_JOB_HELP_ID, HelpTopicFiles::Opening_repeat_job, rxChosen);
}

// Shared by opening and repeating jobs, which differ only in the title text, the help id and the
// help page. True promises at least one entry in rxChosen.
bool DialogEditors::ChooseJobs(Window* pxParent, const MeasuringCondition& rxCondition, int axTitle, int axHelpId,
                               const std::string& rxPage, std::vector<boost::shared_ptr<objectId>>& rxChosen)
{
    // Emptied before anything else, so a cancelled dialog cannot leave the caller with the entries
    // of an earlier choice.
    rxChosen.clear();
    JobDBModel alModel;
    alModel.SetWindowName(TextSegment("MyApp")[axTitle].ToStdString());
    alModel.SetHelpId(axHelpId, std::string());
    alModel.SetSelectionMode(1);
    for (int alId : {SELECT_CHOOSE, SELECT_COMMON})
        alModel.EnableFunction(alId);
    // Choosing is open to everyone, but printing is added only with the right for it. The
    // functions are enabled before the dialog is built on the model.
    if (AccessControl::UserHasAccessRight(AccessRights::TW_Jobs_Print()))
        alModel.EnableFunction(SELECT_PRINT);
    alModel.InitCustomerFilter(AppServices::Get().GetCurrentCustomer());
    // Declared outside the block because the dialog is destroyed at its end, while the answer and
    // the model are still needed to fetch the selection.
    bool alDone = false;
    {
        SelectAuftrag alDialog(pxParent, alModel, rxCondition);
        alDialog.ChangeHelpId(0, String(rxPage));
        alDone = alDialog.ExecuteView();
    }
    if (alDone)
        rxChosen = alModel.GetSelectedObjects();
    // OK with no entry selected counts as no choice, so a caller may take the first element after
    // true without testing the size.
    return alDone && !rxChosen.empty();
}

boost::shared_ptr<objectId> DialogEditors::MakeAuftragIdKartei(const boost::shared_ptr<Kunde>& rxCustomer)
{
    return boost::make_shared<AuftragIdKartei>(rxCustomer);
}

boost::shared_ptr<objectId> DialogEditors::MakeStandardKartei(const boost::shared_ptr<Kunde>& rxCustomer)
{
    return boost::make_shared<StandardKartei>(rxCustomer);
}

void DialogEditors::ManageStandards(Window* pxParent, const String& rxTitle, const std::vector<int>& rxFunctions,
                                    const boost::shared_ptr<Kunde>& rxCustomer)
{
    StandardDBModel alModel;
    alModel.SetWindowName(rxTitle.ToStdString());
    alModel.SetHelpId(STANDARDS_HELP_ID, std::string());
    alModel.SetSelectionMode(0);
    for (int alId : rxFunctions)
        alModel.EnableFunction(alId);
    // As with the jobs, a null customer leaves the model without a customer setting.
    if (rxCustomer)
        alModel.SetCustomer(rxCustomer);
    SelectAndEditStandard alIndex(pxParent, alModel);
    alIndex.ExecuteView();
}

void DialogEditors::ManageCustomers(Window* pxParent, const String& rxTitle, long axFlags)
{
    // This index takes its title, help and flags directly instead of from a model made here;
    // ManageObjects then gets the class id of the customers.
    SelectAndEditKunde alIndex(pxParent, rxTitle, HelpIndex(CUSTOMERS_HELP_ID, String()), 1, axFlags, 0);
    alIndex.ManageObjects(ClassIDs::Kunde);
}

boost::shared_ptr<DBObjectInfoDialog> DialogEditors::MakeCustomerInfoPane(Window* pxParent)
{
    return boost::make_shared<CustomerObjectInfoDialog>(pxParent);
}

bool DialogEditors::MeasureReference(Window* pxParent, TPtMesswert& rxValue)
{
    // The filter is read from the global measuring conditions when the dialog is made, so each
    // call starts with the filter in force at that moment.
    const ValueFilterType alFilter =
        CMetry::Instance().GetMeasuringConditions().GetPhysicalConditions().GetActualFilter().GetFilterType();
    MeasurementDialog alDialog(pxParent, TextSegment("SelectObject")[18], TextSegment("ImportierDialog")[1], alFilter,
                               {MeasurementStep::eMeasure, MeasurementStep::eHueRelay});
    alDialog.SetMeasurement(rxValue);
    // The dialog's value is copied back only after a successful run; on cancel rxValue still holds
    // the preset.
    if (!alDialog.Run())
        return false;
    rxValue = alDialog.GetMeasurement();
    return true;
}

// Inside this class the plain name EditKunde means this method, so the editor class needs the
// leading "::". The same holds for EditSerie and EditStandard below.
bool DialogEditors::EditKunde(Window* pxParent, const String& rxTitle, Kunde& rxCustomer, bool axReadOnly)
{
    ::EditKunde alEditor(pxParent, rxTitle);
    return alEditor.Edit(rxCustomer, axReadOnly);
}

bool DialogEditors::EditGruppe(Window* pxParent, const String& rxTitle, Gruppe& rxGroup)
{
    // A group is edited purely as an objectId, so this editor shows nothing that is special to
    // groups.
    return EditObjectName(pxParent, rxTitle, rxGroup);
}

bool DialogEditors::EditObjectName(Window* pxParent, const String& rxTitle, objectId& rxObject)
{
    ObjectIdEditor alEditor(pxParent, rxTitle, HelpIndex());
    // The second argument is the read-only switch: false lets the user change the object. The same
    // call in EditKunde passes true for a customer that is only shown.
    return alEditor.edit(rxObject, false);
}

bool DialogEditors::EditObjectNameLabelled(Window* pxParent, const String& rxTitle, const String& rxNameLabel,
                                           const String& rxInfoLabel, objectId& rxObject)
{
    ObjectIdEditor alEditor(pxParent, rxTitle, rxNameLabel, rxInfoLabel, HelpIndex());
    return alEditor.edit(rxObject, false);
}

bool DialogEditors::EditJob(Window* pxParent, const String& rxTitle, int axHelpId, bool axReadOnly, Auftrag& rxJob)
{
    AuftragAendernWin alDialog(pxParent, rxTitle, static_cast<unsigned long>(axHelpId));
    if (axReadOnly)
        alDialog.SetReadOnly();
    // The caller keeps the job; the dialog only copies into and out of it.
    boost::shared_ptr<Auftrag> plJob(&rxJob, [](Auftrag*) {});
    // The deleter does nothing, so dropping the last copy of plJob does not destroy rxJob. A copy
    // kept beyond this call would not keep the job alive either, so the pointer must not outlast
    // the caller's object.
    return alDialog.Execute(plJob);
}

bool DialogEditors::AskDeleteRange(Window* pxParent, const String& rxSerie, int& rxFirst, int& rxLast,
                                   bool& rxConfirm)
{
    // The limit is applied while the value is still unsigned: 3000000000 becomes 2147483647.
    // Converting first could turn it into a negative number.
    const auto ToInt = [](uint32_t axValue) { return int(std::min<uint32_t>(axValue, INT_MAX)); };
    // Negative numbers start as 0, because -1 converted to 32 unsigned bits would appear in the
    // field as 4294967295.
    uint32_t alFirst = uint32_t(std::max(rxFirst, 0)), alLast = uint32_t(std::max(rxLast, 0));
    DelFromTo alDialog(pxParent);
    // On Cancel the converted copies are thrown away, so the caller's numbers stay as they were,
    // even negative ones. rxConfirm goes straight through and is written by the dialog only on OK.
    if (!alDialog.Execute(rxSerie, alFirst, alLast, rxConfirm))
        return false;
    rxFirst = ToInt(alFirst);
    rxLast = ToInt(alLast);
    return true;
}

bool DialogEditors::EditSerie(Window* pxParent, const String& rxTitle, Serie& rxSerie)
{
    // The empty braces make a null job pointer, which is how the series editor is told that there
    // is no job.
    return EditJobSerie(pxParent, rxTitle, rxSerie, {});
}

bool DialogEditors::EditJobSerie(Window* pxParent, const String& rxTitle, Serie& rxSerie,
                                 const boost::shared_ptr<Auftrag>& rxJob)
{
    ::EditSerie alEditor(pxParent, rxTitle);
    return alEditor.Edit(rxSerie, rxJob);
}

bool DialogEditors::EditStandard(Window* pxParent, const String& rxTitle, Standard& rxStandard)
{
    ::EditStandard alEditor(pxParent, rxTitle);
    return alEditor.Edit(rxStandard);
}
