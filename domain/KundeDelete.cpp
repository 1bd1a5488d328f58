// Deleting a customer with its jobs and standards.
#include "domain/Kunde.h"

#include "domain/AppServices.h"
#include "domain/AuftragId.h"
#include "domain/RefusedWrite.h"
#include "sql/KundeSQL.h"
#include "platform/base/AccessControl.h"
#include "platform/base/Boxes.h"
#include "platform/objdb/TransactionGuardSQL.h"
#include "platform/util/TextSegment.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace
{
// Yes and No (8256); the extra bit passes through to the box.
const long cgQuestionStyle = WB_YES_NO | 0x2000;
const int cgRefusedText = 13;
const int cgChangedText = 15;

bool MayDeleteAll(const objectId& rxCustomer, const std::vector<CustomerDependant>& rxDependants)
{
    const AccessControl& rlAccess = AccessControl::Get();
    if (!rlAccess.CanWrite(rxCustomer.GetOwnerGroup()))
        return false;
    for (const CustomerDependant& rlDependant : rxDependants)
        if (!rlAccess.CanWrite(rlDependant.amOwnerGroup))
            return false;
    return true;
}

bool SameDependants(const std::vector<CustomerDependant>& rxNow, const std::vector<CustomerDependant>& rxAsked)
{
    return std::equal(rxNow.begin(), rxNow.end(), rxAsked.begin(), rxAsked.end(),
                      [](const CustomerDependant& rxLeft, const CustomerDependant& rxRight) {
                          return rxLeft.amURL == rxRight.amURL && rxLeft.amOwnerGroup == rxRight.amOwnerGroup;
                      });
}

// A job of the customer that another workstation holds keeps the customer
// with everything it has; told with the job's name. A failed look is told
// as a failed delete of the customer.
bool ShownJobInUse(const objectId& rxCustomer, const std::vector<CustomerDependant>& rxDependants)
{
    std::optional<CustomerDependant> alInUse;
    try
    {
        alInUse = KundeSQL::JobInUse(rxDependants);
    }
    catch (const std::exception&)
    {
        RefusedWrite::TellFailed(nullptr, rxCustomer.GetBezeichnung(), PT_ERROR, true);
        return true;
    }
    if (!alInUse)
        return false;
    AuftragId::ShowInUse(String(alInUse->amName));
    return true;
}

// Closes the open job when it is one of the dependants.
void CloseOpenJobAmong(const std::vector<CustomerDependant>& rxDependants)
{
    boost::shared_ptr<AuftragId> plOpen = AppServices::Get().GetCurrentJobId();
    if (!plOpen)
        return;
    const String alOpenURL(plOpen->GetURL());
    for (const CustomerDependant& rlDependant : rxDependants)
        if (String(rlDependant.amURL).EqualsIgnoreCase(alOpenURL))
        {
            AppServices::Get().CloseJob();
            return;
        }
}
} // namespace

bool Kunde::DoDelete()
{
    // Every dependant counts, also those the user cannot read: the
    // customer's mapper deletes them all with it.
    std::vector<CustomerDependant> alDependants;
    try
    {
        alDependants = KundeSQL::GetDependants(GetDbId("Customer"));
    }
    catch (const std::exception&)
    {
        RefusedWrite::TellFailed(nullptr, GetBezeichnung(), PT_ERROR, true);
        return false;
    }
    const TextSegment alTexts("Kunde");
    if (!MayDeleteAll(*this, alDependants))
    {
        ErrorBox(nullptr, WB_OK, alTexts[cgRefusedText]).Execute();
        return false;
    }
    if (ShownJobInUse(*this, alDependants))
        return false;
    if (!alDependants.empty())
    {
        WarningBox alQuestion(AppServices::Get().GetAppWindow(), cgQuestionStyle, alTexts[3] + "\n\n" + alTexts[4]);
        alQuestion.SetText(GetBezeichnung());
        if (alQuestion.Execute() != RET_YES)
            return false;
        CloseOpenJobAmong(alDependants);
    }
    // One transaction: the mapper takes the jobs and standards with it, and
    // only those the user was asked about.
    bool alOthersCame = false;
    PtErrorCode alResult = PT_ERROR;
    try
    {
        TransactionGuardSQL alGuard;
        alOthersCame = !SameDependants(KundeSQL::GetDependants(GetDbId("Customer")), alDependants);
        if (!alOthersCame)
        {
            alResult = Delete(PT_DEPTH_ALL);
            if (alResult == PT_OK && !alGuard.Commit())
                alResult = PT_ROLLED_BACK;
        }
    }
    catch (const std::exception&)
    {
        alResult = PT_ERROR;
    }
    if (alOthersCame)
    {
        ErrorBox(nullptr, WB_OK, alTexts[cgChangedText]).Execute();
        return false;
    }
    // Taken or changed by another workstation since the checks above: the
    // mapper has refused it in its transaction.
    if (alResult == PT_IN_USE && ShownJobInUse(*this, alDependants))
        return false;
    if (alResult == PT_NO_ACCESS)
    {
        ErrorBox(nullptr, WB_OK, alTexts[cgRefusedText]).Execute();
        return false;
    }
    if (alResult != PT_OK)
        RefusedWrite::TellFailed(nullptr, GetBezeichnung(), alResult, true);
    return alResult == PT_OK;
}
