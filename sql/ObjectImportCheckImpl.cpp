#include "sql/ObjectImportCheckImpl.h"

#include "platform/objdb/RecordSet.h"
#include "platform/objdb/TransactionGuardSQL.h"
#include "platform/objdb/objectId.h"

ObjectImportCheckImpl::ObjectImportCheckImpl()
{
    TransactionGuardSQL alGuard;
    try
    {
        RecordSet alNames("SELECT DISTINCT   Name FROM   ObjectInfo", "");
        while (alNames.IsRecordValid())
        {
            amNames.insert(alNames.GetValue(0));
            alNames.MoveNext();
        }
        amLoaded = true;
    }
    catch (...)
    {
        amNames.clear();
        alGuard.Rollback();
    }
}

ObjectImportCheckImpl::~ObjectImportCheckImpl() = default;

bool ObjectImportCheckImpl::CheckObject(objectId&)
{
    return true;
}

bool ObjectImportCheckImpl::IsNameFree(const objectId& rxObject) const
{
    return amLoaded && amNames.count(rxObject.GetBezeichnung().ToStdString()) == 0;
}

void ObjectImportCheckImpl::AddName(const std::string& rxName)
{
    amNames.insert(rxName);
}
