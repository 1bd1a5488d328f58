/*
 * Supplies the renaming loop, the text that marks where a name must be unique, and one import
 * customer shared by the whole process.
 */
#include "sql/ObjectImportRenaming.h"

#include "domain/Kunde.h"
#include "platform/objdb/objectId.h"

namespace
{
boost::shared_ptr<Kunde>& ImportCustomer()
{
    static boost::shared_ptr<Kunde> agCustomer;
    return agCustomer;
}
} // namespace

void RenameUntilFree(objectId& rxObject, const boost::function<bool(const String&)>& rxTaken)
{
    // The base is copied before the loop so that numbers do not pile up: "Bolt" becomes "Bolt
    // (2)", then "Bolt (3)". The loop ends only when rxTaken answers false.
    const String alBase = rxObject.GetBezeichnung();
    for (int alCounter = 2; rxTaken(rxObject.GetBezeichnung()); ++alCounter)
        rxObject.SetBezeichnung(alBase + String(" (") + String(std::to_string(alCounter)) + String(")"));
}

std::string NameScope(const Kunde* pxCustomer, const objectId& rxObject)
{
    std::string alCustomer;
    // The prefix keeps an unstored customer named "17" ("new 17") apart from the stored customer
    // with id 17 ("17").
    if (pxCustomer)
        alCustomer = pxCustomer->GetDbId("Customer") != 0 ? std::to_string(pxCustomer->GetDbId("Customer"))
                                                           : "new " + pxCustomer->GetBezeichnung().ToStdString();
    return alCustomer + '\x1f' + rxObject.GetOwnerGroup();
}

void SetImportCustomer(const boost::shared_ptr<Kunde>& rxCustomer)
{
    ImportCustomer() = rxCustomer;
}

void ResetImportCustomer()
{
    ImportCustomer().reset();
}

boost::shared_ptr<Kunde> GetImportCustomer()
{
    return ImportCustomer();
}
