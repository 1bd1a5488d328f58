/*
 * Refuses or renames a customer whose name is held by a stored customer or was let through earlier
 * by the same check. Each accepted name is noted at once, so a second customer of that name
 * clashes before the first is stored.
 */
#include "sql/ObjectImportCheckCustomer.h"

#include "domain/CustomerQuery.h"
#include "sql/ObjectImportRenaming.h"
#include "platform/objdb/objectId.h"

namespace
{
bool CustomerExists(const String& rxName, bool axEveryRow)
{
    CustomerQuery alQuery;
    alQuery.SetExactNameCondition(rxName.ToStdString());
    if (axEveryRow)
        alQuery.SetEveryRowCondition();
    return alQuery.FindsAny();
}
} // namespace

bool ObjectImportCheckCustomer::CheckObject(objectId& rxObject)
{
    if (WasGiven("", rxObject.GetBezeichnung(), rxObject) || CustomerExists(rxObject.GetBezeichnung(), true))
        return false;
    NoteGiven("", rxObject);
    return true;
}

bool ObjectImportCheckCustomer::MakeNameUnique(objectId& rxObject)
{
    RenameUntilFree(rxObject, [this, &rxObject](const String& rxName) {
        return WasGiven("", rxName, rxObject) || CustomerExists(rxName, true);
    });
    NoteGiven("", rxObject);
    return true;
}

bool ObjectImportCheckCustomer::CheckOrPassHidden(objectId& rxObject)
{
    if (CheckObject(rxObject))
        return true;
    // Reached only after a clash over every row. A hit without that condition refuses the
    // customer; otherwise a hidden "Nord" leads to "Nord (2)".
    if (WasGiven("", rxObject.GetBezeichnung(), rxObject) || CustomerExists(rxObject.GetBezeichnung(), false))
        return false;
    return MakeNameUnique(rxObject);
}
