/*
 * Holds the row lock of one object and keeps in amLocked whether it is held, so that a repeated
 * Lock or UnLock does not reach the database again. Exceptions from the database are logged here
 * and not passed on, which lets the destructor call UnLock.
 */
#include "platform/objdb/LockGuard.h"

#include "platform/base/LogFile.h"
#include "platform/objdb/SQL.h"
#include "platform/objdb/SQLFactory.h"
#include "platform/objdb/objectId.h"

#include <exception>

LockGuard::~LockGuard()
{
    UnLock();
}

int LockGuard::Lock()
{
    if (amLocked)
        return PT_OK;
    try
    {
        amLocked = SQLFactory::Instance().CreateSQL(&rmObject)->Lock();
    }
    catch (const std::exception& rlError)
    {
        LogFile::Instance().Write("Lock of " + rmObject.GetURL() + " failed: " + rlError.what(), "Database");
        return PT_ERROR;
    }
    return amLocked ? PT_OK : PT_NO_ACCESS;
}

void LockGuard::UnLock()
{
    if (!amLocked)
        return;
    // Cleared before the call: when the unlock throws, the guard counts as given up and the
    // destructor does not try again.
    amLocked = false;
    try
    {
        SQLFactory::Instance().CreateSQL(&rmObject)->UnLock();
    }
    catch (const std::exception& rlError)
    {
        LogFile::Instance().Write("Unlock of " + rmObject.GetURL() + " failed: " + rlError.what(), "Database");
    }
}

bool LockGuard::ForgetIfLost(const std::map<std::string, std::set<int>>& rxLost)
{
    if (!amLocked)
        return false;
    for (const auto& [rlTable, rlIDs] : rxLost)
        if (rlIDs.count(rmObject.GetDbId(rlTable)) > 0)
        {
            amLocked = false;
            return true;
        }
    return false;
}
