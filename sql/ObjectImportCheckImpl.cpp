#include "sql/ObjectImportCheckImpl.h"

#include "platform/base/String.h"
#include "platform/objdb/RecordSet.h"
#include "platform/objdb/objectId.h"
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

namespace
{
// Names compare case-blind, as the stored ones do.
std::string Folded(String axName)
{
    return axName.ToLower().ToStdString();
}
} // namespace

bool ObjectImportCheckImpl::WasGiven(const std::string& rxScope, const String& rxName, const objectId& rxObject) const
{
    const auto alFound = amGiven.find(rxScope + '\x1f' + Folded(rxName));
    return alFound != amGiven.end() && alFound->second != &rxObject;
}

void ObjectImportCheckImpl::NoteGiven(const std::string& rxScope, const objectId& rxObject)
{
    amGiven.emplace(rxScope + '\x1f' + Folded(rxObject.GetBezeichnung()), &rxObject);
}

void ObjectImportCheckImpl::AddName(const std::string& rxName)
{
    amNames.insert(rxName);
}
