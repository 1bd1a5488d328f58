#include "sql/ObjectImportCheckCustomer.h"

#include "domain/CustomerQuery.h"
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
    const String alBase = rxObject.GetBezeichnung();
    for (int alCounter = 2; CustomerExists(rxObject.GetBezeichnung()); ++alCounter)
        rxObject.SetBezeichnung(alBase + String(" (") + String(std::to_string(alCounter)) + String(")"));
    return true;
}
