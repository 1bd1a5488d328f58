// The job card index's transfer of jobs to and from the instrument through
// the instrument's job file functions of the data exchange.

#include "dialogs/SelectAuftrag.h"

#include "dialogs/JobDBModel.h"
#include "domain/AppServices.h"
#include "domain/AuftragId.h"
#include "domain/ExchangeServices.h"
#include "domain/GrundEinstellung.h"
#include "domain/JobQuery.h"
#include "domain/Kunde.h"
#include "platform/base/Boxes.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/instrument/SPMLib.h"
#include "platform/objui/CardIndexRights.h"
#include "platform/util/TextSegment.h"
#include "platform/util/ui/TextInputDialog.h"

#include <boost/make_shared.hpp>

#include <set>

namespace
{
constexpr long INSTRUMENT_BUTTON_GAP = 2;

// The jobs of every customer that bears the name, in one statement.
class NamesakeCustomersJobQuery : public JobQuery
{
public:
    // Keeps its own copy of the name, since the condition is built later, when the query asks for
    // it.
    explicit NamesakeCustomersJobQuery(const String& rxCustomerName) : amCustomerName(rxCustomerName.ToStdString()) {}
    std::string GetAdditionalWhereConditions() override
    {
        // Begins with AND because it is added to conditions already there. The customer's name is
        // found in ObjectInfo, hence the join, and IN admits several customers of the same name.
        return "AND Job.CustomerID IN (SELECT Customer.ID FROM Customer INNER JOIN ObjectInfo AS CustomerInfo"
               " ON (Customer.ObjectInfoID = CustomerInfo.ID) WHERE CustomerInfo.Name = " +
               Bind(amCustomerName) + ")";
    }

private:
    std::string amCustomerName;
};
} // namespace

void SelectAuftrag::AddInstrumentButtons()
{
    ExchangeServices& rlExchange = ExchangeServices::Get();
    // The buttons need an instrument with a file system, and the information button as the place
    // to insert at.
    if (!SPMLib::Instance() || !SPMLib::Instance()->HasFileSystem() || !GetButton(SELECTFLAG_INFO))
        return;
    const bool alUpload = rlExchange.IsJobUploadImplemented();
    const bool alDownload = rlExchange.IsJobDownloadImplemented();
    if (!alUpload && !alDownload)
        return;
    const TextSegment alTexts("SelectAuftrag");
    // The new buttons take the information button's place; it moves down.
    SetCursor(SELECTFLAG_INFO);
    // Upload is meant from the instrument's side: it brings the button that loads a job from
    // there, while download brings the one that sends.
    if (alUpload)
        AddButton(alTexts[10], LOAD_FROM_INSTRUMENT, Link(this, &SelectAuftrag::LoadJobFromQ27Hdl),
                  Bitmap(ResId(1026)), Bitmap(ResId(1226)));
    if (alDownload)
    {
        AddGap(INSTRUMENT_BUTTON_GAP);
        AddButton(alTexts[9], SEND_TO_INSTRUMENT, Link(this, &SelectAuftrag::SaveJobsToQ27Hdl), Bitmap(ResId(1025)),
                  Bitmap(ResId(1225)));
    }
    // Ends the insertion at the information button, so that later additions do not land there.
    SetCursor(0);
    // Gives the new load button its proper state at once, as it depends on the import being
    // available.
    RefreshButtons();
}

// The lock mode is handed on to the selection; objects that are not jobs are left out of the
// result.
std::vector<boost::shared_ptr<AuftragId>> SelectAuftrag::GetSelectedJobs(PtLockMode axMode)
{
    Objects alSelected;
    GetSelected(alSelected, axMode);
    std::vector<boost::shared_ptr<AuftragId>> alJobs;
    for (const boost::shared_ptr<objectId>& rlObject : alSelected)
        if (auto alJob = boost::dynamic_pointer_cast<AuftragId>(rlObject))
            alJobs.push_back(alJob);
    return alJobs;
}

