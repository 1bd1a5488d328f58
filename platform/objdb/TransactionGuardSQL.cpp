/*
 * Scopes database work to a transaction held by DBServer, where nested guards share the one the
 * outermost opened. Failure travels outward through DBServer's rollback-only mark, which a joined
 * guard sets and the opening guard's EndTransaction meets.
 */
#include "platform/objdb/TransactionGuardSQL.h"

#include "platform/objdb/DBServer.h"

#include <exception>

TransactionGuardSQL::TransactionGuardSQL() : amUncaught(std::uncaught_exceptions())
{
    amTransaction = DBServer::GetCurrentTransaction();
    amOpened = amTransaction == 0;
    if (amOpened)
        amTransaction = DBServer::BeginTransaction();
    else
        DBServer::JoinForWriting();
}

TransactionGuardSQL::TransactionGuardSQL(ForReading) : amUncaught(std::uncaught_exceptions())
{
    amTransaction = DBServer::GetCurrentTransaction();
    amOpened = amTransaction == 0;
    if (amOpened)
        amTransaction = DBServer::BeginTransaction(true);
}

TransactionGuardSQL::~TransactionGuardSQL()
{
    if (amDone)
        return;
    // Compared with the count at construction, because a guard created while another exception is
    // already unwinding must not take that one for its own failure.
    if (std::uncaught_exceptions() > amUncaught)
        DBServer::SetRollbackOnly(amTransaction);
    if (amOpened)
        DBServer::EndTransaction(amTransaction);
}

void TransactionGuardSQL::Rollback()
{
    DBServer::SetRollbackOnly(amTransaction);
    if (amOpened && !amDone)
    {
        DBServer::EndTransaction(amTransaction);
        amDone = true;
    }
}

bool TransactionGuardSQL::Commit()
{
    // A joined guard never sets amDone, so an exception after its Commit still dooms the
    // transaction in the destructor.
    if (!amOpened || amDone)
        return !DBServer::IsRolledBack(amTransaction) && !DBServer::IsRollbackOnly(amTransaction);
    amDone = true;
    return DBServer::EndTransaction(amTransaction);
}
