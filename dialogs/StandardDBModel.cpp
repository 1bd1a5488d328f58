/*
 * Supplies the standards query for the card index and writes new or imported standards to the
 * database. Both store methods take the model's current customer and link it to the standard
 * before storing, so the customer has to be set first. After their work they announce a general
 * update, which makes the views list the standards afresh.
 */
#include "dialogs/StandardDBModel.h"

#include "domain/Kunde.h"
#include "domain/RefusedWrite.h"
#include "domain/Standard.h"
#include "domain/StandardQuery.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/base/WaitHandler.h"
#include "platform/objdb/TransactionGuardSQL.h"
#include "platform/util/TextSegment.h"
#include "platform/util/WaitVisualizer.h"

#include <stdexcept>

namespace
{
// More standards than this show a progress window.
constexpr size_t PROGRESS_FROM = 5;
} // namespace

StandardDBModel::StandardDBModel() : CustomerDBModel(ClassIDs::Standard, "Customer") {}

StandardDBModel::~StandardDBModel() = default;

std::unique_ptr<ObjectIdQuery> StandardDBModel::MakeQuery()
{
    return std::make_unique<StandardQuery>();
}

void StandardDBModel::SetQueryCustomer(ObjectIdQuery& rxQuery, const Kunde& rxCustomer)
{
    // The cast relies on the query being the StandardQuery that MakeQuery creates; another query
    // type here would be undefined behaviour.
    static_cast<StandardQuery&>(rxQuery).SetCustomer(rxCustomer);
}

void StandardDBModel::SetSelectedFilter(const std::string& rxName)
{
    WaitHandler alWait;
    CustomerDBModel::SetSelectedFilter(rxName);
}

void StandardDBModel::SetCustomer(const boost::shared_ptr<Kunde>& rxCustomer)
{
    // The customer is set before the announcement, so views that react to it already find the new
    // one.
    SetCustomerDirect(rxCustomer);
    ModelChanged(GENERAL_UPDATE);
}

void StandardDBModel::StoreImportedStandards(const Objects& rxObjects)
{
    const boost::shared_ptr<Kunde> alCustomer = GetCustomer();
    const TextSegment alTexts("SelectAndEditStandard");
    WaitVisualizer alProgress(RegisterTopWindow::GetActiveTopWindow(), alTexts[8], alTexts[10], true, false);
    if (rxObjects.size() > PROGRESS_FROM)
        alProgress.Show();
    WaitHandler alWait;
    {
        // The block ends the transaction before ModelChanged is called, so views that read again
        // find the committed standards.
        TransactionGuardSQL alTransaction;
        size_t alCount = 0;
        for (const boost::shared_ptr<objectId>& rlObject : rxObjects)
        {
            const boost::shared_ptr<Standard> alStandard = boost::dynamic_pointer_cast<Standard>(rlObject);
            // Other objects are skipped without an error but stay in the total: with 6 standards
            // among 8 objects the last progress shown is 5/8.
            if (!alStandard)
                continue;
            alProgress.DisplayProgress(double(alCount) / double(rxObjects.size()), alStandard->GetBezeichnung());
            alStandard->GetKundeLink().Set(alCustomer);
            if (alStandard->Store(PT_DEPTH_ALL) != PT_OK)
            {
                // One refused standard also takes back those stored before it. The throw passes
                // over ModelChanged, so the views are not told.
                alTransaction.Rollback();
                throw std::runtime_error(std::string("StandardDBModel: ") +
                                         alStandard->GetBezeichnung().ToStdString());
            }
            ++alCount;
        }
        if (!alTransaction.Commit())
            throw std::runtime_error("StandardDBModel: commit");
    }
    ModelChanged(GENERAL_UPDATE);
}

void StandardDBModel::StoreNewStandard(const boost::shared_ptr<Standard>& rxStandard)
{
    const boost::shared_ptr<Kunde> alCustomer = GetCustomer();
    if (!alCustomer || !rxStandard)
        return;
    rxStandard->GetKundeLink().Set(alCustomer);
    // Unlike in the import, a refused store is told to the user and not thrown, and the views are
    // refreshed all the same.
    if (const PtErrorCode alResult = rxStandard->Store(PT_DEPTH_ALL); alResult != PT_OK)
        RefusedWrite::TellFailed(RegisterTopWindow::GetActiveTopWindow(), rxStandard->GetBezeichnung(), alResult, false);
    ModelChanged(GENERAL_UPDATE);
}
