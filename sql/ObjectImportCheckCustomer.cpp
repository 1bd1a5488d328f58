#include "sql/ObjectImportCheckCustomer.h"

#include "domain/CustomerQuery.h"
#include "sql/ObjectImportRenaming.h"
#include "platform/objdb/objectId.h"

namespace
{
bool CustomerExists(const String& rxName)
{
    CustomerQuery alQuery;
    alQuery.SetExactNameCondition(rxName.ToStdString());
    return !alQuery.Execute(true).empty();
}
} // namespace

bool ObjectImportCheckCustomer::CheckObject(objectId& rxObject)
{
    if (WasGiven("", rxObject.GetBezeichnung(), rxObject) || CustomerExists(rxObject.GetBezeichnung()))
        return false;
    NoteGiven("", rxObject);
    return true;
}

bool ObjectImportCheckCustomer::MakeNameUnique(objectId& rxObject)
{
    RenameUntilFree(rxObject, [this, &rxObject](const String& rxName) {
        return WasGiven("", rxName, rxObject) || CustomerExists(rxName);
    });
    NoteGiven("", rxObject);
    return true;
}
