/*
 * Keeps two records for the derived checks: the stored names, compared exactly as read, and the
 * names let through, keyed by scope and lower-cased name. A derived check asks first and notes the
 * name afterwards, once it is final.
 */
#include "sql/ObjectImportCheckImpl.h"

#include "platform/base/String.h"
#include "platform/objdb/RecordSet.h"
#include "platform/objdb/objectId.h"
#include "platform/objdb/TransactionGuardSQL.h"

#include <utility>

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
        // Names read before the failure are dropped and amLoaded stays false, so IsNameFree
        // answers false for each name. The exception ends here and the check is still constructed.
        amNames.clear();
        alGuard.Rollback();
    }
}

ObjectImportCheckImpl::ObjectImportCheckImpl(std::unordered_set<std::string> axStoredNames)
    : amNames(std::move(axStoredNames)), amLoaded(true)
{
}

ObjectImportCheckImpl::~ObjectImportCheckImpl() = default;

bool ObjectImportCheckImpl::CheckObject(objectId&)
{
    return true;
}

bool ObjectImportCheckImpl::IsNameFree(const objectId& rxObject) const
{
    return IsNameFree(rxObject.GetBezeichnung().ToStdString());
}

bool ObjectImportCheckImpl::IsNameFree(const std::string& rxName) const
{
    return amLoaded && amNames.count(rxName) == 0;
}

// Names compare case-blind, as the stored ones do.
std::string ObjectImportCheckImpl::GivenKey(const std::string& rxScope, const String& rxName)
{
    String alLower = rxName;
    const std::string alFolded = alLower.ToLower().ToStdString();
    std::string alKey;
    alKey.reserve(rxScope.size() + 1 + alFolded.size());
    // The separator keeps scope and name apart: "a" with "bc" and "ab" with "c" would otherwise
    // share the key "abc".
    alKey.append(rxScope).append(1, '\x1f').append(alFolded);
    return alKey;
}

// An ASCII name is folded byte by byte, as String folds its units.
std::string ObjectImportCheckImpl::GivenKey(const std::string& rxScope, const String& rxName, const std::string& rxUtf8)
{
    std::string alKey;
    alKey.reserve(rxScope.size() + 1 + rxUtf8.size());
    alKey.append(rxScope).append(1, '\x1f');
    for (const char c : rxUtf8)
    {
        // A byte from 0x80 up belongs to a non-ASCII character, so the partial key is dropped and
        // String folds the whole name. Both overloads must give equal keys, as a name noted with
        // one is looked up with the other.
        if (static_cast<unsigned char>(c) >= 0x80)
            return GivenKey(rxScope, rxName);
        alKey += c >= 'A' && c <= 'Z' ? char(c + 32) : c;
    }
    return alKey;
}

bool ObjectImportCheckImpl::WasGiven(const std::string& rxScope, const String& rxName, const objectId& rxObject) const
{
    return WasGivenKey(GivenKey(rxScope, rxName), rxObject);
}

bool ObjectImportCheckImpl::WasGivenKey(const std::string& rxKey, const objectId& rxObject) const
{
    const auto alFound = amGiven.find(rxKey);
    // Only the address is compared, so an object asked about again does not clash with itself.
    return alFound != amGiven.end() && alFound->second != &rxObject;
}

void ObjectImportCheckImpl::NoteGiven(const std::string& rxScope, const objectId& rxObject)
{
    NoteGivenKey(GivenKey(rxScope, rxObject.GetBezeichnung()), rxObject);
}

void ObjectImportCheckImpl::NoteGivenKey(std::string axKey, const objectId& rxObject)
{
    // emplace leaves an existing entry alone: the first object given a key keeps it.
    amGiven.emplace(std::move(axKey), &rxObject);
}

void ObjectImportCheckImpl::AddName(const std::string& rxName)
{
    amNames.insert(rxName);
}