long SelectAuftrag::SaveJobsToQ27Hdl(void*)
{
    // No lock is asked for, since the jobs are only read and sent.
    for (const boost::shared_ptr<AuftragId>& rlJob : GetSelectedJobs(PT_NO_LOCK))
    {
        // The instrument gets the job as stored now; the conversion reports its own errors.
        rlJob->Refresh();
        ExchangeServices::Get().SaveTWJobToQ27(*rlJob);
    }
    return 0;
}

// Needs a chosen customer, which the caller has checked. rxName is the proposal on entry and the
// accepted name on a true return.
bool SelectAuftrag::AcceptJobName(String& rxName)
{
    const boost::shared_ptr<Kunde> alCustomer = rmJobs.GetCustomer();
    // Read once before the loop; each name the user tries is checked against this set.
    std::set<String> alTaken;
    NamesakeCustomersJobQuery alQuery(alCustomer->GetBezeichnung());
    for (const boost::shared_ptr<objectId>& rlJob : alQuery.Execute(true))
        alTaken.insert(rlJob->GetBezeichnung());
    const TextSegment alTexts("Job1ToQ27");
    // Offers the present name for editing and changes rxName only when the input was confirmed.
    const auto lAskName = [this, &alTexts, &rxName] {
        TextInputDialog alInput(this, alTexts[8], alTexts[12], rxName);
        RegisterTopWindow alTop(&alInput);
        if (alInput.Execute() == 0)
            return false;
        rxName = alInput.GetText();
        return true;
    };
    // Every entered name goes through all checks again. If "A" is taken and the user answers Yes
    // and enters "B", the next round tests "B"; an empty input leads back to the question.
    for (;;)
    {
        // A job needs a name: an empty one is asked again.
        if (rxName.IsEmpty())
        {
            if (!lAskName())
                return false;
            continue;
        }
        if (alTaken.count(rxName) == 0)
            return true;
        WarningBox alBox(this, WB_YES_NO_CANCEL,
                         alTexts[10] + String("\"") + rxName + String("\"") + alTexts[11]);
        switch (alBox.Execute())
        {
        case RET_YES:
            if (!lAskName())
                return false;
            break;
        // No keeps the name although another job bears it.
        case RET_NO:
            return true;
        // Cancel, or any other answer, stops the whole loading.
        default:
            return false;
        }
    }
}

long SelectAuftrag::LoadJobFromQ27Hdl(void*)
{
    const boost::shared_ptr<Kunde> alCustomer = rmJobs.GetCustomer();
    // Loading imports a job: the import's right, as the user holds it now.
    if (!alCustomer || !CardIndexRights::MayPress(this, ClassIDs::AuftragId, SELECTFLAG_IMPORT))
        return 0;
    try
    {
        // A new job already tied to the customer, for the transfer to fill. It is not stored until
        // CheckImportObjects, so the returns before that leave the database without it.
        const auto alJob = boost::make_shared<AuftragId>(NewJobEinstellung(), MeasuringCondition(), alCustomer);
        if (!ExchangeServices::Get().LoadTWJobFromQ27(*alJob))
            return 0;
        String alName = alJob->GetBezeichnung();
        if (!AcceptJobName(alName))
            return 0;
        alJob->SetBezeichnung(alName);
        alCustomer->ClearJobs();
        Objects alLoaded{alJob};
        // Takes the same way as a file import, with the user's confirmation before the store.
        CheckImportObjects(alLoaded);
    }
    catch (const std::exception& rxError)
    {
        // The jobs to compare names with could not be read: nothing stored.
        ErrorBox(this, WB_OK, TextSegment("SelectObjects")[18] + String(rxError.what())).Execute();
    }
    // Reached after a store, a declined confirmation and a reported error alike; the earlier
    // returns skip it.
    Refresh(false);
    return 0;
}
