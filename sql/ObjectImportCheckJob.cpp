#include "sql/ObjectImportCheckJob.h"

#include "domain/JobQuery.h"
#include "domain/Kunde.h"
#include "sql/ObjectImportRenaming.h"

bool ObjectImportCheckJob::CheckObject(objectId& rxObject)
{
    const boost::shared_ptr<Kunde> alCustomer = GetImportCustomer();
    RenameUntilFree(rxObject, [&](const String& rxName) {
        JobQuery alQuery;
        alQuery.SetNameCondition(rxName.ToStdString());
        alQuery.SetOwnerGroupCondition(rxObject.GetOwnerGroup());
        if (alCustomer)
            alQuery.SetCustomer(*alCustomer);
        return !alQuery.Execute(true).empty();
    });
    return true;
}
