/*
 * Shows a customer's name and the names of the jobs that a query restricted to this customer
 * finds; for an object that is no customer the pane is left untouched.
 */
#include "dialogs/CustomerObjectInfoDialog.h"

#include "domain/JobQuery.h"
#include "domain/Kunde.h"
#include "platform/util/TextSegment.h"

CustomerObjectInfoDialog::~CustomerObjectInfoDialog() = default;

void CustomerObjectInfoDialog::ShowCustomInfo(const boost::shared_ptr<objectId>& rxObject)
{
    const boost::shared_ptr<Kunde> alCustomer = boost::dynamic_pointer_cast<Kunde>(rxObject);
    if (!alCustomer)
        return;
    // Refreshed before the name is read and the query is restricted, so both use the stored state.
    alCustomer->Refresh();
    SetName(alCustomer->GetBezeichnung().ToStdString());
    JobQuery alQuery;
    alQuery.SetCustomer(*alCustomer);
    std::vector<std::string> alLines;
    for (const boost::shared_ptr<objectId>& rlJob : alQuery.Execute(true))
        alLines.push_back(rlJob->GetBezeichnung().ToStdString());
    SetObjectContent(TextSegment("AuftragIdKartei")[0].ToStdString() + ":", alLines);
}
