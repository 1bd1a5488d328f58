/*
 * Picks at construction between a transaction of its own and a savepoint, then funnels the
 * destructor, Rollback and Release through End, which runs once and settles whichever was begun.
 */
#include "platform/objdb/SavepointGuardSQL.h"

#include "platform/objdb/DBServer.h"

#include <exception>

SavepointGuardSQL::SavepointGuardSQL() : amUncaught(std::uncaught_exceptions())
{
    amOwnTransaction = DBServer::GetCurrentTransaction() == 0;
    amSavepoint = amOwnTransaction ? DBServer::BeginTransaction() : DBServer::BeginSavepoint();
}

SavepointGuardSQL::~SavepointGuardSQL()
{
    // Only exceptions begun since construction undo the work, so a guard made during stack
    // unwinding still keeps its own.
    if (!amDone)
        End(std::uncaught_exceptions() <= amUncaught);
}

void SavepointGuardSQL::Rollback()
{
    if (!amDone)
        End(false);
}

bool SavepointGuardSQL::Release()
{
    if (amDone)
        return !DBServer::IsRolledBack(amSavepoint);
    End(true);
    return !DBServer::IsRolledBack(amSavepoint);
}

void SavepointGuardSQL::End(bool axKeep)
{
    amDone = true;
    if (amOwnTransaction)
    {
        if (!axKeep)
            DBServer::SetRollbackOnly(amSavepoint);
        DBServer::EndTransaction(amSavepoint);
    }
    else if (axKeep)
        DBServer::ReleaseSavepoint(amSavepoint);
    else
        DBServer::RollbackSavepoint(amSavepoint);
}
