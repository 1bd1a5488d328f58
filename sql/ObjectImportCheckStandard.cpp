#include "sql/ObjectImportCheckStandard.h"

#include "domain/Kunde.h"
#include "domain/Standard.h"
#include "domain/StandardQuery.h"
#include "sql/ObjectImportRenaming.h"

namespace
{
// The import customer, else the standard's own customer when it loads.
boost::shared_ptr<Kunde> QueryCustomer(objectId& rxObject)
{
    if (boost::shared_ptr<Kunde> alCustomer = GetImportCustomer())
        return alCustomer;
    boost::shared_ptr<Kunde> alOwn;
    if (Standard* plStandard = dynamic_cast<Standard*>(&rxObject))
        plStandard->GetKundeLink().Load(alOwn);
    return alOwn;
}
} // namespace

bool ObjectImportCheckStandard::CheckObject(objectId& rxObject)
{
    const boost::shared_ptr<Kunde> alCustomer = QueryCustomer(rxObject);
    const std::string alScope = NameScope(alCustomer.get(), rxObject);
    if (!IsNameFree(rxObject) || WasGiven(alScope, rxObject.GetBezeichnung(), rxObject))
    {
        RenameUntilFree(rxObject, [&](const String& rxName) {
            StandardQuery alQuery;
            alQuery.SetExactNameCondition(rxName.ToStdString());
            alQuery.SetOwnerGroupCondition(rxObject.GetOwnerGroup());
            if (alCustomer)
                alQuery.SetCustomer(*alCustomer);
            return WasGiven(alScope, rxName, rxObject) || !alQuery.Execute(true).empty();
        });
    }
    AddName(rxObject.GetBezeichnung().ToStdString());
    NoteGiven(alScope, rxObject);
    return true;
}
