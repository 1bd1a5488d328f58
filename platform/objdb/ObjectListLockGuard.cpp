/*
 * Locks and unlocks a whole list through the mapper made for its first object. Lock keeps the
 * mapper's answer in amLocked, and the destructor unlocks only when that is set. Both write a
 * std::exception from the mapper to the log.
 */
#include "platform/objdb/ObjectListLockGuard.h"

#include "platform/base/Assertion.h"
#include "platform/base/LogFile.h"
#include "platform/objdb/SQL.h"
#include "platform/objdb/SQLFactory.h"

#include <exception>

ObjectListLockGuard::~ObjectListLockGuard()
{
    if (!amLocked)
        return;
    bool alResult = false;
    try
    {
        alResult = SQLFactory::Instance().CreateSQL(amClassID, amObjects.front().get())->UnlockObjects(amObjects);
    }
    catch (const std::exception& rlError)
    {
        LogFile::Instance().Write(std::string("List unlock failed: ") + rlError.what(), "Database");
    }
    if (!alResult)
        ShowAssertionDialog("alResult == true", "objlistlock", __LINE__);
}

bool ObjectListLockGuard::Lock()
{
    // An empty list leaves amLocked false, so neither this method nor the destructor calls front()
    // on it.
    if (amLocked || amObjects.empty())
        return true;
    try
    {
        amLocked = SQLFactory::Instance().CreateSQL(amClassID, amObjects.front().get())->LockObjects(amObjects);
    }
    catch (const std::exception& rlError)
    {
        LogFile::Instance().Write(std::string("List lock failed: ") + rlError.what(), "Database");
        amLocked = false;
    }
    return amLocked;
}
