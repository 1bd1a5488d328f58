/*
 * Renames a job until its name is free among the names given in this run and the stored jobs, so
 * it never refuses one. The import customer, if set, decides where the name must be unique, even
 * for a restore.
 */
#include "sql/ObjectImportCheckJob.h"

#include "domain/AuftragId.h"
#include "domain/JobQuery.h"
#include "domain/Kunde.h"
#include "platform/objdb/TableInfos.h"
#include "sql/ObjectImportRenaming.h"

bool ObjectImportCheckJob::CheckObject(objectId& rxObject)
{
    boost::shared_ptr<Kunde> alCustomer = GetImportCustomer();
    if (!alCustomer && amOwnCustomer)
        if (auto* plJob = dynamic_cast<AuftragId*>(&rxObject))
            alCustomer = plJob->GetKunde();
    // A customer not stored yet has no stored jobs.
    const bool alUnstoredCustomer = alCustomer && alCustomer->GetDbId(TableInfos::GetTableName(ClassIDs::Kunde)) == 0;
    const std::string alScope = NameScope(alCustomer.get(), rxObject);
    RenameUntilFree(rxObject, [&](const String& rxName) {
        if (WasGiven(alScope, rxName, rxObject))
            return true;
        // Names given earlier were asked about first, so they still clash for an unstored
        // customer; only the query is left out.
        if (alUnstoredCustomer)
            return false;
        JobQuery alQuery;
        alQuery.SetExactNameCondition(rxName.ToStdString());
        alQuery.SetOwnerGroupCondition(rxObject.GetOwnerGroup());
        alQuery.SetEveryRowCondition();
        if (alCustomer)
            alQuery.SetCustomer(*alCustomer);
        return alQuery.FindsAny();
    });
    // Noted after the loop, so the name recorded is the one the job finally carries.
    NoteGiven(alScope, rxObject);
    return true;
}
