#include "sql/ObjectImportCheckCustomer.h"

#include "domain/CustomerQuery.h"
#include "sql/ObjectImportRenaming.h"
#include "platform/objdb/objectId.h"

namespace
{
bool CustomerExists(const String& rxName)
{
    CustomerQuery alQuery;
    alQuery.SetNameCondition(rxName.ToStdString());
    return !alQuery.Execute(true).empty();
}
} // namespace

bool ObjectImportCheckCustomer::CheckObject(objectId& rxObject)
{
    return !CustomerExists(rxObject.GetBezeichnung());
}

bool ObjectImportCheckCustomer::MakeNameUnique(objectId& rxObject)
{
    RenameUntilFree(rxObject, &CustomerExists);
    return true;
}
