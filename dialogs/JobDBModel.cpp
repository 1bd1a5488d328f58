/*
 * Supplies the customer-filtered list model with jobs: its query, its initial filter and the
 * storing of imported jobs. The import gives each job the customer from GetCustomer and stores it
 * in a transaction of its own, so one failure does not undo the jobs before it. The change is
 * announced once, after the last job.
 */
#include "dialogs/JobDBModel.h"

#include "domain/AuftragId.h"
#include "domain/JobQuery.h"
#include "domain/Kunde.h"
#include "platform/base/Boxes.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/base/WaitHandler.h"
#include "platform/objdb/TransactionGuardSQL.h"
#include "platform/util/TextSegment.h"
#include "platform/util/UserConfig.h"
#include "platform/util/WaitVisualizer.h"

namespace
{
// More jobs than this show a progress window.
constexpr size_t PROGRESS_FROM = 3;

// Stores one job in its own transaction; true when it was committed.
bool StoreJob(AuftragId& rxJob, const boost::shared_ptr<Kunde>& rxCustomer)
{
    try
    {
        TransactionGuardSQL alTransaction;
        // Set before Store, so that the customer is saved with the job.
        rxJob.SetKunde(rxCustomer);
        if (rxJob.Store(PT_DEPTH_ALL) != PT_OK)
        {
            alTransaction.Rollback();
            return false;
        }
        return alTransaction.Commit();
    }
    catch (const std::exception&)
    {
        return false;
    }
}
} // namespace

JobDBModel::JobDBModel() : CustomerDBModel(ClassIDs::AuftragId, "JobCustomer") {}

JobDBModel::~JobDBModel() = default;

std::unique_ptr<ObjectIdQuery> JobDBModel::MakeQuery()
{
    return std::make_unique<JobQuery>();
}

void JobDBModel::SetQueryCustomer(ObjectIdQuery& rxQuery, const Kunde& rxCustomer)
{
    // The cast holds only because MakeQuery above creates a JobQuery; the two must change
    // together.
    static_cast<JobQuery&>(rxQuery).SetCustomer(rxCustomer);
}

void JobDBModel::InitCustomerFilter(const boost::shared_ptr<Kunde>& rxCustomer)
{
    // A stored filter wins over the given customer; with neither, the current filter stays.
    std::string alName = ReadStoredFilter();
    if (alName.empty() && rxCustomer)
        alName = rxCustomer->GetBezeichnung().ToStdString();
    if (!alName.empty())
        SetSelectedFilter(alName);
}

int JobDBModel::StoreImportedJobs(const Objects& rxObjects)
{
    const boost::shared_ptr<Kunde> alCustomer = GetCustomer();
    const TextSegment alTexts("SelectAndEditAuftrag");
    WaitVisualizer alProgress(RegisterTopWindow::GetActiveTopWindow(), alTexts[8], alTexts[10], true, false);
    if (rxObjects.size() > PROGRESS_FROM)
        alProgress.Show();
    WaitHandler alWait;
    int alStored = 0;
    for (const boost::shared_ptr<objectId>& rlObject : rxObjects)
    {
        const boost::shared_ptr<AuftragId> alJob = boost::dynamic_pointer_cast<AuftragId>(rlObject);
        if (!alJob)
            continue;
        // Counts stored jobs against all objects, so failed and skipped ones do not move it: with
        // four objects and one stored it shows 0.25.
        alProgress.DisplayProgress(double(alStored) / double(rxObjects.size()), alJob->GetBezeichnung());
        if (StoreJob(*alJob, alCustomer))
            ++alStored;
        else
        {
            MessBox alBox(nullptr, WB_OK, TextSegment("Job1ToQ27")[4],
                          TextSegment("SelectAuftrag")[8] + alJob->GetBezeichnung());
            alBox.Execute();
        }
    }
    // Reached after failures too, even with no job stored.
    ModelChanged(GENERAL_UPDATE);
    return alStored;
}
