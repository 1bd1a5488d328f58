/*
 * Gives a standard a free name in two stages: a look at the names held in memory, and only on a
 * hit there a query for each candidate. The final name goes into both records, so later standards
 * of the run meet it.
 */
#include "sql/ObjectImportCheckStandard.h"

#include "domain/Kunde.h"
#include "domain/Standard.h"
#include "domain/StandardQuery.h"
#include "sql/KundeSQL.h"
#include "sql/ObjectImportRenaming.h"

#include <utility>

namespace
{
std::unordered_set<std::string> StandardNames(const Kunde& rxCustomer)
{
    std::unordered_set<std::string> alNames;
    for (CustomerDependant& rlStandard : KundeSQL::GetStandards(rxCustomer.GetDbId("Customer")))
        alNames.insert(std::move(rlStandard.amName));
    return alNames;
}

// The import customer, else the standard's own customer when it loads.
boost::shared_ptr<Kunde> QueryCustomer(objectId& rxObject)
{
    // The import customer goes before the standard's own link. With no customer at all, the query
    // is not limited to one.
    if (boost::shared_ptr<Kunde> alCustomer = GetImportCustomer())
        return alCustomer;
    boost::shared_ptr<Kunde> alOwn;
    if (Standard* plStandard = dynamic_cast<Standard*>(&rxObject))
        plStandard->GetKundeLink().Load(alOwn);
    return alOwn;
}
} // namespace

ObjectImportCheckStandard::ObjectImportCheckStandard(const Kunde& rxCustomer)
    : ObjectImportCheckImpl(StandardNames(rxCustomer))
{
}

bool ObjectImportCheckStandard::CheckObject(objectId& rxObject)
{
    const boost::shared_ptr<Kunde> alCustomer = QueryCustomer(rxObject);
    const std::string alScope = NameScope(alCustomer.get(), rxObject);
    // Name and key made once; only a renamed object makes them again.
    std::string alName = rxObject.GetBezeichnung().ToStdString();
    std::string alKey = GivenKey(alScope, rxObject.GetBezeichnung(), alName);
    // The stored names carry no customer or group, so a hit may be no real clash: the loop first
    // asks about the unchanged name and keeps it if nothing in its scope holds it. When the names
    // could not be loaded, each standard takes this path.
    if (!IsNameFree(alName) || WasGivenKey(alKey, rxObject))
    {
        RenameUntilFree(rxObject, [&](const String& rxName) {
            StandardQuery alQuery;
            alQuery.SetExactNameCondition(rxName.ToStdString());
            alQuery.SetOwnerGroupCondition(rxObject.GetOwnerGroup());
            alQuery.SetEveryRowCondition();
            if (alCustomer)
                alQuery.SetCustomer(*alCustomer);
            return WasGiven(alScope, rxName, rxObject) || alQuery.FindsAny();
        });
        alName = rxObject.GetBezeichnung().ToStdString();
        alKey = GivenKey(alScope, rxObject.GetBezeichnung(), alName);
    }
    // The plain name catches an exact repeat, and the key also catches another spelling: after
    // "Bolt", "BOLT" clashes in the same scope.
    AddName(alName);
    NoteGivenKey(std::move(alKey), rxObject);
    return true;
}
