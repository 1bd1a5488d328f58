#include "sql/ObjectImportCheckJob.h"

#include "domain/JobQuery.h"
#include "domain/Kunde.h"
#include "sql/ObjectImportRenaming.h"

bool ObjectImportCheckJob::CheckObject(objectId& rxObject)
{
    const boost::shared_ptr<Kunde> alCustomer = GetImportCustomer();
    const std::string alScope = NameScope(alCustomer.get(), rxObject);
    RenameUntilFree(rxObject, [&](const String& rxName) {
        JobQuery alQuery;
        alQuery.SetExactNameCondition(rxName.ToStdString());
        alQuery.SetOwnerGroupCondition(rxObject.GetOwnerGroup());
        if (alCustomer)
            alQuery.SetCustomer(*alCustomer);
        return WasGiven(alScope, rxName, rxObject) || !alQuery.Execute(true).empty();
    });
    NoteGiven(alScope, rxObject);
    return true;
}
